/*
 * Tests the record of messages already read: how a message becomes a key, how the record becomes
 * JSON, and how it moves between memory and savedata/read_history.json. The tests drive one
 * process-wide record along a fixed path: InitReadHistory loads or creates the file, MarkAsRead
 * changes memory, SaveReadHistory queues a snapshot for the background writer, and
 * FlushReadHistory waits for the write and reports how it went. A restart is played by
 * ResetReadHistory followed by InitReadHistory. As the record outlives a test, the fixture resets
 * it at the end.
 */
#include "game/state/read_history.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/state/background_writer.h"
#include "game/state/files.h"
#include "game/state/save_folder_support.h"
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

constexpr const char* kPath = "savedata/read_history.json";
// The text of a record without marks: two-space indentation, no line break inside the empty object
// and no newline at the end. The tests compare it byte for byte.
constexpr const char* kEmptyFile = "{\n  \"read_messages\": {}\n}";

class ReadHistoryTest : public ::testing::Test {
 protected:
  // Runs before work_ is destroyed, so a write still queued finishes while the temporary folder
  // exists.
  void TearDown() override { ResetReadHistory(); }
  // ASSERT_TRUE leaves this helper, not the calling test: after a failed write the test is marked
  // as failed but runs on.
  static void WriteHistoryFile(std::string_view text) {
    ASSERT_TRUE(WriteFileAtomic(SavePath("read_history.json"), text));
  }
  // Compares beginnings, because the rest of such a line is the JSON parser's own wording.
  static bool Logged(const LogCapture& log, std::string_view prefix) {
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
  }
  testing::TempWorkDir work_;
};

TEST(MessageHashTest, DigestsWhereAndWhat) {
  // The digests are fixed values because files already on disk use them as keys: with another
  // hash, IsRead would no longer find the marks stored there.
  EXPECT_EQ(generateMessageHash("opening.json", 3, "hello"), "d41154ac92e9d1f5ab077cd7d6b091c7");
  // A negative index is hashed like the others, not refused.
  EXPECT_EQ(generateMessageHash("a.json", -1, "x"), "aafc5a5ad5963aeaf083de149e7c7390");
  // The same text at another index or in another file has to be a different message, or reading
  // one line would mark its repeats elsewhere as read.
  EXPECT_NE(generateMessageHash("opening.json", 3, "hello"), generateMessageHash("opening.json", 4, "hello"));
  EXPECT_NE(generateMessageHash("opening.json", 3, "hello"), generateMessageHash("aya.json", 3, "hello"));
}

TEST(ReadHistoryJsonTest, IsTheStandardJsonFormOfTheRecord) {
  // The file is written by hand for speed; it must stay what a JSON writer makes of the record,
  // whatever keys a hand-edited file brought in.
  const std::map<std::string, bool> cases[] = {
      {},
      {{"d41154ac92e9d1f5ab077cd7d6b091c7", true}},
      {{"aafc5a5ad5963aeaf083de149e7c7390", true}, {"d41154ac92e9d1f5ab077cd7d6b091c7", false}},
      {{"", true},
       {"quote\"d", true},
       {"back\\slash", false},
       {"tab\tnew\nline", true},
       {std::string("nul\0x", 5), true},
       {"\x01\x1f\x7f", true},
       {"日本語", true},
       {"bad \xff utf-8", true},
       {"/slash/", true}},
  };
  // ordered_json keeps the order of insertion, and the map is walked in key order, so the expected
  // text has its keys sorted.
  for (const auto& entries : cases) {
    nlohmann::ordered_json json;
    // Needed for the case without entries: the loop below would add nothing, and the dump would
    // not hold an empty read_messages object.
    json["read_messages"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries) json["read_messages"][key] = value;
    // With ensure_ascii off, the Japanese key stays as UTF-8. The replace handler turns the
    // invalid byte \xff into U+FFFD, where the default handler would throw.
    EXPECT_EQ(ReadHistoryToJSON(ReadHistory{entries, {}, {}}),
              json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
}

TEST_F(ReadHistoryTest, FirstStartWritesAnEmptyFileAtOnce) {
  LogCapture log;
  InitReadHistory();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Read history file not found or invalid, creating new: "
                                                "open savedata/read_history.json: No such file or directory"});
  EXPECT_EQ(ReadText(kPath), kEmptyFile) << "written before InitReadHistory returns";
}

