#include "game/state/files.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "test_support_fs.h"

namespace velmora::state {
namespace {

using testing::ReadText;

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers the largest file this process may write, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(AtomicWriteTest, ReplacesWholeFilesAndCreatesTheSaveFolder) {
  testing::TempWorkDir work;
  const std::string path = SavePath("slot.json");
  EXPECT_TRUE(std::filesystem::is_directory("savedata"));
  ASSERT_TRUE(WriteFileAtomic(path, "first").has_value());
  ASSERT_TRUE(WriteFileAtomic(path, "second, longer").has_value());
  EXPECT_EQ(ReadText(path), "second, longer");
  EXPECT_EQ(FolderEntries("savedata"), std::vector<std::string>{"slot.json"});
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms(0644));
}

TEST(AtomicWriteTest, AFailedWriteLeavesThePreviousFileIntact) {
  testing::TempWorkDir work;
  const std::string path = SavePath("settings.json");
  ASSERT_TRUE(WriteFileAtomic(path, "old contents").has_value());
  {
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
  EXPECT_FALSE(WriteFileAtomic(SavePath("settings.json"), "x").has_value());
}

TEST(CorruptCopyTest, KeepsTheUnreadableFileBeside) {
  testing::TempWorkDir work;
  const std::string path = SavePath("read_history.json");
  ASSERT_TRUE(WriteFileAtomic(path, "{broken").has_value());
  KeepCorruptCopy(path);
  ASSERT_TRUE(WriteFileAtomic(path, "{}").has_value());
  EXPECT_EQ(ReadText(path + ".corrupt"), "{broken");
  EXPECT_EQ(ReadText(path), "{}");
  KeepCorruptCopy(SavePath("missing.json"));  // nothing to keep, nothing happens
  EXPECT_FALSE(std::filesystem::exists(SavePath("missing.json.corrupt")));
}

}  // namespace
}  // namespace velmora::state
