#pragma once
// Save files: thirty manual slots and two autosave slots that take turns, each one JSON file in
// the save folder holding the game variables and the place on the town map where the player
// stood. The game is saved only from the map scene and a loaded save always resumes there.
//
// Callers:
// - the map scene's save window calls SaveSlot, and AutoSave runs each time the player leaves
//   the map for a location; both pass the map file without its leading "scenarios/" and the
//   current map label. On error the caller logs "Save failed: <error>".
// - the load windows (title's continue menu, story scene, map scene) call LoadSlot; on error they
//   log "Load failed: <error>" and stay, on success they take SaveData::GameVariables as the
//   current record and open a map scene for "scenarios/" + MapFile at MapLabel.
// - the save/load window shows GetAllSaveSlotInfo, read again when it opens and after a save.
//
// Nothing is kept between calls: every call reads the files afresh. Saves are written whole and
// atomically, so a crash or kill during a save leaves the previous file or the new one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/state/variables.h"
#include "platform/clock.h"
#include "platform/error.h"

namespace velmora::state {

// Slots the game uses: 1 ... 30 by hand, 91 and 92 for the autosaves.
inline constexpr int kFirstManualSlot = 1;
inline constexpr int kLastManualSlot = 30;
inline constexpr int kFirstAutoSaveSlot = 91;
inline constexpr int kSecondAutoSaveSlot = 92;
// Summaries and listings hold every manual slot and both autosaves.
inline constexpr std::size_t kSaveSlotCount = 32;
// A save file larger than this is not one the game wrote and is treated as unreadable.
inline constexpr std::size_t kMaxSaveDataBytes = 8 * 1024 * 1024;
// A summary holds at most this many code points of the player's name: far more than a row of
// the save/load window shows, and a name of megabytes costs the listing nothing.
inline constexpr std::size_t kMaxListedNameCodePoints = 256;

// The content of one save file, written as JSON in this member order.
struct SaveData {
  std::int64_t SlotNumber = 0;        // "slot_number": the slot written
  platform::CalendarTime SaveTime{};  // "save_time": local time of the save, with its UTC offset
  // "game_variables": the whole record. Always present in a save the game wrote and in anything
  // LoadSlot returns; absent only in a listed file written by hand without one.
  std::optional<::velmora::state::GameVariables> GameVariables{};
  std::string CurrentScenario{};   // "current_scenario": written empty, read but unused
  std::int64_t ScenarioIndex = 0;  // "scenario_index": written 0, read but unused
  std::string MapLabel{};          // "map_label": the map state the player was in
  std::string MapFile{};           // "map_file": the map file below "scenarios/", e.g. "map.json"
  // "game_version": the version of the game that wrote the save; empty in saves of versions
  // before it was written. Written only when not empty.
  std::string GameVersion{};
  // Top-level keys this version does not know, in the order read; written after the known ones.
  types::Json UnknownKeys{};

  bool operator==(const SaveData&) const = default;
};

// One line of the save/load window.
struct SaveSlotInfo {
  int SlotNumber = 0;
  bool IsEmpty = true;     // no readable save in the slot
  std::string SaveTime{};  // "2025/03/07 09:05" in the offset stored in the file; empty when IsEmpty
  // The saved record's full name (at most kMaxListedNameCodePoints code points); empty when
  // IsEmpty or the file has none.
  std::string PlayerName{};
  bool IsAutoSave = false;  // slots 91 and 92
  // Something stands in the slot that cannot be used: not a regular file, too large, unreadable
  // or not a valid save. Such a slot is also IsEmpty.
  bool IsDamaged = false;

  bool operator==(const SaveSlotInfo&) const = default;
};

// A summary with the saved progress of Aya, Yuiko and Shizuka (the hearts of the row), absent
// when the slot holds no record.
struct SaveSlotListing {
  SaveSlotInfo Info;
  std::optional<std::array<std::int64_t, 3>> Progress;
};

// Why a save could not be written, as the player is told.
enum class SaveFailure { DiskFull, ReadOnly, NoPermission, Other };
// From the error's errno: no space, quota or file size limit → DiskFull; a read-only file system
// → ReadOnly; access denied → NoPermission; anything else (no errno included) → Other.
[[nodiscard]] SaveFailure ClassifySaveFailure(const Error& error);

// True for the slots the game saves to and loads from: 1 ... 30, 91 and 92.
[[nodiscard]] bool IsUsableSaveSlot(std::int64_t slot);

// "save07.json" for 7 (two digits at least), "autosave2.json" for 92 (any slot above 90 gives
// "autosave" and slot - 90), "save.json" for 0 and below.
[[nodiscard]] std::string SaveFileName(std::int64_t slot);
// The save folder (created if missing) joined with SaveFileName(slot).
[[nodiscard]] std::string GetSaveFilePath(std::int64_t slot);

// The JSON form of a save: seven keys in member order, the game's version, then the unknown
// keys, indented by two spaces.
[[nodiscard]] Result<std::string> SaveDataToJSON(const SaveData& data);
// Reads a save's JSON form. Unknown keys are kept (written back by SaveDataToJSON); a missing or
// null "game_variables" leaves the record absent (the caller decides whether that is acceptable).
[[nodiscard]] Result<SaveData> SaveDataFromJSON(std::string_view text);

// Writes the record and the map position to the slot, dated now, replacing the slot's file
// atomically; the top-level unknown keys the record carries from its save are written too. A
// file there that is not a valid save is first kept as "<file>.corrupt" (KeepCorruptCopy). Logs
// "Game saved to slot <n>: <path>". Slots outside 1 ... 30, 91, 92 are refused; a write error
// keeps the errno (ClassifySaveFailure).
[[nodiscard]] Result<> SaveSlot(int slot, const GameVariables& variables, const std::string& mapFile,
                                const std::string& mapLabel);
// Reads the slot's save. Fails for a slot outside 1 ... 30, 91, 92, a missing file, a file that
// cannot be read (or is larger than kMaxSaveDataBytes), invalid content, or a save without a
// game variables record; the returned SaveData always holds the record, which carries the save's
// top-level unknown keys (GameVariables::SaveUnknownKeys) into the next save.
[[nodiscard]] Result<SaveData> LoadSlot(int slot);
// 32 entries: slots 1 ... 30 at positions 0 ... 29, slots 91 and 92 at 30 and 31. A slot whose
// file is missing, unreadable or invalid is nullopt; a valid file without a record is listed.
[[nodiscard]] std::vector<std::optional<SaveData>> ListSaveSlots();
// Saves to the autosave slot to replace: 91 if it cannot be loaded, else 92 if that cannot be,
// else the one saved at the earlier instant (92 when both are equal). When that write fails the
// other slot is written instead (logged), so one slot that cannot be written (a folder in its
// place) leaves the other to take every autosave; the error is that of the last attempt.
[[nodiscard]] Result<> AutoSave(const GameVariables& variables, const std::string& mapFile,
                                const std::string& mapLabel);
// The 32 summaries in display order: 91, 92, then 1 ... 30. Each damaged slot is logged once a
// call: "Warning: save slot <n> (<path>) is damaged: <reason>".
[[nodiscard]] std::vector<SaveSlotInfo> GetAllSaveSlotInfo();
// The same summaries with the saved progress, from one reading of each file.
[[nodiscard]] std::vector<SaveSlotListing> ListSaveSlotSummaries();

}  // namespace velmora::state
