// The config window: each choice writes its setting at once, the volume bars by tap and drag
// (with a rate-limited sample sound), the panel side, the languages, leaving for the title,
// closing (with and without the close picture) and the settings file written on leaving.
#include "game/ui/config_window.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/audio/fake_backend.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/state/settings.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::ui {
namespace {

// Drives a ConfigWindow with simulated pointer input and checks what a choice leaves behind: the
// live settings, the audio manager's volumes, the current language, the dumped window state and
// the file under savedata/. Each test calls Load first, which builds the window on real fonts and
// texts, a fake audio backend and a loader that records sound names. A pointer step then runs one
// window update and moves a virtual clock, so rate limits are exact. Leaving the window is seen
// through two counters raised by its callbacks.
constexpr const char* kClick = "parts1_switch_on";
constexpr platform::Color kBlack{0, 0, 0, 255};

class ConfigWindowTest : public testing::HeadlessTest, protected testing::PointerTicks {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The clock is in place before Load creates the window, so the window's timing follows ticks
    // and not real time.
    platform::SetClock(&clock_);
  }
  // The font, frame and texts of every language; the close picture unless told otherwise.
  void Load(bool withClosePicture = true) {
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    std::vector<std::pair<std::string, platform::Bytes>> files;
    std::vector<std::string> paths = {
        "fonts/PixelMplus12-Regular.ttf", "ui/window.png",        "locales/ja/ui.json", "locales/en/ui.json",
        "locales/zh-CN/ui.json",          "locales/zh-TW/ui.json"};
    if (withClosePicture) paths.emplace_back("ui/close.png");
    for (const std::string& path : paths) files.emplace_back(path, content->Read(path).value());
    tree_ = testing::LoadAssetsFrom(std::move(files));
    ASSERT_TRUE(tree_);
    localization::SetLanguage("ja");
    backend_->repeatableStreams = false;  // every sound reaches the loader, which records it
    // The loader notes each requested name and answers with the same bytes, so sounds can be
    // counted without sound files.
    manager_ = audio::NewAudioManager(backend_, [this](const std::string& name) {
      sounds_.push_back(name);
      return std::make_shared<const platform::Bytes>(testing::ToBytes("400"));
    });
    // The same manager is global and kept in manager_, so the tests can read back the volumes that
    // the window sets.
    audio::SetGlobalManager(manager_);
    // Separate counters show which way out was taken and that its callback ran once.
    window_ = std::make_unique<ConfigWindow>([this] { ++returned_; }, [this] { ++closed_; });
    window_->Show();
  }
  // The window goes first, while the manager, texts and clock it may use still exist. The global
  // clock pointer is cleared because clock_ dies with the fixture.
  void TearDown() override {
    window_.reset();
    platform::SetCurrentInput({});
    audio::ResetGlobalManager();
    manager_.reset();
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    state::ResetSettings();
    localization::ResetLocalization();
    platform::SetClock(nullptr);
    HeadlessTest::TearDown();
  }

  // One tick of the window with what the collector gathered; the clock moves 1/60 s.
  void RunTick() override {
    window_->Update();
    // The clock moves after the update, so successive updates lie exactly one tick apart.
    clock_.AdvanceTick();
  }
  // Counts since the fixture was made; sounds_ is not cleared in between, so tests compare with an
  // earlier count or expect running totals.
  [[nodiscard]] long Clicks() const { return std::ranges::count(sounds_, std::string(kClick)); }
  [[nodiscard]] nlohmann::ordered_json Dump() const {
    nlohmann::ordered_json out;
    window_->DumpState(out);
    return out;
  }
  // Refers to the live settings, so a test can prepare values behind the window's back as well as
  // check them.
  static state::Settings& Settings() { return *state::CurrentSettings(); }

  // The savedata/ paths used below are relative and resolve inside this temporary directory.
  testing::TempWorkDir work_;
  platform::VirtualClock clock_;
  std::unique_ptr<platform::FileTree> tree_;
  std::shared_ptr<audio::testing::FakeBackend> backend_ = std::make_shared<audio::testing::FakeBackend>();
  std::shared_ptr<audio::AudioManager> manager_;
  std::vector<std::string> sounds_;
  std::unique_ptr<ConfigWindow> window_;
  int returned_ = 0, closed_ = 0;
};

