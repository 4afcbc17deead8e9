/*
 * Drives the asset store with small in-memory file trees and checks what it registers, decodes,
 * caches and lets go. LoadTree installs a tree, empties the store, runs Load and keeps its result;
 * the tests then ask the store for pictures, packed sheets, sounds, scripts or fonts. The store,
 * the current tree and the language are global state that outlives a test, so TearDown puts them
 * back. Where returned pointers are compared, the same pointer means a cache hit and a different
 * one a fresh decode. The last test runs on the built-in tree instead.
 */
#include "game/assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/localization/localization.h"
#include "test_support.h"

namespace velmora::assets {
namespace {

using platform::Bytes;
using testing::LogCapture;
using testing::SolidPng;
using testing::ToBytes;

// A missing content file marks the test failed but does not stop it: the caller gets empty bytes
// and carries on.
Bytes ContentFile(const std::string& path) {
  auto bytes = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes.value_or(Bytes{});
}

using Files = std::vector<std::pair<std::string, Bytes>>;

// The smallest tree Load accepts, plus extra files.
Files MinimalTree(Files extra = {}) {
  // The font is a real one because Load has to parse it. The order must stay:
  // LoadStopsAtMissingFontOrOpeningButNotAtRecallList erases entry 1 and rewrites entry 2 by
  // position, and extra files therefore go behind these three.
  Files files = {
      {"fonts/PixelMplus12-Regular.ttf", ContentFile("fonts/PixelMplus12-Regular.ttf")},
      {"scenarios/opening.json", ToBytes(R"([{"command":"text","message":"hello"}])")},
      {"scenarios/recall_scenes.json", ToBytes(R"([{"id":"r1"},{"id":"r2"}])")},
  };
  for (auto& file : extra) files.push_back(std::move(file));
  return files;
}

class AssetStoreTest : public testing::HeadlessTest {
 protected:
  // Can be called again within a test: ResetStore comes before Load so that nothing from the
  // previous tree is left over. The fixture owns the tree and passes on a bare pointer, so the new
  // tree has to be set as soon as the old one is replaced.
  void LoadTree(Files files) {
    tree_ = platform::MakeMemoryTree(std::move(files));
    SetFileTree(tree_.get());
    ResetStore();
    loadResult_ = Load();
  }
  // The store and the tree pointer are reset while tree_ is still alive, since the fixture's
  // members are destroyed after TearDown. Setting a null tree goes back to the built-in one.
  void TearDown() override {
    ResetStore();
    SetFileTree(nullptr);
    localization::ResetLocalization();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<platform::FileTree> tree_;
  Result<> loadResult_;
};

// A picture is registered under its path without the extension, and the first file in walk order
// with a given file name also gets the bare name.
TEST_F(AssetStoreTest, RegistersPicturesUnderPathAndFirstComeBareName) {
  const Bytes png = SolidPng(2, 2, {1, 2, 3, 255});
  LoadTree(MinimalTree({
      {"backgrounds/town.png", png},
      {"ui/town.png", png},  // bare name already taken by backgrounds/
      {"ui/UPPER.PNG", png},
      {"ui/anim.gif", png},
      {"kakimoji/m1.png", png},
      {"kakimoji/m/m1.png", png},
      {"kakimoji/mb/m.png", png},
      {"kakimoji/m.png", png},
  }));
  ASSERT_TRUE(loadResult_.has_value()) << loadResult_.error().message;
  const auto& paths = ImagePaths();
  const auto pathOf = [&](const std::string& key) {
    const auto it = paths.find(key);
    return it == paths.end() ? std::string("<none>") : it->second;
  };
  EXPECT_EQ(pathOf("town"), "backgrounds/town.png");
  EXPECT_EQ(pathOf("backgrounds/town"), "backgrounds/town.png");
  EXPECT_EQ(pathOf("ui/town"), "ui/town.png");
  EXPECT_EQ(pathOf("UPPER"), "<none>");
  EXPECT_EQ(pathOf("anim"), "<none>");
  // Walk order: sub-folder "m/" before "m1.png"; top-level "m.png" before sub-folder "mb/".
  EXPECT_EQ(pathOf("m1"), "kakimoji/m/m1.png");
  EXPECT_EQ(pathOf("m"), "kakimoji/m.png");
  EXPECT_EQ(pathOf("kakimoji/m1"), "kakimoji/m1.png");
  EXPECT_EQ(pathOf("kakimoji/mb/m"), "kakimoji/mb/m.png");

  // One file, two names: its path and the bare name it won. Neither kakimoji/m1 nor kakimoji/mb/m
  // appears, so the folder has to match up to a slash and not as a mere prefix. Sorting frees the
  // test from the order in which names come back.
  auto inFolder = GetImageNamesInFolder("kakimoji/m");
  std::sort(inFolder.begin(), inFolder.end());
  EXPECT_EQ(inFolder, (std::vector<std::string>{"kakimoji/m/m1", "m1"}));
}

TEST_F(AssetStoreTest, DecodesLazilyAndCachesPerKey) {
  const Bytes png = SolidPng(3, 2, {9, 9, 9, 255});
  LoadTree(MinimalTree({{"backgrounds/sky.png", png}, {"backgrounds/broken.png", ToBytes("xx")}}));
  EXPECT_FALSE(IsImageCached("sky"));  // nothing decoded at start-up
  const auto bare = GetImage("sky");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Width(), 3);
  EXPECT_EQ(GetImage("sky"), bare);
  const auto byPath = GetImage("backgrounds/sky");
  EXPECT_NE(byPath, bare);  // decoded again under its own key

