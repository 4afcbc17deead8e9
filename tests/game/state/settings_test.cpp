/*
 * Tests the settings record against real files under savedata, using relative paths. A typical
 * test writes a file, calls InitSettings to load it, changes the record through the setters,
 * saves, and then compares the file text, the log lines or the record itself. ResetSettings
 * followed by InitSettings stands for a restart, because after the reset the values can only come
 * back from disk. The record and the current language are global, so the fixture clears both after
 * each test.
 */
#include "game/state/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/layout.h"
#include "game/localization/localization.h"
#include "game/state/save_folder_support.h"
#include "platform/app.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::state {
namespace {

using testing::Fingerprint;
using testing::FolderEntries;
using testing::ForEachUnusableFile;
using testing::LogCapture;
using testing::ReadText;
using testing::WithoutPermissionOverride;

// Compared as whole text, so key order, the two-space indent and the missing final newline all
// count. A new setting or a changed default has to be entered here too.
constexpr const char* kDefaultFile = R"({
  "text_speed": 3,
  "bgm_volume": 0.7,
  "se_volume": 0.7,
  "command_panel_right": true,
  "language": "",
  "language_selected": false,
  "auto_play_speed": 2
})";

class SettingsTest : public ::testing::Test {
 protected:
  // Runs before work_ is destroyed, so the resets still happen while the test's work directory
  // object is alive.
  void TearDown() override {
    ResetSettings();
    localization::ResetLocalization();
  }
  // A failed ASSERT here returns only from this helper. The test is marked as failed, but its body
  // carries on.
  void WriteSettingsFile(std::string_view text) { ASSERT_TRUE(WriteFileAtomic(SavePath("settings.json"), text)); }
  testing::TempWorkDir work_;
};

TEST_F(SettingsTest, FirstStartWritesDefaultsAndTheSecondReadsThemBack) {
  {
    // The inner block ends this capture before the second start gets its own. The whole list is
    // compared, so an added, dropped or reordered message fails the test.
    LogCapture log;
    InitSettings();
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Save directory: .",
                             "Settings file not found or invalid, using defaults: open savedata/settings.json: "
                             "No such file or directory",
                             "Settings saved to: savedata/settings.json",
                             "Language changed to: ",
                             "Language set to: ",
                         }));
  }
  EXPECT_EQ(ReadText("savedata/settings.json"), kDefaultFile);
  EXPECT_TRUE(IsFirstLaunch());
  EXPECT_EQ(platform::WindowTitle(), "Velmora");

  // The pick is written to disk without a SaveSettings call, which is why the second start finds
  // "en".
  MarkLanguageSelected("en");
  ResetSettings();
  LogCapture log;
  InitSettings();
  // There is no "Settings saved to" line: a file that loads well is not written again at start.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Save directory: .", "Settings loaded from: savedata/settings.json",
                                                 "Language changed to: en", "Language set to: en"}));
  EXPECT_FALSE(IsFirstLaunch());
  EXPECT_EQ(localization::GetLanguage(), "en");
}

TEST_F(SettingsTest, AWrongTypedValueKeepsTheOthersAndTheFileIsRewrittenClean) {
  // Two values have the wrong type: a string for the text speed, whose key also matches in
  // capitals, and 1.5 where a whole number is needed. Those two fall back to 3 and 2, while the
  // volume and language keep the file's values.
  WriteSettingsFile(R"({"TEXT_SPEED": "fast", "bgm_volume": 0.25, "language": "zh-TW", "extra": [1],
                        "auto_play_speed": 1.5, "language_selected": true})");
  LogCapture log;
  InitSettings();
  const Settings& s = *CurrentSettings();
  EXPECT_EQ(s.TextSpeed, 3);
  EXPECT_DOUBLE_EQ(s.BGMVolume, 0.25);
  EXPECT_EQ(s.Language, "zh-TW");
  EXPECT_EQ(s.AutoPlaySpeed, 2);
  EXPECT_TRUE(s.LanguageSelected);
  // Index 0 holds the save directory line. The message is the one used for a missing file,
  // although here only the wrong-typed values become defaults.
  EXPECT_TRUE(log.lines[1].starts_with("Settings file not found or invalid, using defaults: ")) << log.lines[1];
  EXPECT_EQ(ReadText("savedata/settings.json"), SettingsToJSON(s));
  EXPECT_EQ(ReadText("savedata/settings.json").find("fast"), std::string::npos);
}

