#pragma once
// Helpers for tests of the save folder: things that can stand where a save file should be, a
// fingerprint that shows whether anything touched them, permission bits that count even for
// root, and a stand-in for a full disk.
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/state/files.h"

namespace velmora::testing {

// Tests of unreadable files and read-only folders need the permission bits to count. Root
// ignores them through two capabilities; this drops those from the calling thread's effective
// set for its lifetime (they stay permitted, so they can be raised again). Threads started
// meanwhile inherit the reduced set. Without root there is nothing to drop.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    if (::geteuid() != 0) {
      active_ = true;
      return;
    }
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    active_ = changed_;
  }
  ~WithoutPermissionOverride() {
    if (changed_) (void)::syscall(SYS_capset, &header_, saved_);
  }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

  // False when running as root and the capabilities could not be dropped: skip the test.
  [[nodiscard]] bool Active() const { return active_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
  bool active_ = false;
};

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
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

struct UnusableFile {
  const char* name;
  void (*make)(const std::string& path);
  bool needsPermissionBits = false;  // run under WithoutPermissionOverride
};

inline const std::vector<UnusableFile>& UnusableFiles() {
  static const std::vector<UnusableFile> cases = {
      {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
      {"link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"oversized file",
       [](const std::string& path) {
         { std::ofstream(path) << "{}"; }
         std::filesystem::resize_file(path, state::kMaxSaveFileBytes + 1);  // sparse: costs no disk
       }},
      {"unreadable file",
       [](const std::string& path) {
         { std::ofstream(path) << R"({"text_speed": 1, "read_messages": {"k": true}})"; }
         std::filesystem::permissions(path, std::filesystem::perms::none);
       },
       true},
  };
  return cases;
}

// Runs check(c) once for every unusable file c placed as savedata/<fileName>, each time after
// reset() and in a fresh save folder, with the permission bits counting. Returns the name of a
// case skipped because root's permission override could not be dropped (empty if none was).
template <typename Reset, typename Check>
std::string ForEachUnusableFile(const std::string& fileName, Reset reset, Check check) {
  std::string skipped;
  for (const auto& c : UnusableFiles()) {
    SCOPED_TRACE(c.name);
    reset();
    std::filesystem::remove_all("savedata");
    WithoutPermissionOverride permissions;
    if (c.needsPermissionBits && !permissions.Active()) {
      skipped = c.name;
      continue;
    }
    c.make(state::SavePath(fileName));
    check(c);
  }
  return skipped;
}

// Type, identity, size, time and mode of what stands at the path (not following a link): any
// replacement or write shows as a difference.
inline std::string Fingerprint(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  std::string text = fmt::format("mode {:o} inode {} size {} mtime {}.{:09}", info.st_mode, info.st_ino, info.st_size,
                                 info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  if (S_ISLNK(info.st_mode)) text += " -> " + std::filesystem::read_symlink(path).string();
  return text;
}

inline std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velmora::testing
