/*
 * Drives a CommandPanel through simulated taps, setters and frames, and checks its results, state,
 * sounds, saved settings and drawn pixels. The fixture installs global assets, audio, animations
 * and input for each test and removes them afterwards. A tap goes through the current input into
 * Update, which handles it inside the panel or reports a request in CommandPanelResult. Tap
 * positions are relative to the panel's left edge, whose screen position follows the panel-side
 * setting. A new panel shows the status screen, so tests of the other buttons call SetState first.
 */
#include "game/ui/command_panel.h"

#include <filesystem>
#include <limits>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/animation/allocation_counter.h"
#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/audio/fake_backend.h"
#include "game/audio/manager.h"
#include "game/effects/money_effect.h"
#include "game/localization/localization.h"
#include "game/state/settings.h"
#include "game/state/variables.h"
#include "platform/input.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::ui {
namespace {

using platform::Color;
using testing::PixelAt;

// The extremes of the 64-bit range are passed to setters and queries to show that range checks and
// differences hold without overflow.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr Color kBlack{0, 0, 0, 255};

// The shipped pictures, font and texts, the settings in a temporary folder, and audio and
// animation managers the test can look into.
class CommandPanelTest : public testing::HeadlessTest {
 protected:
  // Global services must be in place before a test calls MakePanel, because the panel takes its
  // pictures, texts and window position from them.
  void SetUp() override {
    HeadlessTest::SetUp();
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    std::vector<std::pair<std::string, platform::Bytes>> files;
    ASSERT_TRUE(platform::Walk(*content, "ui", [&](const std::string& path, const platform::DirEntry& entry) {
      if (!entry.isDir) files.emplace_back(path, content->Read(path).value());
      return platform::WalkAction::Continue;
    }));
    for (const char* path : {"fonts/PixelMplus12-Regular.ttf", "locales/ja/ui.json"}) {
      files.emplace_back(path, content->Read(path).value());
    }
    tree_ = testing::LoadAssetsFrom(std::move(files));
    ASSERT_TRUE(tree_);
    localization::SetLanguage("ja");
    backend_->repeatableStreams = false;  // every sound reaches the loader, which records it
    // The loader captures this fixture and appends each requested name to sounds_. TearDown
    // therefore has to reset the manager before the fixture is destroyed.
    audio::SetGlobalManager(audio::NewAudioManager(backend_, [this](const std::string& name) {
      sounds_.push_back(name);
      return std::make_shared<const platform::Bytes>(testing::ToBytes("400"));
    }));
    animations_ = std::make_shared<animation::Manager>();
    animation::SpriteAnimation layer;
    // A base of 10 frames per second makes the speed multiplier easy to read off the layer: 1.5
    // gives 15 and 2 gives 20.
    layer.BaseFPS = layer.FPS = 10;
    animations_->AddAnimation("layer", layer);
    animation::SetGlobalManager(animations_);
    vars_ = std::make_shared<state::GameVariables>(state::NewGameVariables());
    Screen().Fill(kBlack);
  }
  // Runs before the fixture's members are destroyed, so the globals let go of the file tree,
  // managers and settings while those still exist. It also keeps one test's side setting and input
  // from reaching the next.
  void TearDown() override {
    platform::SetCurrentInput({});
    audio::ResetGlobalManager();
    animation::ResetGlobalManager();
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    state::ResetSettings();
    localization::ResetLocalization();
    HeadlessTest::TearDown();
  }

  // The panel shares vars_ with the test, so later changes to the record are seen by the panel.
  // The starting x comes from the setting, so a test that wants the left side sets it before this
  // call.
  std::unique_ptr<CommandPanel> MakePanel() { return NewCommandPanel(config::GetCommandWindowX(), 0, 256, 540, vars_); }
  // A mouse press at a point of the panel (x from its current left edge) for one Update.
  CommandPanelResult TapAt(CommandPanel& panel, int x, int y) {
    platform::InputState tap;
    // The window position is read at each tap, so the same panel coordinates still hit after the
    // panel has changed sides.
    tap.cursorX = config::GetCommandWindowX() + x, tap.cursorY = y, tap.leftJustPressed = true;
    platform::SetCurrentInput(tap);
    const CommandPanelResult result = panel.Update();
    // Clearing the input ends the press; otherwise a later Update would see the same tap again.
    platform::SetCurrentInput({});
    return result;
  }
  double LayerFPS() const { return animations_->GetAnimation("layer")->FPS; }

