/*
 * Runs a tapping game in phases: a countdown, the play itself, a clear animation if the target was
 * reached in time, and a result that a tap dismisses. Update advances one phase handler per tick,
 * and click is the single place where taps and automatic clicks raise the count, the gauge and the
 * animation frame. Entering the result hands the points to the owner once; the dismissing tap then
 * calls the finish callback. The "unlimited" mode has no time limit, adds an auto button and ends
 * by its close button, skipping the clear animation. Animations live in a global manager, so the
 * game stops those it leaves behind.
 */
#include "game/scenes/kintora_minigame.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/state/saturate.h"
#include "game/ui/draw.h"
#include "game/ui/input.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/log.h"

namespace velmora::scenes {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr platform::Color kGaugeBackground{40, 40, 40, 255};
constexpr platform::Color kGaugeLow{255, 100, 100, 255};
constexpr platform::Color kGaugeHigh{255, 200, 0, 255};
// The x constants count from the left edge of the main window, which Draw adds as an offset; the y
// constants are used as they are.
constexpr int kGaugeX = 332;
constexpr float kGaugeTop = 30;
constexpr float kGaugeWidth = 40;
constexpr float kGaugeHeight = 336;
// A share of the full gauge, not pixels; exactly 0.75 already takes the high colour.
constexpr double kGaugeHighFrom = 0.75;
constexpr int kStatusX = 16;
constexpr int kStatusY = 412;
constexpr int kStatusLineHeight = 28;
// Equals kStatusY + kStatusLineHeight (412 + 28), so the instruction takes the place of a second
// status line and the status during play has to fit on one.
constexpr int kInstructionY = 440;
constexpr int kCountdownSize = 72;
constexpr int kCountdownCentre = 352;
constexpr float kCountdownTop = 162;
// A clear animation that never stops by itself (looping, or no frame rate) must not hold the game:
// it may play its length and a second more, or this long when it has no rate to measure it by.
constexpr double kClearWaitWithoutRate = 10;
constexpr double kClearWaitMargin = 1;

std::int64_t Now() { return platform::GetClock().NowNanos(); }

// A missing picture gives a warning and a null pointer, which autoPicture and placeButtons handle.
platform::ImagePtr LoadButton(const char* name) {
  platform::ImagePtr image = assets::GetImage(name);
  if (!image) log::Stdout("[KintoraMinigame] Warning: {}.png not found in ui/", name);
  return image;
}

// The longest the clear phase waits for its animation; 0 when there is none.
double ClearWaitLimit(const animation::SpriteAnimation* clear) {
  if (clear == nullptr) return 0;
  // Written as a negation so that NaN is caught along with zero and negative rates before the
  // division below.
  if (!(clear->FPS > 0)) return kClearWaitWithoutRate;
  // 30 frames at 10 frames a second give 3 seconds and the margin of 1, so the wait ends after 4
  // at the latest.
  return static_cast<double>(clear->FrameCount) / clear->FPS + kClearWaitMargin;
}

// Draws text line by line, '\n' starting the next line.
void DrawLines(platform::Image& screen, std::string_view text, int x, int y) {
  while (true) {
    const auto end = text.find('\n');
    ui::drawText(screen, text.substr(0, end), static_cast<float>(x), static_cast<float>(y), kWhite);
    // Must come before remove_prefix: npos + 1 wraps to 0, nothing would be removed and the loop
    // would never end.
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
    y += kStatusLineHeight;
  }
}

}  // namespace

// Only the exact text "unlimited" selects that mode; anything else plays the timed game. The
// countdown starts at construction, not at the first Update.
KintoraMinigame::KintoraMinigame(std::function<void(std::int64_t points)> earn, std::function<void()> finished,
                                 std::string_view mode)
    : onEarnPoints(std::move(earn)), onFinished(std::move(finished)), unlimited(mode == "unlimited") {
  if (unlimited) {
    // The close button exists only in unlimited mode, so code that dereferences it must have
    // checked unlimited or closeBtn first.
    closeBtn.emplace("KintoraMinigame");
    autoBtnOn = LoadButton("kiskip_on");
    autoBtnOff = LoadButton("kiskip_off");
  }
  countdownStart = Now();
}

