#pragma once
// The save folder and the one way files are written into it: whole and atomically (temporary
// file in the same folder, flushed to disk, renamed over the target, folder flushed), so a crash
// or a full disk never leaves a half-written file and a failed write keeps the previous one.
// Files are read back without trusting what stands at their path: a folder, a pipe, a device or
// a huge file there is reported, never waited on or swallowed whole.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/file_tree.h"

namespace velmora::state {

// No file the game writes comes near this; anything larger is not one of ours.
inline constexpr std::size_t kMaxSaveFileBytes = 16 * 1024 * 1024;

// The save folder unless the game is told otherwise: "savedata" below the working directory.
inline constexpr const char* kDefaultSaveDir = "savedata";
// Where saves go for the rest of the run (--savedir, or the user's data folder of an installed
// game); empty restores the default. Called at start-up before any file is read.
void SetSaveDir(std::string dir);
// The save folder of an installed game: $XDG_DATA_HOME/velmora/savedata, or
// ~/.local/share/velmora/savedata when XDG_DATA_HOME is unset or not an absolute path. Empty
// when no home folder is known.
[[nodiscard]] std::string UserDataSaveDir();
// The save folder; created (with parents, the folder itself mode 0755) on every call when it is
// missing, errors ignored. An existing folder keeps its permissions.
[[nodiscard]] std::string SaveDir();
// SaveDir() joined with a file name.
[[nodiscard]] std::string SavePath(std::string_view fileName);

[[nodiscard]] Result<> WriteFileAtomic(const std::string& path, std::string_view contents);

// Why a file of the save folder could not be used, which decides what may happen to it.
struct LoadError {
  enum class Kind {
    Missing,     // nothing at the path (or no folder): a fresh file may be written there
    Unreadable,  // something stands there that could not be read: it must be left as it is
    Invalid,     // read, but its contents are not valid: kept as .corrupt, then replaceable
  };
  Kind kind = Kind::Missing;
  Error error;
};
template <typename T = void>
using LoadResult = std::expected<T, LoadError>;

// Reads a whole regular file of at most maxBytes. Opens without blocking (a pipe or device at
// the path is reported, not read), follows symbolic links to regular files, and never reads
// more than maxBytes + 1 bytes. A path that does not exist is Missing; every other failure
// (not a regular file, permission denied, too large, read error) is Unreadable.
[[nodiscard]] LoadResult<platform::Bytes> ReadSaveFile(const std::string& path,
                                                       std::size_t maxBytes = kMaxSaveFileBytes);
// ReadSaveFile with the default cap, for callers that need only the message.
[[nodiscard]] Result<platform::Bytes> ReadWholeFile(const std::string& path);

// Keeps a file that is not valid beside itself as "<path>.corrupt" (replacing an older copy)
// before a fresh file takes its place. A regular file of at most maxBytes is copied; anything
// else (a larger file, a pipe, a device, a link to one) is renamed aside, so keeping it costs no
// disk and never blocks; a folder is left where it stands. Errors are ignored: losing the copy
// must not stop the game.
void KeepCorruptCopy(const std::string& path, std::size_t maxBytes = kMaxSaveFileBytes);

// Removes the temporary files ("<name>.tmp-XXXXXX") that a write cut short by a crash or a kill
// left in the save folder; each removal, and each that fails, is logged. Writes still queued by
// this process are finished first, so none of its own temporaries is taken. InitSettings calls
// it, as the first thing at start-up that touches the folder.
void RemoveStaleTemporaries();

}  // namespace velmora::state