  LogCapture log;
  UnloadImage("sky");
  EXPECT_TRUE(log.Contains("Unloaded and disposed image: sky"));
  EXPECT_FALSE(IsImageCached("sky"));
  EXPECT_TRUE(IsImageCached("backgrounds/sky"));
  // Whoever still holds the unloaded picture keeps a working one.
  EXPECT_FALSE(bare->IsDisposed());
  EXPECT_FALSE(byPath->IsDisposed());
  // The old picture is still held, so its address cannot be reused, and a different pointer really
  // means a new decode.
  const auto again = GetImage("sky");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, bare);  // decoded afresh
  EXPECT_FALSE(again->IsDisposed());
  UnloadImage("never-loaded");
  EXPECT_EQ(log.lines.size(), 1u);

  EXPECT_EQ(GetImage("unknown"), nullptr);
  EXPECT_TRUE(log.lines.size() == 1u) << "unregistered keys are silent";
  EXPECT_EQ(GetImage("broken"), nullptr);
  EXPECT_EQ(GetImage("broken"), nullptr);
  const auto failures = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
    return l.starts_with("Failed to load image backgrounds/broken.png: ");
  });
  EXPECT_EQ(failures, 2) << "a failed decode is retried and logged each time";
}

// Pictures nothing else holds are kept within the cache's budget, least recently asked for
// released first; a held picture stays however old.
TEST_F(AssetStoreTest, PicturesOnlyTheCacheHoldsStayWithinItsBudget) {
  const Bytes png = SolidPng(1024, 512, {9, 9, 9, 255});  // 2 MiB decoded
  Files pictures;
  for (int i = 0; i < 8; ++i) pictures.push_back({"backgrounds/p" + std::to_string(i) + ".png", png});
  LoadTree(MinimalTree(std::move(pictures)));
  const auto held = GetImage("p0");
  // Each result is dropped at once, so p1 to p7 are held by the cache alone: 7 x 2 MiB = 14 MiB,
  // well over the budget.
  for (int i = 1; i < 8; ++i) (void)GetImage("p" + std::to_string(i));
  // The cache trims when it decodes: within 8 MiB then, plus the picture decoded last, which its
  // caller let go afterwards.
  const ImageCacheUse use = ImageCacheSize();
  // At most 10 MiB may be left, so at least two of the seven are gone; at least 8 MiB must be
  // left, so no more than three are. p1, asked for longest ago, has to be among them.
  EXPECT_LE(use.unheldBytes, (8 << 20) + (2 << 20));
  EXPECT_GE(use.unheldBytes, 8 << 20) << "the budget is used, not emptied";
  EXPECT_TRUE(IsImageCached("p0"));
  EXPECT_FALSE(IsImageCached("p1"));
  EXPECT_TRUE(IsImageCached("p7"));
  EXPECT_EQ(GetImage("p0"), held);
}

