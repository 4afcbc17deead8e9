/*
 * Moves the process into a fresh temporary folder for as long as one object lives, so that
 * relative paths land there, and reads files back as text.
 */
#pragma once
// A temporary working folder for tests that write savedata/: the test runs inside it.
#include <filesystem>
#include <fstream>
#include <string>

#include "game/state/files.h"

namespace velmora::testing {

class TempWorkDir {
 public:
  TempWorkDir() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  ~TempWorkDir() {
    // The working folder moves back before the temporary one is deleted. Owner rights on savedata
    // are restored first, because removal fails in a folder without them.
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::permissions(dir_ / "savedata", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

inline std::string ReadText(const std::string& path) {
  auto bytes = state::ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

}  // namespace velmora::testing
