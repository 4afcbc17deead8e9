/*
 * Stores each play-through as a JSON file in the save folder, one per slot, and reads the files
 * back to load them or describe them in a list. Saving turns the game variables into a SaveData,
 * that into text, and the text into an atomic write; loading takes the reverse path. Slot files
 * are read through ReadSave, which sorts failures into missing, unreadable and invalid, and that
 * kind decides whether an old file is set aside before a save, which message a load gives and
 * whether a listing marks the slot as damaged. Nothing is cached here, so every load or listing
 * goes to disk again.
 */
#include "game/state/save_slots.h"

#include <cerrno>
#include <exception>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "game/state/files.h"
#include "game/state/unknown_keys.h"
#include "game/types/json_read.h"
#include "platform/font.h"
#include "platform/log.h"
#include "velmora_version.h"

namespace velmora::state {

namespace {

// Slot numbers above this are autosaves, and the difference is the number in their file name: 91
// becomes autosave1.json.
constexpr int kAutoSaveBase = 90;

// A null leaves the time as it was, and out is assigned only after the text has parsed. The path
// goes into the message so that the error names the offending key.
Result<> ReadSaveTime(const types::Json& value, platform::CalendarTime& out, const types::JsonPath& path) {
  if (value.is_null()) return {};
  if (!value.is_string()) return types::TypeMismatch(value, path, "time");
  const auto& text = value.get_ref<const std::string&>();
  const auto time = platform::ParseRFC3339Time(text);
  if (!time) return Fail("{}: parsing time \"{}\" as RFC 3339", path.ToString(), text);
  out = *time;
  return {};
}

// A null record is accepted here and leaves the optional empty; LoadSlot is what refuses such a
// save. The record is built in a local, so a failure halfway through leaves out unchanged.
Result<> ReadRecord(const types::Json& value, std::optional<GameVariables>& out, const types::JsonPath& path) {
  if (value.is_null()) {
    out.reset();
    return {};
  }
  GameVariables record;
  if (auto read = record.FromJSONValue(value); !read) return Wrap(path.ToString(), read.error());
  out = std::move(record);
  return {};
}

// A save file as it stands, with why it could not be used: Missing, Unreadable (not a regular
// file, denied, too large) or Invalid (read, but not a save).
LoadResult<SaveData> ReadSave(const std::string& path) {
  auto bytes = ReadSaveFile(path, kMaxSaveDataBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  auto data = SaveDataFromJSON(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!data) return std::unexpected(LoadError{LoadError::Kind::Invalid, std::move(data.error())});
  return std::move(*data);
}

// Uses the local clock of the machine that shows the list, whatever offset the save was written
// with. Fields are padded with zeros, as in 2024/03/05 09:07.
std::string SummaryTime(const platform::CalendarTime& time) {
  const platform::CalendarFields f = platform::LocalFields(time);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}", f.year, f.month, f.day, f.hour, f.minute);
}

// At most kMaxListedNameCodePoints code points.
std::string ListedName(std::string name) {
  // resize counts bytes, so the limit in code points is first turned into a byte length; cutting
  // at a fixed byte count could split a multi-byte character.
  name.resize(platform::CodePointPrefixBytes(name, kMaxListedNameCodePoints));
  return name;
}

std::vector<int> SlotsInListOrder() {
  std::vector<int> slots;
  for (int slot = kFirstManualSlot; slot <= kLastManualSlot; ++slot) slots.push_back(slot);
  slots.push_back(kFirstAutoSaveSlot);
  slots.push_back(kSecondAutoSaveSlot);
  return slots;
}

}  // namespace

// SaveFileName gives a name for every number, so SaveSlot and LoadSlot ask this first to keep
// other numbers from reaching the disk.
bool IsUsableSaveSlot(std::int64_t slot) {
  return (slot >= kFirstManualSlot && slot <= kLastManualSlot) || slot == kFirstAutoSaveSlot ||
         slot == kSecondAutoSaveSlot;
}

// The autosave test has to come first, since those numbers are positive too. Slot 7 gives
// save07.json, 90 itself still gives save90.json, and zero or less gives save.json.
std::string SaveFileName(std::int64_t slot) {
  if (slot > kAutoSaveBase) return fmt::format("autosave{}.json", slot - kAutoSaveBase);
  if (slot <= 0) return "save.json";
  return fmt::format("save{:02}.json", slot);
}

std::string GetSaveFilePath(std::int64_t slot) { return SavePath(SaveFileName(slot)); }

// Building and dumping the JSON can throw, and the catch turns that into an error result so that
// callers handle one kind of failure.
Result<std::string> SaveDataToJSON(const SaveData& data) {
  try {
    types::Json json = types::Json::object();
    json["slot_number"] = data.SlotNumber;
    json["save_time"] = platform::FormatRFC3339(data.SaveTime);
    json["game_variables"] = data.GameVariables ? data.GameVariables->ToJSONValue() : types::Json(nullptr);
    json["current_scenario"] = data.CurrentScenario;
    json["scenario_index"] = data.ScenarioIndex;
    json["map_label"] = data.MapLabel;
    json["map_file"] = data.MapFile;
    // Left out when empty, so a save without a version does not gain an empty one by being written
    // again.
    if (!data.GameVersion.empty()) json["game_version"] = data.GameVersion;
    AppendUnknownKeys(json, data.UnknownKeys);
    // A name with broken UTF-8 must not make the game unsavable: such bytes are written as U+FFFD.
    return json.dump(2, ' ', false, types::Json::error_handler_t::replace);
  } catch (const std::exception& error) {
    return Fail("json: {}", error.what());
  }
}

// Members may come in any order, and one that is absent keeps the default of SaveData. The first
// member that cannot be read fails the whole save, while an unknown key is kept for the next
// write.
Result<SaveData> SaveDataFromJSON(std::string_view text) {
  auto json = types::ParseJson(text);
  if (!json) return std::unexpected(std::move(json.error()));
  const types::JsonPath root;
  if (!json->is_object()) return types::TypeMismatch(*json, root, "object");
  SaveData data;
  for (auto member = json->begin(); member != json->end(); ++member) {
    const std::string& key = member.key();
    const types::Json& value = member.value();
    const types::JsonPath path = root.Key(key);
    const auto is = [&key](std::string_view name) { return types::KeyMatches(key, name); };
    // Starts out as success, which is what lets the unknown-key branch, which never assigns it,
    // pass the check below.
    Result<> read;
    if (is("slot_number")) read = types::ReadOrZero(value, data.SlotNumber, path);
    else if (is("save_time")) read = ReadSaveTime(value, data.SaveTime, path);
    else if (is("game_variables")) read = ReadRecord(value, data.GameVariables, path);
    else if (is("current_scenario")) read = types::ReadOrZero(value, data.CurrentScenario, path);
    else if (is("scenario_index")) read = types::ReadOrZero(value, data.ScenarioIndex, path);
    else if (is("map_label")) read = types::ReadOrZero(value, data.MapLabel, path);
    else if (is("map_file")) read = types::ReadOrZero(value, data.MapFile, path);
    else if (is("game_version")) read = types::ReadOrZero(value, data.GameVersion, path);
    else KeepUnknownKey(data.UnknownKeys, key, value);
    if (!read) return std::unexpected(std::move(read.error()));
  }
  return data;
}

// The text is complete before the disk is touched, so a failure to serialise leaves the slot's old
// file alone. The order after that matters too: a damaged file is set aside before the write
// replaces it.
Result<> SaveSlot(int slot, const GameVariables& variables, const std::string& mapFile, const std::string& mapLabel) {
  if (!IsUsableSaveSlot(slot)) return Fail("invalid save slot: {}", slot);
  SaveData data;
  data.SlotNumber = slot;
  data.SaveTime = platform::LocalCalendarNow();
  data.GameVariables = variables;
  data.MapLabel = mapLabel;
  data.MapFile = mapFile;
  data.GameVersion = kVersion;
  data.UnknownKeys = variables.SaveUnknownKeys;
  auto text = SaveDataToJSON(data);
  if (!text) return Fail("failed to marshal save data: {}", text.error());
  const std::string path = GetSaveFilePath(slot);
  // Whatever stands there that is not a save is kept for the player to look at: copied when it
  // is small, else moved aside; a folder stays (and the write below fails on it).
  if (auto existing = ReadSave(path); !existing && existing.error().kind != LoadError::Kind::Missing) {
    // The cap is the one ReadSave uses, so a file refused there as too large is moved aside here
    // and not copied.
    KeepCorruptCopy(path, kMaxSaveDataBytes);
  }
  if (auto written = WriteFileAtomic(path, *text); !written) return Wrap("failed to write save file", written.error());
  log::Printf("Game saved to slot {}: {}", slot, path);
  return {};
}

Result<SaveData> LoadSlot(int slot) {
  if (!IsUsableSaveSlot(slot)) return Fail("invalid save slot: {}", slot);
  auto data = ReadSave(GetSaveFilePath(slot));
  if (!data) {
    switch (data.error().kind) {
      case LoadError::Kind::Missing: return Fail("save file does not exist: slot {}", slot);
      case LoadError::Kind::Unreadable: return Fail("failed to read save file: {}", data.error().error);
      case LoadError::Kind::Invalid: return Fail("failed to parse save data: {}", data.error().error);
    }
    return Fail("failed to read save file: {}", data.error().error);
  }
  // Starting from a blank record would silently throw the play-through away.
  if (!data->GameVariables) return Fail("save data has no game variables: slot {}", slot);
  // Hands the unknown keys to the running game; SaveSlot takes them from the variables again, so
  // they survive a load followed by a save.
  data->GameVariables->SaveUnknownKeys = data->UnknownKeys;
  return std::move(*data);
}

// Manual slots come first, then the two autosaves. A missing file and a damaged one both give
// nullopt; ListSaveSlotSummaries tells them apart.
std::vector<std::optional<SaveData>> ListSaveSlots() {
  std::vector<std::optional<SaveData>> saves;
  saves.reserve(kSaveSlotCount);
  for (const int slot : SlotsInListOrder()) {
    auto data = ReadSave(GetSaveFilePath(slot));
    saves.push_back(data ? std::optional<SaveData>(std::move(*data)) : std::nullopt);
  }
  return saves;
}

// Picks the first slot if it does not load, then the second if that does not load, otherwise the
// older of the two. With the first saved at 10:00 and the second at 10:05, the first is
// overwritten; equal times go to the second.
Result<> AutoSave(const GameVariables& variables, const std::string& mapFile, const std::string& mapLabel) {
  const auto first = LoadSlot(kFirstAutoSaveSlot);
  const auto second = LoadSlot(kSecondAutoSaveSlot);
  int slot = kSecondAutoSaveSlot;
  if (!first) {
    slot = kFirstAutoSaveSlot;
  } else if (second && platform::IsBefore(first->SaveTime, second->SaveTime)) {
    // Instants, not clock readings: a save written in another offset still sorts where it belongs.
    slot = kFirstAutoSaveSlot;
  }
  auto saved = SaveSlot(slot, variables, mapFile, mapLabel);
  if (saved) return saved;
  // One slot that cannot be written must not end autosaving: the other takes it.
  const int other = slot == kFirstAutoSaveSlot ? kSecondAutoSaveSlot : kFirstAutoSaveSlot;
  log::Printf("Warning: autosave to slot {} failed, saving to slot {} instead: {}", slot, other, saved.error());
  // If this fails as well, the caller gets this error; the earlier one is only in the log.
  return SaveSlot(other, variables, mapFile, mapLabel);
}

SaveFailure ClassifySaveFailure(const Error& error) {
  switch (error.code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return SaveFailure::DiskFull;
    case EROFS: return SaveFailure::ReadOnly;
    case EACCES:
    case EPERM: return SaveFailure::NoPermission;
    default: return SaveFailure::Other;
  }
}

std::vector<SaveSlotListing> ListSaveSlotSummaries() {
  std::vector<SaveSlotListing> listings;
  listings.reserve(kSaveSlotCount);
  // A missing file leaves the listing at its defaults and logs nothing, as an unused slot is
  // normal. A save without game variables counts as filled but gets no name or progress.
  const auto add = [&](int slot, bool autoSave) {
    SaveSlotListing listing;
    SaveSlotInfo& info = listing.Info;
    info.SlotNumber = slot;
    info.IsAutoSave = autoSave;
    const std::string path = GetSaveFilePath(slot);
    auto save = ReadSave(path);
    if (save) {
      info.IsEmpty = false;
      info.SaveTime = SummaryTime(save->SaveTime);
      if (const auto& vars = save->GameVariables) {
        info.PlayerName = ListedName(vars->GetPlayerFullName());
        listing.Progress = std::array<std::int64_t, 3>{vars->AyaProgress, vars->YuikoProgress, vars->ShizukaProgress};
      }
    } else if (save.error().kind != LoadError::Kind::Missing) {
      info.IsDamaged = true;
      log::Printf("Warning: save slot {} ({}) is damaged: {}", slot, path, save.error().error);
    }
    listings.push_back(std::move(listing));
  };
  // Autosaves lead here, unlike in ListSaveSlots, so an index into one list does not fit the
  // other.
  add(kFirstAutoSaveSlot, true);
  add(kSecondAutoSaveSlot, true);
  for (int slot = kFirstManualSlot; slot <= kLastManualSlot; ++slot) add(slot, false);
  return listings;
}

std::vector<SaveSlotInfo> GetAllSaveSlotInfo() {
  std::vector<SaveSlotInfo> infos;
  infos.reserve(kSaveSlotCount);
  for (SaveSlotListing& listing : ListSaveSlotSummaries()) infos.push_back(std::move(listing.Info));
  return infos;
}

}  // namespace velmora::state