// Pictures nothing has held or asked for during the idle time are released; one held all along,
// or asked for again meanwhile, stays.
TEST_F(AssetStoreTest, PicturesNotShownForAWhileAreReleased) {
  const Bytes png = SolidPng(64, 64, {9, 9, 9, 255});
  LoadTree(MinimalTree({{"backgrounds/held.png", png}, {"backgrounds/asked.png", png}, {"backgrounds/left.png", png}}));
  const auto held = GetImage("held");
  (void)GetImage("asked");
  (void)GetImage("left");
  // The time is an argument, followed by the idle limit, and GetImage takes no time: a request
  // counts from the latest sweep. The picture asked for again after the sweep at 30 is 30 old at
  // 60 and stays, and 60 old at 90 and goes. Reaching the limit exactly is enough.
  EXPECT_EQ(ReleaseIdlePictures(30, 60), 0);
  (void)GetImage("asked");
  // The result is the number of decoded bytes released, here one 64 x 64 picture at 4 bytes a
  // pixel, 16384.
  EXPECT_EQ(ReleaseIdlePictures(60, 60), 64 * 64 * 4) << "only the picture left alone since 0";
  EXPECT_FALSE(IsImageCached("left"));
  EXPECT_TRUE(IsImageCached("asked"));
  EXPECT_EQ(ReleaseIdlePictures(90, 60), 64 * 64 * 4) << "the one asked for at 30";
  EXPECT_TRUE(IsImageCached("held"));
  EXPECT_EQ(GetImage("held"), held);
  EXPECT_NE(GetImage("left"), nullptr) << "a released picture is decoded again";
}

// Sheets that decode to 4 MiB or more are packed, smaller ones are left to GetImage; a packed
// sheet is shared while held and packed again once let go.
TEST_F(AssetStoreTest, LargeSheetsArePackedAndSharedWhileHeld) {
  // 1024 x 1024 x 4 is exactly 4 MiB, and one row fewer falls 4096 bytes short, so the pair tests
  // both sides of the limit.
  LoadTree(MinimalTree({{"backgrounds/big.png", SolidPng(1024, 1024, {1, 2, 3, 255})},
                        {"backgrounds/small.png", SolidPng(1024, 1023, {1, 2, 3, 255})}}));
  EXPECT_EQ(GetPackedSheet("small", 256, 256), nullptr);
  EXPECT_EQ(GetPackedSheet("unknown", 256, 256), nullptr);
  auto sheet = GetPackedSheet("big", 256, 256);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Columns(), 4);
  EXPECT_EQ(sheet->Rows(), 4);
  EXPECT_EQ(GetPackedSheet("big", 256, 256), sheet);
  EXPECT_NE(GetPackedSheet("big", 512, 512), sheet) << "another frame size is another packing";
  // Watches the sheet without holding it, so that expired() tells whether the store kept a
  // reference of its own.
  const std::weak_ptr<platform::PackedSheet> let = sheet;
  sheet.reset();
  EXPECT_TRUE(let.expired()) << "the store does not keep a sheet nobody holds";
  auto again = GetPackedSheet("big", 256, 256);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Columns(), 4);
  EXPECT_FALSE(IsImageCached("big")) << "a packed sheet is never decoded whole";
}