TEST_F(ConfigWindowTest, EachSpeedChoiceWritesItsValueAndClicks) {
  Load();
  struct Case {
    int x, y;
    std::int64_t state::Settings::*field;
    std::int64_t value;
  };
  const Case cases[] = {
      {281, 101, &state::Settings::TextSpeed, 6},     {530, 129, &state::Settings::TextSpeed, 3},
      {560, 115, &state::Settings::TextSpeed, 1},     {811, 100, &state::Settings::TextSpeed, 0},
      {300, 170, &state::Settings::AutoPlaySpeed, 1}, {450, 170, &state::Settings::AutoPlaySpeed, 2},
      {600, 189, &state::Settings::AutoPlaySpeed, 3},
  };
  for (const Case& c : cases) {
    // No case writes 2 to the text speed or 5 to the auto-play speed, so a match proves that this
    // tap stored the value.
    Settings().TextSpeed = 2;
    Settings().AutoPlaySpeed = 5;
    const long before = Clicks();
    Tap(c.x, c.y);
    EXPECT_EQ(Settings().*c.field, c.value) << c.x << "," << c.y;
    EXPECT_EQ(Clicks(), before + 1) << c.x << "," << c.y;
  }
  // Just outside a choice (right edge excluded), and between rows: nothing changes.
  Settings().TextSpeed = 2;
  Tap(392, 110);
  Tap(300, 140);
  EXPECT_EQ(Settings().TextSpeed, 2);
  // A tap that hits nothing does not close the window either.
  EXPECT_TRUE(window_->IsVisible());
  EXPECT_EQ(Dump()["text_speed"], 2);
}

TEST_F(ConfigWindowTest, TapAndDragOnEachBarSetTheVolumeHeardAtOnce) {
  Load();
  struct Bar {
    int y;
    double state::Settings::*field;
    const char* dragKey;
    double (audio::AudioManager::*heard)() const;
  };
  // The music bar is heard through the manager's master volume, the effect bar through its own
  // effect volume.
  const Bar bars[] = {{230, &state::Settings::BGMVolume, "dragging_bgm", &audio::AudioManager::MasterVolume},
                      {280, &state::Settings::SEVolume, "dragging_se", &audio::AudioManager::SEVolume}};
  for (const Bar& bar : bars) {
    // The bars run from x 280 to 580, 300 px for 0 to 1: (430 - 280) / 300 = 0.5.
    Tap(430, bar.y);
    EXPECT_DOUBLE_EQ(Settings().*bar.field, 0.5);
    EXPECT_DOUBLE_EQ(((*manager_).*bar.heard)(), 0.5);
    EXPECT_FALSE(Dump()[bar.dragKey]) << "a press released in its own tick is only a tap";

    Press(300, bar.y);
    EXPECT_TRUE(Dump()[bar.dragKey]);
    // (700 - 280) / 300 would be 1.4. Once the drag has begun, the y position no longer matters.
    Move(700, bar.y + 100);  // far off the bar: clamped
    EXPECT_DOUBLE_EQ(Settings().*bar.field, 1.0);
    EXPECT_DOUBLE_EQ(((*manager_).*bar.heard)(), 1.0);
    Move(-50, bar.y);
    EXPECT_DOUBLE_EQ(Settings().*bar.field, 0.0);
    // (355 - 280) / 300 = 0.25, so the drag follows again after having been clamped at both ends.
    Move(355, bar.y);
    EXPECT_DOUBLE_EQ(Settings().*bar.field, 0.25);
    // The release position is not applied: x 900 would mean 1.0, but the check below still finds
    // 0.25.
    Release(900, 10);
    EXPECT_FALSE(Dump()[bar.dragKey]);
    Move(580, bar.y);
    EXPECT_DOUBLE_EQ(Settings().*bar.field, 0.25) << "a released drag follows no more";
  }
}