std::shared_ptr<KintoraMinigame> NewKintoraMinigame(std::function<void(std::int64_t points)> onEarnPoints,
                                                    std::function<void()> onFinished, std::string_view mode) {
  return std::make_shared<KintoraMinigame>(std::move(onEarnPoints), std::move(onFinished), mode);
}

// May be called from inside the earn callback or later: these values are part of the status key,
// so the next StatusText call rebuilds the text.
void KintoraMinigame::SetLevelUpInfo(bool leveled, std::int64_t level, std::int64_t toNextLevel, bool atMaxLevel) {
  leveledUp = leveled;
  newLevel = level;
  pointsToNextLevel = toNextLevel;
  isMaxLevel = atMaxLevel;
}

void KintoraMinigame::Update() {
  if (finishCalled) return;
  switch (phase) {
    case KintoraGamePhase::Countdown: updateCountdown(); return;
    case KintoraGamePhase::Playing: updatePlaying(); return;
    case KintoraGamePhase::ClearAnimation: updateClearAnimation(); return;
    // Nothing may touch a member after this call, since the finish callback can destroy the game.
    case KintoraGamePhase::Result: updateResult(); return;
  }
}

void KintoraMinigame::updateCountdown() {
  const std::int64_t now = Now();
  // The division drops fractions: 1.2 seconds in, 1 is subtracted, so each number stays up for a
  // full second.
  const std::int64_t count = kCountdownSeconds - state::SaturatingSub(now, countdownStart) / kNanosPerSecond;
  // A late tick can make the count negative; the last number then stays.
  if (count >= 0 && count != currentCount) currentCount = count;
  if (platform::HasElapsed(countdownStart, static_cast<double>(kCountdownSeconds))) {
    phase = KintoraGamePhase::Playing;
    // The time limit runs from the tick that ended the countdown, so a late tick does not cost the
    // player any time.
    startTime = now;
  }
}

// The time limit is checked before any input, so a tap arriving in the tick that ends the game is
// not counted.
void KintoraMinigame::updatePlaying() {
  const std::int64_t now = Now();
  if (!unlimited && platform::HasElapsed(startTime, kLimitSeconds)) {
    const auto manager = animation::GlobalManager();
    if (manager && manager->IsAnimationPlaying(kPlayingAnimationName)) manager->StopAnimation(kPlayingAnimationName);
    // Points equal clicks whether or not the target was reached; the target only decides about the
    // clear animation.
    earnedMusclePoints = clickCount;
    if (clickCount < kTargetClickCount) {
      isCleared = false;
      enterResult();
      return;
    }
    const animation::SpriteAnimation* clear = manager ? manager->GetAnimation(kClearAnimationName) : nullptr;
    if (clear != nullptr && !clear->IsPlaying) manager->PlayAnimation(kClearAnimationName);
    phase = KintoraGamePhase::ClearAnimation;
    clearAnimationStart = now;
    // The limit is fixed on entry and is 0 without a clear animation, so the phase then passes on
    // to the result instead of waiting.
    clearAnimationLimitSeconds = ClearWaitLimit(clear);
    isCleared = true;
    return;
  }
  // On a fixed 100 ms schedule, so that a second holds ten clicks whatever the tick length; after
  // a stall the schedule restarts from now rather than catching up in a burst.
  if (unlimited && autoMode && state::SaturatingSub(now, lastAutoClick) >= kAutoIntervalNanos) {
    // With the last click at 0 ms, a tick at 130 ms moves the schedule to 100 ms, so the next
    // click is due at 200 ms and not at 230 ms.
    lastAutoClick = state::SaturatingAdd(lastAutoClick, kAutoIntervalNanos);
    // A tick at 350 ms is still 250 ms behind after the step to 100 ms, so the schedule jumps to
    // 350 ms and only one click is made.
    if (state::SaturatingSub(now, lastAutoClick) >= kAutoIntervalNanos) lastAutoClick = now;
    click();
  }
  const std::optional<ui::Point> tap = ui::GetJustTappedPosition();
  if (!tap) return;
  if (unlimited) {
    // The areas are worked out anew before the hit test, because the layout or the picture may
    // have changed since the last Draw. A tap on either button returns early and does not count as
    // a click.
    placeButtons();
    if (closeBtn->Contains(tap->x, tap->y)) {
      finishByCloseButton();
      return;
    }
    if (autoArea && autoArea->Contains(tap->x, tap->y)) {
      autoMode = !autoMode;
      if (autoMode) lastAutoClick = now;  // the first automatic click comes one interval later
      return;
    }
  }
  click();
}

