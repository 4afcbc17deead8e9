/*
 * Checks how progress is written to numbered slot files and read back. SaveSlot and LoadSlot work
 * on the slot they are given, AutoSave chooses between slots 91 and 92 by their state and age, and
 * the listing functions turn the slots into entries for display. The fixture supplies what these
 * share: a temporary working folder, a virtual clock and calendar that date the saves, and UI
 * texts for the default player name. Helpers write slot files directly to play an earlier run or a
 * damaged save, and the last test kills child processes while they save.
 */
#include "game/state/save_slots.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "game/localization/localization.h"
#include "game/state/background_writer.h"
#include "game/state/files.h"
#include "game/state/save_folder_support.h"
#include "platform/clock.h"
#include "test_support.h"
#include "test_support_fs.h"
#include "velmora_version.h"

namespace velmora::state {
namespace {

using testing::LogCapture;
using testing::ReadText;

// Sets the machine's local zone (a POSIX TZ rule, so no zone database is needed) while alive.
class LocalZone {
 public:
  // POSIX rules count hours west of UTC, so the sign looks reversed: "JST-9" is nine hours ahead,
  // written +09:00. The tzset call makes the C library take up the changed variable.
  explicit LocalZone(const char* rule) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", rule, 1);
    ::tzset();
  }
  // Calls tzset again after putting the variable back, or later tests would go on in this zone.
  ~LocalZone() {
    if (previous_) ::setenv("TZ", previous_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  // Not copyable, since a second object would put the old zone back while the first is still in
  // use.
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  // Empty when TZ was not set at all, in which case the destructor removes the variable.
  std::optional<std::string> previous_;
};

// A text that does not parse marks the test as failed and yields a default time. ASSERT cannot be
// used here, because it returns without a value.
platform::CalendarTime Time(std::string_view text) {
  const auto time = platform::ParseRFC3339Time(text);
  EXPECT_TRUE(time.has_value()) << text;
  return time.value_or(platform::CalendarTime{});
}

std::int64_t Nanos(std::string_view text) {
  const auto time = Time(text);
  // Whole seconds are scaled to nanoseconds and the fraction added: 1.5 seconds after the epoch
  // give 1'500'000'000. The 64-bit result reaches from about 1677 to 2262, so dates outside that
  // range, such as year 1, must not go through here.
  return time.unixSeconds * 1'000'000'000 + time.nanos;
}

// Builds on a new game's variables, not a blank record, and changes the two names.
GameVariables Player(std::string_view last, std::string_view first) {
  GameVariables vars = NewGameVariables();
  vars.PlayerLastName = last;
  vars.PlayerFirstName = first;
  return vars;
}

class SaveSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Save times follow this clock, so the tests move time on with Advance and need not wait.
    platform::SetClock(&clock_);
    // The tree is a member, so it stays alive until after TearDown has reset the localization.
    tree_ = platform::MakeMemoryTree({
        {"locales/ja/ui.json", testing::ToBytes(R"({"default_player_name":"主人公"})")},
        {"locales/en/ui.json", testing::ToBytes(R"({"default_player_name":"Hero"})")},
    });
    ASSERT_TRUE(localization::InitUITexts(tree_.get()).has_value());
    localization::SetLanguage("en");
  }
  // clock_ dies with the fixture, so the global pointer to it has to be cleared here; the calendar
  // and the texts are process-wide too and would reach into the next test.
  void TearDown() override {
    platform::SetVirtualCalendar(std::nullopt);
    platform::SetClock(nullptr);
    localization::ResetLocalization();
  }

  // Dates the next saves at `text` (an instant; the zone decides how it is written).
  void SetNow(std::string_view text) { platform::SetVirtualCalendar(Nanos(text)); }

  // A save as another run of the game (or a hand) left it.
  static void PutSave(int slot, std::string_view saveTime, const GameVariables& vars) {
    // Goes around SaveSlot, so a test can choose the save time freely and fill slots that SaveSlot
    // refuses.
    SaveData data;
    data.SlotNumber = slot;
    data.SaveTime = Time(saveTime);
    data.GameVariables = vars;
    data.MapFile = "map.json";
    data.MapLabel = "town";
    const auto text = SaveDataToJSON(data);
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(WriteFileAtomic(GetSaveFilePath(slot), *text));
  }
  static void PutText(int slot, std::string_view text) { ASSERT_TRUE(WriteFileAtomic(GetSaveFilePath(slot), text)); }
  // The size is one byte over the limit, 8388609 where 8388608 bytes are allowed, so the check is
  // tested right at its edge.
  static void PutOversized(int slot) {
    // Asking for the path also creates the save folder, which the stream below needs in order to
    // open the file.
    const std::string path = GetSaveFilePath(slot);
    { std::ofstream(path) << "{}"; }
    std::filesystem::resize_file(path, kMaxSaveDataBytes + 1);  // sparse: costs no disk
  }

  testing::TempWorkDir work_;
  platform::VirtualClock clock_;
  std::unique_ptr<platform::FileTree> tree_;
};

TEST_F(SaveSlotsTest, SlotNumbersMapToTheirFileNames) {
  // Slots from 1 to 90 give saveNN, higher ones autosave with 90 taken off (123 - 90 = 33), and
  // those below 1 share save.json. The name says nothing about validity: 31 to 90 have names, yet
  // SaveSlot refuses them. The extremes pin down 64-bit arithmetic: INT64_MAX loses 90 without
  // being narrowed, and INT64_MIN must be caught before a subtraction could overflow.
  const std::pair<std::int64_t, const char*> cases[] = {
      {7, "save07.json"},
      {1, "save01.json"},
      {30, "save30.json"},
      {31, "save31.json"},
      {90, "save90.json"},
      {91, "autosave1.json"},
      {92, "autosave2.json"},
      {100, "autosave10.json"},
      {0, "save.json"},
      {-5, "save.json"},
      {123, "autosave33.json"},
      {9, "save09.json"},
      {INT64_MAX, "autosave9223372036854775717.json"},
      {INT64_MIN, "save.json"},
  };
  for (const auto& [slot, name] : cases) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(SaveFileName(slot), name);
    EXPECT_EQ(GetSaveFilePath(slot), std::string("savedata/") + name);
  }
  EXPECT_TRUE(std::filesystem::is_directory("savedata")) << "the path is built after making the folder";
}