TEST_F(ConfigWindowTest, DragFollowingEndsWhenNoPointerIsHeld) {
  Load();
  Press(400, 225);
  ASSERT_TRUE(window_->IsDraggingBGM());
  // The release was never seen (it went to another window): no button, no touch.
  platform::SetCurrentInput({});
  // Update is called directly, because a normal pointer step would bring back the button that the
  // collector still holds.
  window_->Update();
  EXPECT_FALSE(window_->IsDraggingBGM());
}

TEST_F(ConfigWindowTest, TheEffectSampleFollowsChangesAtMostTenTimesASecond) {
  Load();
  Press(300, 280);
  EXPECT_EQ(Clicks(), 1) << "the first level is heard";
  // Still: the value does not change, no sample.
  for (int i = 0; i < 20; ++i) Move(300, 280);
  EXPECT_EQ(Clicks(), 1);
  // A new value every tick for a second (60 ticks): one sample per 0.1 s.
  for (int i = 1; i <= 60; ++i) Move(300 + i * 4, 280);
  EXPECT_EQ(Clicks(), 11);
  Release(540, 280);
  EXPECT_EQ(Clicks(), 11);
  // The music bar plays no sample.
  Tap(500, 230);
  EXPECT_EQ(Clicks(), 11);
}

TEST_F(ConfigWindowTest, ThePanelSideButtonsMoveThePanel) {
  Load();
  // Left first, then right, so the second tap has to turn both the stored setting and the layout's
  // own value around.
  Tap(300, 330);
  EXPECT_FALSE(Settings().CommandPanelOnRight);
  EXPECT_FALSE(config::CommandPanelRight());
  Tap(500, 330);
  EXPECT_TRUE(Settings().CommandPanelOnRight);
  EXPECT_TRUE(config::CommandPanelRight());
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(ConfigWindowTest, LanguageButtonsSwitchTheLanguageTitleAndCaptions) {
  Load();
  struct Case {
    int x;
    const char* code;
  };
  // Load starts in Japanese, so "ja" comes last and all four taps are real changes.
  for (const Case& c : {Case{425, "en"}, Case{600, "zh-CN"}, Case{831, "zh-TW"}, Case{280, "ja"}}) {
    Tap(c.x, 395);
    EXPECT_EQ(localization::GetLanguage(), c.code);
    EXPECT_EQ(Settings().Language, c.code);
    EXPECT_EQ(platform::WindowTitle(), localization::GetWindowTitle(c.code));
    EXPECT_EQ(Dump()["title"], localization::UI("config_title")) << c.code;
  }
  Tap(425, 395);
  // A fixed text shows that the English caption really arrived; the loop compares the title only
  // with the lookup itself.
  EXPECT_EQ(Dump()["title"], "Settings");
  // The file may be absent or hold older settings; both are fine as long as "en" is not in it. The
  // existence test comes first so that an absent file is not read.
  EXPECT_FALSE(std::filesystem::exists("savedata/settings.json") &&
               testing::ReadText("savedata/settings.json").find("\"en\"") != std::string::npos)
      << "the file changes only when the window is left";
}

TEST_F(ConfigWindowTest, ReturnToTitleSavesStopsTheMusicAndCallsBack) {
  Load();
  Tap(430, 230);
  // Music has to be playing beforehand, or its absence after the tap would prove nothing.
  manager_->PlayBGM("theme", 1.0, true);
  ASSERT_TRUE(manager_->HasBGM());
  Tap(300, 480);
  EXPECT_EQ(returned_, 1);
  EXPECT_EQ(closed_, 0);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_FALSE(manager_->HasBGM());
  // The 0.5 set by the tap on the music bar must have reached the file, not just the settings in
  // memory.
  EXPECT_NE(testing::ReadText("savedata/settings.json").find("\"bgm_volume\": 0.5"), std::string::npos);
}

TEST_F(ConfigWindowTest, CloseSavesTheSettingsAndHides) {
  Load();
  Tap(430, 230);
  Tap(420, 330);
  // Capturing starts right before the closing tap, so the line found below belongs to the close.
  testing::LogCapture log;
  // The last pixel of the 48 x 48 close button at (892, 472): 892 + 47 = 939 and 472 + 47 = 519.
  Tap(939, 519);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(returned_, 0);
  EXPECT_TRUE(log.Contains("Settings saved on config window close"));
  const std::string saved = testing::ReadText("savedata/settings.json");
  EXPECT_NE(saved.find("\"bgm_volume\": 0.5"), std::string::npos) << saved;
  // Hidden: taps do nothing.
  Tap(300, 110);
  // While visible, this tap would have written 6, as in the speed test; 3 is the value the
  // settings start with.
  EXPECT_EQ(Settings().TextSpeed, 3);
}

TEST_F(ConfigWindowTest, AFailedSaveIsLoggedAndTheWindowStillCloses) {
  Load();
  std::filesystem::remove("savedata/settings.json");
  // A directory with something in it now occupies the file's path, so no file can be written or
  // moved there.
  std::filesystem::create_directories("savedata/settings.json/blocked");
  testing::LogCapture log;
  Tap(900, 500);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(log.Contains("Settings saved on config window close"));
  // Only the start of the line is compared, since the reason after it may differ between systems.
  EXPECT_TRUE(std::ranges::any_of(log.lines, [](const std::string& l) {
    return l.starts_with("Failed to save settings: ");
  })) << testing::ReadText("savedata/settings.json");
}

TEST_F(ConfigWindowTest, CloseWorksAndShowsWithoutItsPicture) {
  Load(false);
  window_->Draw(Screen());
  // A framed box with a cross: the cross passes through the centre.
  EXPECT_EQ(testing::PixelAt(Screen(), 916, 496), (platform::Color{255, 255, 255, 255}));
  // The button's first pixel; its centre (892 + 24, 472 + 24) is the (916, 496) checked above.
  Tap(892, 472);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(closed_, 1);
}

TEST_F(ConfigWindowTest, HideAndShowEndBothDrags) {
  Load();
  Press(400, 230);
  ASSERT_TRUE(window_->IsDraggingBGM());
  window_->Hide();
  EXPECT_FALSE(window_->IsDraggingBGM());
  // The button has to come up before the next Press can count as a new one.
  Release(400, 230);
  window_->Show();
  Press(400, 280);
  ASSERT_TRUE(window_->IsDraggingSE());
  // Showing a window that is already visible must also drop a drag in progress.
  window_->Show();
  EXPECT_FALSE(window_->IsDraggingSE());
  const double se = Settings().SEVolume;
  Move(580, 280);  // the button is still held, but the drag is over
  // A drag still running would have set 1.0 at x 580, while the press at 400 left 0.4.
  EXPECT_DOUBLE_EQ(Settings().SEVolume, se);
  EXPECT_FALSE(Dump()["dragging_se"]);
}

TEST_F(ConfigWindowTest, TheDrawnFillStaysOnItsBarWhateverTheStoredVolume) {
  Load();
  const platform::Color bgmFill{255, 200, 0, 255}, seFill{100, 200, 255, 255}, back{80, 80, 80, 255};
  // Written straight into the settings, since taps and drags cannot produce values outside 0 to 1.
  Settings().BGMVolume = 5;
  Settings().SEVolume = -1;
  Screen().Fill(kBlack);
  window_->Draw(Screen());
  // Without a limit, a volume of 5 would fill 1500 px and cover x 700; the fill has to end with
  // the bar at 580.
  EXPECT_EQ(testing::PixelAt(Screen(), 579, 230), bgmFill);
  EXPECT_NE(testing::PixelAt(Screen(), 581, 230), bgmFill);
  EXPECT_NE(testing::PixelAt(Screen(), 700, 230), bgmFill);
  EXPECT_EQ(testing::PixelAt(Screen(), 280, 280), back);
  // A negative volume must not draw a fill to the left of the bar.
  EXPECT_NE(testing::PixelAt(Screen(), 279, 280), seFill);
  EXPECT_EQ(Settings().BGMVolume, 5) << "the stored value is kept";
  EXPECT_EQ(Dump()["se_volume"], -1);
}

}  // namespace
}  // namespace velmora::ui
