/*
 * Checks the queue that writes files on another thread, mostly by looking at what is on disk
 * afterwards. The tests hand whole file contents to WriteFileInBackground, wait with
 * FlushPendingWrites or StopBackgroundWriter, and only then read the file, since before that point
 * the write may still be pending. Flush returns the failure as its error, while the log is a
 * second channel with its own rule against repeats.
 */
#include "game/state/background_writer.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/state/files.h"
#include "game/state/save_folder_support.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::state {
namespace {

using testing::FolderEntries;
using testing::LogCapture;
using testing::ReadText;

// The writer outlives a single test, so each test ends by stopping it. TearDown runs before the
// members are destroyed, which means queued writes finish while the folder held by work_ still
// exists.
class BackgroundWriterTest : public ::testing::Test {
 protected:
  void TearDown() override { StopBackgroundWriter(); }
  testing::TempWorkDir work_;
};

TEST_F(BackgroundWriterTest, TheLatestSnapshotOfEachFileIsOnDiskAfterAFlush) {
  const std::string history = SavePath("read_history.json");
  const std::string other = SavePath("save01.json");
  // The second file is queued at 50, 100, 150 and 200, between the writes of the first, so a queue
  // that kept one pending snapshot for all paths would lose data here.
  for (int i = 1; i <= 200; ++i) {
    WriteFileInBackground(history, "history " + std::to_string(i));
    if (i % 50 == 0) WriteFileInBackground(other, "save " + std::to_string(i));
  }
  ASSERT_TRUE(FlushPendingWrites().has_value());
  EXPECT_EQ(ReadText(history), "history 200");
  EXPECT_EQ(ReadText(other), "save 200");
  EXPECT_EQ(FolderEntries("savedata"), (std::vector<std::string>{"read_history.json", "save01.json"}))
      << "no temporary file left";

  // Later snapshots replace earlier ones on disk too, also after the thread has been stopped.
  WriteFileInBackground(history, "history 201");
  StopBackgroundWriter();
  EXPECT_EQ(ReadText(history), "history 201") << "stopping finishes what was queued";
  // Queueing after a stop must start the writer again, without any explicit start call.
  WriteFileInBackground(history, "history 202");
  ASSERT_TRUE(FlushPendingWrites().has_value());
  EXPECT_EQ(ReadText(history), "history 202");
  StopBackgroundWriter();
  StopBackgroundWriter();  // a second stop has nothing to do
  EXPECT_TRUE(FlushPendingWrites().has_value()) << "nothing queued";
}

TEST_F(BackgroundWriterTest, ARelativePathMeansTheFolderCurrentWhenTheWriteWasQueued) {
  WriteFileInBackground(SavePath("read_history.json"), "here");
  const auto queuedIn = std::filesystem::current_path();
  {
    // Changes the current folder between queueing and flushing. A path resolved only at write time
    // would end up in this folder.
    testing::TempWorkDir elsewhere;
    ASSERT_TRUE(FlushPendingWrites().has_value());
    EXPECT_FALSE(std::filesystem::exists("savedata/read_history.json"));
  }
  EXPECT_EQ(ReadText((queuedIn / "savedata/read_history.json").string()), "here");
}

TEST_F(BackgroundWriterTest, FailuresAreLoggedOnceUntilAWriteSucceeds) {
  const std::string path = "missing/read_history.json";
  const std::string absolute = (std::filesystem::current_path() / path).string();
  const std::string failure = "Warning: Failed to write file: open " + absolute + ": No such file or directory";
  LogCapture log;
  WriteFileInBackground(path, "1");
  auto flushed = FlushPendingWrites();
  ASSERT_FALSE(flushed.has_value());
  EXPECT_EQ(flushed.error().message, "open " + absolute + ": No such file or directory");
  WriteFileInBackground(path, "2");
  EXPECT_FALSE(FlushPendingWrites().has_value()) << "every failed flush reports";
  EXPECT_EQ(log.lines, std::vector<std::string>{failure}) << "the same failure again is not repeated";

  std::filesystem::create_directory("missing");
  WriteFileInBackground(path, "3");
  EXPECT_TRUE(FlushPendingWrites().has_value());
  EXPECT_EQ(ReadText(path), "3");
  std::filesystem::remove_all("missing");
  // Writes 1 and 2 fail alike and give one line, write 3 succeeds and clears the memory of it, so
  // write 4 gives the second line.
  WriteFileInBackground(path, "4");
  EXPECT_FALSE(FlushPendingWrites().has_value());
  EXPECT_EQ(log.lines, (std::vector<std::string>{failure, failure})) << "a failure after a success is news";
}

TEST_F(BackgroundWriterTest, AFullDiskKeepsThePreviousFile) {
  const std::string path = SavePath("read_history.json");
  WriteFileInBackground(path, "old");
  ASSERT_TRUE(FlushPendingWrites().has_value());
  LogCapture log;
  {
    // The limit of 16 bytes lets the 3 bytes of "old" through but not the 4096 new ones.
    testing::FileSizeLimit diskFull(16);
    WriteFileInBackground(path, std::string(4096, 'x'));
    EXPECT_FALSE(FlushPendingWrites().has_value());
  }
  EXPECT_EQ(ReadText(path), "old");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("Warning: Failed to write file: write ")) << log.lines[0];
}

}  // namespace
}  // namespace velmora::state