  testing::TempWorkDir work_;
  std::unique_ptr<platform::FileTree> tree_;
  std::shared_ptr<audio::testing::FakeBackend> backend_ = std::make_shared<audio::testing::FakeBackend>();
  std::vector<std::string> sounds_;  // every sound asked for, in order
  std::shared_ptr<animation::Manager> animations_;
  std::shared_ptr<state::GameVariables> vars_;
};

// Every placed element by name, relative to the panel's left edge.
std::map<std::string, PanelRect> LayoutOf(const CommandPanel& panel) {
  // The next and set buttons are optional. If one is missing it gets no entry, and the size check
  // in ExpectShippedLayout fails.
  std::map<std::string, PanelRect> layout;
  for (const AnimSpeedButton& b : panel.AnimSpeedButtons()) {
    layout["speed" + std::to_string(b.SpeedIndex)] = {b.X, b.Y, b.Width, b.Height};
  }
  for (const AnimeLevelButton& b : panel.AnimeLevelButtons()) {
    layout["level" + std::to_string(b.GroupID)] = {b.X, b.Y, b.Width, b.Height};
  }
  if (const NextButton* b = panel.GetNextButton()) layout["next"] = {b->X, b->Y, b->Width, b->Height};
  if (const AnimeSwitchButton* b = panel.GetAnimeSwitchButton()) layout["set"] = {b->X, b->Y, b->Width, b->Height};
  const auto& r = panel.Rects();
  layout["zoom"] = r.zoom, layout["side"] = r.panelSide, layout["save"] = r.save, layout["load"] = r.load;
  layout["kiskip"] = r.kiSkip, layout["miskip"] = r.miSkip, layout["auto"] = r.autoPlay, layout["config"] = r.config;
  return layout;
}

// Status buttons mirror inside the 256-pixel panel: x becomes 256 - 48 - x, so skip-all moves from
// 72 to 136. Buttons of the switches screen keep the same x on both sides.
struct Placement {
  const char* name;
  int xRight, xLeft, y;
};
constexpr Placement kShippedLayout[] = {
    {"speed0", 8, 8, 370},    {"speed1", 72, 72, 370},   {"speed2", 136, 136, 370}, {"level1", 8, 8, 426},
    {"level2", 72, 72, 426},  {"level3", 136, 136, 426}, {"zoom", 200, 200, 426},   {"next", 8, 8, 482},
    {"side", 136, 136, 482},  {"set", 200, 200, 482},    {"save", 10, 198, 424},    {"load", 198, 10, 424},
    {"kiskip", 10, 198, 482}, {"miskip", 72, 136, 482},  {"auto", 134, 74, 482},    {"config", 198, 10, 482},
};

void ExpectShippedLayout(const CommandPanel& panel, bool onRight) {
  const auto layout = LayoutOf(panel);
  // Checked before the lookups because at() throws on a missing name, and because an extra element
  // would otherwise go unnoticed.
  ASSERT_EQ(layout.size(), std::size(kShippedLayout));
  for (const Placement& p : kShippedLayout) {
    const PanelRect expected{onRight ? p.xRight : p.xLeft, p.y, 48, 48};
    EXPECT_EQ(layout.at(p.name), expected) << p.name << (onRight ? " right" : " left");
  }
  // Switches fill a grid of three columns row by row. Switch 5 has index 4, so column 4 % 3 = 1
  // gives x 104 and row 4 / 3 = 1 gives y 98; switch 13 stands alone in the last row at 28, 272.
  const int columns[] = {28, 104, 180}, rows[] = {40, 98, 156, 214, 272};
  for (int n = 1; n <= CommandPanel::kSwitchCount; ++n) {
    const Switch& s = panel.Switches()[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(s.X, columns[(n - 1) % 3]) << n;
    EXPECT_EQ(s.Y, rows[(n - 1) / 3]) << n;
  }
}

TEST_F(CommandPanelTest, ShippedPicturesGiveTheLayoutTableOnBothSides) {
  for (const bool onRight : {true, false}) {
    state::SetCommandPanelPosition(onRight);
    const auto panel = MakePanel();
    ExpectShippedLayout(*panel, onRight);
    EXPECT_EQ(panel->SwitchCount(), 13);
  }
}

TEST_F(CommandPanelTest, PanelSideButtonFlipsSavesAndMirrorsEverything) {
  const auto panel = MakePanel();
  panel->SetState(CommandPanel::kSwitchesScreen);
  ASSERT_EQ(config::GetCommandWindowX(), 704);

  // An empty result means the panel did the whole job itself: it changed the setting, saved it,
  // moved and played the sound, and leaves nothing to the caller.
  EXPECT_EQ(TapAt(*panel, 136, 482), CommandPanelResult{});
  EXPECT_FALSE(state::CurrentSettings()->CommandPanelOnRight);
  EXPECT_EQ(config::GetCommandWindowX(), 0);
  EXPECT_NE(testing::ReadText("savedata/settings.json").find(R"("command_panel_right": false)"), std::string::npos);
  ExpectShippedLayout(*panel, false);
  EXPECT_EQ(sounds_, std::vector<std::string>{"parts1_switch_on"});

  // The button stands at the same place of the panel on the left and flips it back.
  TapAt(*panel, 136 + 47, 482 + 47);
  EXPECT_TRUE(state::CurrentSettings()->CommandPanelOnRight);
  EXPECT_NE(testing::ReadText("savedata/settings.json").find(R"("command_panel_right": true)"), std::string::npos);
  ExpectShippedLayout(*panel, true);

  // A settings file that cannot be written: logged, and the panel still moves.
  std::filesystem::remove("savedata/settings.json");
  // A directory under the file's name makes the write fail. The file has to be removed first,
  // since a directory cannot be created over it.
  std::filesystem::create_directory("savedata/settings.json");
  // Capture starts just before the tap, so the single expected line can come only from this failed
  // save.
  testing::LogCapture log;
  TapAt(*panel, 140, 490);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("Failed to save settings: ")) << log.lines[0];
  EXPECT_EQ(config::GetCommandWindowX(), 0);
  ExpectShippedLayout(*panel, false);
}

// The steps run in sequence on one panel, and each expected row depends on the state the previous
// tap left. Misses repeat the previous row, which shows that they change nothing.
TEST_F(CommandPanelTest, AtMostOneOfAutoPlayAndTheSkipsIsOn) {
  const auto panel = MakePanel();
  // Taps on the toggle row (right side: read skip 10, skip-all 72, auto 134, all at y 482).
  struct Step {
    int x, y;
    bool autoPlay, kiSkip, miSkip;
  } const steps[] = {
      {134, 482, true, false, false}, {10, 482, false, true, false},    // read skip turns auto-play off
      {181, 529, true, false, false}, {134, 482, false, false, false},  // again: off, nothing else on
      {72, 500, false, false, true},  {58, 482, false, false, true},    // x 58 is past read skip's right edge
      {10, 530, false, false, true},  {9, 482, false, false, true},     // below and left of read skip
      {57, 482, false, true, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(TapAt(*panel, s.x, s.y), CommandPanelResult{}) << s.x << "," << s.y;
    EXPECT_EQ(panel->IsAutoPlay(), s.autoPlay) << s.x << "," << s.y;
    EXPECT_EQ(panel->IsKiSkip(), s.kiSkip) << s.x << "," << s.y;
    EXPECT_EQ(panel->IsMiSkip(), s.miSkip) << s.x << "," << s.y;
  }
  // Six of the nine taps hit a button and play a sound; the three misses stay silent.
  EXPECT_EQ(sounds_.size(), 6u);

  // The setters keep the same rule as the taps: turning one mode on clears the other two. Callers
  // need not turn the old mode off first.
  panel->SetAutoPlay(true);
  EXPECT_FALSE(panel->IsKiSkip());
  panel->SetMiSkip(true);
  EXPECT_FALSE(panel->IsAutoPlay());
  panel->SetKiSkip(false);  // turning one off leaves the others as they are
  EXPECT_TRUE(panel->IsMiSkip());
  panel->SetKiSkip(true);
  EXPECT_FALSE(panel->IsMiSkip());
  EXPECT_TRUE(panel->IsKiSkip());
}

TEST_F(CommandPanelTest, StatusScreenRequestsSaveOnlyOnTheMap) {
  const auto panel = MakePanel();
  // Outside the map the spot of the save button is dead: no request and no sound.
  EXPECT_EQ(TapAt(*panel, 10, 424), CommandPanelResult{});  // the story scene has no save button
  EXPECT_TRUE(sounds_.empty());
  EXPECT_EQ(TapAt(*panel, 198, 424), CommandPanelResult{.load = true});
  EXPECT_EQ(TapAt(*panel, 198, 482), CommandPanelResult{.config = true});
  EXPECT_EQ(sounds_, (std::vector<std::string>{"decision", "parts1_switch_on"}));

  panel->SetIsInMapScene(true);
  EXPECT_EQ(TapAt(*panel, 10, 424), CommandPanelResult{.save = true});
  EXPECT_EQ(sounds_.back(), "decision");

  // Buttons answer by screen, so a state that is neither of the two disables them all rather than
  // falling back to one.
  panel->SetState(7);  // neither screen: nothing answers
  EXPECT_EQ(TapAt(*panel, 198, 424), CommandPanelResult{});
  EXPECT_EQ(TapAt(*panel, 134, 482), CommandPanelResult{});
  EXPECT_FALSE(panel->IsAutoPlay());
  panel->SetState(CommandPanel::kSwitchesScreen);  // the status buttons are not there either
  EXPECT_EQ(TapAt(*panel, 198, 424), CommandPanelResult{});
}

TEST_F(CommandPanelTest, SwitchesScreenButtons) {
  const auto panel = MakePanel();
  panel->SetState(CommandPanel::kSwitchesScreen);
  // Next and set are only reported to the caller, without a sound from the panel. The second tap
  // hits the last pixel of the set button, 200 + 47 and 482 + 47.
  EXPECT_EQ(TapAt(*panel, 8, 482), CommandPanelResult{.next = true});
  EXPECT_EQ(TapAt(*panel, 247, 529), CommandPanelResult{.animeSwitch = true});
  EXPECT_TRUE(sounds_.empty());

  EXPECT_EQ(TapAt(*panel, 200, 426), CommandPanelResult{});
  EXPECT_TRUE(panel->IsZoomOn());
  TapAt(*panel, 200, 426);
  EXPECT_FALSE(panel->IsZoomOn());

  // Level buttons answer only for groups 1 ... maxGroupID, and only with more than one group.
  struct Case {
    // A result of -1 means that no group was chosen. With a maximum of 2, taps at x 8 and 72
    // return 1 and 2, while the one at 136 returns -1. A huge maximum still offers just the three
    // buttons.
    std::int64_t maxGroup;
    std::int64_t groups[3];  // result of a tap on level button 1, 2, 3
  } const cases[] = {{0, {-1, -1, -1}}, {1, {-1, -1, -1}}, {2, {1, 2, -1}}, {3, {1, 2, 3}}, {kMax, {1, 2, 3}}};
  for (const Case& c : cases) {
    panel->SetMaxGroupID(c.maxGroup);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(TapAt(*panel, 8 + 64 * j, 426).group, c.groups[j]) << c.maxGroup << " level " << j + 1;
    }
  }
  // The zoom button shares the row with the level buttons, so this confirms that none of those
  // taps reached it.
  EXPECT_FALSE(panel->IsZoomOn());

  // Speed buttons set the index and the animation manager's multiplier.
  EXPECT_EQ(TapAt(*panel, 136, 370), CommandPanelResult{});
  // Index 2 doubles the layer's base rate of 10 to 20. The next tap picks index 1 and gives 15,
  // not 30, so the multiplier applies to the base rate and does not build up.
  EXPECT_EQ(panel->GetSpeedMultiplier(), 2.0);
  EXPECT_EQ(LayerFPS(), 20.0);
  TapAt(*panel, 72, 370);
  EXPECT_EQ(panel->GetSpeedIndex(), 1);
  EXPECT_EQ(LayerFPS(), 15.0);
  panel->ResetSpeed();
  EXPECT_EQ(panel->GetSpeedMultiplier(), 1.0);
  EXPECT_EQ(LayerFPS(), 10.0);
}

TEST_F(CommandPanelTest, OnlyActiveSwitchesAnswerTaps) {
  const auto panel = MakePanel();
  panel->SetState(CommandPanel::kSwitchesScreen);
  // Of these numbers only 2 lies within 1 to 13. The others must be dropped without touching
  // memory outside the switch array; 14 is the first number past the end.
  const std::vector<std::int64_t> active{kMin, -2, 0, 2, 14, kMax};
  panel->SetActiveSwitches(active);
  for (std::int64_t n = 1; n <= 13; ++n) EXPECT_EQ(panel->IsSwitchActive(n), n == 2) << n;

  TapAt(*panel, 28, 40);  // switch 1: inactive
  // Switches start on, so an inactive one that ignores the tap is still on, while active switch 2
  // goes off at its first tap.
  EXPECT_TRUE(panel->IsSwitchOn(1));
  TapAt(*panel, 104, 40);
  EXPECT_FALSE(panel->IsSwitchOn(2));
  // Switch 2 starts at 104, 40, so its last pixel is 104 + 47, 40 + 47. The tap at x 152 is the
  // first outside it and must leave the state alone.
  TapAt(*panel, 151, 87);  // bottom-right pixel of switch 2
  EXPECT_TRUE(panel->IsSwitchOn(2));
  TapAt(*panel, 152, 40);  // just right of it
  EXPECT_TRUE(panel->IsSwitchOn(2));
  EXPECT_TRUE(sounds_.empty());

  // The stored state of an inactive switch is still answered.
  const bool states[] = {false, true, false};
  // A list shorter than 13 is accepted; its first entry belongs to switch 1. Active or not, a
  // switch takes the stored state.
  panel->SetSwitchStates(states);
  EXPECT_FALSE(panel->IsSwitchOn(1));
  EXPECT_FALSE(panel->IsSwitchOn(3));
  // Numbers outside 1 to 13 read as off instead of indexing the array.
  for (const std::int64_t n : {kMin, std::int64_t{-1}, std::int64_t{0}, std::int64_t{14}, kMax}) {
    EXPECT_FALSE(panel->IsSwitchOn(n)) << n;
  }
  const std::array<bool, 20> longer{};  // entries past switch 13 are ignored
  panel->SetSwitchStates(longer);
  EXPECT_EQ(panel->GetSwitchStates(), (std::array<bool, 13>{}));
}

TEST_F(CommandPanelTest, SetButtonIndexStaysWithinItsPictures) {
  const auto panel = MakePanel();
  ASSERT_NE(panel->GetAnimeSwitchButton(), nullptr);
  ASSERT_EQ(panel->GetAnimeSwitchButton()->ImageNames.size(), 5u);  // anime_switch1 ... 5 are shipped
  // Index 4 is the last of the five pictures. An index out of range is ignored and keeps the
  // current picture; a negative one does not fall back to 0.
  panel->SetAnimeSwitchButtonIndex(4);
  for (const std::int64_t i : {kMin, std::int64_t{-1}, std::int64_t{5}, kMax}) {
    panel->SetAnimeSwitchButtonIndex(i);
    EXPECT_EQ(panel->GetAnimeSwitchButton()->CurrentIndex, 4u) << i;
  }
}

TEST_F(CommandPanelTest, MoneyFloatersFollowPurchasesButNotANewRecord) {
  const auto panel = MakePanel();
  // Copies the texts on each call, so a comparison sees the floaters as they are at that moment,
  // oldest first.
  const auto texts = [&] {
    std::vector<std::string> out;
    for (const auto& floater : panel->MoneyEffects().Floaters()) out.push_back(floater.text);
    return out;
  };
  constexpr double kTick = 1.0 / 60;
  vars_->Money = 1000;
  // Without this rule every new panel would open with a false gain of the player's whole money.
  panel->UpdateEffect(kTick);  // the first look only takes the value
  EXPECT_TRUE(texts().empty());

  auto loaded = std::make_shared<state::GameVariables>(state::NewGameVariables());
  loaded->Money = 50000;
  // A new record resets the remembered value. Otherwise the step from 1000 to 50000, as after
  // loading a save, would show as +49000.
  panel->SetGameVars(loaded);
  panel->UpdateEffect(kTick);
  EXPECT_TRUE(texts().empty());
  loaded->Money -= 300;
  panel->UpdateEffect(kTick);
  ASSERT_EQ(texts(), std::vector<std::string>{"-300"});
  EXPECT_FALSE(panel->MoneyEffects().Floaters()[0].isGain);
  // The floater is anchored 10 pixels in from the panel's right edge, at x 950 on the screen.
  EXPECT_EQ(panel->MoneyEffects().Floaters()[0].x, 704 + 256 - 10);
  loaded->Money += 120;
  panel->UpdateEffect(kTick);
  EXPECT_EQ(texts(), (std::vector<std::string>{"-300", "+120"}));
  // Eighty ticks of 1/60 s make about 1.33 s, safely past the 1.2 s lifetime.
  for (int i = 0; i < 80; ++i) panel->UpdateEffect(kTick);  // 1.2 s and they are gone
  EXPECT_TRUE(texts().empty());

  // A jump across the whole range saturates instead of overflowing.
  loaded->Money = kMin;
  // Each jump differs by more than 64 bits can hold. The shown amount stops at 9223372036854775807
  // in both directions, so even the loss has a magnitude that fits. Three ticks are too short for
  // the first floater to expire, so all three are listed.
  panel->UpdateEffect(kTick);
  loaded->Money = kMax;
  panel->UpdateEffect(kTick);
  loaded->Money = kMin;
  panel->UpdateEffect(kTick);
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"-9223372036854775807", "+9223372036854775807", "-9223372036854775807"}));

  // A null record is allowed: both the update and the draw must run without one.
  panel->SetGameVars(nullptr);
  panel->UpdateEffect(kTick);  // nothing to follow
  panel->Draw(Screen());
}