TEST_F(ReadHistoryTest, MarksSurviveARestartOnceFlushed) {
  InitReadHistory();
  MarkAsRead("opening.json", 3, "hello");
  // Saving hands over a snapshot; the file may be compared only after the flush below.
  ASSERT_TRUE(SaveReadHistory().has_value());
  ASSERT_TRUE(FlushReadHistory().has_value());
  EXPECT_EQ(ReadText(kPath), "{\n  \"read_messages\": {\n    \"d41154ac92e9d1f5ab077cd7d6b091c7\": true\n  }\n}");

  // The reset drops the record from memory, so the mark found afterwards must have come from the
  // file.
  ResetReadHistory();
  LogCapture log;
  InitReadHistory();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Read history loaded: 1 messages"});
  EXPECT_TRUE(IsRead("opening.json", 3, "hello"));
  EXPECT_FALSE(IsRead("opening.json", 4, "hello"));
}

TEST_F(ReadHistoryTest, TheLatestSnapshotWinsAndTheResetLeavesItOnDisk) {
  InitReadHistory();
  // There is no flush between the 300 saves, so they are queued faster than they need to be
  // written; what counts is that the last snapshot reaches the disk.
  for (int i = 0; i < 300; ++i) {
    MarkAsRead("opening.json", i, "line");
    ASSERT_TRUE(SaveReadHistory().has_value());
  }
  // Taken before the reset, after which there is no record left to compare with.
  const std::string expected = ReadHistoryToJSON(*CurrentReadHistory());
  ResetReadHistory();  // finishes the queued write and ends the thread
  EXPECT_EQ(ReadText(kPath), expected);
  EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"read_history.json"});
}

TEST_F(ReadHistoryTest, TheFileFollowsEveryChangeMadeThroughTheOperations) {
  const std::string kept = generateMessageHash("old.json", 1, "kept");
  const std::string unread = generateMessageHash("old.json", 2, "unread");
  WriteHistoryFile(R"({"read_messages": {")" + kept + R"(": true, ")" + unread + R"(": false}})");
  InitReadHistory();
  // Compares the file with a fresh conversion of the whole record, so a write that missed an
  // earlier change shows up at the step that lost it.
  const auto saveAndCompare = [](const char* step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(SaveReadHistory().has_value());
    ASSERT_TRUE(FlushReadHistory().has_value());
    EXPECT_EQ(ReadText(kPath), ReadHistoryToJSON(*CurrentReadHistory()));
  };
  MarkAsRead("opening.json", 1, "a");
  saveAndCompare("marked");
  MarkAsRead("opening.json", 2, "passed over while skipping");  // marked, saved with the next one
  // This message is in the file as false; the mark has to turn that entry to true.
  MarkAsRead("old.json", 2, "unread");
  MarkAsRead("opening.json", 3, "b");
  saveAndCompare("marked while skipping, then a saving mark");
  // Two entries from the file and three new marks (1, 2 and 3 of opening.json) make five. Marking
  // the unread one changed its value, not the count.
  EXPECT_EQ(CurrentReadHistory()->ReadMessages.size(), 5u);
  EXPECT_TRUE(CurrentReadHistory()->ReadMessages.at(unread));
  // The clear queues its own write: the flush alone, without SaveReadHistory, empties the file.
  ClearReadHistory();
  ASSERT_TRUE(FlushReadHistory().has_value());
  EXPECT_EQ(ReadText(kPath), kEmptyFile);
  // Left unsaved on purpose, so that memory holds a mark the file lacks when the load adds the
  // file's entries.
  MarkAsRead("opening.json", 4, "c");
  ASSERT_TRUE(WriteFileAtomic(SavePath("read_history.json"), R"({"read_messages": {")" + kept + R"(": true}})"));
  ASSERT_TRUE(LoadReadHistory().has_value());  // adds the file's entries
  saveAndCompare("loaded on top");
  // One mark from memory and one from the file; the five from before the clear must not come back.
  EXPECT_EQ(CurrentReadHistory()->ReadMessages.size(), 2u);
}

