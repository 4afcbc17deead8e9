/*
 * Sets up a side panel with a status screen and a switches screen, places its buttons and turns
 * taps into actions. The constructor loads the pictures, leaving out a button whose main picture
 * is missing, and RecalculateLayout works out positions from their sizes. X positions count from
 * the panel's left edge and Y positions from the screen's top, so Update passes the current left
 * edge on to the tap tests. Modes, zoom, speed, side and switches change here; the rest is
 * reported in the returned CommandPanelResult for the caller to carry out.
 */
#include "game/ui/command_panel.h"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/effects/money_effect.h"
#include "game/state/settings.h"
#include "game/state/variables.h"
#include "game/ui/input.h"
#include "platform/log.h"

namespace velmora::ui {

namespace {

// SpeedIndex joins the two tables: index 1 has the fps15 pictures and multiplier 1.5.
constexpr std::array<const char*, 3> kSpeedBases{"fps10", "fps15", "fps20"};
constexpr std::array<double, 3> kSpeedMultipliers{1.0, 1.5, 2.0};
constexpr int kLevelCount = 3;
constexpr int kDefaultRowHeight = 32;  // a button row whose pictures are all missing
constexpr int kMargin = 10;

int widthOf(const platform::ImagePtr& image) { return image ? image->Width() : 0; }
int heightOf(const platform::ImagePtr& image) { return image ? image->Height() : 0; }

// The tallest of the pictures that exist, or the default row height when none does.
int rowHeight(std::initializer_list<const platform::Image*> images) {
  int tallest = -1;
  for (const platform::Image* image : images) {
    if (image != nullptr) tallest = std::max(tallest, image->Height());
  }
  return tallest < 0 ? kDefaultRowHeight : tallest;
}

void playSE(const char* name) {
  if (const auto manager = audio::GlobalManager()) manager->PlaySE(name, 1.0);
}

// Without settings the panel counts as being on the right.
bool panelOnRight() {
  const state::Settings* settings = state::CurrentSettings();
  return settings == nullptr || settings->CommandPanelOnRight;
}

PanelRect boxOf(const auto& button) { return PanelRect{button.X, button.Y, button.Width, button.Height}; }

}  // namespace

// The offset shifts the box sideways only, as Y is already a screen position. Right and lower
// edges are outside: X 10, W 40 and offset 600 cover 610 to 649. The sums are made in 64 bits, so
// large coordinates can't overflow.
bool PanelRect::Contains(int px, int py, int offset) const {
  if (Empty()) return false;
  const std::int64_t left = std::int64_t{offset} + X;
  return left <= px && px < left + W && Y <= py && py < std::int64_t{Y} + H;
}

CommandPanel::CommandPanel(int x, int y, int width, int height, std::shared_ptr<state::GameVariables> vars)
    : X(x),
      Y(y),
      Width(width),
      Height(height),
      gameVars(std::move(vars)),
      moneyEffect(std::make_unique<effects::MoneyEffect>()) {
  // The switch grid: three columns with equal gaps, fixed for the panel's life on both sides.
  const int gap = (Width - 3 * kSwitchSize) / 4;
  for (int i = 0; i < kSwitchCount; ++i) {
    Switch& s = switches[static_cast<std::size_t>(i)];
    // Every third switch starts a new row, 58 lower: with Y 0, i = 3 is back in the first column
    // at y 98.
    s.X = gap + (i % 3) * (gap + kSwitchSize);
    s.Y = Y + 40 + 58 * (i / 3);
    s.IsOn = true;
    s.OnImageName = fmt::format("parts{}_switch_on", i + 1);
    s.OffImageName = fmt::format("parts{}_switch_off", i + 1);
    s.onImage = assets::GetImage(s.OnImageName);
    s.offImage = assets::GetImage(s.OffImageName);
  }

  if (auto image = assets::GetImage("anime_next")) {
    nextButton = NextButton{0, 0, image->Width(), image->Height(), "anime_next", image};
  }
  AnimeSwitchButton setButton;
  // The count is open: the first missing number ends the search, so a hole in the numbering hides
  // the pictures after it.
  for (int k = 1;; ++k) {
    std::string name = fmt::format("anime_switch{}", k);
    auto image = assets::GetImage(name);
    if (!image) break;
    setButton.ImageNames.push_back(std::move(name));
    setButton.images.push_back(std::move(image));
  }
  // The button exists only with at least one picture, and RecalculateLayout relies on that when it
  // takes images.front(). The first picture's size stands for all.
  if (!setButton.images.empty()) {
    setButton.Width = setButton.images.front()->Width();
    setButton.Height = setButton.images.front()->Height();
    animeSwitchButton = std::move(setButton);
  }

  // Level buttons and zoom only make sense together with the next and set-switch buttons.
  for (int k = 1; k <= kLevelCount; ++k) {
    // Loaded even when no level button is made below, since RecalculateLayout measures the row by
    // these pictures.
    pictures.levelOn[static_cast<std::size_t>(k - 1)] = assets::GetImage(fmt::format("anime_level{}_on", k));
  }
  pictures.zoomOn = assets::GetImage("zoom_on");
  pictures.zoomOff = assets::GetImage("zoom_off");
  if (nextButton && animeSwitchButton) {
    for (int k = 1; k <= kLevelCount; ++k) {
      const platform::ImagePtr& on = pictures.levelOn[static_cast<std::size_t>(k - 1)];
      // The on picture decides whether there is a button and how large it is; the off picture has
      // no say in either.
      if (!on) continue;
      AnimeLevelButton button;
      button.Width = on->Width();
      button.Height = on->Height();
      button.GroupID = k;
      button.ImageNameOn = fmt::format("anime_level{}_on", k);
      button.ImageNameOff = fmt::format("anime_level{}_off", k);
      button.onImage = on;
      button.offImage = assets::GetImage(button.ImageNameOff);
      animeLevelButtons.push_back(std::move(button));
    }
    if (pictures.zoomOn) rects.zoom = PanelRect{0, 0, pictures.zoomOn->Width(), pictures.zoomOn->Height()};
  }

  for (std::size_t k = 0; k < kSpeedBases.size(); ++k) {
    pictures.speedOn[k] = assets::GetImage(fmt::format("{}_on", kSpeedBases[k]));
    if (!pictures.speedOn[k]) continue;
    AnimSpeedButton button;
    button.Width = pictures.speedOn[k]->Width();
    button.Height = pictures.speedOn[k]->Height();
    button.SpeedIndex = static_cast<int>(k);  // the column stays the same when an earlier picture is missing
    button.ImageNameOn = fmt::format("{}_on", kSpeedBases[k]);
    button.ImageNameOff = fmt::format("{}_off", kSpeedBases[k]);
    button.onImage = pictures.speedOn[k];
    button.offImage = assets::GetImage(button.ImageNameOff);
    animSpeedButtons.push_back(std::move(button));
  }

  pictures.save = assets::GetImage("save");
  pictures.load = assets::GetImage("load");
  pictures.kiskipOn = assets::GetImage("kiskip_on");
  pictures.kiskipOff = assets::GetImage("kiskip_off");
  pictures.miskipOn = assets::GetImage("miskip_on");
  pictures.miskipOff = assets::GetImage("miskip_off");
  pictures.autoOn = assets::GetImage("auto_on");
  pictures.autoOff = assets::GetImage("auto_off");
  pictures.config = assets::GetImage("config");
  pictures.panelSwitch = assets::GetImage("panel_switch");
  pictures.heart = assets::GetImage("heart");
  pictures.status = {assets::GetImage("aya_status"), assets::GetImage("yuiko_status"),
                     assets::GetImage("shizuka_status")};

  // The face is chosen once: floaters keep the language the panel was made in.
  moneyEffect->SetFont(assets::GetFontFace());
  moneyEffect->FloatDistance = 40;
  moneyEffect->Duration = 1.2;
  moneyEffect->MaxFloaters = 5;

  // Comes last: it reads the pictures and sizes gathered above.
  RecalculateLayout();
}

// Defined here, where money_effect.h makes MoneyEffect a complete type, as deleting moneyEffect
// needs.
CommandPanel::~CommandPanel() = default;

std::unique_ptr<CommandPanel> NewCommandPanel(int x, int y, int width, int height,
                                              std::shared_ptr<state::GameVariables> vars) {
  return std::make_unique<CommandPanel>(x, y, width, height, std::move(vars));
}

// Stacks the rows from the bottom edge up, each as high as its tallest picture, then places the
// status screen's buttons. Positions come from sizes and the current side, not from earlier
// positions, so it can be run again after a flip.
void CommandPanel::RecalculateLayout() {
  const bool onRight = panelOnRight();
  const int q = Width / 4;
  const platform::Image* firstSetPicture = animeSwitchButton ? animeSwitchButton->images.front().get() : nullptr;
  const int hb =
      rowHeight({nextButton ? nextButton->image.get() : nullptr, pictures.panelSwitch.get(), firstSetPicture});
  const int hl = rowHeight(
      {pictures.levelOn[0].get(), pictures.levelOn[1].get(), pictures.levelOn[2].get(), pictures.zoomOn.get()});
  const int hs = rowHeight({pictures.speedOn[0].get(), pictures.speedOn[1].get(), pictures.speedOn[2].get()});
  // With Y 0, Height 600 and rows of 40, 32 and 32 the tops are 560, 528 and 496.
  const int bottomRow = Y + Height - hb;
  const int levelRow = bottomRow - hl;
  const int speedRow = levelRow - hs;
  // Centres a width in one of four columns: q 100, index 2 and w 60 give 200 + 20 = 220.
  const auto column = [q](int index, int w) { return q * index + (q - w) / 2; };

  for (AnimSpeedButton& button : animSpeedButtons) {
    button.X = column(button.SpeedIndex, button.Width);
    // The lifts of 26, 18 and 10 pixels grow by 8 per row upwards, which spreads the rows that
    // much further apart.
    button.Y = speedRow + (hs - button.Height) / 2 - 26;
  }
  for (AnimeLevelButton& button : animeLevelButtons) {
    button.X = column(static_cast<int>(button.GroupID - 1), button.Width);
    button.Y = levelRow + (hl - button.Height) / 2 - 18;
  }
  if (!rects.zoom.Empty()) {
    rects.zoom.X = column(3, rects.zoom.W);
    rects.zoom.Y = levelRow + (hl - rects.zoom.H) / 2 - 18;
  }
  if (nextButton) {
    nextButton->X = column(0, nextButton->Width);
    nextButton->Y = bottomRow + (hb - nextButton->Height) / 2 - 10;
  }
  rects.panelSide = {};
  if (const auto& side = pictures.panelSwitch) {
    rects.panelSide =
        PanelRect{column(2, side->Width()), bottomRow + (hb - side->Height()) / 2 - 10, side->Width(), side->Height()};
  }
  if (animeSwitchButton) {
    animeSwitchButton->X = column(3, animeSwitchButton->Width);
    animeSwitchButton->Y = bottomRow + (hb - animeSwitchButton->Height) / 2 - 10;
  }

  // The status screen's bottom rows mirror with the side: config stays at the outer edge.
  const int configTop = Y + Height - heightOf(pictures.config) - kMargin;
  rects.config = {};
  if (const auto& config = pictures.config) {
    rects.config =
        PanelRect{onRight ? Width - config->Width() - kMargin : kMargin, configTop, config->Width(), config->Height()};
  }
  rects.save = {};
  rects.load = {};
  // The two come as a pair: if either picture is missing, neither can be tapped. They stand one
  // margin above config's top.
  if (pictures.save && pictures.load) {
    const int top = configTop - kMargin - pictures.save->Height();
    const int saveW = pictures.save->Width(), loadW = pictures.load->Width();
    rects.save = PanelRect{onRight ? kMargin : Width - saveW - kMargin, top, saveW, pictures.save->Height()};
    rects.load = PanelRect{onRight ? Width - loadW - kMargin : kMargin, top, loadW, pictures.load->Height()};
  }
  rects.kiSkip = {};
  rects.miSkip = {};
  rects.autoPlay = {};
  // The toggles share config's row and divide the width it leaves, so without its picture they
  // stay empty.
  if (pictures.config) layoutToggles(onRight, configTop);
}

// The off pictures set the tap areas in both states.
void CommandPanel::layoutToggles(bool onRight, int top) {
  const int wk = widthOf(pictures.kiskipOff), wm = widthOf(pictures.miskipOff), wa = widthOf(pictures.autoOff);
  // Three gaps: two between the toggles and one before config. Width 400, config 60 and toggles of
  // 80 give (400 - 60 - 240 - 20) / 3 = 26, and on the right side x is 10, 116 and 222.
  const int gap = (Width - widthOf(pictures.config) - wk - wm - wa - 2 * kMargin) / 3;
  const auto place = [top](const platform::ImagePtr& image, int x) {
    return image ? PanelRect{x, top, image->Width(), image->Height()} : PanelRect{};
  };
  if (onRight) {  // left to right from the left margin
    int x = kMargin;
    rects.kiSkip = place(pictures.kiskipOff, x);
    x += wk + gap;
    rects.miSkip = place(pictures.miskipOff, x);
    x += wm + gap;
    rects.autoPlay = place(pictures.autoOff, x);
  } else {  // right to left from the right margin
    // Here end is the right edge of the next button, so its width comes off when it is placed. The
    // same numbers give 310, 204 and 98.
    int end = Width - kMargin;
    rects.kiSkip = place(pictures.kiskipOff, end - wk);
    end -= wk + gap;
    rects.miSkip = place(pictures.miskipOff, end - wm);
    end -= wm + gap;
    rects.autoPlay = place(pictures.autoOff, end - wa);
  }
}

CommandPanelResult CommandPanel::Update() {
  const auto tap = GetJustTappedPosition();
  if (!tap) return {};
  // Read once: a side flip during this tick moves the panel from the next tick on.
  const int left = config::GetCommandWindowX();
  switch (currentState) {
    case kStatusScreen: return updateStatusScreen(tap->x, tap->y, left);
    case kSwitchesScreen: return updateSwitchesScreen(tap->x, tap->y, left);
    default: return {};
  }
}

CommandPanelResult CommandPanel::updateStatusScreen(int px, int py, int left) {
  CommandPanelResult result;
  // Outside a map scene the save button is dead and the tap goes on to the other tests.
  if (isInMapScene && rects.save.Contains(px, py, left)) {
    playSE("decision");
    result.save = true;
    return result;
  }
  if (rects.load.Contains(px, py, left)) {
    playSE("decision");
    result.load = true;
    return result;
  }
  if (rects.kiSkip.Contains(px, py, left)) ToggleKiSkip();
  if (rects.miSkip.Contains(px, py, left)) {
    SetMiSkip(!isMiSkip);
    playSE("parts1_switch_on");
  }
  if (rects.autoPlay.Contains(px, py, left)) ToggleAutoPlay();
  if (rects.config.Contains(px, py, left)) {
    playSE("parts1_switch_on");
    result.config = true;
  }
  return result;
}

CommandPanelResult CommandPanel::updateSwitchesScreen(int px, int py, int left) {
  CommandPanelResult result;
  if (nextButton && boxOf(*nextButton).Contains(px, py, left)) {
    result.next = true;
    return result;
  }
  // The tests below go on with the left read before the flip; that fits, as positions on this
  // screen don't depend on the side.
  if (rects.panelSide.Contains(px, py, left)) flipPanelSide();
  if (animeSwitchButton && boxOf(*animeSwitchButton).Contains(px, py, left)) {
    result.animeSwitch = true;
    return result;
  }
  if (rects.zoom.Contains(px, py, left)) {
    isZoomOn = !isZoomOn;
    playSE("parts1_switch_on");
  }
  // With a single group there is nothing to choose. With maxGroupID 2 the third button is ignored.
  if (maxGroupID > 1) {
    for (const AnimeLevelButton& button : animeLevelButtons) {
      if (button.GroupID <= maxGroupID && boxOf(button).Contains(px, py, left)) {
        result.group = button.GroupID;
        return result;
      }
    }
  }
  for (const AnimSpeedButton& button : animSpeedButtons) {
    if (!boxOf(button).Contains(px, py, left)) continue;
    currentSpeedIndex = button.SpeedIndex;
    if (const auto manager = animation::GlobalManager()) manager->SetFPSMultiplier(GetSpeedMultiplier());
    playSE("parts1_switch_on");
    break;
  }
  for (std::size_t i = 0; i < switches.size(); ++i) {
    Switch& s = switches[i];
    if (activeSwitches[i] && PanelRect{s.X, s.Y, kSwitchSize, kSwitchSize}.Contains(px, py, left)) {
      s.IsOn = !s.IsOn;
      break;
    }
  }
  return result;
}

void CommandPanel::flipPanelSide() {
  if (state::Settings* settings = state::CurrentSettings()) {
    state::SetCommandPanelPosition(!settings->CommandPanelOnRight);
    // A failed save is logged and no more: the layout and the sound still follow.
    if (auto saved = state::SaveSettings(); !saved) log::Printf("Failed to save settings: {}", saved.error());
  }
  // Reads the side from the settings, so it has to come after the change.
  RecalculateLayout();
  playSE("parts1_switch_on");
}

// Drops moneyInitialized with the old variables, so the flag raised for them isn't carried over to
// the new ones.
void CommandPanel::SetGameVars(std::shared_ptr<state::GameVariables> vars) {
  gameVars = std::move(vars);
  moneyInitialized = false;
}

// Replaces the whole set. Numbers count from 1, repeats change nothing and numbers out of range
// are skipped: 0, 2, 2 leaves switch 2 alone active.
void CommandPanel::SetActiveSwitches(std::span<const std::int64_t> numbers) {
  activeSwitches.fill(false);
  for (const std::int64_t n : numbers) {
    if (n >= 1 && n <= kSwitchCount) activeSwitches[static_cast<std::size_t>(n - 1)] = true;
  }
}

bool CommandPanel::IsSwitchActive(std::int64_t n) const {
  return n >= 1 && n <= kSwitchCount && activeSwitches[static_cast<std::size_t>(n - 1)];
}

// Doesn't ask whether the switch is active, so a switch that can't be tapped may still be on.
bool CommandPanel::IsSwitchOn(std::int64_t n) const {
  return n >= 1 && n <= kSwitchCount && switches[static_cast<std::size_t>(n - 1)].IsOn;
}

std::array<bool, CommandPanel::kSwitchCount> CommandPanel::GetSwitchStates() const {
  std::array<bool, kSwitchCount> states{};
  for (std::size_t i = 0; i < switches.size(); ++i) states[i] = switches[i].IsOn;
  return states;
}

// A short list changes the first switches and leaves the rest; extra values are ignored. Index 0
// is switch 1, as in GetSwitchStates.
void CommandPanel::SetSwitchStates(std::span<const bool> states) {
  const std::size_t count = std::min(states.size(), switches.size());
  for (std::size_t i = 0; i < count; ++i) switches[i].IsOn = states[i];
}

// An index outside the pictures leaves the old one in place, so CurrentIndex stays usable for the
// list.
void CommandPanel::SetAnimeSwitchButtonIndex(std::int64_t index) {
  if (!animeSwitchButton || index < 0) return;
  if (static_cast<std::uint64_t>(index) < animeSwitchButton->images.size()) {
    animeSwitchButton->CurrentIndex = static_cast<std::size_t>(index);
  }
}

// An index outside the table counts as normal speed, 1.0.
double CommandPanel::GetSpeedMultiplier() const {
  if (currentSpeedIndex < 0 || currentSpeedIndex >= static_cast<int>(kSpeedMultipliers.size())) return 1.0;
  return kSpeedMultipliers[static_cast<std::size_t>(currentSpeedIndex)];
}

void CommandPanel::ResetSpeed() {
  currentSpeedIndex = 0;
  if (const auto manager = animation::GlobalManager()) manager->SetFPSMultiplier(1.0);
}

// Auto play and the two skips exclude each other: each setter that turns its mode on clears the
// other two, and turning it off leaves them as they are. Changing a flag without its setter could
// leave two on.
void CommandPanel::SetAutoPlay(bool on) {
  isAutoPlay = on;
  if (on) isKiSkip = isMiSkip = false;
}

void CommandPanel::SetKiSkip(bool on) {
  isKiSkip = on;
  if (on) isAutoPlay = isMiSkip = false;
}

void CommandPanel::SetMiSkip(bool on) {
  isMiSkip = on;
  if (on) isAutoPlay = isKiSkip = false;
}

void CommandPanel::PlayClick() { playSE("parts1_switch_on"); }

void CommandPanel::ToggleAutoPlay() {
  SetAutoPlay(!isAutoPlay);
  playSE("parts1_switch_on");
}

void CommandPanel::ToggleKiSkip() {
  SetKiSkip(!isKiSkip);
  playSE("parts1_switch_on");
}

void CommandPanel::DumpState(nlohmann::ordered_json& out) const {
  out["screen"] = currentState;
  out["side"] = panelOnRight() ? "right" : "left";
  out["map_mode"] = isInMapScene;
  out["auto_play"] = isAutoPlay;
  out["read_skip"] = isKiSkip;
  out["skip_all"] = isMiSkip;
  out["zoom"] = isZoomOn;
  out["speed_index"] = currentSpeedIndex;
  auto states = nlohmann::ordered_json::array();
  auto active = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < switches.size(); ++i) {
    states.push_back(switches[i].IsOn);
    // Numbers from 1, as SetActiveSwitches takes them, while the switches array goes by position.
    if (activeSwitches[i]) active.push_back(i + 1);
  }
  out["switches"] = std::move(states);
  out["active_switches"] = std::move(active);
  out["current_group"] = currentGroupID;
  out["max_group"] = maxGroupID;
  if (animeSwitchButton) {
    out["anime_switch_index"] = animeSwitchButton->CurrentIndex;
  } else {
    // Null tells a panel without the button from one at picture 0.
    out["anime_switch_index"] = nullptr;
  }
  auto floaters = nlohmann::ordered_json::array();
  for (const effects::MoneyFloater& floater : moneyEffect->Floaters()) {
    floaters.push_back({{"text", floater.text}, {"gain", floater.isGain}});
  }
  out["money_floaters"] = std::move(floaters);
}

}  // namespace velmora::ui