TEST_F(CommandPanelTest, HeartsAreClampedToTen) {
  const auto heart = assets::GetImage("heart");
  ASSERT_NE(heart, nullptr);
  const auto pixels = heart->ReadPixels().value();
  int hx = -1, hy = -1;
  // Finds the first fully opaque pixel in the heart picture. Being opaque, it reaches the screen
  // unblended, so its exact colour tells whether a heart was drawn at a given place.
  for (int i = 0; i < heart->Width() * heart->Height() && hx < 0; ++i) {
    if (pixels[static_cast<std::size_t>(i) * 4 + 3] == 255) hx = i % heart->Width(), hy = i / heart->Width();
  }
  ASSERT_GE(hx, 0) << "the heart picture has no opaque pixel";
  const std::size_t at =
      (static_cast<std::size_t>(hy) * static_cast<std::size_t>(heart->Width()) + static_cast<std::size_t>(hx)) * 4;
  const Color heartColor{pixels[at], pixels[at + 1], pixels[at + 2], 255};

  // One value above the limit, one far below zero and one ordinary: they must draw 10, 0 and 3
  // hearts.
  vars_->AyaProgress = 14, vars_->YuikoProgress = kMin, vars_->ShizukaProgress = 3;
  MakePanel()->Draw(Screen());
  const std::int64_t expected[] = {10, 0, 3};
  for (int i = 0; i < 3; ++i) {
    // The loop runs to 10 inclusive to probe an eleventh place, which has to stay black even for a
    // progress of 14. Hearts are 18 pixels apart and heroines 92, so the third heart of the last
    // heroine is probed at x 750 + hx, y 280 + hy.
    for (int j = 0; j <= 10; ++j) {
      const Color pixel = PixelAt(Screen(), 704 + 10 + 18 * j + hx, 96 + 92 * i + hy);
      EXPECT_EQ(pixel, j < expected[i] ? heartColor : kBlack) << "heroine " << i << " heart " << j;
    }
  }
}