// What a newer version keeps in the file survives the next write, after the read marks.
TEST_F(ReadHistoryTest, KeysOfANewerVersionSurviveTheNextWrite) {
  WriteHistoryFile(R"({"format": 2, "read_messages": {"k": true}, "choices_seen": {"c1": [1, "two"]}})");
  InitReadHistory();
  MarkAsRead("opening.json", 3, "hello");
  ASSERT_TRUE(SaveReadHistory().has_value());
  ASSERT_TRUE(FlushReadHistory().has_value());
  nlohmann::ordered_json expected;
  // The marks are sorted, so the digest comes before "k". The unknown keys follow in their own
  // order, even though "format" stood before the marks in the file.
  expected["read_messages"] = {{"d41154ac92e9d1f5ab077cd7d6b091c7", true}, {"k", true}};
  expected["format"] = 2;
  expected["choices_seen"] = nlohmann::ordered_json::parse(R"({"c1": [1, "two"]})");
  EXPECT_EQ(ReadText(kPath), expected.dump(2));
  EXPECT_EQ(ReadText(kPath), ReadHistoryToJSON(*CurrentReadHistory()));
  // With no marks at all the keys stay too.
  ClearReadHistory();
  ASSERT_TRUE(FlushReadHistory().has_value());
  expected["read_messages"] = nlohmann::ordered_json::object();
  EXPECT_EQ(ReadText(kPath), expected.dump(2));
}

// Unlocked recall scenes outlive a restart and a clear of the read marks, sit after the marks and
// before a newer version's keys, and a malformed list costs nothing but its odd members.
TEST_F(ReadHistoryTest, UnlockedScenesOutliveARestartAndAClear) {
  // The list holds one usable name and two odd members, a number and a null, which are dropped
  // without making the file invalid.
  WriteHistoryFile(R"({"read_messages": {"k": true}, "unlocked_scenes": ["old_scene", 3, null], "format": 2})");
  InitReadHistory();
  EXPECT_TRUE(IsSceneUnlocked("old_scene"));
  // The result tells whether this call changed anything: true for a new scene, false for a repeat.
  EXPECT_TRUE(MarkSceneUnlocked("aya_confession"));
  EXPECT_FALSE(MarkSceneUnlocked("aya_confession")) << "already unlocked";
  ClearReadHistory();
  ASSERT_TRUE(FlushReadHistory().has_value());
  // The names are sorted, so the scene unlocked last is written first.
  EXPECT_EQ(ReadText(kPath),
            "{\n  \"read_messages\": {},\n  \"unlocked_scenes\": [\n    \"aya_confession\",\n    \"old_scene\"\n  ],"
            "\n  \"format\": 2\n}");
  ResetReadHistory();
  InitReadHistory();
  EXPECT_TRUE(IsSceneUnlocked("aya_confession"));
  EXPECT_TRUE(IsSceneUnlocked("old_scene"));
  // The number 3 in the list was left out, not turned into text.
  EXPECT_FALSE(IsSceneUnlocked("3"));
  EXPECT_FALSE(IsRead("k", 0, ""));
}

TEST_F(ReadHistoryTest, AFalseEntryIsKeptAndAnswersUnread) {
  const std::string key = generateMessageHash("opening.json", 3, "hello");
  WriteHistoryFile(R"({"read_messages": {")" + key + R"(": false}})");
  InitReadHistory();
  // Having the key is not enough; its value decides the answer.
  EXPECT_FALSE(IsRead("opening.json", 3, "hello"));
  ASSERT_TRUE(SaveReadHistory().has_value());
  ASSERT_TRUE(FlushReadHistory().has_value());
  // The entry is written back as false, neither dropped nor turned to true.
  EXPECT_NE(ReadText(kPath).find("\"" + key + "\": false"), std::string::npos);
}

TEST_F(ReadHistoryTest, AnUnparsableFileIsKeptAsideAndReplaced) {
  // Three ways to be unusable: broken syntax, a mark that is not a boolean, and a top level that
  // is not an object.
  for (const char* text : {"{broken", R"({"read_messages": {"k": "yes"}})", "[1]"}) {
    SCOPED_TRACE(text);
    // Comes before the file is written, since the reset finishes queued writes, which could
    // otherwise replace the text under test.
    ResetReadHistory();
    WriteHistoryFile(text);
    LogCapture log;
    InitReadHistory();
    EXPECT_TRUE(Logged(log, "Read history file not found or invalid, creating new: json: "));
    EXPECT_EQ(ReadText(kPath), kEmptyFile);
    // The same .corrupt name serves all three rounds, so a later file has to replace the one kept
    // earlier.
    EXPECT_EQ(ReadText(std::string(kPath) + ".corrupt"), text);
  }
}