TEST_F(AssetStoreTest, ReadsSoundsOnceAndLogsMisses) {
  LogCapture log;
  LoadTree(MinimalTree({{"audio/bgm.town.ogg", ToBytes("OggS-town")}, {"audio/readme.txt", ToBytes("x")}}));
  EXPECT_TRUE(log.Contains("Registered audio: bgm.town -> audio/bgm.town.ogg"));
  const auto first = GetAudio("bgm.town");
  const auto second = GetAudio("bgm.town");
  EXPECT_EQ(*first, ToBytes("OggS-town"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(log.Count("Loaded audio to memory: bgm.town (9 bytes)"), 1);
  // A miss gives a pointer to empty bytes rather than null, so the result can be dereferenced
  // without a check.
  EXPECT_TRUE(GetAudio("readme")->empty());
  EXPECT_TRUE(log.Contains("Audio not found in registry: readme"));
}

// Sound files nothing has held or asked for during the idle time are let go and read again when
// next asked for; one held all along (a player reading it) or asked for meanwhile stays.
TEST_F(AssetStoreTest, SoundFilesNotPlayedForAWhileAreLetGo) {
  LogCapture log;
  LoadTree(MinimalTree({{"audio/held.ogg", ToBytes("OggS-held")},
                        {"audio/asked.ogg", ToBytes("OggS-asked")},
                        {"audio/left.ogg", ToBytes("OggS-left")}}));
  const auto held = GetAudio("held");
  (void)GetAudio("asked");
  const std::weak_ptr<const Bytes> left = GetAudio("left");
  EXPECT_EQ(ReleaseIdleAudio(30, 60), 0);
  (void)GetAudio("asked");
  // Two of the files are 9 bytes long, so the count alone does not say which one went; the expired
  // weak pointer below does.
  EXPECT_EQ(ReleaseIdleAudio(60, 60), 9) << "only the file left alone since 0";
  EXPECT_TRUE(left.expired());
  EXPECT_TRUE(log.Contains("Released 1 sound files (0 KiB) not played for 60 s"));
  EXPECT_EQ(ReleaseIdleAudio(90, 60), 10) << "the one asked for at 30";
  EXPECT_EQ(ReleaseIdleAudio(200, 60), 0) << "the held one stays however old";
  EXPECT_EQ(GetAudio("held"), held);
  EXPECT_EQ(*GetAudio("left"), ToBytes("OggS-left")) << "a file let go is read again";
  EXPECT_EQ(log.Count("Loaded audio to memory: left (9 bytes)"), 2);
}

TEST_F(AssetStoreTest, LoadStopsAtMissingFontOrOpeningButNotAtRecallList) {
  {
    LogCapture log;
    // The font is the one required file missing here. The audio warning is logged although Load
    // fails, so the sounds are scanned before it gives up. A missing audio folder does not stop
    // Load by itself, as the minimal tree has none.
    LoadTree({{"scenarios/opening.json", ToBytes("[]")}});
    EXPECT_FALSE(loadResult_.has_value());
    EXPECT_TRUE(log.Contains("Warning: Failed to scan audio dir: open audio: file does not exist"));
  }
  {
    Files files = MinimalTree();
    files.erase(files.begin() + 1);  // opening.json
    LoadTree(std::move(files));
    EXPECT_FALSE(loadResult_.has_value());
    EXPECT_NE(GetFontFace(), nullptr) << "fonts are loaded before the opening script";
  }
  {
    LogCapture log;
    Files files = MinimalTree();
    // A recall list of the wrong shape costs no more than the list: it ends up empty, with a
    // warning, and the opening script is loaded all the same.
    files[2].second = ToBytes("{}");  // recall list not an array
    LoadTree(std::move(files));
    EXPECT_TRUE(loadResult_.has_value());
    EXPECT_TRUE(RecallScenes().empty());
    ASSERT_NE(OpeningScript(), nullptr);
    EXPECT_EQ(OpeningScript()->commands.size(), 1u);
    const bool warned = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
      return l.starts_with("Warning: Failed to load recall scenes: ");
    });
    EXPECT_TRUE(warned);
    EXPECT_TRUE(
        log.Contains("Warning: Failed to load zh_hans font: open fonts/fusion-pixel-12px-monospaced-zh_hans.ttf: file "
                     "does not exist"));
  }
}

TEST_F(AssetStoreTest, LoadsScriptsWithTheirLabelsAndFailsWholeOnAnyFault) {
  // Load succeeds with bad.json in the tree; the fault shows when LoadScript asks for that file.
  // Its x is 1.5 where an integer is required, and no partial script comes back.
  LoadTree(MinimalTree({{"scenarios/bad.json", ToBytes(R"([{"command":"show_char","x":1.5}])")},
                        {"scenarios/good.json", ToBytes(R"([{"command":"label","name":"a"},{"command":"jump"}])")}}));
  ASSERT_TRUE(loadResult_.has_value());
  EXPECT_EQ(RecallScenes().size(), 2u);
  EXPECT_FALSE(LoadScript("scenarios/bad.json").has_value());
  EXPECT_FALSE(LoadScript("scenarios/missing.json").has_value());
  ASSERT_NE(OpeningScript(), nullptr);
  EXPECT_EQ(OpeningScript()->path, "scenarios/opening.json");
  const auto good = LoadScript("scenarios/good.json");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ((*good)->commands.size(), 2u);
  EXPECT_EQ((*good)->labels, (std::unordered_map<std::string, std::size_t>{{"a", 0}}));
  EXPECT_EQ(ReadEmbeddedFile("scenarios/good.json").value(),
            ToBytes(R"([{"command":"label","name":"a"},{"command":"jump"}])"));
}