// Whether anything was drawn inside a rectangle of the screen.
bool AnyDrawn(const platform::Image& screen, PanelRect r) {
  // Any colour other than black counts as drawn, so the area must have been filled with black
  // beforehand. Alpha is not looked at.
  const auto pixels = screen.ReadPixels().value();
  for (int y = r.Y; y < r.Y + r.H; ++y) {
    for (int x = r.X; x < r.X + r.W; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.Width()) + static_cast<std::size_t>(x)) * 4;
      if (pixels[at] != 0 || pixels[at + 1] != 0 || pixels[at + 2] != 0) return true;
    }
  }
  return false;
}

TEST_F(CommandPanelTest, DrawingFollowsModeAndGroups) {
  // On the left the panel starts at screen x 0, so its own rectangles can be used as screen
  // rectangles without an offset.
  state::SetCommandPanelPosition(false);
  const auto panel = MakePanel();
  const PanelRect save = panel->Rects().save, level2{72, 426, 48, 48}, level3{136, 426, 48, 48};
  panel->Draw(Screen());
  // The save area is still black after this draw, so the later check needs no refill: whatever
  // appears there comes from map mode.
  EXPECT_FALSE(AnyDrawn(Screen(), save));
  EXPECT_TRUE(AnyDrawn(Screen(), panel->Rects().load));
  panel->SetIsInMapScene(true);
  panel->Draw(Screen());
  EXPECT_TRUE(AnyDrawn(Screen(), save));

  panel->SetState(CommandPanel::kSwitchesScreen);
  for (const std::int64_t maxGroup : {1, 2}) {
    // Drawing adds to what is on the screen, so each round starts from black; otherwise pixels of
    // an earlier screen or round would count.
    Screen().Fill(kBlack);
    panel->SetMaxGroupID(maxGroup);
    panel->Draw(Screen());
    // With one group there is nothing to choose and no level button is drawn. With two, button 2
    // appears and button 3 stays hidden, matching which buttons answer taps.
    EXPECT_EQ(AnyDrawn(Screen(), level2), maxGroup == 2) << maxGroup;
    EXPECT_FALSE(AnyDrawn(Screen(), level3)) << maxGroup;
    EXPECT_FALSE(AnyDrawn(Screen(), PanelRect{28, 40, 48, 48}));  // no active switch
  }
  Screen().Fill(kBlack);
  // A state that is neither screen leaves the whole panel area untouched.
  panel->SetState(2);
  panel->Draw(Screen());
  EXPECT_FALSE(AnyDrawn(Screen(), PanelRect{0, 0, 256, 540}));
}

