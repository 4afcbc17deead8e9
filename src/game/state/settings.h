#pragma once
// The player's preferences: one record for the whole run, read directly wherever a preference
// is needed and written to savedata/settings.json when a caller commits a change.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/error.h"

namespace velmora::state {

struct Settings {
  std::int64_t TextSpeed = 3;  // ticks per revealed character; 0 shows a message at once
  double BGMVolume = 0.7;
  double SEVolume = 0.7;
  bool CommandPanelOnRight = true;  // change it through SetCommandPanelPosition: the layout follows that
  std::string Language;             // empty until the player picks one
  bool LanguageSelected = false;
  std::int64_t AutoPlaySpeed = 2;  // 1 slow, 2 normal, 3 fast
  // Beyond the first file's keys; written only when changed from these defaults, so a file
  // with the defaults reads as it always has.
  bool Fullscreen = false;
  bool SmoothScaling = true;  // smooth scaling to a window of another size, or always sharp
  // Keys of the file this version does not know (a newer version's), in the order read; written
  // back after the known ones. Null when there are none.
  nlohmann::ordered_json UnknownKeys{};

  bool operator==(const Settings&) const = default;
};

// The current record, or nullptr before InitSettings.
[[nodiscard]] Settings* CurrentSettings();

// Removes temporaries of interrupted writes from the save folder, then defaults, then the file;
// a missing or broken file is replaced by a clean one, while something at its place that
// cannot be read (a folder, a pipe, no read permission, a huge file) is left as it is and only
// the defaults are used. Sets the language and the window title from the result.
void InitSettings();
// Reads the file into the current record. A value of the wrong type keeps its field as it
// was and is reported after the other keys are applied.
[[nodiscard]] Result<> LoadSettings();
[[nodiscard]] Result<> SaveSettings();

[[nodiscard]] std::string SettingsToJSON(const Settings& settings);
// Applies a settings file's text to a record as loading does (a partly valid file may have
// changed it before the error).
[[nodiscard]] Result<> SettingsFromJSON(std::string_view text, Settings& into);

[[nodiscard]] bool IsFirstLaunch();
void MarkLanguageSelected(std::string_view code);
// "instant" 0, "fast" 1, "normal" 3, "slow" 6; other names change nothing.
void SetTextSpeed(std::string_view name);
void SetBGMVolume(double volume);
void SetSEVolume(double volume);
void SetCommandPanelPosition(bool onRight);
// Clamped to 1..3.
void SetAutoPlaySpeed(std::int64_t speed);
// Seconds a finished message stays before auto-play advances.
[[nodiscard]] double GetAutoPlayWaitSeconds();

// Forgets the record (tests).
void ResetSettings();

}  // namespace velmora::state