TEST_F(SaveSlotsTest, ASaveIsTheSevenKeysAndTheVersionInOrderWithTheLocalOffset) {
  // Nine hours ahead of UTC: the instant 00:05:09.5Z below has to be written as 09:05:09.5+09:00,
  // with the fraction kept and not padded with zeros.
  LocalZone zone("JST-9");
  SetNow("2025-03-07T00:05:09.5Z");
  GameVariables vars = Player("山田", "太郎");
  vars.SetFlag("met_aya", true);
  LogCapture log;
  ASSERT_TRUE(SaveSlot(7, vars, "map.json", "station"));
  // The whole list is compared, so a second line from the save would fail the test too.
  EXPECT_EQ(log.lines, std::vector<std::string>{"Game saved to slot 7: savedata/save07.json"});

  const auto record = vars.ToJSON();
  ASSERT_TRUE(record.has_value());
  std::string nested;  // the record one level deeper
  // ToJSON indents the record as if it stood alone. Two more spaces after each line break give it
  // the depth it has inside the save.
  for (const char c : *record) {
    nested += c;
    if (c == '\n') nested += "  ";
  }
  // The scenario keys are written although SaveSlot is given no scenario: an empty text and 0
  // stand in them.
  EXPECT_EQ(ReadText("savedata/save07.json"),
            "{\n"
            "  \"slot_number\": 7,\n"
            "  \"save_time\": \"2025-03-07T09:05:09.5+09:00\",\n"
            "  \"game_variables\": " +
                nested +
                ",\n"
                "  \"current_scenario\": \"\",\n"
                "  \"scenario_index\": 0,\n"
                "  \"map_label\": \"station\",\n"
                "  \"map_file\": \"map.json\",\n"
                "  \"game_version\": \"" +
                std::string(kVersion) +
                "\"\n"
                "}");
  const auto loaded = LoadSlot(7);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
  EXPECT_EQ(loaded->SlotNumber, 7);
  EXPECT_EQ(loaded->SaveTime, Time("2025-03-07T09:05:09.5+09:00"));
  EXPECT_EQ(loaded->GameVariables, vars);
  EXPECT_EQ(loaded->MapFile, "map.json");
  EXPECT_EQ(loaded->MapLabel, "station");
  EXPECT_EQ(loaded->GameVersion, kVersion);
}

TEST_F(SaveSlotsTest, SaveTimesAreWrittenInTheZoneInForceAtTheMoment) {
  struct Case {
    const char* zone;
    const char* instant;
    const char* written;
  };
  // The cases cover no offset, whole and half hours, both directions and both halves of a
  // summer-time rule. Twice the date changes: 20:00 on December 31 plus nine hours is 05:00 on
  // January 1, and 02:00 on January 1 minus 3:30 is 22:30 on December 31.
  const Case cases[] = {
      {"UTC0", "2025-03-07T09:05:00Z", "2025-03-07T09:05:00Z"},
      {"JST-9", "2025-12-31T20:00:00.123456789Z", "2026-01-01T05:00:00.123456789+09:00"},
      {"IST-5:30", "2025-03-07T09:05:00.1Z", "2025-03-07T14:35:00.1+05:30"},
      {"NST3:30", "2025-01-01T02:00:00Z", "2024-12-31T22:30:00-03:30"},
      // Central European summer time starts on the last Sunday of March.
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2025-02-01T12:00:00Z", "2025-02-01T13:00:00+01:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2025-07-01T12:00:00Z", "2025-07-01T14:00:00+02:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // The zone has to be in place before SaveSlot runs, because the offset is fixed in the file at
    // that moment.
    LocalZone zone(c.zone);
    SetNow(c.instant);
    ASSERT_TRUE(SaveSlot(12, NewGameVariables(), "map.json", "town"));
    const auto loaded = LoadSlot(12);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
    EXPECT_EQ(platform::FormatRFC3339(loaded->SaveTime), c.written);
    // Neither time is before the other, so both are the same instant, whatever offset each is
    // written with.
    EXPECT_FALSE(platform::IsBefore(loaded->SaveTime, Time(c.instant)));
    EXPECT_FALSE(platform::IsBefore(Time(c.instant), loaded->SaveTime));
  }
}

TEST_F(SaveSlotsTest, OnlyTheGamesSlotsAreSavedAndLoaded) {
  // The numbers just outside the two valid ranges, 1 to 30 and 91 to 92, and some further off.
  for (const int slot : {0, -1, 31, 90, 93, 100}) {
    SCOPED_TRACE(slot);
    const auto saved = SaveSlot(slot, NewGameVariables(), "map.json", "town");
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().message, fmt::format("invalid save slot: {}", slot));
    EXPECT_FALSE(std::filesystem::exists(GetSaveFilePath(slot))) << "nothing written";
    // Even a file someone put there is not one of the game's slots.
    PutSave(slot, "2025-03-07T09:05:00Z", NewGameVariables());
    const auto loaded = LoadSlot(slot);
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().message, fmt::format("invalid save slot: {}", slot));
    std::filesystem::remove(GetSaveFilePath(slot));  // 0 and -1 share save.json
  }
  // Both ends of each valid range.
  for (const int slot : {1, 30, 91, 92}) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(SaveSlot(slot, NewGameVariables(), "map.json", "town"));
    EXPECT_TRUE(LoadSlot(slot));
  }
}