void KintoraMinigame::updateClearAnimation() {
  // Only here do the animations run by time, so the clear animation plays at its own rate.
  const auto manager = animation::GlobalManager();
  if (manager) manager->Update();
  // Without a manager this is false and the game goes straight to the result.
  const bool playing = manager && manager->IsAnimationPlaying(kClearAnimationName);
  if (playing && !platform::HasElapsed(clearAnimationStart, clearAnimationLimitSeconds)) return;
  // Cut short: stopped, so that it does not run on behind the story once the game is over.
  if (playing) manager->StopAnimation(kClearAnimationName);
  enterResult();
}

void KintoraMinigame::updateResult() {
  // Taps during the first kResultWaitSeconds are ignored, so a player still tapping from the game
  // does not dismiss the result unseen.
  if (!platform::HasElapsed(resultStartTime, kResultWaitSeconds) || !ui::IsJustTapped()) return;
  // Set before the callback, so that an Update made from inside it returns at once.
  finishCalled = true;
  // Taken out first: the owner may destroy this game from inside the call.
  const std::function<void()> finished = std::move(onFinished);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  onFinished = nullptr;
  if (finished) finished();
}

void KintoraMinigame::click() {
  clickCount = state::SaturatingAdd(clickCount, 1);
  // The gauge stays full at 1 once the target is reached, while clickCount goes on rising and
  // still earns points.
  gaugeValue = std::clamp(static_cast<double>(clickCount) / static_cast<double>(kTargetClickCount), 0.0, 1.0);
  // The manager's Update is not called during play, so each click moves the picture on by one
  // frame and the motion follows the player's pace.
  if (const auto manager = animation::GlobalManager(); manager && manager->HasAnimation(kPlayingAnimationName)) {
    if (!manager->IsAnimationPlaying(kPlayingAnimationName)) manager->PlayAnimation(kPlayingAnimationName);
    manager->AdvanceFrame(kPlayingAnimationName);
  }
  isAnimating = true;
}

// Leaving isCleared false makes the result show the playing animation, however many clicks were
// made.
void KintoraMinigame::finishByCloseButton() {
  autoMode = false;
  if (const auto manager = animation::GlobalManager(); manager && manager->IsAnimationPlaying(kPlayingAnimationName)) {
    manager->StopAnimation(kPlayingAnimationName);
  }
  earnedMusclePoints = clickCount;
  isCleared = false;
  enterResult();
}

// Reached on a missed target, after the clear animation and from the close button. Callers must
// set earnedMusclePoints beforehand, as it goes to the owner here. The phase and start time are
// set before the callback, so the owner already sees the result phase.
void KintoraMinigame::enterResult() {
  phase = KintoraGamePhase::Result;
  resultStartTime = Now();
  if (earnCalled) return;
  // Set before the call, so that the points are paid out once even if this is entered again.
  earnCalled = true;
  const std::function<void(std::int64_t)> earn = std::move(onEarnPoints);
  onEarnPoints = nullptr;
  if (earn) earn(earnedMusclePoints);
}

std::int64_t KintoraMinigame::RemainingSeconds() const {
  if (unlimited) return 0;
  // The cast drops fractions, so kLimitSeconds has to be a whole number for the shown time to
  // match the limit that updatePlaying enforces.
  constexpr auto kLimitNanos = static_cast<std::int64_t>(kLimitSeconds) * kNanosPerSecond;
  switch (phase) {
    case KintoraGamePhase::Countdown: return ShownSeconds(kLimitSeconds);
    case KintoraGamePhase::Playing: {
      const std::int64_t left = state::SaturatingSub(kLimitNanos, state::SaturatingSub(Now(), startTime));
      return ShownSeconds(static_cast<double>(left) / static_cast<double>(kNanosPerSecond));
    }
    case KintoraGamePhase::ClearAnimation:
    case KintoraGamePhase::Result: return 0;
  }
  return 0;
}