// What a newer version keeps in the file survives this one's rewrite, after the known keys and
// in its order; a known key in other letter case is no unknown key.
TEST_F(SettingsTest, KeysOfANewerVersionSurviveTheNextWrite) {
  // "LANGUAGE" is taken as the known key and comes back in lower case. "voice" and "Voice" are
  // both unknown, so their case is kept and they stay two separate entries.
  WriteSettingsFile(R"({"window_scale": 2, "text_speed": 1, "voice": {"volume": 0.5, "mute": []},
                        "LANGUAGE": "en", "language_selected": true, "Voice": "x"})");
  InitSettings();
  // "slow" stores 6 over the 1 that was loaded, so the save has a real change to write next to the
  // unknown keys.
  SetTextSpeed("slow");
  ASSERT_TRUE(SaveSettings().has_value());
  const std::string expected = R"({
  "text_speed": 6,
  "bgm_volume": 0.7,
  "se_volume": 0.7,
  "command_panel_right": true,
  "language": "en",
  "language_selected": true,
  "auto_play_speed": 2,
  "window_scale": 2,
  "voice": {
    "volume": 0.5,
    "mute": []
  },
  "Voice": "x"
})";
  EXPECT_EQ(ReadText("savedata/settings.json"), expected);
  // Read again and written again, nothing moves or doubles.
  ResetSettings();
  InitSettings();
  ASSERT_TRUE(SaveSettings().has_value());
  EXPECT_EQ(ReadText("savedata/settings.json"), expected);
}

TEST_F(SettingsTest, AnUnparsableFileGivesDefaultsAndIsKeptAside) {
  // The text stops after the comma, so nothing is salvaged from it: text_speed becomes the default
  // 3, not 1. This differs from a wrong-typed value in a file that parses.
  WriteSettingsFile(R"({"text_speed": 1,)");
  InitSettings();
  EXPECT_EQ(*CurrentSettings(), Settings{});
  EXPECT_EQ(ReadText("savedata/settings.json"), kDefaultFile);
  EXPECT_EQ(ReadText("savedata/settings.json.corrupt"), R"({"text_speed": 1,)");
}

// A plain file takes the folder's name, so nothing can be created beneath it. The inner braces
// close the stream, which puts that file on disk before InitSettings runs.
TEST_F(SettingsTest, AnUnwritableSaveFolderIsLoggedAndPlayGoesOn) {
  { std::ofstream("savedata") << "not a folder"; }
  LogCapture log;
  InitSettings();
  ASSERT_NE(CurrentSettings(), nullptr);
  EXPECT_EQ(*CurrentSettings(), Settings{});
  const bool logged = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
    return l.starts_with("Failed to create initial settings file: ");
  });
  EXPECT_TRUE(logged);
}

TEST_F(SettingsTest, SettersApplyTheirRules) {
  InitSettings();
  // Taken once and read after each setter, so the setters must change this same record in place.
  Settings& s = *CurrentSettings();
  // Names are matched with their exact case. "Fast" and the empty string are unknown and get 0,
  // the same as "instant".
  const struct {
    const char* name;
    std::int64_t speed;
  } speeds[] = {{"fast", 1}, {"slow", 6}, {"normal", 3}, {"instant", 0}, {"Fast", 0}, {"", 0}};
  for (const auto& c : speeds) {
    SetTextSpeed(c.name);
    EXPECT_EQ(s.TextSpeed, c.speed) << c.name;
  }
  // Input is clamped to 1 to 3 and the wait is 4 minus the stored speed: -5 is stored as 1 and
  // waits 3 seconds, 7 is stored as 3 and waits 1 second.
  const struct {
    std::int64_t in, stored;
    double waitSeconds;
  } autos[] = {{0, 1, 3.0}, {-5, 1, 3.0}, {1, 1, 3.0}, {2, 2, 2.0}, {3, 3, 1.0}, {7, 3, 1.0}};
  for (const auto& c : autos) {
    SetAutoPlaySpeed(c.in);
    EXPECT_EQ(s.AutoPlaySpeed, c.stored) << c.in;
    EXPECT_DOUBLE_EQ(GetAutoPlayWaitSeconds(), c.waitSeconds) << c.in;
  }
  s.AutoPlaySpeed = 9;  // as read from a file, unclamped
  // Writing the field directly skips the clamp. The out-of-range 9 then waits as long as the
  // default speed 2 does, not the 1 second that a clamp to 3 would give.
  EXPECT_DOUBLE_EQ(GetAutoPlayWaitSeconds(), 2.0);
  // Volumes have no clamp: 5 and -1 are stored as given.
  SetBGMVolume(5);
  SetSEVolume(-1);
  SetCommandPanelPosition(false);
  EXPECT_DOUBLE_EQ(s.BGMVolume, 5);
  EXPECT_DOUBLE_EQ(s.SEVolume, -1);
  EXPECT_FALSE(s.CommandPanelOnRight);
}

