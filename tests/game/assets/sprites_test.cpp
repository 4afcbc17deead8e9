/*
 * Builds small file trees in memory, loads them into the picture store and checks what reaches the
 * global animation manager. Loading records picture paths and sheet settings, while decoding waits
 * until a sheet or picture is asked for. The fixture installs the tree, resets the store and calls
 * Load in that order, then keeps the manager it produced. Later tests draw random pictures from a
 * folder by weight, first through the store, then through an animation's image triggers, and
 * finally with the bare choice function.
 */
#include "game/assets/sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "test_support.h"

namespace velmora::assets {
namespace {

using platform::Bytes;
using testing::LogCapture;
using testing::SolidPng;
using testing::ToBytes;
using Files = std::vector<std::pair<std::string, Bytes>>;

// Reads from the real content directory, not the memory tree. A missing file marks the test as
// failed but still returns empty bytes, so the failure shows here with its path before Load runs.
Bytes ContentFile(const std::string& path) {
  auto bytes = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes.value_or(Bytes{});
}

// Frames are 2 by 2 pixels, so the 4 by 2 picture used with SheetConfig(2) holds exactly two of
// them side by side. The doubled braces are fmt escapes for literal JSON braces.
Bytes SheetConfig(int frames) {
  return ToBytes(fmt::format(R"({{"frame_width":2,"frame_height":2,"frame_count":{},"fps":60,"loop":true}})", frames));
}

// What Load needs, plus extra files.
Files TreeWith(Files extra) {
  Files files = {
      {"fonts/PixelMplus12-Regular.ttf", ContentFile("fonts/PixelMplus12-Regular.ttf")},
      {"scenarios/opening.json", ToBytes("[]")},
  };
  for (auto& file : extra) files.push_back(std::move(file));
  return files;
}

class AnimationSpritesTest : public testing::HeadlessTest {
 protected:
  // The store gets a raw pointer while tree_ keeps ownership, so the tree has to live until
  // TearDown clears that pointer. ResetStore comes before Load so that nothing from an earlier
  // tree remains. A failed ASSERT here leaves this helper but does not stop the calling test.
  void LoadTree(Files files) {
    tree_ = platform::MakeMemoryTree(std::move(files));
    SetFileTree(tree_.get());
    ResetStore();
    const auto loaded = Load();
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
    manager_ = animation::GlobalManager();
    ASSERT_NE(manager_, nullptr);
  }
  // Global state is undone while tree_ is still alive; the tree itself goes later, with the
  // fixture. Without this, the next test would start with a pointer to a destroyed tree.
  void TearDown() override {
    manager_.reset();
    ResetStore();
    SetFileTree(nullptr);
    localization::ResetLocalization();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<platform::FileTree> tree_;
  std::shared_ptr<animation::Manager> manager_;
};

TEST_F(AnimationSpritesTest, LoadRegistersEverySheetWithItsConfiguration) {
  const Bytes png = SolidPng(4, 2, {200, 100, 50, 255});
  LoadTree(TreeWith({
      {"spritesheet/a/body.png", png},
      {"spritesheet/a/body.json", SheetConfig(2)},
      {"spritesheet/a/arm.png", png},  // a picture, no animation
      {"spritesheet/a/ghost.json", SheetConfig(3)},
      {"spritesheet/a/bad.png", png},
      {"spritesheet/a/bad.json", ToBytes("{not json")},
      {"spritesheet/a/UP.PNG", png},
      {"spritesheet/a/UP.json", SheetConfig(3)},
      {"spritesheet/b/sub/deep.png", png},
      {"spritesheet/b/sub/deep.json", SheetConfig(5)},
  }));
  const auto& paths = ImagePaths();
  // Turns a missing key into a visible marker, so a failed comparison prints which path was found
  // instead of throwing.
  const auto pathOf = [&](const std::string& key) {
    const auto it = paths.find(key);
    return it == paths.end() ? std::string("<none>") : it->second;
  };
  EXPECT_EQ(pathOf("a/body"), "spritesheet/a/body.png");
  EXPECT_EQ(pathOf("a/arm"), "spritesheet/a/arm.png");
  EXPECT_EQ(pathOf("a/bad"), "spritesheet/a/bad.png");
  EXPECT_EQ(pathOf("b/sub/deep"), "spritesheet/b/sub/deep.png");
  EXPECT_EQ(pathOf("body"), "<none>") << "sheets have no bare-name key";
  EXPECT_EQ(pathOf("a/ghost"), "<none>");
  EXPECT_EQ(pathOf("a/UP"), "<none>");

  // Just a/body and b/sub/deep count: arm has no settings, bad has settings that do not parse,
  // ghost has no picture, and UP.PNG does not match the lower-case extension. Broken settings cost
  // the animation but not the picture's key.
  EXPECT_EQ(manager_->AnimationCount(), 2u);
  const animation::SpriteAnimation* body = manager_->GetAnimation("a/body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->FrameCount, 2);
  EXPECT_EQ(body->ImageName, "a/body");
  EXPECT_FALSE(body->IsPlaying);
  EXPECT_EQ(body->Spritesheet, nullptr);
  EXPECT_FALSE(IsImageCached("a/body")) << "no sheet is decoded at start-up";
  EXPECT_TRUE(manager_->HasAnimation("b/sub/deep"));
}

TEST_F(AnimationSpritesTest, MissingSheetFolderIsLoggedAndSkipped) {
  // Capture has to begin before LoadTree, because the message is written during Load.
  LogCapture log;
  LoadTree(TreeWith({}));
  const bool logged = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
    return line.starts_with("Failed to register sprite animations: ");
  });
  EXPECT_TRUE(logged);
  EXPECT_EQ(manager_->AnimationCount(), 0u);
  // Load tolerates the missing folder and logs it, whereas a direct reset hands the same condition
  // back as an error.
  EXPECT_FALSE(ResetAnimationManager().has_value());
}

TEST_F(AnimationSpritesTest, SheetDecodedOnceAndReloadedAfterUnload) {
  LoadTree(TreeWith(
      {{"spritesheet/a/body.png", SolidPng(4, 2, {200, 100, 50, 255})}, {"spritesheet/a/body.json", SheetConfig(2)}}));
  ASSERT_TRUE(manager_->EnsureSpritesheetLoaded("a/body"));
  // Holding this pointer keeps the first picture alive after the unload, so the later inequality
  // cannot be fooled by a new picture at a reused address.
  const platform::ImagePtr sheet = manager_->GetAnimation("a/body")->Spritesheet;
  EXPECT_EQ(sheet, GetImage("a/body")) << "the store's cached picture, not a copy";
  Screen().Fill({0, 0, 0, 255});
  // Three draws must reuse the sheet already loaded. At scale 1 the frame covers x 10 and 11;
  // drawing the whole 4-pixel sheet would also colour x 12.
  for (int i = 0; i < 3; ++i) manager_->DrawAtPositionWithScale(Screen(), "a/body", 10, 10, 1);
  EXPECT_EQ(manager_->GetAnimation("a/body")->Spritesheet, sheet);
  EXPECT_EQ(testing::PixelAt(Screen(), 11, 11), (platform::Color{200, 100, 50, 255}));
  EXPECT_EQ(testing::PixelAt(Screen(), 12, 11), (platform::Color{0, 0, 0, 255})) << "one 2-pixel frame only";

  LogCapture log;
  UnloadImage("a/body");
  EXPECT_TRUE(log.Contains("Unloaded and disposed image: a/body"));
  EXPECT_FALSE(sheet->IsDisposed()) << "dropped from the cache, not destroyed under its holder";
  // Unloading also clears the manager's own pointer, which is what makes the next
  // EnsureSpritesheetLoaded decode again.
  EXPECT_EQ(manager_->GetAnimation("a/body")->Spritesheet, nullptr);
  ASSERT_TRUE(manager_->EnsureSpritesheetLoaded("a/body"));
  const platform::ImagePtr again = manager_->GetAnimation("a/body")->Spritesheet;
  EXPECT_NE(again, sheet);
  EXPECT_FALSE(again->IsDisposed());
}

TEST_F(AnimationSpritesTest, ResetGivesFreshManagerWithStoredSwitchCheckAndSoundPlayer) {
  LoadTree(TreeWith(
      {{"spritesheet/a/body.png", SolidPng(4, 2, {1, 2, 3, 255})}, {"spritesheet/a/body.json", SheetConfig(2)}}));
  std::vector<std::string> played;
  // Both triggers sit on frame 0, so a restart and one update reach them. Switch 1 asks for switch
  // 1 to be on and -1 for it to be off; with no check installed, both sounds play.
  const auto playEveryTrigger = [&](animation::Manager& manager) {
    manager.SetSETriggers("a/body",
                          {{.Frame = 0, .SE = "on1", .Switch = {1}}, {.Frame = 0, .SE = "off1", .Switch = {-1}}});
    manager.RestartAnimation("a/body");
    manager.Update();
  };

  playEveryTrigger(*manager_);
  EXPECT_TRUE(played.empty()) << "silent until a sound player exists";
  SetSoundPlayer([&](const std::string& name, double volume) {
    EXPECT_EQ(volume, 1.0);
    played.push_back(name);
  });
  playEveryTrigger(*manager_);
  EXPECT_EQ(played, (std::vector<std::string>{"on1", "off1"})) << "no switch check at start-up";

  SetSwitchCheckCallback([](std::int64_t n) { return n == 1; });
  played.clear();
  playEveryTrigger(*manager_);
  EXPECT_EQ(played, (std::vector<std::string>{"on1"})) << "set on the current manager";

  // Leaves the old manager in a playing state, so the fresh one can be seen not to inherit it. The
  // triggers are gone too, but sheets are registered again and the picture paths stay.
  manager_->PlayAnimation("a/body");
  ASSERT_TRUE(ResetAnimationManager().has_value());
  const auto fresh = animation::GlobalManager();
  ASSERT_NE(fresh, manager_);
  EXPECT_FALSE(fresh->IsAnimationPlaying("a/body"));
  EXPECT_TRUE(fresh->GetAnimation("a/body")->SETriggers.empty());
  EXPECT_EQ(ImagePaths().at("a/body"), "spritesheet/a/body.png");
  played.clear();
  playEveryTrigger(*fresh);
  EXPECT_EQ(played, (std::vector<std::string>{"on1"})) << "the stored check is applied again";
}

// Three pictures in kakimoji/p. "a" lost its bare name to a background, "b" and "c" have two
// keys each: every picture must still count once.
class RandomPictureTest : public AnimationSpritesTest {
 protected:
  // The folder pq shares its first letters with p, so a plain text prefix match would let x.png
  // into the draws. The picture under r lies one level deeper and is the sole one there.
  void SetUp() override {
    AnimationSpritesTest::SetUp();
    LoadTree(TreeWith({
        {"backgrounds/a.png", SolidPng(1, 1, {9, 9, 9, 255})},
        {"kakimoji/p/a.png", SolidPng(1, 1, {1, 0, 0, 255})},
        {"kakimoji/p/b.png", SolidPng(1, 1, {2, 0, 0, 255})},
        {"kakimoji/p/c.png", SolidPng(1, 1, {3, 0, 0, 255})},
        {"kakimoji/pq/x.png", SolidPng(1, 1, {4, 0, 0, 255})},
        {"kakimoji/r/s/deep.png", SolidPng(1, 1, {5, 0, 0, 255})},
    }));
  }

