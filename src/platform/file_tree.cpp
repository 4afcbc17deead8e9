/*
 * Serves read-only files by slash-separated relative path from several kinds of source: a sorted
 * table over bytes in memory, a folder on disk, or one tree laid over another. Table and disk
 * lookups first clean the path, so that equivalent spellings reach the same file. Content linked
 * into the program goes through the table as well, and can also be viewed in place, with its
 * memory pages given back after use. Walking is built on listing alone and so works on any tree.
 */
#include "platform/file_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

extern "C" {
extern const std::size_t velmora_content_count;
extern const char* const velmora_content_paths[];
// Two pointers per file, the begin at 2i and one past the end at 2i + 1, in the same order as the
// paths.
extern const unsigned char* const velmora_content_ranges[];
}

namespace velmora::platform {

// Resolves the parts on a stack: "a/./b//../c" pushes a and b, pops b at "..", pushes c and gives
// "a/c". Popping an empty stack would leave the root, so "a/../.." is refused; a path with no
// parts left gives ".".
Result<std::string> CleanTreePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return Fail("invalid path {}", path);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return Fail("invalid path {}", path);
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out.empty() ? std::string(".") : out;
}

// Reads the whole file and throws the bytes away, so it costs as much as Read. A folder gives
// false wherever Read refuses folders, as the table and directory trees do.
bool FileTree::Exists(std::string_view path) const { return Read(path).has_value(); }

Result<std::span<const std::uint8_t>> FileTree::View(std::string_view path) const {
  return Fail("view {}: not held in memory", path);
}

std::string_view BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Keeps the dot: "a.tar.gz" gives ".gz". A path must go through BaseName first, since "a.b/c"
// would give ".b/c".
std::string_view Extension(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty() || a == ".") return std::string(b);
  std::string out(a);
  out += '/';
  out += b;
  return out;
}

namespace {

// Goes depth first, visiting a folder before its contents and siblings in the order List gives. A
// stop returns success like a finished walk, so stopped is shared by all levels to make the outer
// ones quit too; a List error ends the walk and is returned.
[[nodiscard]] Result<> WalkFolder(const FileTree& tree, const std::string& dir,
                                  const std::function<WalkAction(const std::string&, const DirEntry&)>& visit,
                                  bool& stopped) {
  auto entries = tree.List(dir);
  if (!entries) return std::unexpected(entries.error());
  for (const DirEntry& entry : *entries) {
    const std::string path = JoinPath(dir, entry.name);
    const WalkAction action = visit(path, entry);
    if (action == WalkAction::Stop) {
      stopped = true;
      return {};
    }
    if (entry.isDir && action != WalkAction::SkipDir) {
      if (auto result = WalkFolder(tree, path, visit, stopped); !result) return result;
      if (stopped) return {};
    }
  }
  return {};
}

// A sorted table of files; folders are implied by the paths.
class TableTree final : public FileTree {
 public:
  // Paths must be stored in the form CleanTreePath returns, because lookups compare them with a
  // cleaned path. The table does not own the bytes, which must outlive it.
  struct File {
    std::string path;
    std::span<const std::uint8_t> data;
  };

  // viewable: the bytes live for the whole run, so View may hand them out.
  TableTree(std::vector<File> files, bool viewable) : files_(std::move(files)), viewable_(viewable) {
    // Find's binary search and List's prefix scan rely on this order.
    std::sort(files_.begin(), files_.end(), [](const File& a, const File& b) { return a.path < b.path; });
    for (const File& file : files_) {
      // An empty file has no pages to drop, and its pointer may be null, which would read as the
      // unset mark 0.
      if (file.data.empty()) continue;
      const auto begin = reinterpret_cast<std::uintptr_t>(file.data.data());
      if (extentBegin_ == 0 || begin < extentBegin_) extentBegin_ = begin;
      extentEnd_ = std::max(extentEnd_, begin + file.data.size());
    }
  }

  Result<Bytes> Read(std::string_view path) const override {
    auto data = Data(path);
    if (!data) return std::unexpected(data.error());
    Bytes copy(data->begin(), data->end());
    // The copy is what the caller keeps; the pages it was read from need not stay resident.
    DoneWithView(*data);
    return copy;
  }

  Result<std::span<const std::uint8_t>> View(std::string_view path) const override {
    if (!viewable_) return FileTree::View(path);
    return Data(path);
  }

