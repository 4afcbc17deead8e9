/*
 * Holds the one preferences record of the run and moves it between memory and settings.json in the
 * save folder. InitSettings starts from defaults and lays the file over them key by key; the plain
 * setters then change only memory, and the disk is touched again when SaveSettings runs, which
 * MarkLanguageSelected does by itself. Keys that are not recognised travel inside the record, so a
 * rewrite puts them back. The layout keeps a second copy of the panel side, so functions here that
 * reload, create or drop the record call FollowPanelSide afterwards.
 */
#include "game/state/settings.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/localization/localization.h"
#include "game/state/files.h"
#include "game/state/unknown_keys.h"
#include "game/types/json_read.h"
#include "platform/app.h"
#include "platform/log.h"

namespace velmora::state {

namespace {

constexpr std::string_view kFileName = "settings.json";

// Returns the pointer by reference so that callers can create, replace or reset the record through
// it. Being local to the function, it is constructed on first use and does not depend on the
// initialisation order of other globals.
std::unique_ptr<Settings>& Current() {
  static std::unique_ptr<Settings> settings;
  return settings;
}

// The layout keeps its own copy of the panel side; every change of the record passes it on.
void FollowPanelSide() { config::SetCommandPanelRight(!Current() || Current()->CommandPanelOnRight); }

// Applies every member it can; the first wrong-typed value is the error, and its field keeps
// the value it had.
Result<> ApplySettingsJson(const types::Json& json, Settings& out) {
  // A file holding just null counts as one without keys: success, nothing changed.
  if (json.is_null()) return {};
  if (!json.is_object()) return types::TypeMismatch(json, types::JsonPath{}, "object");
  Result<> firstError;
  const types::JsonPath root;
  for (auto member = json.begin(); member != json.end(); ++member) {
    const std::string& key = member.key();
    // The result says whether the name matched, not whether the value was good. A known key with a
    // wrong-typed value therefore still ends the chain below and does not land among the unknown
    // keys.
    const auto apply = [&](std::string_view name, auto& field) {
      if (!types::KeyMatches(key, name)) return false;
      auto value = field;
      auto read = member.value().is_null() ? Result<>{} : types::ReadJson(member.value(), value, root.Key(key));
      if (read) {
        if (!member.value().is_null()) field = value;
      } else if (firstError) {
        // firstError tests true while it holds no error, so the first failure is stored and later
        // ones are dropped.
        firstError = read;
      }
      return true;
    };
    const bool known = apply("text_speed", out.TextSpeed) || apply("bgm_volume", out.BGMVolume) ||
                       apply("se_volume", out.SEVolume) || apply("command_panel_right", out.CommandPanelOnRight) ||
                       apply("language", out.Language) || apply("language_selected", out.LanguageSelected) ||
                       apply("auto_play_speed", out.AutoPlaySpeed) || apply("fullscreen", out.Fullscreen) ||
                       apply("smooth_scaling", out.SmoothScaling);
    if (!known) KeepUnknownKey(out.UnknownKeys, key, member.value());
  }
  return firstError;
}

// Reals in their shortest form, as the file has always had them: a whole volume is "1", not "1.0".
nlohmann::ordered_json Real(double value) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53: every whole double below is exact
  // The range check has to come before the cast, because converting a double that does not fit an
  // int64 is undefined. 1.0 becomes 1, while 0.7 fails the trunc test and stays a real.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kExactIntegers) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

// Failures keep their kind because InitSettings decides by it whether the file may be overwritten.
// A syntax error leaves the record as it was; a wrong-typed value is reported only after the other
// keys have been applied.
LoadResult<> LoadSettingsFile() {
  if (!Current()) Current() = std::make_unique<Settings>();
  const std::string path = SavePath(kFileName);
  auto bytes = ReadSaveFile(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  auto json = types::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!json) {
    // Must happen before returning: InitSettings answers an Invalid result by writing a new file
    // to the same path.
    KeepCorruptCopy(path);
    return std::unexpected(LoadError{LoadError::Kind::Invalid, json.error()});
  }
  if (auto applied = ApplySettingsJson(*json, *Current()); !applied) {
    return std::unexpected(LoadError{LoadError::Kind::Invalid, applied.error()});
  }
  log::Printf("Settings loaded from: {}", path);
  return {};
}

}  // namespace

Settings* CurrentSettings() { return Current().get(); }

Result<> SettingsFromJSON(std::string_view text, Settings& into) {
  auto json = types::ParseJson(text);
  if (!json) return std::unexpected(std::move(json.error()));
  return ApplySettingsJson(*json, into);
}

std::string SettingsToJSON(const Settings& s) {
  types::Json json;
  json["text_speed"] = s.TextSpeed;
  json["bgm_volume"] = Real(s.BGMVolume);
  json["se_volume"] = Real(s.SEVolume);
  json["command_panel_right"] = s.CommandPanelOnRight;
  json["language"] = s.Language;
  json["language_selected"] = s.LanguageSelected;
  json["auto_play_speed"] = s.AutoPlaySpeed;
  // These two are left out at their defaults. An absent key leaves its field alone, so reading
  // over a fresh record restores the same value.
  if (s.Fullscreen) json["fullscreen"] = true;
  if (!s.SmoothScaling) json["smooth_scaling"] = false;
  AppendUnknownKeys(json, s.UnknownKeys);
  // Bytes that are not valid UTF-8 are replaced instead of making dump throw, since this function
  // has no way to report an error.
  return json.dump(2, ' ', false, types::Json::error_handler_t::replace);
}

void InitSettings() {
  Current() = std::make_unique<Settings>();
  log::Printf("Save directory: {}", ".");
  RemoveStaleTemporaries();
  if (auto loaded = LoadSettingsFile(); !loaded) {
    log::Printf("Settings file not found or invalid, using defaults: {}", loaded.error().error);
    // Something that could not be read is left for the player to look at; a later change the
    // player makes is written as usual.
    if (loaded.error().kind != LoadError::Kind::Unreadable) {
      if (auto saved = SaveSettings(); !saved) log::Printf("Failed to create initial settings file: {}", saved.error());
    }
  }
  FollowPanelSide();
  const std::string language = Current()->Language;
  localization::SetLanguage(language);
  platform::SetWindowTitle(localization::GetWindowTitle(language));
  log::Printf("Language set to: {}", language);
}

// Unlike InitSettings this does not go back to defaults first, so keys absent from the file keep
// their current values. Language and window title are not reapplied either.
Result<> LoadSettings() {
  auto loaded = LoadSettingsFile();
  FollowPanelSide();  // a partly applied file has changed the record too
  if (!loaded) return std::unexpected(std::move(loaded.error().error));
  return {};
}

Result<> SaveSettings() {
  if (!Current()) return Fail("no settings");
  const std::string path = SavePath(kFileName);
  if (auto written = WriteFileAtomic(path, SettingsToJSON(*Current())); !written) return written;
  log::Printf("Settings saved to: {}", path);
  return {};
}

bool IsFirstLaunch() { return !Current() || !Current()->LanguageSelected; }

void MarkLanguageSelected(std::string_view code) {
  // Without a record the pick starts from the defaults, never from zero volumes and speeds.
  if (!Current()) Current() = std::make_unique<Settings>();
  Current()->Language = std::string(code);
  Current()->LanguageSelected = true;
  FollowPanelSide();
  // A failed write is only logged; the choice still holds in memory for this run.
  if (auto saved = SaveSettings(); !saved) log::Printf("Failed to save settings: {}", saved.error());
}

void SetTextSpeed(std::string_view name) {
  if (!Current()) return;
  if (name == "fast") Current()->TextSpeed = 1;
  else if (name == "slow") Current()->TextSpeed = 6;
  else if (name == "normal") Current()->TextSpeed = 3;
  else if (name == "instant") Current()->TextSpeed = 0;
}

void SetBGMVolume(double volume) {
  if (Current()) Current()->BGMVolume = volume;
}

void SetSEVolume(double volume) {
  if (Current()) Current()->SEVolume = volume;
}

void SetCommandPanelPosition(bool onRight) {
  if (Current()) Current()->CommandPanelOnRight = onRight;
  FollowPanelSide();
}

void SetAutoPlaySpeed(std::int64_t speed) {
  // 0 and -4 become 1, 7 becomes 3.
  if (Current()) Current()->AutoPlaySpeed = speed <= 0 ? 1 : speed > 3 ? 3 : speed;
}

// Loading does not clamp the speed, so a value such as 9 from the file ends up at the normal 2
// seconds, as does a missing record.
double GetAutoPlayWaitSeconds() {
  const std::int64_t speed = Current() ? Current()->AutoPlaySpeed : 2;
  if (speed == 1) return 3.0;
  if (speed == 3) return 1.0;
  return 2.0;
}

// Pointers obtained from CurrentSettings dangle after this. With no record, the layout is told the
// default, right.
void ResetSettings() {
  Current().reset();
  FollowPanelSide();
}

}  // namespace velmora::state
