/*
 * Checks how files in the save folder are written, read, set aside and swept up, using real files
 * on disk. Tests start in a temporary work folder, so relative paths such as
 * savedata/settings.json resolve inside it, and asking for the folder or for a path in it creates
 * savedata first. Writes are judged by what the folder holds afterwards, and reads by their bytes
 * or by an error kind and exact message. Fingerprints taken before and after a call show whether a
 * file was left alone, moved or replaced. Cases that depend on permission bits are skipped, and
 * reported as such, when the process can't give up root's override.
 */
#include "game/state/files.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "game/state/save_folder_support.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::state {
namespace {

using testing::FileSizeLimit;
using testing::Fingerprint;
using testing::FolderEntries;
using testing::LogCapture;
using testing::ReadText;
using testing::UnusableFiles;
using testing::WithoutPermissionOverride;

// Follows symbolic links and keeps only the rwx bits (0777). Set-id and sticky bits are dropped,
// so a set-group-ID bit inherited from the parent folder can't upset a comparison.
std::filesystem::perms ModeOf(const std::string& path) {
  return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
}

TEST(AtomicWriteTest, ReplacesWholeFilesAndCreatesTheSaveFolder) {
  testing::TempWorkDir work;
  // Building the path is enough to create the folder; nothing has been written when the next line
  // looks for it.
  const std::string path = SavePath("slot.json");
  EXPECT_TRUE(std::filesystem::is_directory("savedata"));
  ASSERT_TRUE(WriteFileAtomic(path, "first").has_value());
  ASSERT_TRUE(WriteFileAtomic(path, "second, longer").has_value());
  EXPECT_EQ(ReadText(path), "second, longer");
  // The listing has to match exactly, so a temporary file left by either write would show up here.
  EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"slot.json"});
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms(0644));
}

TEST(AtomicWriteTest, AFailedWriteLeavesThePreviousFileIntact) {
  testing::TempWorkDir work;
  const std::string path = SavePath("settings.json");
  ASSERT_TRUE(WriteFileAtomic(path, "old contents").has_value());
  {
    // 4096 bytes can't fit under a 64-byte limit, so the write fails partway. The block ends the
    // limit before the checks below.
    FileSizeLimit diskFull(64);
    const auto result = WriteFileAtomic(path, std::string(4096, 'x'));
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().message.starts_with("write savedata/settings.json: ")) << result.error().message;
  }
  EXPECT_EQ(ReadText(path), "old contents");
  EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"settings.json"}) << "no temporary file left";
}

TEST(AtomicWriteTest, ReportsAFolderThatCannotBeWritten) {
  testing::TempWorkDir work;
  { std::ofstream("savedata") << "a file where the folder should be"; }
  // SavePath has no error to return, so a folder that can't be created has to surface as a failed
  // write.
  EXPECT_FALSE(WriteFileAtomic(SavePath("settings.json"), "x").has_value());
}

TEST(CorruptCopyTest, KeepsTheUnreadableFileBeside) {
  testing::TempWorkDir work;
  const std::string path = SavePath("read_history.json");
  ASSERT_TRUE(WriteFileAtomic(path, "{broken").has_value());
  KeepCorruptCopy(path);
  // Writing the original path again shows that the kept copy is independent of it: the new
  // contents must not reach the .corrupt file.
  ASSERT_TRUE(WriteFileAtomic(path, "{}").has_value());
  EXPECT_EQ(ReadText(path + ".corrupt"), "{broken");
  EXPECT_EQ(ReadText(path), "{}");
  KeepCorruptCopy(SavePath("missing.json"));  // nothing to keep, nothing happens
  EXPECT_FALSE(std::filesystem::exists(SavePath("missing.json.corrupt")));
}