// Builds the text only when something it shows has changed, and otherwise returns the stored one.
// A new value used in the text must also go into the key, or the old text would stay on screen.
const std::string& KintoraMinigame::StatusText() {
  const StatusKey key{
      .phase = phase,
      .seconds = phase == KintoraGamePhase::Playing ? RemainingSeconds() : 0,
      .clicks = clickCount,
      .earned = earnedMusclePoints,
      .leveledUp = leveledUp,
      .newLevel = newLevel,
      .pointsToNextLevel = pointsToNextLevel,
      .isMaxLevel = isMaxLevel,
  };
  const std::string& language = localization::GetLanguage();
  // The language is compared separately, because the same numbers read differently after a switch.
  if (statusKey == key && statusLanguage == language) return status;
  statusKey = key;
  statusLanguage = language;
  switch (phase) {
    case KintoraGamePhase::Countdown: status = localization::UI("kintora_preparing"); break;
    case KintoraGamePhase::Playing:
      status = unlimited ? localization::UIF("kintora_unlimited", {clickCount})
                         : localization::UIF("kintora_playing", {key.seconds, clickCount, kTargetClickCount});
      break;
    case KintoraGamePhase::ClearAnimation: status = localization::UI("kintora_finish"); break;
    case KintoraGamePhase::Result:
      // A level-up takes precedence over the maximum: reaching the top level with this game shows
      // the level-up text.
      if (leveledUp) {
        status = localization::UIF("kintora_result_levelup", {earnedMusclePoints});
        status += ' ';
        status += localization::UIF("kintora_levelup", {newLevel});
      } else if (isMaxLevel) {
        status = localization::UIF("kintora_result_max", {earnedMusclePoints});
      } else {
        status = localization::UIF("kintora_result", {earnedMusclePoints, pointsToNextLevel});
      }
      break;
  }
  return status;
}

const platform::ImagePtr& KintoraMinigame::autoPicture() const {
  // Each picture stands in for the other when missing.
  const platform::ImagePtr& shown = autoMode ? autoBtnOn : autoBtnOff;
  return shown ? shown : (autoMode ? autoBtnOff : autoBtnOn);
}

void KintoraMinigame::placeButtons() {
  if (!closeBtn) return;
  closeBtn->Place();
  const platform::ImagePtr& picture = autoPicture();
  if (!picture) {
    // Cleared so that a tap cannot hit an area left from an earlier picture.
    autoArea.reset();
    return;
  }
  // Beside the close button's area, which stays even without its picture, so auto works too.
  const int width = picture->Width();
  // With the close button at x 100 and 40 wide, an auto button 50 wide goes to 42 when the command
  // panel is on the right, else to 148.
  const int x = config::CommandPanelRight() ? closeBtn->X() - width - 8 : closeBtn->X() + closeBtn->Width() + 8;
  autoArea = Area{x, closeBtn->Y(), width, picture->Height()};
}

// Places the buttons first, so the answer fits the current layout. Empty in the timed game and
// when neither picture loaded.
std::optional<KintoraMinigame::Area> KintoraMinigame::AutoButtonArea() {
  placeButtons();
  return autoArea;
}

std::optional<KintoraMinigame::Area> KintoraMinigame::CloseButtonArea() {
  if (!closeBtn) return std::nullopt;
  closeBtn->Place();
  return Area{closeBtn->X(), closeBtn->Y(), closeBtn->Width(), closeBtn->Height()};
}