TEST_F(AssetStoreTest, FoldsNovelTextLineEnds) {
  LogCapture log;
  // A line end, whether \r\n, \r or \n, becomes one #, so \r\r gives ##. Those at both ends of the
  // text are trimmed, and the # written in front of "first" goes with them. The .md file is
  // skipped, and a text of nothing but line ends is kept as an empty entry.
  LoadTree(MinimalTree({
      {"locales/ja/novel/work_novel_1.txt", ToBytes("\r\n#first|line\r\nsecond\r\rthird\n\nfourth\r\n\r\n")},
      {"locales/ja/novel/notes.md", ToBytes("skip")},
      {"locales/en/novel/empty.txt", ToBytes("\n\n")},
  }));
  const auto& texts = localization::GetNovelTexts();
  ASSERT_TRUE(texts.contains("ja"));
  EXPECT_EQ(texts.at("ja").at("work_novel_1"), "first|line#second##third##fourth");
  EXPECT_EQ(texts.at("ja").size(), 1u);
  EXPECT_EQ(texts.at("en").at("empty"), "");
  EXPECT_FALSE(texts.contains("zh-CN"));
  EXPECT_TRUE(log.Contains("No novel dir for zh-CN, skipping"));
  EXPECT_TRUE(log.Contains("No novel dir for zh-TW, skipping"));
}

TEST_F(AssetStoreTest, PicksTheFaceOfTheLanguage) {
  // The zh_hant file is there but cannot be parsed, which leaves Load successful and makes zh-TW
  // fall back to the default face.
  LoadTree(MinimalTree({{"fonts/fusion-pixel-12px-monospaced-zh_hans.ttf",
                         ContentFile("fonts/fusion-pixel-12px-monospaced-zh_hans.ttf")},
                        {"fonts/fusion-pixel-12px-monospaced-zh_hant.ttf", ToBytes("not a font")}}));
  ASSERT_TRUE(loadResult_.has_value());
  localization::SetLanguage("ja");
  const auto defaultFace = GetFontFace();
  ASSERT_NE(defaultFace, nullptr);
  EXPECT_EQ(defaultFace->Size(), 24);
  localization::SetLanguage("zh-CN");
  EXPECT_NE(GetFontFace(), defaultFace);
  localization::SetLanguage("zh-TW");  // its font did not parse
  EXPECT_EQ(GetFontFace(), defaultFace);
  localization::SetLanguage("");
  EXPECT_EQ(GetFontFace(), defaultFace);
}

// The built-in tree's fonts are read in place; once their pages are let go, glyphs rendered
// afresh from them draw as before.
TEST_F(AssetStoreTest, FontsReadInPlaceDrawTheSameAfterTheirPagesAreLetGo) {
  // With no tree set, Load reads the built-in one, whose fonts this test is about; LoadTree would
  // put a memory tree in its place.
  SetFileTree(nullptr);
  ResetStore();
  ASSERT_TRUE(Load().has_value());
  localization::SetLanguage("ja");
  const auto face = GetFontFace();
  ASSERT_NE(face, nullptr);
  const std::string text = "町の本屋 Velmora";
  auto before = platform::Image::Create(300, 40).value(), after = platform::Image::Create(300, 40).value();
  face->Draw(*before, text, 0, 0, platform::ColorScale{});
  // Every atlas let go (a second look with no idle time allowed), then the fonts' pages.
  (void)platform::FontFace::ReleaseIdleAtlases(0, 0);
  (void)platform::FontFace::ReleaseIdleAtlases(0, 0);
  // An empty atlas proves that the second Draw cannot reuse glyphs from the first and has to go
  // back to the font data; that the atlas has grown again afterwards confirms it did.
  EXPECT_EQ(face->AtlasBytes(), 0u);
  ReleaseContentPages();
  face->Draw(*after, text, 0, 0, platform::ColorScale{});
  EXPECT_GT(face->AtlasBytes(), 0u);
  EXPECT_EQ(before->ReadPixels().value(), after->ReadPixels().value());
}

}  // namespace
}  // namespace velmora::assets