  void DoneWithView(std::span<const std::uint8_t> view) const override {
    // The viewable table is the executable's read-only data, backed by its file: dropping pages
    // loses nothing, whatever else lies in them. Reading a page maps its neighbours too (the
    // kernel maps up to 64 KiB around a fault), so the pages dropped are those of the 64 KiB
    // blocks the view touches, kept within the pages the table's bytes lie in.
    if (!viewable_ || view.empty()) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(view.data());
    constexpr std::uintptr_t kBlock = 64 * 1024;
    // A 0x100-byte view at 0x12345 asks for 0x10000 to 0x20000. The view stays usable, since a
    // later access faults the page in again from the file.
    DropPages(begin / kBlock * kBlock, (begin + view.size() + kBlock - 1) / kBlock * kBlock);
  }

  void DoneWithAll() const override {
    if (viewable_) DropPages(extentBegin_, extentEnd_);
  }

  // Drops the resident pages of [first, last) that the table's bytes lie in.
  void DropPages(std::uintptr_t first, std::uintptr_t last) const {
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || extentEnd_ == 0) return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    // madvise needs a page-aligned start, so the clamped range is widened to whole pages: with 4
    // KiB pages and bytes at 0x1800 to 0x5200, a wider request becomes 0x1000 to 0x6000.
    first = std::max(first, extentBegin_) / page * page;
    last = (std::min(last, extentEnd_) + page - 1) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  }

  // The table's own bytes (they live as long as whatever the table points into).
  Result<std::span<const std::uint8_t>> Data(std::string_view path) const {
    auto clean = CleanTreePath(path);
    if (!clean) return Fail("open {}: invalid argument", path);
    const auto it = Find(*clean);
    if (it == files_.end() || it->path != *clean) {
      if (IsDir(*clean)) return Fail("read {}: is a directory", path);
      return Fail("open {}: file does not exist", path);
    }
    return it->data;
  }

  Result<std::vector<DirEntry>> List(std::string_view dir) const override {
    auto clean = CleanTreePath(dir);
    if (!clean) return Fail("open {}: invalid argument", dir);
    // The slash keeps "ab/x" out of the listing of "a".
    const std::string prefix = *clean == "." ? std::string() : *clean + "/";
    std::vector<DirEntry> entries;
    auto it = prefix.empty() ? files_.begin() : Find(prefix);
    for (; it != files_.end() && it->path.starts_with(prefix); ++it) {
      const std::string_view rest = std::string_view(it->path).substr(prefix.size());
      const auto slash = rest.find('/');
      DirEntry entry{std::string(rest.substr(0, slash)), slash != std::string_view::npos};
      // Files under one subfolder are adjacent in the table, so comparing with the last entry is
      // enough to list it once: "a/x" and "a/y" give a single folder a.
      if (entries.empty() || entries.back().name != entry.name) entries.push_back(std::move(entry));
    }
    // An empty root lists as empty; any other folder exists only through its files, so no match is
    // an error.
    if (entries.empty() && !prefix.empty()) {
      if (Find(*clean) != files_.end() && Find(*clean)->path == *clean) return Fail("readdir {}: not a directory", dir);
      return Fail("open {}: file does not exist", dir);
    }
    // Paths sort "a/x" after "a.b", but names compare without the rest of the path.
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
  }

 private:
  std::vector<File>::const_iterator Find(const std::string& path) const {
    return std::lower_bound(files_.begin(), files_.end(), path,
                            [](const File& file, const std::string& key) { return file.path < key; });
  }
  bool IsDir(const std::string& path) const {
    const std::string prefix = path + "/";
    const auto it = Find(prefix);
    return it != files_.end() && it->path.starts_with(prefix);
  }

  std::vector<File> files_;
  bool viewable_;
  std::uintptr_t extentBegin_ = 0, extentEnd_ = 0;  // from the first file's bytes to the last one's
};

class MemoryTree final : public FileTree {
 public:
  explicit MemoryTree(std::vector<std::pair<std::string, Bytes>> files) : storage_(std::move(files)) {
    std::vector<TableTree::File> table;
    for (const auto& [path, bytes] : storage_) table.push_back({path, bytes});
    // Not viewable: these bytes are ordinary heap memory, where MADV_DONTNEED would discard the
    // contents with no file to reread them from.
    table_ = std::make_unique<TableTree>(std::move(table), false);
  }
  Result<Bytes> Read(std::string_view path) const override { return table_->Read(path); }
  Result<std::vector<DirEntry>> List(std::string_view dir) const override { return table_->List(dir); }

 private:
  // table_ points into these byte vectors, so they must not change after construction.
  std::vector<std::pair<std::string, Bytes>> storage_;
  std::unique_ptr<TableTree> table_;
};