TEST_F(SaveSlotsTest, LoadReportsWhyASlotCannotBeUsed) {
  struct Case {
    const char* name;
    void (*make)(int slot);
    std::string error;  // the message starts with this
  };
  // The cases follow the stages of a load: finding the file, reading it, parsing it, and checking
  // that it has a record. The last two JSON texts parse without error, so their message comes from
  // the record check and names the slot.
  const Case cases[] = {
      {"missing", [](int) {}, "save file does not exist: slot 3"},
      {"invalid JSON", [](int slot) { PutText(slot, "{\"slot_number\": 3,"); }, "failed to parse save data: "},
      {"not an object", [](int slot) { PutText(slot, "[1, 2]"); }, "failed to parse save data: "},
      {"wrong type", [](int slot) { PutText(slot, R"({"game_variables": {}, "map_file": 7})"); },
       "failed to parse save data: "},
      {"bad time", [](int slot) { PutText(slot, R"({"game_variables": {}, "save_time": "yesterday"})"); },
       "failed to parse save data: save_time: parsing time \"yesterday\" as RFC 3339"},
      {"record not an object", [](int slot) { PutText(slot, R"({"game_variables": "x"})"); },
       "failed to parse save data: game_variables: "},
      {"no record", [](int slot) { PutText(slot, R"({"save_time": "2025-03-07T09:05:00Z", "map_file": "map.json"})"); },
       "save data has no game variables: slot 3"},
      {"null record",
       [](int slot) { PutText(slot, R"({"save_time": "2025-03-07T09:05:00Z", "game_variables": null})"); },
       "save data has no game variables: slot 3"},
      {"oversized", [](int slot) { PutOversized(slot); },
       "failed to read save file: read savedata/save03.json: larger than 8388608 bytes"},
      {"folder", [](int slot) { std::filesystem::create_directory(GetSaveFilePath(slot)); },
       "failed to read save file: read savedata/save03.json: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty folder: what the case before left at slot 3 would otherwise still
    // stand there.
    std::filesystem::remove_all("savedata");
    c.make(3);
    const auto loaded = LoadSlot(3);
    ASSERT_FALSE(loaded.has_value());
    // Compares as many characters as the expected beginning has, since the rest may be the JSON
    // library's wording. A message that is too short simply differs, because substr stops at its
    // end.
    EXPECT_EQ(loaded.error().message.substr(0, c.error.size()), c.error) << loaded.error().message;
  }
}

TEST_F(SaveSlotsTest, AFileThatIsNotASaveIsKeptBeforeASaveReplacesIt) {
  struct Case {
    const char* name;
    void (*make)(int slot);
    bool kept;
  };
  // Something is kept aside when it cannot be read as a save. A good save is replaced without a
  // copy, and a free slot leaves nothing to keep.
  const Case cases[] = {
      {"invalid JSON", [](int slot) { PutText(slot, "{not json"); }, true},
      {"wrong type", [](int slot) { PutText(slot, R"({"scenario_index": "x"})"); }, true},
      {"oversized", [](int slot) { PutOversized(slot); }, true},
      {"a save", [](int slot) { PutSave(slot, "2025-03-07T09:05:00Z", Player("Old", "Save")); }, false},
      {"nothing", [](int) {}, false},
  };
  // Size and opening bytes: enough to tell the copy is the file that stood there.
  const auto snapshot = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(64, '\0');
    // A file shorter than 64 bytes puts the stream into a failed state, but gcount still tells how
    // much arrived. The resize below then cuts off the unused zeros: "{not json" leaves 9
    // characters.
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return std::to_string(std::filesystem::file_size(path)) + ":" + head;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("savedata");
    c.make(5);
    const std::string path = GetSaveFilePath(5);
    // Taken before the save moves the file away. Where no file stands it stays blank, as asking
    // for the size of a missing file would throw.
    const std::string before = std::filesystem::exists(path) ? snapshot(path) : "";
    ASSERT_TRUE(SaveSlot(5, Player("New", "Save"), "map.json", "town"));
    const auto loaded = LoadSlot(5);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
    EXPECT_EQ(loaded->GameVariables->PlayerLastName, "New");
    // Checked in both directions: a .corrupt file beside a replaced good save would be as wrong as
    // a missing one beside a broken file.
    ASSERT_EQ(std::filesystem::exists(path + ".corrupt"), c.kept);
    if (c.kept) {
      EXPECT_EQ(snapshot(path + ".corrupt"), before);
    }
  }
}

