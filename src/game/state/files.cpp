#include "game/state/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "game/state/background_writer.h"
#include "platform/log.h"

namespace velmora::state {

namespace {

// Reads errno as it stands, so call it before any other system call can overwrite the value.
std::string ErrnoText() { return std::strerror(errno); }

// Suffix WriteFileAtomic gives its temporary files: ".tmp-" and the six characters mkstemp picks.
constexpr std::string_view kTempMarker = ".tmp-";
// Must equal the number of X characters in WriteFileAtomic's template, or leftovers are no longer
// recognised.
constexpr std::size_t kTempRandomLength = 6;

// The suffix is 11 characters, and something must precede it: "a.json.tmp-aB3x9Z" matches, a bare
// ".tmp-aB3x9Z" does not.
bool IsTemporaryName(std::string_view name) {
  const std::size_t suffix = kTempMarker.size() + kTempRandomLength;
  if (name.size() <= suffix || name.substr(name.size() - suffix, kTempMarker.size()) != kTempMarker) return false;
  const std::string_view random = name.substr(name.size() - kTempRandomLength);
  return std::all_of(random.begin(), random.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Owns the descriptor and closes it on every return path of ReadSaveFile. Copying is deleted
// because two owners would close the same number twice; a negative value from a failed open is
// held but not closed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

// "savedata/a.json" gives "savedata"; a bare "a.json" gives ".", the working directory.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// write may take only part of the data, so the rest is offered again until none is left; an
// interrupted call is simply repeated. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

namespace {

// Set once at start-up, before anything reads or writes a save file.
std::string& SaveDirSetting() {
  static std::string dir = kDefaultSaveDir;
  return dir;
}

}  // namespace

void SetSaveDir(std::string dir) { SaveDirSetting() = dir.empty() ? std::string(kDefaultSaveDir) : std::move(dir); }

std::string UserDataSaveDir() {
  // The data home must be absolute; anything else is ignored for the default below the home.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
    return std::string(dataHome) + "/velmora/savedata";
  }
  std::string home;
  if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment != nullptr && fromEnvironment[0] == '/') {
    home = fromEnvironment;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  }
  if (home.empty() || home[0] != '/') return {};
  return home + "/.local/share/velmora/savedata";
}

std::string SaveDir() {
  const std::string dir = SaveDirSetting();
  std::error_code ec;
  // Only a folder made here gets the default mode; the player's own choice on an existing one stays.
  if (std::filesystem::create_directories(dir, ec) && !ec) {
    std::filesystem::permissions(dir, std::filesystem::perms(0755), ec);
  }
  return dir;
}

std::string SavePath(std::string_view fileName) { return SaveDir() + "/" + std::string(fileName); }

Result<> WriteFileAtomic(const std::string& path, std::string_view contents) {
  const std::string folder = FolderOf(path);
  std::string temp = path + ".tmp-XXXXXX";
  // Each failure carries its errno: the player is told whether the disk is full, read-only or
  // not theirs to write.
  const auto failure = [&](std::string_view what, int code) {
    return std::unexpected(Error{fmt::format("{} {}: {}", what, path, std::strerror(code)), code});
  };
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failure("open", errno);
  const auto abandon = [&](std::string_view what) {
    const int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return failure(what, code);
  };
  if (!WriteAll(fd, contents)) return abandon("write");
  if (::fchmod(fd, 0644) != 0) return abandon("chmod");
  if (::fsync(fd) != 0) return abandon("sync");
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return failure("close", code);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return failure("rename", code);
  }
  // The rename itself must reach the disk too.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

LoadResult<platform::Bytes> ReadSaveFile(const std::string& path, std::size_t maxBytes) {
  const auto fail = [&](LoadError::Kind kind, std::string message) {
    return std::unexpected(LoadError{kind, Error{std::move(message)}});
  };
  // Non-blocking, so that a pipe at the path cannot stall the game before fstat tells what it is.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    // Saved because it is used twice, and building the message could change errno.
    const int error = errno;
    // ENOTDIR means that a part of the path is not a folder, so nothing can stand at the path
    // itself.
    const bool missing = error == ENOENT || error == ENOTDIR;
    return fail(missing ? LoadError::Kind::Missing : LoadError::Kind::Unreadable,
                fmt::format("open {}: {}", path, std::strerror(error)));
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0)
    return fail(LoadError::Kind::Unreadable, fmt::format("read {}: {}", path, ErrnoText()));
  if (!S_ISREG(info.st_mode))
    return fail(LoadError::Kind::Unreadable, fmt::format("read {}: not a regular file", path));
  const auto tooLarge = [&] {
    return fail(LoadError::Kind::Unreadable, fmt::format("read {}: larger than {} bytes", path, maxBytes));
  };
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  // The size can change under us; reading one byte past the cap tells a file that grew.
  const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  // The spare byte lets an unchanged file finish without growing the buffer: 4 bytes get a buffer
  // of 5, the first read can fill 4 and the next returns 0.
  platform::Bytes bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > maxBytes) return tooLarge();
      // Doubles up to the limit without overflowing. With maxBytes 10 the limit is 11, so a
      // growing file's buffer goes 5, 10, 11; filling all 11 proves it too large.
      bytes.resize(bytes.size() > limit / 2 ? limit : bytes.size() * 2);
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(LoadError::Kind::Unreadable, fmt::format("read {}: {}", path, ErrnoText()));
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  // Cuts off the unused tail, also when the file shrank after fstat; an empty file gives an empty
  // result, not an error.
  bytes.resize(filled);
  return bytes;
}