// A small regular file is copied; whatever copying would cost its size in disk and time, or
// block on, is moved aside whole (the same inode, so nothing was copied); a folder stays.
TEST(CorruptCopyTest, OnlySmallRegularFilesAreCopiedTheRestIsMovedAside) {
  testing::TempWorkDir work;
  const std::string skipped = testing::ForEachUnusableFile(
      "save01.json", [] {},
      [](const testing::UnusableFile& c) {
        const std::string path = SavePath("save01.json");
        const std::string before = Fingerprint(path);
        KeepCorruptCopy(path);
        // A folder is the one case that stays put, so nothing may appear under the .corrupt name.
        if (std::string_view(c.name) == "folder") {
          EXPECT_EQ(Fingerprint(path), before);
          EXPECT_EQ(Fingerprint(path + ".corrupt"), "missing");
          return;
        }
        EXPECT_EQ(Fingerprint(path), "missing");
        EXPECT_EQ(Fingerprint(path + ".corrupt"), before) << "moved, not copied";
      });
  // Clears what the cases above left; the next SavePath creates the folder again.
  std::filesystem::remove_all("savedata");
  const std::string path = SavePath("save02.json");
  ASSERT_TRUE(WriteFileAtomic(path, "{broken").has_value());
  // An earlier .corrupt file must not block the new copy: the latest broken contents replace it.
  ASSERT_TRUE(WriteFileAtomic(path + ".corrupt", "an older copy").has_value());
  const std::string before = Fingerprint(path);
  KeepCorruptCopy(path);
  EXPECT_EQ(Fingerprint(path), before) << "a small file stays where it is";
  EXPECT_EQ(ReadText(path + ".corrupt"), "{broken");
  // Over the caller's cap a regular file is moved too.
  const std::string large = SavePath("save03.json");
  ASSERT_TRUE(WriteFileAtomic(large, "0123456789").has_value());
  const std::string largeBefore = Fingerprint(large);
  // The file has 10 bytes and the cap is 9, so it is one byte too large to copy and is moved.
  KeepCorruptCopy(large, 9);
  EXPECT_EQ(Fingerprint(large), "missing");
  EXPECT_EQ(Fingerprint(large + ".corrupt"), largeBefore);
  // GTEST_SKIP returns from the test, so it comes last, after the checks that can run anywhere.
  if (!skipped.empty())
    GTEST_SKIP() << "root whose file-permission override cannot be dropped: " << skipped << " not checked";
}

TEST(SaveFolderTest, OnlyANewFolderGetsTheDefaultMode) {
  testing::TempWorkDir work;
  (void)SaveDir();
  EXPECT_EQ(ModeOf("savedata"), std::filesystem::perms(0755));

  // The player's own mode on an existing folder stays, however often paths into it are built.
  std::filesystem::permissions("savedata", std::filesystem::perms(0700));
  ASSERT_TRUE(WriteFileAtomic(SavePath("settings.json"), "{}").has_value());
  (void)SaveDir();
  EXPECT_EQ(ModeOf("savedata"), std::filesystem::perms(0700));
  // 0700 was stricter than the default 0755 and 0775 is looser; neither may be reset.
  std::filesystem::permissions("savedata", std::filesystem::perms(0775));
  (void)SavePath("read_history.json");
  EXPECT_EQ(ModeOf("savedata"), std::filesystem::perms(0775));
}

TEST(ReadSaveFileTest, ReadsRegularFilesAndLinksToThem) {
  testing::TempWorkDir work;
  const std::string path = SavePath("settings.json");
  ASSERT_TRUE(WriteFileAtomic(path, R"({"a": 1})").has_value());
  // A relative link target is resolved from the link's own folder, so this points at
  // savedata/settings.json.
  std::filesystem::create_symlink("settings.json", SavePath("link.json"));
  // An empty file is a successful read of zero bytes, not a missing one.
  ASSERT_TRUE(WriteFileAtomic(SavePath("empty.json"), "").has_value());
  const struct {
    std::string path;
    std::string contents;
  } cases[] = {{path, R"({"a": 1})"}, {SavePath("link.json"), R"({"a": 1})"}, {SavePath("empty.json"), ""}};
  for (const auto& c : cases) {
    const auto bytes = ReadSaveFile(c.path);
    // The streamed text is evaluated only when the assertion fails, so error() isn't called on a
    // result that holds a value.
    ASSERT_TRUE(bytes.has_value()) << c.path << ": " << bytes.error().error.message;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.contents) << c.path;
  }
}

TEST(ReadSaveFileTest, NothingAtThePathIsMissing) {
  testing::TempWorkDir work;
  // SavePath also creates savedata here, so the first case below fails for want of the file, not
  // of the folder.
  std::filesystem::create_symlink("nowhere.json", SavePath("dangling.json"));
  { std::ofstream("plain") << "a file, not a folder"; }
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {"savedata/settings.json", "open savedata/settings.json: No such file or directory"},
      {"savedata/dangling.json", "open savedata/dangling.json: No such file or directory"},
      {"plain/settings.json", "open plain/settings.json: Not a directory"},
  };
  for (const auto& c : cases) {
    const auto bytes = ReadSaveFile(c.path);
    ASSERT_FALSE(bytes.has_value()) << c.path;
    // A parent that is a plain file counts as missing too, although the system reports a different
    // error for it.
    EXPECT_EQ(bytes.error().kind, LoadError::Kind::Missing) << c.path;
    EXPECT_EQ(bytes.error().error.message, c.message);
  }
}

