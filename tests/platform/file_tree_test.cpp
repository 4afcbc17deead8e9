#include "platform/file_tree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "test_support.h"

namespace velmora::platform {
namespace {

using testing::ToBytes;

TEST(CleanTreePathTest, KeepsPathsInsideTheTree) {
  const struct {
    const char* in;
    const char* out;  // nullptr: rejected
  } cases[] = {
      {"scenarios/aya.json", "scenarios/aya.json"},
      {"scenarios/./aya.json", "scenarios/aya.json"},
      {"scenarios//aya.json", "scenarios/aya.json"},
      {"scenarios/../opening.json", "opening.json"},
      {"", "."},
      {".", "."},
      {"../secret", nullptr},
      {"scenarios/../../etc/passwd", nullptr},
      {"/etc/passwd", nullptr},
  };
  for (const auto& c : cases) {
    const auto cleaned = CleanTreePath(c.in);
    if (c.out == nullptr) {
      EXPECT_FALSE(cleaned.has_value()) << c.in;
    } else {
      ASSERT_TRUE(cleaned.has_value()) << c.in;
      EXPECT_EQ(*cleaned, c.out) << c.in;
    }
  }
}

std::unique_ptr<FileTree> SampleTree() {
  return MakeMemoryTree({
      {"kakimoji/m1.png", ToBytes("a")},
      {"kakimoji/m/x.png", ToBytes("b")},
      {"kakimoji/mb/y.png", ToBytes("c")},
      {"kakimoji/m.png", ToBytes("d")},
      {"kakimoji/B.png", ToBytes("e")},
      {"audio/se.ogg", ToBytes("ogg")},
  });
}

TEST(FileTreeTest, ListsByteWiseAndWalksDepthFirst) {
  const auto tree = SampleTree();
  const auto entries = tree->List("kakimoji");
  ASSERT_TRUE(entries.has_value());
  std::vector<std::string> names;
  for (const auto& e : *entries) names.push_back(e.name + (e.isDir ? "/" : ""));
  // Upper case before lower case; "m" before "m.png"? No: "m" is a prefix and sorts first.
  EXPECT_EQ(names, (std::vector<std::string>{"B.png", "m/", "m.png", "m1.png", "mb/"}));

  std::vector<std::string> walked;
  ASSERT_TRUE(Walk(*tree, "kakimoji", [&](const std::string& path, const DirEntry&) {
                walked.push_back(path);
                return WalkAction::Continue;
              }).has_value());
  EXPECT_EQ(walked, (std::vector<std::string>{"kakimoji/B.png", "kakimoji/m", "kakimoji/m/x.png", "kakimoji/m.png",
                                              "kakimoji/m1.png", "kakimoji/mb", "kakimoji/mb/y.png"}));
}

TEST(FileTreeTest, ReportsMissingFilesAndFolders) {
  const auto tree = SampleTree();
  EXPECT_EQ(tree->Read("audio/se.ogg").value(), ToBytes("ogg"));
  EXPECT_FALSE(tree->Read("audio/none.ogg").has_value());
  EXPECT_FALSE(tree->Read("audio").has_value());
  EXPECT_FALSE(tree->List("nothing").has_value());
  EXPECT_FALSE(tree->List("audio/se.ogg").has_value());
  EXPECT_FALSE(tree->Read("../audio/se.ogg").has_value());
  EXPECT_FALSE(Walk(*tree, "nothing", [](const std::string&, const DirEntry&) { return WalkAction::Continue; }));
}

TEST(FileTreeTest, DirectoryTreeMatchesTheBuiltInTree) {
  // The simulator's --content folder and the compiled-in tree must read alike.
  const auto disk = OpenDirectoryTree(VELMORA_CONTENT_DIR);
  const FileTree& builtIn = BuiltInTree();
  for (const char* dir : {"fonts", "scenarios", "ui"}) {
    const auto a = disk->List(dir), b = builtIn.List(dir);
    ASSERT_TRUE(a.has_value() && b.has_value()) << dir;
    ASSERT_EQ(a->size(), b->size()) << dir;
    for (std::size_t i = 0; i < a->size(); ++i) {
      EXPECT_EQ((*a)[i].name, (*b)[i].name);
      const std::string path = JoinPath(dir, (*a)[i].name);
      EXPECT_EQ(disk->Read(path).value(), builtIn.Read(path).value()) << path;
      // Only the built-in tree lends its bytes in place, the same bytes on every call.
      const auto view = builtIn.View(path);
      ASSERT_TRUE(view.has_value()) << path;
      EXPECT_TRUE(std::ranges::equal(*view, builtIn.Read(path).value())) << path;
      EXPECT_EQ(view->data(), builtIn.View(path)->data()) << path;
      EXPECT_FALSE(disk->View(path).has_value()) << path;
      // Done with a view, its pages may leave memory; the bytes read the same afterwards.
      builtIn.DoneWithView(*view);
      EXPECT_TRUE(std::ranges::equal(*view, disk->Read(path).value())) << path;
    }
  }
  EXPECT_FALSE(builtIn.View("fonts").has_value());
  EXPECT_FALSE(builtIn.View("../fonts").has_value());
  EXPECT_FALSE(SampleTree()->View("audio/se.ogg").has_value());
  EXPECT_FALSE(disk->Read("../CMakeLists.txt").has_value());
}

#if defined(__linux__)
// Pages of this process's memory mapped from files and resident now.
long long ResidentFilePages() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  long long size = 0, resident = 0, shared = 0;
  const int read = std::fscanf(statm, "%lld %lld %lld", &size, &resident, &shared);
  std::fclose(statm);
  return read == 3 ? shared : -1;
}

// A file read from the built-in tree is a copy: the executable's pages it came from leave
// memory again, however often it is read. Pages read in place leave when the tree is done.
TEST(FileTreeTest, ReadingTheBuiltInTreeLeavesItsPagesOut) {
  const FileTree& builtIn = BuiltInTree();
  const std::string path = "fonts/fusion-pixel-12px-monospaced-zh_hant.ttf";  // 4 MiB
  const auto view = builtIn.View(path);
  ASSERT_TRUE(view.has_value());
  const long long filePages = static_cast<long long>(view->size() / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
  ASSERT_GT(filePages, 512);
  const Bytes onDisk = OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read(path).value();
  EXPECT_EQ(builtIn.Read(path).value(), onDisk);  // the code that reads runs once before counting
  builtIn.DoneWithView(*view);
  const long long before = ResidentFilePages();
  ASSERT_GE(before, 0);
  for (int i = 0; i < 3; ++i) {
    const auto bytes = builtIn.Read(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, onDisk);
  }
  EXPECT_LT(ResidentFilePages() - before, filePages / 8);
  // Its pages read in place go when the tree is done with them all.
  long long sum = 0;
  for (const std::uint8_t byte : *view) sum += byte;
  EXPECT_GT(sum, 0);
  const long long touched = ResidentFilePages();
  EXPECT_GT(touched - before, filePages * 7 / 8);
  builtIn.DoneWithAll();
  EXPECT_LT(ResidentFilePages() - before, filePages / 8);
}
#endif

TEST(FileNameTest, SplitsNamesAndExtensions) {
  EXPECT_EQ(BaseName("a/b/c.png"), "c.png");
  EXPECT_EQ(Extension("c.tar.ogg"), ".ogg");
  EXPECT_EQ(Extension("noext"), "");
  EXPECT_EQ(JoinPath(".", "x"), "x");
  EXPECT_EQ(JoinPath("audio", "x.ogg"), "audio/x.ogg");
}

}  // namespace
}  // namespace velmora::platform