TEST_F(ReadHistoryTest, WhatCannotBeReadIsLeftAsItIsForTheWholeRun) {
  const std::string skipped = ForEachUnusableFile("read_history.json", ResetReadHistory, [&](const auto&) {
    // Taken with lstat, which neither opens a fifo nor follows the link to /dev/zero.
    const std::string before = Fingerprint(kPath);
    {
      LogCapture log;
      InitReadHistory();
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_TRUE(
          log.lines[0].starts_with("Warning: Read history file could not be read and is left as it is; "
                                   "read marks are kept for this session only: "))
          << log.lines[0];
    }
    ASSERT_NE(CurrentReadHistory(), nullptr);
    EXPECT_TRUE(CurrentReadHistory()->ReadMessages.empty());
    // Marks of this run stay in memory and are not written over the file.
    MarkAsRead("opening.json", 1, "hello");
    // The save is refused, so nothing is queued, and the flush below has no failure to report.
    EXPECT_FALSE(SaveReadHistory().has_value());
    EXPECT_TRUE(FlushReadHistory().has_value());
    EXPECT_TRUE(IsRead("opening.json", 1, "hello"));
    // A clear normally queues a write and the reset would finish it, so both run before the
    // fingerprint is compared.
    ClearReadHistory();
    ResetReadHistory();
    EXPECT_EQ(Fingerprint(kPath), before);
    EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"read_history.json"}) << "no .corrupt, no temporary";
  });
  // Skips at the end, after the cases that need no permission bits have been checked.
  if (!skipped.empty())
    GTEST_SKIP() << "root whose file-permission override cannot be dropped: " << skipped << " not checked";
}

TEST_F(ReadHistoryTest, AReadOnlySaveFolderIsLoggedAndPlayGoesOn) {
  WithoutPermissionOverride permissions;
  if (!permissions.Active()) GTEST_SKIP() << "root whose file-permission override cannot be dropped";
  StopBackgroundWriter();  // the writer thread must start under the reduced permissions too
  (void)SaveDir();
  // Mode 0555 lets the folder be listed and entered, but no file can be created in it.
  std::filesystem::permissions("savedata", std::filesystem::perms(0555));
  LogCapture log;
  InitReadHistory();
  EXPECT_EQ(log.lines.back(), "Failed to create read history file: open savedata/read_history.json: Permission denied");
  MarkAsRead("opening.json", 1, "hello");
  EXPECT_TRUE(SaveReadHistory().has_value()) << "the write is the writer's business";
  const auto flushed = FlushReadHistory();
  ASSERT_FALSE(flushed.has_value());
  // The background writer names the file by its absolute path, unlike the relative path in the
  // line from InitReadHistory.
  const std::string absolute = (std::filesystem::current_path() / kPath).string();
  EXPECT_EQ(log.lines.back(), "Warning: Failed to write file: open " + absolute + ": Permission denied");
  EXPECT_TRUE(IsRead("opening.json", 1, "hello"));
  ResetReadHistory();  // joins the writer while the permissions are still reduced
  EXPECT_TRUE(FolderEntries("savedata").empty());
}

TEST_F(ReadHistoryTest, AFullDiskKeepsTheOldFileAndALaterWriteCatchesUp) {
  InitReadHistory();
  MarkAsRead("opening.json", 1, "one");
  ASSERT_TRUE(SaveReadHistory().has_value());
  ASSERT_TRUE(FlushReadHistory().has_value());
  const std::string before = ReadText(kPath);
  LogCapture log;
  for (int i = 2; i < 40; ++i) MarkAsRead("opening.json", i, "more");
  {
    // The limit is the size of the file with one mark. The new text holds 39 marks, so its write
    // fails partway.
    testing::FileSizeLimit diskFull(before.size());
    ASSERT_TRUE(SaveReadHistory().has_value());
    EXPECT_FALSE(FlushReadHistory().has_value());
  }
  EXPECT_EQ(ReadText(kPath), before);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("Warning: Failed to write file: write ")) << log.lines[0];
  // Each snapshot holds the whole record, so one new save after the limit is lifted also brings in
  // the marks of the failed write.
  ASSERT_TRUE(SaveReadHistory().has_value());
  ASSERT_TRUE(FlushReadHistory().has_value());
  EXPECT_EQ(ReadText(kPath), ReadHistoryToJSON(*CurrentReadHistory()));
}

}  // namespace
}  // namespace velmora::state