class DirectoryTree final : public FileTree {
 public:
  explicit DirectoryTree(std::string root) : root_(std::move(root)) {}

  Result<Bytes> Read(std::string_view path) const override {
    auto clean = CleanTreePath(path);
    if (!clean) return Fail("open {}: invalid argument", path);
    // Appending an absolute path would replace root_, which the cleaned, relative path rules out.
    const std::filesystem::path full = std::filesystem::path(root_) / *clean;
    std::error_code ec;
    // Checked first because opening a folder as a stream can succeed on Linux and fail only on
    // reading.
    if (std::filesystem::is_directory(full, ec)) return Fail("read {}: is a directory", path);
    std::ifstream in(full, std::ios::binary);
    if (!in) return Fail("open {}: file does not exist", path);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail("read {}: input/output error", path);
    return bytes;
  }

  Result<std::vector<DirEntry>> List(std::string_view dir) const override {
    auto clean = CleanTreePath(dir);
    if (!clean) return Fail("open {}: invalid argument", dir);
    const std::filesystem::path full = std::filesystem::path(root_) / *clean;
    std::error_code ec;
    std::filesystem::directory_iterator it(full, ec);
    if (ec) return Fail("open {}: {}", dir, ec.message());
    std::vector<DirEntry> entries;
    for (const auto& item : it) {
      entries.push_back({item.path().filename().string(), item.is_directory(ec)});
    }
    // directory_iterator promises no order; sorting makes listings repeatable and ordered like the
    // table's.
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
  }

 private:
  std::string root_;
};

// Puts one tree in front of another, file by file. It owns top but only refers to base, which must
// outlive it. View is not overridden, so it fails here even when base holds the file in memory,
// and callers need Read.
class OverlayTree final : public FileTree {
 public:
  OverlayTree(std::unique_ptr<FileTree> top, const FileTree& base) : top_(std::move(top)), base_(base) {}

  Result<Bytes> Read(std::string_view path) const override {
    // Any failure in top falls through, so an error the caller sees is base's.
    if (auto bytes = top_->Read(path)) return bytes;
    return base_.Read(path);
  }

  Result<std::vector<DirEntry>> List(std::string_view dir) const override {
    auto top = top_->List(dir);
    auto base = base_.List(dir);
    if (!top) return base;
    if (!base) return top;
    std::vector<DirEntry> merged = std::move(*top);
    for (DirEntry& entry : *base) {
      // On a shared name top's entry stays, including whether it is a folder.
      const bool shadowed =
          std::any_of(merged.begin(), merged.end(), [&](const DirEntry& e) { return e.name == entry.name; });
      if (!shadowed) merged.push_back(std::move(entry));
    }
    std::sort(merged.begin(), merged.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return merged;
  }

 private:
  std::unique_ptr<FileTree> top_;
  const FileTree& base_;
};

}  // namespace

std::unique_ptr<FileTree> MakeOverlayTree(std::unique_ptr<FileTree> top, const FileTree& base) {
  return std::make_unique<OverlayTree>(std::move(top), base);
}

Result<> Walk(const FileTree& tree, std::string_view root,
              const std::function<WalkAction(const std::string&, const DirEntry&)>& visit) {
  bool stopped = false;
  // The root itself is not visited, and the paths handed out begin with it as written, uncleaned.
  return WalkFolder(tree, std::string(root), visit, stopped);
}

const FileTree& BuiltInTree() {
  // Built on the first call and kept until the program ends, so views from it can be held for the
  // whole run.
  static const TableTree tree = [] {
    std::vector<TableTree::File> files;
    for (std::size_t i = 0; i < velmora_content_count; ++i) {
      const unsigned char* begin = velmora_content_ranges[2 * i];
      const unsigned char* end = velmora_content_ranges[2 * i + 1];
      files.push_back({velmora_content_paths[i], {begin, static_cast<std::size_t>(end - begin)}});
    }
    return TableTree(std::move(files), true);
  }();
  return tree;
}

std::unique_ptr<FileTree> OpenDirectoryTree(std::string rootDir) {
  // The root is not checked here; a missing folder shows up as an error from the first Read or
  // List.
  return std::make_unique<DirectoryTree>(std::move(rootDir));
}

std::unique_ptr<FileTree> MakeMemoryTree(std::vector<std::pair<std::string, Bytes>> files) {
  return std::make_unique<MemoryTree>(std::move(files));
}

}  // namespace velmora::platform