TEST_F(SettingsTest, TheLayoutFollowsThePanelSideWheneverTheRecordChanges) {
  // With the panel on the left, the main window starts right after it, at x equal to the panel
  // width. With the panel on the right, the command window starts where the main window ends.
  const auto panelLeft = [] { return config::GetMainWindowX() == config::kCommandPanelWidth; };
  WriteSettingsFile(R"({"command_panel_right": false})");
  InitSettings();
  EXPECT_TRUE(panelLeft()) << "loaded from the file";
  EXPECT_EQ(config::GetCommandWindowX(), 0);
  SetCommandPanelPosition(true);
  EXPECT_FALSE(panelLeft()) << "changed by the setter";
  EXPECT_EQ(config::GetCommandWindowX(), config::kMainWindowWidth);
  WriteSettingsFile(R"({"command_panel_right": false, "text_speed": "fast"})");
  // An error result does not mean that nothing changed: the panel side from this file is applied
  // although text_speed is rejected.
  EXPECT_FALSE(LoadSettings().has_value());
  EXPECT_TRUE(panelLeft()) << "a file with a wrong-typed value still applies the rest";
  ResetSettings();
  EXPECT_FALSE(panelLeft()) << "no record: the panel is back on the right";
  MarkLanguageSelected("en");
  // The file on disk still says left, so the layout is compared with the new record's own flag
  // instead of a fixed side.
  EXPECT_EQ(panelLeft(), !CurrentSettings()->CommandPanelOnRight) << "a record made by the language pick";
}

TEST_F(SettingsTest, LanguagePickWithoutSettingsStartsFromTheDefaults) {
  // InitSettings has not run, so there is no record yet. The pick has to create one, fill in the
  // defaults and save it.
  MarkLanguageSelected("zh-CN");
  ASSERT_NE(CurrentSettings(), nullptr);
  EXPECT_EQ(CurrentSettings()->TextSpeed, 3);
  EXPECT_DOUBLE_EQ(CurrentSettings()->BGMVolume, 0.7);
  EXPECT_DOUBLE_EQ(CurrentSettings()->SEVolume, 0.7);
  EXPECT_TRUE(CurrentSettings()->CommandPanelOnRight);
  EXPECT_EQ(CurrentSettings()->AutoPlaySpeed, 2);
  EXPECT_EQ(CurrentSettings()->Language, "zh-CN");
  EXPECT_TRUE(CurrentSettings()->LanguageSelected);
  EXPECT_NE(ReadText("savedata/settings.json").find(R"("language": "zh-CN")"), std::string::npos);
}

TEST_F(SettingsTest, VolumesAreWrittenInTheirShortestForm) {
  // Each number is written with the fewest digits that read back to the same double. 0.1 + 0.2 is
  // not exactly 0.3, so it needs all 17 digits, while 1.0 shrinks to "1".
  const struct {
    double volume;
    const char* written;
  } cases[] = {{1.0, "1"},   {0.0, "0"},     {0.5, "0.5"},
               {0.7, "0.7"}, {0.25, "0.25"}, {0.1 + 0.2, "0.30000000000000004"},
               {5.0, "5"},   {-1.0, "-1"},   {1e-7, "1e-07"}};
  InitSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    SetBGMVolume(c.volume);
    SetSEVolume(c.volume);
    ASSERT_TRUE(SaveSettings().has_value());
    const std::string file = ReadText("savedata/settings.json");
    // The trailing comma and newline make the match cover the whole value; without them "0" would
    // also be found in "0.5".
    EXPECT_NE(file.find(std::string("\"bgm_volume\": ") + c.written + ",\n"), std::string::npos) << file;
    EXPECT_NE(file.find(std::string("\"se_volume\": ") + c.written + ",\n"), std::string::npos) << file;
    // A copy, because ResetSettings drops the record that CurrentSettings points to.
    const Settings saved = *CurrentSettings();
    ResetSettings();
    InitSettings();
    EXPECT_EQ(*CurrentSettings(), saved) << "read back exactly";
  }
}

