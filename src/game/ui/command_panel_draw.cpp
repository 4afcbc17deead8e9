/*
 * Paints the command panel and turns changes in the player's money into floating gain and loss
 * numbers. Draw fetches the left edge once and hands it to one of two screen painters, which add
 * it to the stored x positions. UpdateEffect runs apart from drawing: it compares the money with
 * the value it saw last and feeds the effect object that the status screen paints. The painters
 * change nothing but the cached number texts.
 */
#include <algorithm>
#include <charconv>

#include "config/layout.h"
#include "game/effects/money_effect.h"
#include "game/localization/localization.h"
#include "game/state/saturate.h"
#include "game/state/variables.h"
#include "game/ui/command_panel.h"
#include "game/ui/draw.h"

namespace velmora::ui {

namespace {

constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr std::int64_t kMaxHearts = 10;

// A null picture draws nothing, so callers pass pictures that may be missing without testing them
// first.
void drawAt(platform::Image& target, const platform::ImagePtr& image, int x, int y) {
  if (!image) return;
  platform::DrawOptions options;
  options.Translate(static_cast<float>(x), static_cast<float>(y));
  target.DrawImage(*image, options);
}

}  // namespace

// Without a record the floaters stand still too, because the return comes before their update.
// Money going from 500 to 650 triggers a gain of 150; going back triggers a loss of 150, so the
// amount passed is positive both ways.
void CommandPanel::UpdateEffect(double dt) {
  if (!gameVars) return;
  const std::int64_t money = gameVars->Money;
  if (!moneyInitialized) {  // a new record: its money is where we start, not a change
    moneyLastValue = money;
    moneyInitialized = true;
    return;
  }
  if (money != moneyLastValue) {
    // The same spot as the right end of the money number in drawStatusScreen; move both together.
    const float x = static_cast<float>(config::GetCommandWindowX() + Width - 10);
    const float y = static_cast<float>(Y + 312);
    // Saturating: a jump across the whole 64-bit range must not overflow.
    if (money > moneyLastValue) {
      moneyEffect->TriggerGain(state::SaturatingSub(money, moneyLastValue), x, y);
    } else {
      moneyEffect->TriggerLoss(state::SaturatingSub(moneyLastValue, money), x, y);
    }
    // Taking the new value as the base makes each change trigger one floater instead of one per
    // tick.
    moneyLastValue = money;
  }
  moneyEffect->Update(dt);
}

// The valid flag is needed because shown starts at 0: without it a first value of 0 would count as
// already formatted and leave the text empty. The longest 64-bit value takes 20 characters, so 24
// suffice, and to_chars writes no terminator, hence the explicit end.
void CommandPanel::refreshNumber(std::string& text, std::int64_t& shown, bool& valid, std::int64_t value) {
  if (valid && shown == value) return;
  std::array<char, 24> buffer{};
  const auto converted = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  text.assign(buffer.data(), converted.ptr);
  shown = value;
  valid = true;
}

// A state other than the two screens draws nothing.
void CommandPanel::Draw(platform::Image& target) const {
  const int left = config::GetCommandWindowX();
  if (currentState == kStatusScreen) {
    drawStatusScreen(target, left);
  } else if (currentState == kSwitchesScreen) {
    drawSwitchesScreen(target, left);
  }
}

void CommandPanel::drawStatusScreen(platform::Image& target, int left) const {
  if (gameVars) {
    const std::array<std::int64_t, 3> progress{gameVars->AyaProgress, gameVars->YuikoProgress,
                                               gameVars->ShizukaProgress};
    for (int i = 0; i < 3; ++i) {
      const auto heroine = static_cast<std::size_t>(i);
      // Rows are 92 apart: the third picture is at Y + 204 and its hearts at Y + 280.
      drawAt(target, pictures.status[heroine], left + 10, Y + 20 + 92 * i);
      if (!pictures.heart) continue;
      // Clamped before the narrowing to int, so a huge value cannot wrap: -3 gives no hearts, 25
      // gives ten.
      const auto hearts = static_cast<int>(std::clamp<std::int64_t>(progress[heroine], 0, kMaxHearts));
      for (int j = 0; j < hearts; ++j) drawAt(target, pictures.heart, left + 10 + 18 * j, Y + 96 + 92 * i);
    }
  }

  const auto textLeft = static_cast<float>(left + 10);
  const auto textRight = static_cast<float>(left + Width - 10);
  drawText(target, localization::UI("status_money"), textLeft, static_cast<float>(Y + 312), kWhite);
  if (gameVars) {
    refreshNumber(moneyText, moneyShown, moneyValid, gameVars->Money);
    drawTextRight(target, moneyText, textRight, static_cast<float>(Y + 312), kWhite);
  }
  // Drawn after the money number, so a floater lies over it.
  moneyEffect->Draw(target);
  drawText(target, localization::UI("status_fighting_lv"), textLeft, static_cast<float>(Y + 338), kWhite);
  if (gameVars) {
    refreshNumber(fightingText, fightingShown, fightingValid, gameVars->FightingLevel);
    drawTextRight(target, fightingText, textRight, static_cast<float>(Y + 338), kWhite);
  }
  drawText(target, localization::UI("status_massage_lv"), textLeft, static_cast<float>(Y + 364), kWhite);
  if (gameVars) {
    refreshNumber(massageText, massageShown, massageValid, gameVars->MassageLevel);
    drawTextRight(target, massageText, textRight, static_cast<float>(Y + 364), kWhite);
  }

  if (isInMapScene && !rects.save.Empty()) drawAt(target, pictures.save, left + rects.save.X, rects.save.Y);
  if (!rects.load.Empty()) drawAt(target, pictures.load, left + rects.load.X, rects.load.Y);
  if (!rects.kiSkip.Empty()) {
    drawAt(target, isKiSkip ? pictures.kiskipOn : pictures.kiskipOff, left + rects.kiSkip.X, rects.kiSkip.Y);
  }
  if (!rects.miSkip.Empty()) {
    drawAt(target, isMiSkip ? pictures.miskipOn : pictures.miskipOff, left + rects.miSkip.X, rects.miSkip.Y);
  }
  if (!rects.autoPlay.Empty()) {
    drawAt(target, isAutoPlay ? pictures.autoOn : pictures.autoOff, left + rects.autoPlay.X, rects.autoPlay.Y);
  }
  if (!rects.config.Empty()) drawAt(target, pictures.config, left + rects.config.X, rects.config.Y);
}

void CommandPanel::drawSwitchesScreen(platform::Image& target, int left) const {
  for (std::size_t i = 0; i < switches.size(); ++i) {
    if (!activeSwitches[i]) continue;
    const Switch& s = switches[i];
    drawAt(target, s.IsOn ? s.onImage : s.offImage, left + s.X, s.Y);
  }
  if (nextButton) drawAt(target, nextButton->image, left + nextButton->X, nextButton->Y);
  // The index is checked against the picture count, which also covers an empty list.
  if (animeSwitchButton && animeSwitchButton->CurrentIndex < animeSwitchButton->images.size()) {
    drawAt(target, animeSwitchButton->images[animeSwitchButton->CurrentIndex], left + animeSwitchButton->X,
           animeSwitchButton->Y);
  }
  if (!rects.zoom.Empty()) {
    drawAt(target, isZoomOn ? pictures.zoomOn : pictures.zoomOff, left + rects.zoom.X, rects.zoom.Y);
  }
  // With a single level there is nothing to choose, so no level button appears. With a maximum of
  // 2, a button of group 3 is skipped.
  if (maxGroupID > 1) {
    for (const AnimeLevelButton& button : animeLevelButtons) {
      if (button.GroupID > maxGroupID) continue;
      drawAt(target, button.GroupID == currentGroupID ? button.onImage : button.offImage, left + button.X, button.Y);
    }
  }
  for (const AnimSpeedButton& button : animSpeedButtons) {
    drawAt(target, button.SpeedIndex == currentSpeedIndex ? button.onImage : button.offImage, left + button.X,
           button.Y);
  }
  if (!rects.panelSide.Empty()) drawAt(target, pictures.panelSwitch, left + rects.panelSide.X, rects.panelSide.Y);
}

}  // namespace velmora::ui