void KintoraMinigame::Draw(platform::Image& screen) {
  const int offset = config::GetMainWindowX();
  const auto manager = animation::GlobalManager();
  const auto drawAnimation = [&](std::string_view name) {
    if (manager) manager->DrawAtPosition(screen, name, offset + config::kPictureInset, config::kPictureInset);
  };
  switch (phase) {
    case KintoraGamePhase::Countdown: drawCountdown(screen, offset); break;
    case KintoraGamePhase::Playing:
      drawAnimation(kPlayingAnimationName);
      drawGauge(screen, offset);
      break;
    case KintoraGamePhase::ClearAnimation:
      drawAnimation(kClearAnimationName);
      drawGauge(screen, offset);
      break;
    case KintoraGamePhase::Result:
      // isCleared picks the animation that led to this result, so the picture does not change when
      // the phase does.
      drawAnimation(isCleared ? kClearAnimationName : kPlayingAnimationName);
      drawGauge(screen, offset);
      break;
  }
  DrawLines(screen, StatusText(), offset + kStatusX, kStatusY);
  // The instruction and the buttons belong to play alone; the other phases end with the status
  // text.
  if (phase != KintoraGamePhase::Playing) return;
  ui::drawText(screen, localization::UI("kintora_instruction"), static_cast<float>(offset + kStatusX),
               static_cast<float>(kInstructionY), kWhite);
  if (unlimited) drawButtons(screen);
}

void KintoraMinigame::drawGauge(platform::Image& screen, int offset) const {
  const auto left = static_cast<float>(offset + kGaugeX);
  screen.FillRect(left, kGaugeTop, kGaugeWidth, kGaugeHeight, kGaugeBackground);
  screen.StrokeRect(left - 1, kGaugeTop - 1, kGaugeWidth + 2, kGaugeHeight + 2, 2.0f, kWhite);
  if (!(gaugeValue > 0)) return;
  const auto height = static_cast<float>(gaugeValue * double{kGaugeHeight});
  // The fill grows upwards from the bottom edge: at 0.5 it is 168 high and starts at 30 + 336 -
  // 168 = 198.
  screen.FillRect(left, kGaugeTop + kGaugeHeight - height, kGaugeWidth, height,
                  gaugeValue < kGaugeHighFrom ? kGaugeLow : kGaugeHigh);
}

void KintoraMinigame::drawCountdown(platform::Image& screen, int offset) {
  const auto face = assets::GetFontFace();
  if (!face) return;
  // The large face is made again only when the asset font changes, not on each frame. If it cannot
  // be made, the digits are drawn with the normal face.
  if (face != countdownFaceOf) {
    countdownFaceOf = face;
    countdownFace = nullptr;
    if (const auto source = face->Source()) countdownFace = source->Face(kCountdownSize).value_or(nullptr);
  }
  platform::FontFace& drawn = countdownFace ? *countdownFace : *face;
  // A 64-bit number needs at most 20 characters with its sign, so to_chars always has room.
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), currentCount);
  const std::string_view text(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
  const int x = offset + kCountdownCentre - drawn.Advance(text) / 2;
  drawn.Draw(screen, text, static_cast<float>(x), kCountdownTop, ui::ToColorScale(kWhite));
}

void KintoraMinigame::drawButtons(platform::Image& screen) {
  placeButtons();
  closeBtn->Draw(screen);
  if (!autoArea) return;
  const platform::ImagePtr& picture = autoPicture();
  platform::DrawOptions options;
  options.Translate(static_cast<float>(autoArea->x), static_cast<float>(autoArea->y));
  // The picture is not null here: placeButtons sets autoArea only when autoPicture returned one.
  screen.DrawImage(*picture, options);
}

// Writes the phase as its enum number, so reordering KintoraGamePhase changes the output. The
// remaining seconds are read from the clock at the time of the call.
void KintoraMinigame::DumpState(nlohmann::ordered_json& out) const {
  out["kind"] = "kintora";
  out["phase"] = static_cast<int>(phase);
  out["mode"] = unlimited ? "unlimited" : "normal";
  out["unlimited"] = unlimited;
  out["remaining_seconds"] = RemainingSeconds();
  out["click_count"] = clickCount;
  out["gauge"] = gaugeValue;
  out["is_cleared"] = isCleared;
  out["earned"] = earnedMusclePoints;
  out["leveled_up"] = leveledUp;
  out["new_level"] = newLevel;
  out["points_to_next_level"] = pointsToNextLevel;
  out["is_max_level"] = isMaxLevel;
  out["auto_mode"] = autoMode;
}

}  // namespace velmora::scenes