TEST(ReadSaveFileTest, WhatCannotBeReadIsReportedAndLeftAlone) {
  const struct {
    const char* name;
    const char* message;
  } messages[] = {
      {"folder", "read savedata/settings.json: not a regular file"},
      {"fifo", "read savedata/settings.json: not a regular file"},
      {"link to /dev/zero", "read savedata/settings.json: not a regular file"},
      {"oversized file", "read savedata/settings.json: larger than 16777216 bytes"},
      {"unreadable file", "open savedata/settings.json: Permission denied"},
  };
  // The two tables are paired by index. The size check here and the name check in the loop make an
  // added or reordered case fail instead of being compared with the wrong message.
  ASSERT_EQ(std::size(messages), UnusableFiles().size());
  std::string skipped;
  for (std::size_t i = 0; i < UnusableFiles().size(); ++i) {
    const auto& c = UnusableFiles()[i];
    SCOPED_TRACE(c.name);
    ASSERT_STREQ(messages[i].name, c.name);
    // A new folder for each case, because they all put their file at the same path.
    testing::TempWorkDir work;
    const std::string path = SavePath("settings.json");
    WithoutPermissionOverride permissions;
    // Root can open a file whatever its permission bits say, so this case means something only
    // once that override is dropped.
    if (c.needsPermissionBits && !permissions.Active()) {
      skipped = c.name;
      continue;
    }
    c.make(path);
    const std::string before = Fingerprint(path);
    const auto bytes = ReadSaveFile(path);  // a pipe or device here must not block or fill memory
    ASSERT_FALSE(bytes.has_value());
    EXPECT_EQ(bytes.error().kind, LoadError::Kind::Unreadable);
    EXPECT_EQ(bytes.error().error.message, messages[i].message);
    EXPECT_EQ(Fingerprint(path), before);
  }
  if (!skipped.empty())
    GTEST_SKIP() << "root whose file-permission override cannot be dropped: " << skipped << " not checked";
}

TEST(ReadSaveFileTest, TheCapIsAParameterAndHoldsWhenTheSizeIsUnknown) {
  testing::TempWorkDir work;
  const std::string path = SavePath("save01.json");
  ASSERT_TRUE(WriteFileAtomic(path, "0123456789").has_value());
  // The cap is inclusive: 10 bytes pass with a cap of 10 and fail with 9.
  EXPECT_TRUE(ReadSaveFile(path, 10).has_value());
  const auto over = ReadSaveFile(path, 9);
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().kind, LoadError::Kind::Unreadable);
  EXPECT_EQ(over.error().error.message, "read savedata/save01.json: larger than 9 bytes");

  // A regular file that reports size 0 but has contents: the cap is kept while reading.
  const std::string status = "/proc/self/status";
  const auto small = ReadSaveFile(status, 16);
  ASSERT_FALSE(small.has_value());
  EXPECT_EQ(small.error().error.message, "read /proc/self/status: larger than 16 bytes");
  // With room to spare the same file is read in full, so a reported size of 0 must not be taken
  // for an empty file.
  const auto whole = ReadSaveFile(status, 1 << 20);
  ASSERT_TRUE(whole.has_value()) << whole.error().error.message;
  EXPECT_TRUE(std::string(whole->begin(), whole->end()).starts_with("Name:"));
}

TEST(StaleTemporariesTest, RemovesWhatInterruptedWritesLeftAndNothingElse) {
  testing::TempWorkDir work;
  const std::string dir = SaveDir();
  // The first three names end in ".tmp-" plus six letters or digits and must go. The others each
  // miss the pattern in one way: no suffix, five characters, seven, a space among the six, or
  // nothing before the suffix.
  for (const char* name :
       {"settings.json.tmp-Ab3xZ9", "read_history.json.tmp-000000", "save01.json.tmp-qwerty", "settings.json",
        "notes.tmp-12345", "notes.tmp-1234567", "notes.tmp-12 456", ".tmp-abcdef"}) {
    std::ofstream(dir + "/" + name) << "x";
  }
  // The folder and the link below have matching names but aren't regular files, so the name alone
  // must not get them removed.
  std::filesystem::create_directory(dir + "/folder.tmp-abcdef");
  std::filesystem::create_symlink("settings.json", dir + "/link.json.tmp-abcdef");
  LogCapture log;
  RemoveStaleTemporaries();
  // The expected names are in byte order: "." comes before letters, and "12 456" before "12345"
  // because a space sorts before digits.
  EXPECT_EQ(FolderEntries(dir),
            (std::vector<std::string>{".tmp-abcdef", "folder.tmp-abcdef", "link.json.tmp-abcdef", "notes.tmp-12 456",
                                      "notes.tmp-12345", "notes.tmp-1234567", "settings.json"}));
  std::vector<std::string> lines = log.lines;
  std::sort(lines.begin(), lines.end());  // the folder's listing order is not fixed
  EXPECT_EQ(lines, (std::vector<std::string>{"Removed stale temporary file: savedata/read_history.json.tmp-000000",
                                             "Removed stale temporary file: savedata/save01.json.tmp-qwerty",
                                             "Removed stale temporary file: savedata/settings.json.tmp-Ab3xZ9"}));
}

}  // namespace
}  // namespace velmora::state