// The panel is updated and drawn every frame: once its texts and glyphs exist, a frame in which
// nothing changes allocates nothing.
TEST_F(CommandPanelTest, SteadyFramesAllocateNothing) {
  vars_->Money = 123456789012345678;  // longer than a short-string buffer
  vars_->AyaProgress = 5;
  const auto panel = MakePanel();
  const std::vector<std::int64_t> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  panel->SetActiveSwitches(all);
  panel->SetMaxGroupID(3);
  for (const CommandPanel::State screen : {CommandPanel::kStatusScreen, CommandPanel::kSwitchesScreen}) {
    panel->SetState(screen);
    // This first frame on each screen may allocate, since it builds the texts and glyphs and takes
    // the starting money. Counting starts after it.
    panel->UpdateEffect(1.0 / 60);
    panel->Draw(Screen());
    // A fresh counter per screen keeps the cost of switching screens and of the first frame out of
    // the count.
    testing::AllocationCounter counter;
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(panel->Update(), CommandPanelResult{});
      panel->UpdateEffect(1.0 / 60);
      panel->Draw(Screen());
    }
    EXPECT_EQ(counter.Count(), 0) << "screen " << screen;
  }
}

TEST_F(CommandPanelTest, DumpStateWritesTheFields) {
  const auto panel = MakePanel();
  panel->SetState(CommandPanel::kSwitchesScreen);
  const std::vector<std::int64_t> active{9, 3};
  panel->SetActiveSwitches(active);
  panel->SetMaxGroupID(2);
  panel->SetMiSkip(true);
  panel->SetAnimeSwitchButtonIndex(2);
  vars_->Money = 10;
  // The first call stores 10 as the starting value and the second sees 25, which gives the +15
  // floater. Zero elapsed time keeps it from ageing before the dump.
  panel->UpdateEffect(0);
  vars_->Money = 25;
  panel->UpdateEffect(0);

  nlohmann::ordered_json dump;
  panel->DumpState(dump);
  std::vector<std::string> keys;
  for (const auto& item : dump.items()) keys.push_back(item.key());
  // The ordered JSON type keeps insertion order, so this checks the order of the keys as well as
  // their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"screen", "side", "map_mode", "auto_play", "read_skip", "skip_all", "zoom",
                                            "speed_index", "switches", "active_switches", "current_group", "max_group",
                                            "anime_switch_index", "money_floaters"}));
  EXPECT_EQ(dump["screen"], 1);
  EXPECT_EQ(dump["side"], "right");
  EXPECT_EQ(dump["skip_all"], true);
  EXPECT_EQ(dump["switches"].size(), 13u);
  // The switches were given as 9, 3 but are dumped in ascending order.
  EXPECT_EQ(dump["active_switches"], nlohmann::ordered_json::parse("[3, 9]"));
  EXPECT_EQ(dump["current_group"], 1);
  EXPECT_EQ(dump["max_group"], 2);
  EXPECT_EQ(dump["anime_switch_index"], 2);
  EXPECT_EQ(dump["money_floaters"], nlohmann::ordered_json::parse(R"([{"text": "+15", "gain": true}])"));
}

}  // namespace
}  // namespace velmora::ui