  // Share of draws that gave each picture of kakimoji/p.
  std::map<std::string, double> Shares(const animation::Weights& weights) {
    // A fixed seed makes the shares repeatable from run to run.
    platform::Random random(11);
    std::map<std::string, double> shares;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) {
      const platform::ImagePtr image = GetRandomImageFromFolder("kakimoji/p", weights, random);
      // Stays "other" for a null result or a picture from another folder. Pictures are compared by
      // pointer, which works because GetImage returns the cached object.
      std::string which = "other";
      for (const char* name : {"a", "b", "c"}) {
        if (image == GetImage(std::string("kakimoji/p/") + name)) which = name;
      }
      shares[which] += 1.0 / kDraws;
    }
    return shares;
  }
};

TEST_F(RandomPictureTest, WeightsSetTheChanceOfEachPicture) {
  struct Case {
    const char* name;
    animation::Weights weights;
    double a, b, c;
  };
  // A picture's chance is its weight over the sum. With b at 3 the sum is 1 + 3 + 1 = 5, giving
  // 3/5; zero and negative weights count as 1. The zzz entry matches no picture and adds nothing,
  // so c at 2 gets 2 of 4.
  const Case cases[] = {
      {"no weights", {}, 1 / 3.0, 1 / 3.0, 1 / 3.0},
      {"b weighs 3", {{"b", 3}}, 1 / 5.0, 3 / 5.0, 1 / 5.0},
      {"b weighs 0", {{"b", 0}}, 1 / 3.0, 1 / 3.0, 1 / 3.0},
      {"b weighs less than 0", {{"b", -2}}, 1 / 3.0, 1 / 3.0, 1 / 3.0},
      {"unlisted names weigh 1", {{"zzz", 50}, {"c", 2}}, 1 / 4.0, 1 / 4.0, 2 / 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Not const, because operator[] inserts 0.0 for a name that was never drawn; that is how
    // "other" reads as exactly zero.
    auto shares = Shares(c.weights);
    EXPECT_NEAR(shares["a"], c.a, 0.03);
    EXPECT_NEAR(shares["b"], c.b, 0.03);
    EXPECT_NEAR(shares["c"], c.c, 0.03);
    EXPECT_EQ(shares["other"], 0.0);
  }
}

TEST_F(RandomPictureTest, FolderPrefixAndEmptyFolders) {
  platform::Random random(3);
  EXPECT_EQ(GetRandomImageFromFolder("kakimoji/r", {}, random), GetImage("kakimoji/r/s/deep"))
      << "pictures in sub-folders count";
  EXPECT_EQ(GetRandomImageFromFolder("kakimoji/pq", {}, random), GetImage("kakimoji/pq/x"));
  LogCapture log;
  EXPECT_EQ(GetRandomImageFromFolder("kakimoji/none", {}, random), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"No images found in folder: kakimoji/none"}));
  // A trigger fires every cycle: its empty folder is reported once per story scene (manager reset).
  EXPECT_EQ(GetRandomImageFromFolder("kakimoji/none", {}, random), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
  (void)ResetAnimationManager();
  // The reset makes the folder reportable again, which brings the total to two messages.
  EXPECT_EQ(GetRandomImageFromFolder("kakimoji/none", {}, random), nullptr);
  EXPECT_EQ(log.Count("No images found in folder: kakimoji/none"), 2);
}

TEST_F(RandomPictureTest, ImageTriggersPlacePicturesOfTheirFolder) {
  // The animation has no sheet of its own, so overlays are shown not to depend on one. Both
  // triggers span frames 0 to 3, the full cycle, and are active at the first update.
  ASSERT_TRUE(manager_->LoadAnimationFromJSON("t", nullptr, SheetConfig(4)).has_value());
  manager_->SetImageTriggers("t", {{.StartFrame = 0, .EndFrame = 3, .Folder = "kakimoji/r"},
                                   {.StartFrame = 0, .EndFrame = 3, .Folder = "kakimoji/none"}});
  manager_->PlayAnimation("t");
  manager_->Update();
  const auto& overlays = manager_->GetAnimation("t")->overlays;
  ASSERT_EQ(overlays.size(), 2u);
  EXPECT_EQ(overlays[0].image, GetImage("kakimoji/r/s/deep"));
  // A trigger whose folder is empty still takes its overlay slot, with a null picture, so slots
  // stay in line with the triggers.
  EXPECT_EQ(overlays[1].image, nullptr);
}

TEST(AnimationWeightedChoiceTest, PicksByLastPathElement) {
  platform::Random random(5);
  EXPECT_EQ(weightedRandomChoice({}, {}, random), "");
  EXPECT_EQ(weightedRandomChoice({"only"}, {{"only", 0.5}}, random), "only");
  const std::vector<std::string> keys = {"kakimoji/p/a", "kakimoji/p/b"};
  int b = 0;
  constexpr int kDraws = 4000;
  // Only "b" matches a file name, so b weighs 9 and a weighs 1, giving 9/10. If full keys matched
  // as well, both would weigh 9 and the share would be one half.
  for (int i = 0; i < kDraws; ++i) b += weightedRandomChoice(keys, {{"b", 9}, {"kakimoji/p/a", 9}}, random) == keys[1];
  EXPECT_NEAR(b / static_cast<double>(kDraws), 0.9, 0.02) << "weights are looked up by file name only";
}

}  // namespace
}  // namespace velmora::assets