Result<platform::Bytes> ReadWholeFile(const std::string& path) {
  auto bytes = ReadSaveFile(path);
  // Drops the kind, so callers can't tell a missing file from an unreadable one.
  if (!bytes) return std::unexpected(std::move(bytes.error().error));
  return std::move(*bytes);
}

void KeepCorruptCopy(const std::string& path, std::size_t maxBytes) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return;
  // A folder is left where it stands: the write that follows fails on it and says so.
  if (S_ISDIR(entry.st_mode)) return;
  const std::string aside = path + ".corrupt";
  struct stat target {};
  const bool small = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) && target.st_size >= 0 &&
                     static_cast<std::uintmax_t>(target.st_size) <= maxBytes;
  if (small) {
    // Read within the cap, as the file was read: one that grows meanwhile is moved instead.
    if (auto bytes = ReadSaveFile(path, maxBytes)) {
      const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      if (WriteFileAtomic(aside, text)) return;
    }
  }
  // A huge (perhaps sparse) file, a pipe, a device or a link to one is moved aside, never
  // copied: copying would cost its whole size in disk and time, or block.
  (void)::rename(path.c_str(), aside.c_str());
}

void RemoveStaleTemporaries() {
  (void)FlushPendingWrites();
  const std::string dir = SaveDir();
  std::error_code ec;
  std::filesystem::directory_iterator entries(dir, ec);
  if (ec) return;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    if (ec) break;
    const std::string name = entries->path().filename().string();
    if (!IsTemporaryName(name)) continue;
    // Only plain files: a folder or link with such a name is not something a write left behind.
    std::error_code typeError;
    // is_regular_file follows links, so a link to a plain file would pass without the second test.
    if (!entries->is_regular_file(typeError) || entries->is_symlink(typeError)) continue;
    const std::string path = dir + "/" + name;
    if (::unlink(path.c_str()) == 0) {
      log::Printf("Removed stale temporary file: {}", path);
    } else {
      // A file that can't be removed is logged and the loop goes on to the remaining entries.
      log::Printf("Warning: Failed to remove stale temporary file {}: {}", path, ErrnoText());
    }
  }
}

}  // namespace velmora::state
