// The settings and the read history cut short by a kill at any moment: the next start finds
// the previous file or the new one, never a broken file, and no temporary file is left behind.
// (Saves have their own such test beside the save slots.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "game/state/background_writer.h"
#include "game/state/files.h"
#include "game/state/read_history.h"
#include "game/state/save_folder_support.h"
#include "game/state/settings.h"
#include "platform/log.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::state {
namespace {

using testing::FolderEntries;
using testing::LogCapture;

struct KilledWriter {
  const char* name;
  const char* file;
  std::function<void(std::int64_t)> write;  // the child's step i, forever
  // After the next start: true when what the file holds is one of the writer's states.
  std::function<bool()> startAndCheck;
};

class KillWritesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetReadHistory();
    ResetSettings();
  }
  testing::TempWorkDir work_;
};

TEST_F(KillWritesTest, AKillDuringSettingsOrReadHistoryWritesLeavesAReadableFileAndNoTemporary) {
  const KilledWriter writers[] = {
      {"settings", "settings.json",
       [](std::int64_t i) {
         SetBGMVolume(static_cast<double>(i % 100) / 100.0);
         SetAutoPlaySpeed(1 + i % 3);
         if (!SaveSettings()) ::_exit(1);
       },
       [] {
         InitSettings();
         const Settings* s = CurrentSettings();
         return s != nullptr && s->BGMVolume >= 0 && s->BGMVolume <= 0.99 && s->AutoPlaySpeed >= 1 &&
                s->AutoPlaySpeed <= 3;
       }},
      {"read history", "read_history.json",
       [](std::int64_t i) {
         if (CurrentReadHistory() == nullptr) InitReadHistory();
         // A growing file: a cut can fall anywhere in a longer and longer text.
         MarkAsRead("opening.json", i, "a message");
         if (!SaveReadHistory() || !FlushReadHistory()) ::_exit(1);
       },
       [] {
         InitSettings();  // the start clears interrupted writes' temporaries first
         InitReadHistory();
         // Every mark the file holds is one the writer made, in order from the first.
         const ReadHistory* history = CurrentReadHistory();
         if (history == nullptr) return false;
         std::int64_t marks = 0;
         while (IsRead("opening.json", marks, "a message")) ++marks;
         return static_cast<std::size_t>(marks) == history->ReadMessages.size();
       }},
  };
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> delay(0, 20'000);
  constexpr int kKillsEach = 20;
  for (const KilledWriter& writer : writers) {
    SCOPED_TRACE(writer.name);
    std::filesystem::remove_all("savedata");
    for (int attempt = 0; attempt < kKillsEach; ++attempt) {
      // The child of fork() must be the only thread touching the folder.
      ResetReadHistory();
      StopBackgroundWriter();
      ResetSettings();
      {
        LogCapture quiet;
        InitSettings();
      }
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        log::SetSink([](log::Stream, std::string_view) {});
        for (std::int64_t i = 0;; ++i) writer.write(i);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delay(engine) + attempt * 1'000));
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the writing loop stopped by itself: a write failed";
      ResetReadHistory();
      ResetSettings();
      LogCapture log;
      EXPECT_TRUE(writer.startAndCheck()) << "kill " << attempt;
      for (const std::string& name : FolderEntries("savedata")) {
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "kill " << attempt << " left " << name;
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << "kill " << attempt << " broke " << writer.file;
      }
    }
  }
}

}  // namespace
}  // namespace velmora::state
