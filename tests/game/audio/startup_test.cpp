// The asset store's start-up makes the global audio manager: the player's volumes, the sounds of
// the tree, and animation sound triggers played as effects.
#include <gtest/gtest.h>

#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/state/settings.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::audio {
namespace {

using platform::Bytes;
using Files = std::vector<std::pair<std::string, Bytes>>;

// Reads a real file from the content directory. A missing file fails the test by path, but empty
// bytes come back so that set-up can go on.
Bytes ContentFile(const std::string& path) {
  auto bytes = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes.value_or(Bytes{});
}

class AudioStartupTest : public velmora::testing::HeadlessTest {
 protected:
  // Runs one whole start-up over an in-memory tree. Settings have to exist before assets::Load,
  // because the new manager's volumes are expected to match them.
  void Load(bool withSettings) {
    if (withSettings) {
      state::InitSettings();
      state::SetBGMVolume(0.25);
      state::SetSEVolume(0.5);
    }
    tree_ = platform::MakeMemoryTree(Files{
        {"fonts/PixelMplus12-Regular.ttf", ContentFile("fonts/PixelMplus12-Regular.ttf")},
        {"scenarios/opening.json", velmora::testing::ToBytes("[]")},
        {"audio/decision.ogg", ContentFile("audio/decision.ogg")},
        {"spritesheet/a/body.png", velmora::testing::SolidPng(4, 2, {1, 2, 3, 255})},
        {"spritesheet/a/body.json",
         velmora::testing::ToBytes(R"({"frame_width":2,"frame_height":2,"frame_count":2,"fps":60,"loop":true})")},
    });
    assets::SetFileTree(tree_.get());
    // Clears what an earlier Load in the same test left, so the second call starts afresh.
    assets::ResetStore();
    ASSERT_TRUE(assets::Load().has_value());
  }
  // The global tree pointer is cleared here, while tree_ is still alive; the member is destroyed
  // after TearDown and would leave that pointer dangling.
  void TearDown() override {
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    localization::ResetLocalization();
    state::ResetSettings();
    HeadlessTest::TearDown();
  }
  velmora::testing::TempWorkDir workDir_;
  std::unique_ptr<platform::FileTree> tree_;
};

TEST_F(AudioStartupTest, VolumesComeFromTheSettingsWhenThereAreAny) {
  Load(false);
  ASSERT_NE(GlobalManager(), nullptr);
  EXPECT_EQ(GlobalManager()->MasterVolume(), 1.0);
  EXPECT_EQ(GlobalManager()->SEVolume(), 1.0);

  // The second start-up replaces the manager, and the background music setting of 0.25 shows up as
  // its master volume.
  Load(true);
  EXPECT_EQ(GlobalManager()->MasterVolume(), 0.25);
  EXPECT_EQ(GlobalManager()->SEVolume(), 0.5);

  assets::ResetStore();
  EXPECT_EQ(GlobalManager(), nullptr) << "tests start without one";
}

TEST_F(AudioStartupTest, AnimationSoundTriggersAreHeardThroughTheManager) {
  Load(true);
  const auto sound = GlobalManager();
  ASSERT_NE(sound, nullptr);
  const auto animations = animation::GlobalManager();
  ASSERT_NE(animations, nullptr);

  // Capture begins after Load, so the lines checked below come from playing the triggers and not
  // from start-up.
  velmora::testing::LogCapture log;
  // Both triggers sit on frame 0, so a restart and a single update are enough to reach them.
  animations->SetSETriggers("a/body", {{.Frame = 0, .SE = "decision"}, {.Frame = 0, .SE = "missing"}});
  animations->RestartAnimation("a/body");
  animations->Update();
  EXPECT_EQ(sound->SEPlayerCount(), 1u) << "decision plays; the missing one is only logged";
  EXPECT_TRUE(log.Contains("SE not found: missing"));
  EXPECT_TRUE(log.Contains("Audio not found in registry: missing"));
  const bool loaded = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
    return l.starts_with("Loaded audio to memory: decision (");
  });
  EXPECT_TRUE(loaded);
}

}  // namespace
}  // namespace velmora::audio