TEST_F(SaveSlotsTest, AFailedWriteIsReportedAndLeavesWhatStoodThere) {
  // A file cannot be renamed over a folder, so the save fails at its last step, when the temporary
  // file already exists. The inner folder later shows that nothing was removed to make room.
  std::filesystem::create_directories("savedata/save04.json/inside");
  LogCapture log;
  const auto saved = SaveSlot(4, NewGameVariables(), "map.json", "town");
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message.rfind("failed to write save file: rename savedata/save04.json: ", 0), 0u)
      << saved.error().message;
  EXPECT_TRUE(log.lines.empty()) << "no success line";
  EXPECT_TRUE(std::filesystem::is_directory("savedata/save04.json/inside"));
  // The failed save has to clear away the temporary file it wrote before the rename.
  for (const auto& entry : std::filesystem::directory_iterator("savedata")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(SaveSlotsTest, AutoSavesTakeTurnsOverwritingTheOlder) {
  LocalZone zone("UTC0");
  SetNow("2025-03-07T09:00:00Z");
  // Moves the clock, autosaves and returns the lines of this one save. The 60 seconds between
  // calls give each file its own time, so the older one is never in doubt.
  const auto autosave = [this](std::int64_t seconds) {
    clock_.Advance(seconds * 1'000'000'000);
    LogCapture log;
    EXPECT_TRUE(AutoSave(NewGameVariables(), "map.json", "town"));
    return log.lines;
  };
  const auto line = [](int slot) {
    // The file number is the slot less 90, so slot 92 is autosave2.
    return std::vector<std::string>{fmt::format("Game saved to slot {}: savedata/autosave{}.json", slot, slot - 90)};
  };
  // With both slots free 91 is taken first, then the still missing 92, and from then on the older
  // of the two.
  EXPECT_EQ(autosave(0), line(91));
  EXPECT_EQ(autosave(60), line(92));
  EXPECT_EQ(autosave(60), line(91));
  // 92 is the older now, but a missing autosave1 is filled first.
  std::filesystem::remove("savedata/autosave1.json");
  EXPECT_EQ(autosave(60), line(91));
  // 91 was just filled at 09:03 and 92 dates from 09:01, so 92 is the older.
  EXPECT_EQ(autosave(60), line(92));
  // 91 is the older now; a missing autosave2 is filled first.
  std::filesystem::remove("savedata/autosave2.json");
  EXPECT_EQ(autosave(60), line(92));
  // 92 was refilled at 09:05, while 91 still dates from 09:03.
  EXPECT_EQ(autosave(60), line(91));
}

TEST_F(SaveSlotsTest, AutoSaveComparesInstantsWhateverTheOffsets) {
  struct Case {
    const char* name;
    const char* first;   // autosave1's save time; nullptr leaves the text below
    const char* second;  // autosave2's
    int expected;
  };
  // In the last case 08:00+09:00 on January 1 is 23:00 UTC on December 31, and 20:00-05:00 on
  // December 31 is 01:00 UTC on January 1. So 91 is two hours older although its local date is
  // later. Equal instants go to 92, which means 91 is chosen only when it is strictly earlier.
  const Case cases[] = {
      // 10:00 in Tokyo is 01:00 UTC: earlier than 05:00 UTC though its clock reads later.
      {"offset makes 91 older", "2025-03-07T10:00:00+09:00", "2025-03-07T05:00:00Z", 91},
      {"offset makes 92 older", "2025-03-07T05:00:00Z", "2025-03-07T13:00:00+09:00", 92},
      {"same instant, other offsets", "2025-03-07T09:00:00+09:00", "2025-03-07T00:00:00Z", 92},
      {"a fraction later", "2025-03-07T00:00:00Z", "2025-03-07T00:00:00.5Z", 91},
      {"a fraction earlier", "2025-03-07T00:00:00.25Z", "2025-03-07T00:00:00.125Z", 92},
      {"across a year and a day line", "2026-01-01T08:00:00+09:00", "2025-12-31T20:00:00-05:00", 91},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("savedata");
    PutSave(91, c.first, Player("A", "One"));
    PutSave(92, c.second, Player("B", "Two"));
    LogCapture log;
    ASSERT_TRUE(AutoSave(Player("C", "Three"), "map.json", "town"));
    // The log line names the slot that was chosen, so the files need not be opened.
    EXPECT_EQ(log.lines, std::vector<std::string>{fmt::format("Game saved to slot {}: savedata/autosave{}.json",
                                                              c.expected, c.expected - 90)});
  }
}

TEST_F(SaveSlotsTest, AnAutoSaveThatCannotBeLoadedIsReplacedFirst) {
  struct Case {
    const char* name;
    void (*make)();
    int expected;
  };
  // An autosave that cannot be loaded is replaced whatever the date of the other. Otherwise the
  // turn could fall on the one autosave that still loads, and a failed write or a kill would
  // matter more.
  const Case cases[] = {
      {"91 invalid",
       [] {
         PutText(91, "garbage");
         PutSave(92, "2020-01-01T00:00:00Z", NewGameVariables());
       },
       91},
      {"91 without record",
       [] {
         // The time is readable here, but without a record there is nothing to load, so the slot
         // counts as unusable.
         PutText(91, R"({"save_time": "2019-01-01T00:00:00Z"})");
         PutSave(92, "2020-01-01T00:00:00Z", NewGameVariables());
       },
       91},
      {"92 invalid",
       [] {
         PutSave(91, "2020-01-01T00:00:00Z", NewGameVariables());
         PutText(92, "{");
       },
       92},
      {"92 oversized",
       [] {
         PutSave(91, "2020-01-01T00:00:00Z", NewGameVariables());
         PutOversized(92);
       },
       92},
      {"92 missing", [] { PutSave(91, "2030-01-01T00:00:00Z", NewGameVariables()); }, 92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("savedata");
    c.make();
    LogCapture log;
    ASSERT_TRUE(AutoSave(NewGameVariables(), "map.json", "town"));
    EXPECT_EQ(log.lines, std::vector<std::string>{fmt::format("Game saved to slot {}: savedata/autosave{}.json",
                                                              c.expected, c.expected - 90)});
  }
}

// When one autosave slot cannot be written, the other takes every autosave; once both can be
// written again they take turns by time as before.
TEST_F(SaveSlotsTest, AnAutoSaveSlotThatCannotBeWrittenLeavesTheOtherToTakeThemAll) {
  LocalZone zone("UTC0");
  SetNow("2025-03-07T09:00:00Z");
  struct Case {
    int blocked;             // a folder stands in this slot's place
    std::vector<int> slots;  // the slot each autosave of the run writes
  };
  // Three autosaves in a row go to the free slot. Strict turns would send some of them to the
  // blocked one and lose them.
  const Case cases[] = {{91, {92, 92, 92}}, {92, {91, 91, 91}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    std::filesystem::remove_all("savedata");
    const std::string blocked = GetSaveFilePath(c.blocked);
    // The folder makes the rename onto this path fail; its content shows later that it was left
    // alone.
    std::filesystem::create_directories(blocked + "/inside");
    const int other = c.blocked == 91 ? 92 : 91;
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      clock_.Advance(60'000'000'000);
      GameVariables vars = NewGameVariables();
      // Money carries the number of the autosave, so the load below can tell the latest one from
      // an earlier one.
      vars.Money = static_cast<std::int64_t>(i);
      LogCapture log;
      ASSERT_TRUE(AutoSave(vars, "map.json", "town")) << "autosave " << i;
      // Searches for the line instead of comparing the whole log, because a warning about the
      // blocked slot may stand beside it.
      EXPECT_TRUE(log.Contains(fmt::format("Game saved to slot {}: {}", c.slots[i], GetSaveFilePath(c.slots[i]))));
      const auto saved = LoadSlot(other);
      ASSERT_TRUE(saved.has_value());
      EXPECT_EQ(saved->GameVariables->Money, static_cast<std::int64_t>(i)) << "the latest autosave is there";
    }
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside")) << "the folder is left as it is";
    // The slot can be written again: the missing one is filled, then they take turns.
    std::filesystem::remove_all(blocked);
    std::vector<int> written;
    for (int i = 0; i < 3; ++i) {
      clock_.Advance(60'000'000'000);
      LogCapture log;
      ASSERT_TRUE(AutoSave(NewGameVariables(), "map.json", "town"));
      // AutoSave succeeded and has two slots to choose from, so without the line for 91 it was 92.
      written.push_back(log.Contains("Game saved to slot 91: savedata/autosave1.json") ? 91 : 92);
    }
    // The freed slot is missing and goes first, then the other one is the older, then the freed
    // one again. With 91 blocked this gives 91, 92, 91.
    EXPECT_EQ(written, (std::vector<int>{c.blocked, other, c.blocked}));
  }
  // Neither can be written: the error of the last attempt, after a line for the first.
  std::filesystem::remove_all("savedata");
  std::filesystem::create_directories("savedata/autosave1.json/inside");
  std::filesystem::create_directories("savedata/autosave2.json/inside");
  LogCapture log;
  const auto saved = AutoSave(NewGameVariables(), "map.json", "town");
  ASSERT_FALSE(saved.has_value());
  // 91 is tried first and 92 after it, so the returned error names autosave2.
  EXPECT_TRUE(saved.error().message.starts_with("failed to write save file: rename savedata/autosave2.json: "))
      << saved.error().message;
  // One line only: the first failure is logged, because the return value cannot carry it, and the
  // second is returned without being logged.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(
      log.lines[0].starts_with("Warning: autosave to slot 91 failed, saving to slot 92 instead: failed to "
                               "write save file: rename savedata/autosave1.json: "))
      << log.lines[0];
}

TEST_F(SaveSlotsTest, AWriteFailureTellsWhy) {
  struct Code {
    int code;
    SaveFailure reason;
  };
  // EFBIG counts as a full disk, which also lets FileSizeLimit play one. EISDIR and EIO have no
  // reason of their own, and 0 stands for an error without an errno; these end up as Other.
  const Code codes[] = {
      {ENOSPC, SaveFailure::DiskFull}, {EDQUOT, SaveFailure::DiskFull},     {EFBIG, SaveFailure::DiskFull},
      {EROFS, SaveFailure::ReadOnly},  {EACCES, SaveFailure::NoPermission}, {EPERM, SaveFailure::NoPermission},
      {EISDIR, SaveFailure::Other},    {EIO, SaveFailure::Other},           {0, SaveFailure::Other}};
  for (const Code& c : codes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ClassifySaveFailure(Error{"x", c.code}), c.reason);
  }
  // The errno travels from the write up through SaveSlot's error.
  {
    // 64 bytes are fewer than the fixed keys of a save take up, so the write is bound to fail. The
    // block ends the limit before the next steps write again.
    testing::FileSizeLimit diskFull(64);
    const auto saved = SaveSlot(1, NewGameVariables(), "map.json", "town");
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(ClassifySaveFailure(saved.error()), SaveFailure::DiskFull) << saved.error().message;
  }
  // Here the rename fails instead of the write, and its errno is none of those with a reason of
  // their own.
  std::filesystem::create_directories("savedata/save02.json/inside");
  const auto onFolder = SaveSlot(2, NewGameVariables(), "map.json", "town");
  ASSERT_FALSE(onFolder.has_value());
  EXPECT_EQ(ClassifySaveFailure(onFolder.error()), SaveFailure::Other);
  // Comes after the checks that do not depend on permission bits, so a skip leaves out the last
  // part alone.
  testing::WithoutPermissionOverride permissions;
  if (!permissions.Active()) GTEST_SKIP() << "root whose file-permission override cannot be dropped";
  std::filesystem::permissions("savedata", std::filesystem::perms(0555));
  const auto denied = SaveSlot(3, NewGameVariables(), "map.json", "town");
  // Put back before the ASSERT, which could end the test and leave a read-only folder for the
  // cleanup.
  std::filesystem::permissions("savedata", std::filesystem::perms(0755));
  ASSERT_FALSE(denied.has_value());
  EXPECT_EQ(ClassifySaveFailure(denied.error()), SaveFailure::NoPermission) << denied.error().message;
}

// A file far over the read limit (sparse: it costs no disk) is moved aside in an instant, not
// copied whole, before the save takes its place.
TEST_F(SaveSlotsTest, AHugeFileInASlotIsMovedAsideNotCopied) {
  const std::string path = GetSaveFilePath(1);
  { std::ofstream(path) << "{}"; }
  // 64 shifted left by 20 is 67108864 bytes, eight times the read limit. The 64-bit type keeps the
  // shift out of int.
  std::filesystem::resize_file(path, std::uintmax_t{64} << 20);
  // The inode, size and block count are noted before the save. A rename keeps all three, while a
  // copy would be a new file with another inode.
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(SaveSlot(1, Player("New", "Save"), "map.json", "town"));
  struct stat aside {};
  ASSERT_EQ(::stat((path + ".corrupt").c_str(), &aside), 0);
  EXPECT_EQ(aside.st_ino, before.st_ino) << "the same file, renamed";
  EXPECT_EQ(aside.st_size, before.st_size);
  EXPECT_EQ(aside.st_blocks, before.st_blocks) << "no disk spent on a copy";
  const auto loaded = LoadSlot(1);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
  EXPECT_EQ(loaded->GameVariables->PlayerLastName, "New");
}

// Keys a newer version wrote survive a load and the next save, at the top of the save and
// inside its record, in their order after the known ones; a new game's save has none.
TEST_F(SaveSlotsTest, KeysOfANewerVersionSurviveALoadAndTheNextSave) {
  LocalZone zone("UTC0");
  SetNow("2025-03-07T09:00:00Z");
  // Four keys are unknown: play_seconds and thumbnail at the top, pets and day in the record.
  // MONEY and Slot_Number are known keys in another letter case, so they must not be carried along
  // as extras.
  PutText(4, R"({"slot_number": 4, "play_seconds": 5400, "save_time": "2025-03-07T08:00:00Z",
                 "game_variables": {"money": 77, "pets": [{"name": "Mochi"}], "MONEY": 78, "day": 12},
                 "map_label": "park", "map_file": "map.json", "thumbnail": null, "Slot_Number": 4})");
  auto loaded = LoadSlot(4);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
  // Both spellings set the same field and the later one wins, hence 78 and not 77.
  EXPECT_EQ(loaded->GameVariables->Money, 78) << "a known key in other letter case is no unknown key";
  loaded->GameVariables->AddMoney(2);
  // SaveSlot receives nothing but the record, and still the top-level extras have to appear in
  // slot 5. Code that builds a save from loaded variables must therefore pass on this object, not
  // a new one filled with its values.
  ASSERT_TRUE(SaveSlot(5, *loaded->GameVariables, "map.json", "park"));
  auto written = types::ParseJson(ReadText(GetSaveFilePath(5)));
  ASSERT_TRUE(written.has_value());
  std::vector<std::string> keys;
  for (auto it = written->begin(); it != written->end(); ++it) keys.push_back(it.key());
  // The eight known keys in their fixed order, then the two unknown ones in the order they had in
  // the file.
  EXPECT_EQ(keys, (std::vector<std::string>{"slot_number", "save_time", "game_variables", "current_scenario",
                                            "scenario_index", "map_label", "map_file", "game_version", "play_seconds",
                                            "thumbnail"}));
  EXPECT_EQ((*written)["play_seconds"], 5400);
  // A null is a value to be kept, not a reason to drop the key.
  EXPECT_TRUE((*written)["thumbnail"].is_null());
  const types::Json& record = (*written)["game_variables"];
  // 26 known keys plus pets and day. A 29th would mean that MONEY had been taken for an unknown
  // key.
  ASSERT_EQ(record.size(), 28u);
  // 78 from the file plus the 2 added above.
  EXPECT_EQ(record["money"], 80);
  // Positions count from 0, so 25 is the last known key and the unknown ones start at 26.
  EXPECT_EQ(std::next(record.begin(), 25).key(), "strings");
  EXPECT_EQ(std::next(record.begin(), 26).key(), "pets");
  EXPECT_EQ(std::next(record.begin(), 27).key(), "day");
  EXPECT_EQ(record["pets"], types::Json::parse(R"([{"name": "Mochi"}])"));
  EXPECT_EQ(record["day"], 12);
  // And once more: a save made from that save keeps them too.
  auto again = LoadSlot(5);
  ASSERT_TRUE(again.has_value());
  ASSERT_TRUE(SaveSlot(6, *again->GameVariables, "map.json", "park"));
  // Compares from the record to the end of the file, which takes in the unknown top-level keys as
  // well. The part before it holds the slot number, which differs.
  EXPECT_EQ(ReadText(GetSaveFilePath(6)).substr(ReadText(GetSaveFilePath(6)).find("\"game_variables\"")),
            ReadText(GetSaveFilePath(5)).substr(ReadText(GetSaveFilePath(5)).find("\"game_variables\"")));

  // A new game's variables after the saves above: the extras must come from the variables passed
  // in and not linger from an earlier load.
  ASSERT_TRUE(SaveSlot(7, NewGameVariables(), "map.json", "park"));
  auto fresh = types::ParseJson(ReadText(GetSaveFilePath(7)));
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(fresh->size(), 8u);  // the seven and the game's version
  EXPECT_EQ((*fresh)["game_variables"].size(), 26u);
}

TEST_F(SaveSlotsTest, AHugeNameIsListedCutToABoundedLength) {
  std::string name;
  for (int i = 0; i < 100'000; ++i) name += "\u540d";  // three bytes each
  // The last name is left empty, so the listed name is the first name alone, without a joining
  // space.
  PutSave(1, "2025-03-07T09:05:00Z", Player("", name));
  const auto infos = GetAllSaveSlotInfo();
  ASSERT_EQ(infos.size(), kSaveSlotCount);
  // Slots 91 and 92 take the first two places, so slot 1 is at index 2. Each character has three
  // bytes, so the cut at three times the limit falls between characters; counting bytes instead
  // would give a shorter name.
  EXPECT_EQ(infos[2].PlayerName, name.substr(0, 3 * kMaxListedNameCodePoints)) << "whole code points";
  const auto listings = ListSaveSlotSummaries();
  ASSERT_TRUE(listings[2].Progress.has_value());
  EXPECT_EQ(listings[2].Info, infos[2]);
}

TEST_F(SaveSlotsTest, TheSummariesListEveryUsableSlotAutosavesFirst) {
  // The 59.9 seconds are dropped, not rounded up: the listing shows 09:05.
  PutSave(92, "2025-03-07T09:05:59.9+09:00", Player("Yamada", "Taro"));
  // A record with empty names is listed under the default name, unlike slots 3 and 4 below, which
  // have no record and get no name.
  PutSave(1, "2025-12-31T23:30:00-05:00", Player("", ""));
  PutText(2, "{\"slot_number\": 2, oops");                                         // invalid JSON
  PutText(3, R"({"save_time": "2024-02-29T07:08:00Z", "map_file": "map.json"})");  // no record
  PutText(4, R"({"save_time": "2024-02-29T07:08:00Z", "game_variables": null})");
  PutText(5, "null");
  PutOversized(6);
  std::filesystem::create_directory(GetSaveFilePath(7));
  PutText(8, R"({"save_time": 12})");
  ASSERT_EQ(::mkfifo(GetSaveFilePath(9).c_str(), 0644), 0);  // listed without blocking
  // Year 1 checks that the year is padded to four digits.
  PutSave(30, "0001-01-01T00:00:00Z", Player("Ito", "Ken"));
  // Good saves in slots outside the game's ranges, which must not show up in the listing.
  PutSave(31, "2025-03-07T09:05:00Z", Player("Not", "Listed"));
  PutSave(93, "2025-03-07T09:05:00Z", Player("Not", "Listed"));

  LocalZone zone("JST-9");  // the machine's zone does not change how a stored time reads
  LogCapture log;
  const auto infos = GetAllSaveSlotInfo();
  ASSERT_EQ(infos.size(), kSaveSlotCount);
  // Builds an expected entry; without a time and a name it stands for a free slot. Initialisers in
  // braces run from left to right, so the two emptiness checks are done before the texts are moved
  // away.
  const auto info = [](int slot, std::string time, std::string name) {
    return SaveSlotInfo{slot, time.empty() && name.empty(), std::move(time), std::move(name), slot > 90};
  };
  // Something stands there that is not a usable save: listed as damaged, not as free.
  const auto damaged = [&](int slot) {
    // Starts from the entry of a free slot, so the damage flag is the one difference between the
    // two.
    SaveSlotInfo slotInfo = info(slot, "", "");
    slotInfo.IsDamaged = true;
    return slotInfo;
  };
  // The order is 91, 92, then 1 to 30. The times read as stored, in the offset of each file: slot
  // 1 shows 23:30 from its -05:00 text although the machine is set to +09:00.
  std::vector<SaveSlotInfo> expected = {
      info(91, "", ""),
      info(92, "2025/03/07 09:05", "Taro Yamada"),
      info(1, "2025/12/31 23:30", "Hero"),
      damaged(2),
      info(3, "2024/02/29 07:08", ""),
      info(4, "2024/02/29 07:08", ""),
      damaged(5),
      damaged(6),
      damaged(7),
      damaged(8),
      damaged(9),
  };
  // Slots 10 to 29 were never written and have to be listed as free.
  for (int slot = 10; slot <= 29; ++slot) expected.push_back(info(slot, "", ""));
  expected.push_back(info(30, "0001/01/01 00:00", "Ken Ito"));
  EXPECT_EQ(infos, expected);
  // One line for each damaged file, naming it and why.
  std::vector<std::string> warnings;
  for (const std::string& line : log.lines) {
    // The search starts at 19, the length of "Warning: save slot ", so it passes over the colon
    // after "Warning". The +2 keeps the next colon and space and cuts off the reason behind them.
    if (line.starts_with("Warning: save slot ")) warnings.push_back(line.substr(0, line.find(": ", 19) + 2));
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{"Warning: save slot 2 (savedata/save02.json) is damaged: ",
                                                "Warning: save slot 5 (savedata/save05.json) is damaged: ",
                                                "Warning: save slot 6 (savedata/save06.json) is damaged: ",
                                                "Warning: save slot 7 (savedata/save07.json) is damaged: ",
                                                "Warning: save slot 8 (savedata/save08.json) is damaged: ",
                                                "Warning: save slot 9 (savedata/save09.json) is damaged: "}));
  EXPECT_TRUE(
      log.Contains("Warning: save slot 6 (savedata/save06.json) is damaged: read savedata/save06.json: "
                   "larger than 8388608 bytes"));
  EXPECT_TRUE(log.Contains(
      "Warning: save slot 7 (savedata/save07.json) is damaged: read savedata/save07.json: not a regular file"));

  // The order differs from the listing above: slot n is at index n - 1 for 1 to 30, and the
  // autosaves come last, 91 at index 30 and 92 at index 31.
  const auto listed = ListSaveSlots();
  ASSERT_EQ(listed.size(), kSaveSlotCount);
  ASSERT_TRUE(listed[31].has_value());
  EXPECT_EQ(listed[31]->GameVariables, Player("Yamada", "Taro"));
  // A free slot gives no value here, and so does the damaged slot 2 at index 1; the difference
  // between them shows in the listing entries alone.
  EXPECT_FALSE(listed[30].has_value());
  ASSERT_TRUE(listed[2].has_value()) << "a save without a record is listed";
  EXPECT_FALSE(listed[2]->GameVariables.has_value());
  EXPECT_FALSE(listed[1].has_value());
}

TEST_F(SaveSlotsTest, NamesFollowTheLanguageOfTheListingNotOfTheSave) {
  localization::SetLanguage("en");
  // The saves are made once, in English, and then listed under three languages. If the file held a
  // finished name, the ja round would show the English order.
  ASSERT_TRUE(SaveSlot(1, Player("山田", "太郎"), "map.json", "town"));
  ASSERT_TRUE(SaveSlot(2, Player("Yamada", "Taro"), "map.json", "town"));
  ASSERT_TRUE(SaveSlot(3, Player("", ""), "map.json", "town"));
  struct Case {
    const char* language;
    std::vector<std::string> names;  // slots 1, 2, 3
  };
  // Japanese puts the last name first without a space; the other two put the first name first with
  // a space. The fixture has no zh-CN texts, and the default name then is the Japanese one.
  const Case cases[] = {
      {"ja", {"山田太郎", "YamadaTaro", "主人公"}},
      {"en", {"太郎 山田", "Taro Yamada", "Hero"}},
      {"zh-CN", {"太郎 山田", "Taro Yamada", "主人公"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    localization::SetLanguage(c.language);
    const auto infos = GetAllSaveSlotInfo();
    ASSERT_EQ(infos.size(), kSaveSlotCount);
    // Indexes 2, 3 and 4 are slots 1, 2 and 3, after the two autosaves.
    EXPECT_EQ((std::vector<std::string>{infos[2].PlayerName, infos[3].PlayerName, infos[4].PlayerName}), c.names);
  }
}

TEST_F(SaveSlotsTest, UnknownKeysAndLetterCaseDoNotDisturbReading) {
  PutText(9, R"({"SLOT_NUMBER": 4, "extra": [1, {"x": null}], "Save_Time": "2025-03-07T09:05:00.000000001-01:00",
                 "game_variables": {"money": 77, "flags": {"b": true}}, "map_file": "map.json",
                 "map_label": "park", "current_scenario": "s.json", "scenario_index": 12})");
  const auto loaded = LoadSlot(9);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
  // The number comes from the file: slot 9 was asked for, but the text says 4.
  EXPECT_EQ(loaded->SlotNumber, 4);
  // All nine digits of the fraction and the negative offset survive the reading.
  EXPECT_EQ(platform::FormatRFC3339(loaded->SaveTime), "2025-03-07T09:05:00.000000001-01:00");
  ASSERT_TRUE(loaded->GameVariables.has_value());
  EXPECT_EQ(loaded->GameVariables->Money, 77);
  EXPECT_TRUE(loaded->GameVariables->GetFlag("b"));
  EXPECT_FALSE(loaded->GameVariables->Numbers.has_value()) << "a blank record, not a new game's";
  EXPECT_EQ(loaded->MapLabel, "park");
  EXPECT_EQ(loaded->CurrentScenario, "s.json");
  EXPECT_EQ(loaded->ScenarioIndex, 12);
}

// A save cut short at any moment leaves the previous save or the new one, never a broken slot.
TEST_F(SaveSlotsTest, KillingTheGameDuringSavesNeverLeavesABrokenSlot) {
  StopBackgroundWriter();  // the child of fork() must be the only thread touching the folder
  std::random_device device;
  // Shown when a check fails, so the same delays can be tried again. Where a kill lands still
  // depends on the machine.
  const unsigned seed = device();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 engine(seed);
  // 0 to 20 ms, plus a millisecond more at every attempt: a slow build (sanitizers, a loaded
  // machine) still sees kills land after some saves have completed.
  std::uniform_int_distribution<int> delay(0, 20'000);
  // Holds the number read back after each kill; it is judged once the loop is over.
  std::set<std::int64_t> seen;
  constexpr int kKills = 60;
  for (int attempt = 0; attempt < kKills; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child's log lines would otherwise mix with the test's own output.
      log::SetSink([](log::Stream, std::string_view) {});
      GameVariables vars = NewGameVariables();
      // Each child counts from its own base, so every completed save names the child that made it.
      for (std::int64_t i = std::int64_t{attempt} * 1'000'000;; ++i) {
        // The number also fixes the length of the notes below, so a file mixing parts of two saves
        // gives itself away.
        vars.SetNumber("saves", i);
        // Records of changing size, so that a cut can fall anywhere in a longer file.
        vars.SetString("notes", std::string(static_cast<std::size_t>(i % 64) * 512, 'x'));
        // Leaves with _exit, which skips the exit handlers and buffered output inherited from the
        // parent. The parent then sees a normal exit instead of a signal and reports the failed
        // save.
        if (!SaveSlot(3, vars, "map.json", "town")) ::_exit(1);
      }
    }
    // The last attempt, number 59, waits between 59 and 79 ms.
    std::this_thread::sleep_for(std::chrono::microseconds(delay(engine) + attempt * 1'000));
    ::kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the slot is read, or it could still be replacing the file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving loop stopped by itself: a save failed";
    const auto loaded = LoadSlot(3);
    // A missing file is fine as long as no save has completed yet. Another error would mean that a
    // kill broke the slot.
    if (!loaded) {
      EXPECT_EQ(loaded.error().message, "save file does not exist: slot 3") << "kill " << attempt;
      continue;
    }
    ASSERT_TRUE(loaded->GameVariables.has_value());
    seen.insert(loaded->GameVariables->GetNumber("saves"));
    // A save with number 1'000'005 has remainder 5 when divided by 64, so its notes must be 5 *
    // 512 = 2560 characters long.
    EXPECT_EQ(loaded->GameVariables->GetString("notes").size(),
              static_cast<std::size_t>(loaded->GameVariables->GetNumber("saves") % 64) * 512);
  }
  // One number is read per child, and a child that saved nothing leaves the earlier number in
  // place. Two different numbers therefore show that saves of two children were completed; without
  // this check, kills that all came too early would pass.
  EXPECT_GE(seen.size(), 2u) << "the kills fell after saves of at least two runs";
}

}  // namespace
}  // namespace velmora::state
