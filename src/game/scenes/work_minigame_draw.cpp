// The work minigame's picture, status line and dump.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/scenes/work_minigame.h"
#include "platform/clock.h"

namespace velmora::scenes {

namespace {

constexpr platform::ColorScale kWhite{};
constexpr platform::Color kTrackColor{40, 40, 40, 180};
constexpr platform::Color kThumbColor{130, 130, 130, 220};
constexpr platform::Color kDraggedThumbColor{210, 210, 210, 255};
constexpr int kCountdownFontSize = 72;

// The numbers a cell or the countdown can show, written out so that drawing formats nothing.
constexpr std::array<std::string_view, WorkMinigame::kCells + 1> kNumberTexts{
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"};

// Clamped, so a number outside the table shows its nearest end instead of reading past the array:
// -1 gives "0" and 30 gives "24".
std::string_view NumberText(int n) {
  return kNumberTexts[static_cast<std::size_t>(std::clamp(n, 0, WorkMinigame::kCells))];
}

}  // namespace

std::int64_t WorkMinigame::playingSecondsLeft() const {
  const std::int64_t passed = platform::GetClock().NowNanos() - startTime_;
  return ShownSeconds(static_cast<double>(limitDuration_ - passed) / 1e9);
}

std::int64_t WorkMinigame::RemainingSeconds() const {
  if (mode_ == WorkMinigameMode::Unlimited) return 0;
  switch (phase_) {
    // The clock has not started yet, so the full limit is shown.
    case GamePhase::Countdown: return ShownSeconds(static_cast<double>(limitDuration_) / 1e9);
    case GamePhase::Playing: return playingSecondsLeft();
    case GamePhase::Finished: break;
  }
  return 0;
}

// Gathers the values the line shows and formats the text only if they differ from the last ones.
// Values that the current phase or mode does not show stay 0, so a change in them formats nothing.
// The mode itself is not compared, because only the constructor sets it.
void WorkMinigame::refreshStatus() {
  StatusValues values{phase_, 0, 0, 0};
  const bool progress = mode_ == WorkMinigameMode::Progress;
  if (phase_ == GamePhase::Playing && mode_ != WorkMinigameMode::Unlimited) values.seconds = playingSecondsLeft();
  if (phase_ != GamePhase::Countdown) {
    if (progress) {
      values.progress = progressRate_;
    } else {
      values.reward = WorkReward(totalClicks_);
    }
  }
  const std::string& language = localization::GetLanguage();
  // The language is compared as well, since the same values read differently after a switch.
  // Before the first call statusValues_ is empty and equals nothing, so the text is always made
  // once.
  if (statusValues_ == values && statusLanguage_ == language) return;
  statusValues_ = values;
  statusLanguage_ = language;
  switch (phase_) {
    case GamePhase::Countdown: statusText_ = localization::UI("work_status_booting"); break;
    case GamePhase::Playing:
      if (mode_ == WorkMinigameMode::Unlimited) {
        statusText_ = localization::UIF("work_status_unlimited", {values.reward});
      } else if (progress) {
        statusText_ = localization::UIF("work_status_progress", {values.seconds, values.progress});
      } else {
        statusText_ = localization::UIF("work_status_playing", {values.seconds, values.reward});
      }
      break;
    case GamePhase::Finished:
      statusText_ = progress ? localization::UIF("work_status_finished_progress", {values.progress})
                             : localization::UIF("work_status_finished", {values.reward});
      break;
  }
}

void WorkMinigame::Draw(platform::Image& screen) {
  // Repeated here because the clock or the language may have moved on since the last Update.
  refreshStatus();
  const auto face = assets::GetFontFace();
  // Without a font nothing is drawn, not even the scroll bar.
  if (!face) return;
  const int mainX = config::GetMainWindowX();
  const auto panelX = static_cast<float>(config::GetCommandWindowX());

  // Starts at the scroll offset and stops at 13 lines or at the end of the text. The step of 28 px
  // is also the distance a swipe must cover to scroll one line, so text and finger move together.
  for (int k = 0; k < kVisibleLines && scrollOffset_ + k < lineCount(); ++k) {
    face->Draw(screen, codeLines_[static_cast<std::size_t>(scrollOffset_ + k)], static_cast<float>(mainX + 16),
               static_cast<float>(16 + 28 * k), kWhite);
  }
  if (lineCount() > kVisibleLines) {
    // The track's position and size must match the constants that the tap handling in
    // work_minigame.cpp uses, or the bar would be drawn beside the place where it reacts.
    const auto trackX = static_cast<float>(mainX + 690);
    screen.FillRect(trackX, 10, 8, 376, kTrackColor);
    screen.FillRect(trackX, static_cast<float>(ThumbTop()), 8, static_cast<float>(ThumbHeight()),
                    isDraggingScrollBar_ ? kDraggedThumbColor : kThumbColor);
  }

  for (int cell = 0; cell < kCells; ++cell) {
    // A pressed cell stays blank until the next grid.
    if (!isVisible_[static_cast<std::size_t>(cell)]) continue;
    // The same order of cells as in pressAt: cell 7 is row 2, column 1, drawn at panelX + 115.5
    // and y 156.75.
    const int row = cell / 3, column = cell % 3;
    face->Draw(screen, NumberText(numbers_[static_cast<std::size_t>(cell)]),
               panelX + 85.0f * static_cast<float>(column) + 30.5f, 67.5f * static_cast<float>(row) + 21.75f, kWhite);
  }

  if (phase_ == GamePhase::Countdown) {
    // The large digits need a second face from the same font; if there is none, only the countdown
    // is left out.
    if (const auto source = face->Source()) {
      if (const auto big = source->Face(kCountdownFontSize)) {
        const std::string_view count = NumberText(currentCount_);
        // Centred on the middle of the 256 px panel: a digit 40 px wide starts at panelX + 108.
        const int width = (*big)->Advance(count);
        (*big)->Draw(screen, count, panelX + 128.0f - static_cast<float>(width) / 2.0f, 234.0f, kWhite);
      }
    }
  }

  face->Draw(screen, statusText_, static_cast<float>(mainX + 20), 416.0f, kWhite);
  // The instruction and the close button belong to play alone, the one phase in which the button
  // is tested for taps.
  if (phase_ != GamePhase::Playing) return;
  face->Draw(screen, localization::UI("work_instruction"), static_cast<float>(mainX + 20), 444.0f, kWhite);
  if (closeBtn_) {
    closeBtn_->Place();
    closeBtn_->Draw(screen);
  }
}

// Changes nothing in the game. The remaining seconds are worked out from the clock now, while the
// status text is the one last formatted, so the two can differ if time has passed since the last
// Update or Draw.
void WorkMinigame::DumpState(nlohmann::ordered_json& out) const {
  out["kind"] = "work";
  out["phase"] = static_cast<int>(phase_);
  out["mode"] = WorkModeName(mode_);
  out["unlimited"] = mode_ == WorkMinigameMode::Unlimited;
  out["remaining_seconds"] = RemainingSeconds();
  out["countdown"] = currentCount_;
  out["numbers"] = numbers_;
  out["visible"] = isVisible_;
  out["target_num"] = targetNum_;
  out["total_clicks"] = totalClicks_;
  // Progress mode earns percent instead of money, so its reward is 0 although the presses are
  // still counted.
  out["reward"] = mode_ == WorkMinigameMode::Progress ? 0 : WorkReward(totalClicks_);
  out["progress_rate"] = progressRate_;
  out["text_set"] = selectedTextSetKey_;
  out["line_count"] = lineCount();
  out["scroll_offset"] = scrollOffset_;
  out["dragging"] = isDraggingScrollBar_;
  out["status"] = statusText_;
  // The same window of lines as Draw shows, so a dump can be compared with the picture.
  auto& lines = out["lines"] = nlohmann::ordered_json::array();
  for (int k = 0; k < kVisibleLines && scrollOffset_ + k < lineCount(); ++k) {
    lines.push_back(codeLines_[static_cast<std::size_t>(scrollOffset_ + k)]);
  }
  // The position is the one from the button's last placing; the dump does not place it again.
  if (closeBtn_) {
    out["close_button"] = {{"x", closeBtn_->X()},
                           {"y", closeBtn_->Y()},
                           {"width", closeBtn_->Width()},
                           {"height", closeBtn_->Height()},
                           {"picture", closeBtn_->HasPicture()}};
  }
}

}  // namespace velmora::scenes
