#pragma once
// The read-only file tree the game's content lives in. The built-in tree is compiled into the
// executable; a folder on disk can stand in for it (simulator, tests, content checks).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace velmora::platform {

using Bytes = std::vector<std::uint8_t>;

struct DirEntry {
  std::string name;
  bool isDir = false;
};

// Lexically cleans a '/'-separated path ("a/./b//c/../d" -> "a/b/d"). Returns an error for
// paths that are absolute or climb above the root, so no path can leave the tree.
[[nodiscard]] Result<std::string> CleanTreePath(std::string_view path);

class FileTree {
 public:
  virtual ~FileTree() = default;

  // The whole file at path.
  [[nodiscard]] virtual Result<Bytes> Read(std::string_view path) const = 0;
  // The file at path without a copy, for trees that hold their files in memory for the whole
  // run (the built-in tree); an error for the others, which callers then Read.
  [[nodiscard]] virtual Result<std::span<const std::uint8_t>> View(std::string_view path) const;
  // Says that a view's bytes will not be read again soon (a picture decoded from them): the
  // built-in tree lets their memory pages leave the process's resident memory (they are read
  // from the executable again when next used). Nothing for other trees.
  virtual void DoneWithView(std::span<const std::uint8_t> /*view*/) const {}
  // The same for every file of the tree at once: for when nothing read lately is needed now.
  virtual void DoneWithAll() const {}
  // The entries of a folder, sorted byte-wise by name. The root is "." or "".
  [[nodiscard]] virtual Result<std::vector<DirEntry>> List(std::string_view dir) const = 0;
  [[nodiscard]] bool Exists(std::string_view path) const;
};

enum class WalkAction { Continue, SkipDir, Stop };

// Depth-first walk below root, entries of each folder in byte-wise order. The visitor sees every
// file and folder (not the root itself) with its path "root/.../name". A folder that cannot be
// listed (root included) ends the walk with its error.
[[nodiscard]] Result<> Walk(const FileTree& tree, std::string_view root,
                            const std::function<WalkAction(const std::string& path, const DirEntry& entry)>& visit);

// The tree compiled into the executable.
[[nodiscard]] const FileTree& BuiltInTree();

// A folder on disk seen as a tree.
[[nodiscard]] std::unique_ptr<FileTree> OpenDirectoryTree(std::string rootDir);

// The files of `top` over those of `base` (not owned; must outlive the result); folders list
// the entries of both.
[[nodiscard]] std::unique_ptr<FileTree> MakeOverlayTree(std::unique_ptr<FileTree> top, const FileTree& base);

// A tree over a table of path -> bytes (tests).
[[nodiscard]] std::unique_ptr<FileTree> MakeMemoryTree(std::vector<std::pair<std::string, Bytes>> files);

// File name helpers for '/' paths.
[[nodiscard]] std::string_view BaseName(std::string_view path);
[[nodiscard]] std::string_view Extension(std::string_view name);  // from the last '.', or empty
[[nodiscard]] std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace velmora::platform
