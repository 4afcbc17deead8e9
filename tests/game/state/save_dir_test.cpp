/*
 * Tests where save files go: UserDataSaveDir works out a folder from XDG_DATA_HOME and HOME, while
 * SetSaveDir decides which folder SavePath builds on. Both rest on process-wide state, so the
 * tests put back what they change through destructors.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/state/files.h"
#include "test_support_fs.h"

namespace velmora::state {
namespace {

// Sets an environment variable (or unsets it, for nullopt) for the lifetime of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because the text getenv points to may change with the next setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SaveDirTest, TheInstalledGameSavesInTheUsersDataFolder) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/home", "/data/home/velmora/savedata"},
      {std::nullopt, "/home/player/.local/share/velmora/savedata"},
      {"", "/home/player/.local/share/velmora/savedata"},
      // A relative data home is not one the rules accept: it would follow the working folder.
      {"relative/data", "/home/player/.local/share/velmora/savedata"},
  };
  const ScopedVariable home("HOME", "/home/player");
  for (const Case& c : cases) {
    const ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(UserDataSaveDir(), c.expected) << c.dataHome.value_or("(unset)");
  }
}

TEST(SaveDirTest, FilesGoToTheFolderSetAndBackToSavedataWhenCleared) {
  testing::TempWorkDir work;
  // Declared after work, so the folder setting is cleared before the temporary folder goes, also
  // when an ASSERT ends the test early.
  struct Restore {
    ~Restore() { SetSaveDir(""); }
  } restore;
  SetSaveDir("deep/er/saves");
  EXPECT_EQ(SavePath("settings.json"), "deep/er/saves/settings.json");
  ASSERT_TRUE(WriteFileAtomic(SavePath("settings.json"), "{}").has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file("deep/er/saves/settings.json"));
  EXPECT_EQ(std::filesystem::status("deep/er/saves").permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0755));
  // Writing to the chosen folder must not create the default one on the side.
  EXPECT_FALSE(std::filesystem::exists("savedata"));
  SetSaveDir("");
  EXPECT_EQ(SavePath("settings.json"), "savedata/settings.json");
}

}  // namespace
}  // namespace velmora::state
