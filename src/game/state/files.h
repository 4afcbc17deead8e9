#pragma once
// The save folder and the one way files are written into it: whole and atomically (temporary
// file in the same folder, flushed to disk, renamed over the target, folder flushed), so a crash
// or a full disk never leaves a half-written file and a failed write keeps the previous one.
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/file_tree.h"

namespace velmora::state {

// "savedata" below the working directory; created (with parents) on every call, errors ignored.
std::string SaveDir();
// SaveDir() joined with a file name.
std::string SavePath(std::string_view fileName);

Result<> WriteFileAtomic(const std::string& path, std::string_view contents);
Result<platform::Bytes> ReadWholeFile(const std::string& path);

// Keeps an unreadable file beside itself as "<path>.corrupt" (replacing an older copy) before
// a fresh file takes its place. Errors are ignored: losing the copy must not stop the game.
void KeepCorruptCopy(const std::string& path);

}  // namespace velmora::state