TEST_F(SettingsTest, WhatCannotBeReadIsLeftAsItIsAndDefaultsAreUsed) {
  const std::string skipped = ForEachUnusableFile("settings.json", ResetSettings, [&](const auto&) {
    // Taken before the start and compared afterwards, to show that the entry itself was left
    // alone.
    const std::string before = Fingerprint("savedata/settings.json");
    LogCapture log;
    InitSettings();  // must return: a pipe or device must not block it or fill memory
    ASSERT_NE(CurrentSettings(), nullptr);
    EXPECT_EQ(*CurrentSettings(), Settings{});
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_TRUE(log.lines[1].starts_with("Settings file not found or invalid, using defaults: ")) << log.lines[1];
    // A missing file gets defaults written at start, but here something exists that could not be
    // read, so the defaults stay in memory only.
    EXPECT_FALSE(log.Contains("Settings saved to: savedata/settings.json")) << "no defaults written over it";
    EXPECT_EQ(Fingerprint("savedata/settings.json"), before);
    EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"settings.json"}) << "no .corrupt, no temporary";
  });
  // Comes last, so the kinds that could be set up have already been checked when the test reports
  // a skip.
  if (!skipped.empty())
    GTEST_SKIP() << "root whose file-permission override cannot be dropped: " << skipped << " not checked";
}

TEST_F(SettingsTest, AChangeThePlayerMakesLaterIsWrittenOverWhatCouldNotBeRead) {
  // Start leaves the pipe in place, but the language pick is a change to keep, and its save puts a
  // regular file where the pipe was.
  ASSERT_EQ(::mkfifo(SavePath("settings.json").c_str(), 0644), 0);
  InitSettings();
  MarkLanguageSelected("en");
  EXPECT_TRUE(std::filesystem::is_regular_file("savedata/settings.json"));
  EXPECT_NE(ReadText("savedata/settings.json").find(R"("language": "en")"), std::string::npos);

  // A folder cannot be replaced: the failure comes back to the caller, who logs it.
  ResetSettings();
  std::filesystem::remove("savedata/settings.json");
  std::filesystem::create_directory("savedata/settings.json");
  InitSettings();
  // Capture begins after InitSettings, so the single line expected is the failed save from the
  // pick.
  LogCapture log;
  MarkLanguageSelected("ja");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("Failed to save settings: rename savedata/settings.json: ")) << log.lines[0];
  EXPECT_TRUE(std::filesystem::is_directory("savedata/settings.json"));
}

TEST_F(SettingsTest, StaleTemporariesAreRemovedAtStart) {
  // The real file says 1 and the leftover says 6, so reading back 1 shows that the leftover was
  // not used.
  WriteSettingsFile(R"({"text_speed": 1})");
  { std::ofstream("savedata/settings.json.tmp-Q1w2E3") << "{\"text_speed\": 6"; }
  LogCapture log;
  InitSettings();
  // The removal is logged straight after the save directory, before the settings are loaded.
  EXPECT_EQ(log.lines[1], "Removed stale temporary file: savedata/settings.json.tmp-Q1w2E3");
  EXPECT_EQ(CurrentSettings()->TextSpeed, 1);
  EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsTest, AReadOnlySaveFolderIsLoggedAndPlayGoesOn) {
  // Root can ignore permission bits, which would let the writes below succeed, so this has to stay
  // in force for the whole test.
  WithoutPermissionOverride permissions;
  if (!permissions.Active()) GTEST_SKIP() << "root whose file-permission override cannot be dropped";
  (void)SaveDir();
  { std::ofstream("savedata/settings.json.tmp-abcdef") << "x"; }
  // Creating and deleting entries needs write permission on the folder, so the leftover must be
  // placed first. The folder can still be searched, which is why the read reports a missing file
  // and not a denied one.
  std::filesystem::permissions("savedata", std::filesystem::perms(0555));
  LogCapture log;
  InitSettings();
  EXPECT_EQ(*CurrentSettings(), Settings{});
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Save directory: .",
                           "Warning: Failed to remove stale temporary file savedata/settings.json.tmp-abcdef: "
                           "Permission denied",
                           "Settings file not found or invalid, using defaults: open savedata/settings.json: "
                           "No such file or directory",
                           "Failed to create initial settings file: open savedata/settings.json: Permission denied",
                           "Language changed to: ",
                           "Language set to: ",
                       }));
  EXPECT_FALSE(SaveSettings().has_value());
  // Neither the start nor the explicit save left a new temporary behind; only the undeletable one
  // remains.
  EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"settings.json.tmp-abcdef"});
}

}  // namespace
}  // namespace velmora::state
