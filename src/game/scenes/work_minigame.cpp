/*
 * Runs the rules of the number grid, its text area and the scrolling. Update follows the phase: a
 * countdown, then play until the time limit or the close button, then a result that waits for a
 * tap. During play a tap is offered to the close button, then to the scroll bar and text area, and
 * last to the number cells. A correct press advances the grid and appends the next piece of text,
 * which moves the view to the newest lines. The end is reported once, through a callback that may
 * destroy the game.
 */
#include "game/scenes/work_minigame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/state/saturate.h"
#include "game/ui/input.h"
#include "game/ui/text.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/random.h"

namespace velmora::scenes {

namespace {

constexpr std::int64_t kRewardPerClick = 10000;
constexpr int kColumnWidth = 85;
constexpr int kPanelWidth = 256;
constexpr int kScreenHeight = 540;
constexpr int kTrackX = 690;  // from the main offset
constexpr int kTrackTop = 10;
constexpr int kTrackWidth = 8;
constexpr int kTrackHeight = 376;
constexpr int kTextAreaWidth = 696;
constexpr int kTextAreaBottom = 395;
constexpr int kSwipeThreshold = 10;
constexpr double kLineHeight = 28;

// Each set: the title shown first and the stories that follow it.
constexpr std::array<std::string_view, 1> kPool1{"work_novel_1"};
constexpr std::array<std::string_view, 1> kPool2{"work_novel_2"};
constexpr std::array<std::string_view, 1> kPool3{"work_novel_3"};
struct TextSet {
  std::string_view titleKey;
  std::span<const std::string_view> pool;
};
// The game keeps views and a span into these tables, which is sound because the tables live as
// long as the program.
constexpr std::array<TextSet, 3> kTextSets{
    {{"work_start_1", kPool1}, {"work_start_2", kPool2}, {"work_start_3", kPool3}}};

std::int64_t Now() { return platform::GetClock().NowNanos(); }

bool Elapsed(std::int64_t start, std::int64_t duration) { return state::SaturatingSub(Now(), start) >= duration; }

}  // namespace

WorkMinigameMode WorkModeFromText(std::string_view text) {
  if (text == "unlimited") return WorkMinigameMode::Unlimited;
  if (text == "progress") return WorkMinigameMode::Progress;
  return WorkMinigameMode::Normal;
}

std::string_view WorkModeName(WorkMinigameMode mode) {
  switch (mode) {
    case WorkMinigameMode::Unlimited: return "unlimited";
    case WorkMinigameMode::Progress: return "progress";
    case WorkMinigameMode::Normal: break;
  }
  return "normal";
}

std::int64_t WorkReward(std::int64_t clicks) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (clicks <= 0) return 0;
  // Tested before multiplying, because signed overflow is undefined. The largest count that still
  // multiplies is 922337203685477.
  if (clicks > kMax / kRewardPerClick) return kMax;
  return clicks * kRewardPerClick;
}

std::shared_ptr<WorkMinigame> NewWorkMinigame(WorkMinigame::FinishedCallback onFinished, WorkMinigameMode mode,
                                              std::int64_t workProgress) {
  return std::make_shared<WorkMinigame>(std::move(onFinished), mode, workProgress);
}

WorkMinigame::WorkMinigame(FinishedCallback onFinished, WorkMinigameMode mode, std::int64_t workProgress)
    : mode_(mode), onFinished_(std::move(onFinished)) {
  // One random draw picks the title and its stories together, so they belong to the same set.
  const TextSet& set =
      kTextSets[static_cast<std::size_t>(platform::GetRandom().IntN(static_cast<std::int64_t>(kTextSets.size())))];
  selectedTextSetKey_ = set.titleKey;
  novelPoolKeys_ = set.pool;
  progressRate_ = static_cast<int>(std::clamp<std::int64_t>(workProgress, 0, 100));
  // Unlimited play has no time limit, so this button is its only way to the result. The other
  // modes leave it empty, and that is what the later checks test.
  if (mode_ == WorkMinigameMode::Unlimited) closeBtn_.emplace("WorkMinigame");
  newGrid();
  countdownStart_ = Now();
  setNewText(localization::UI("work_booting"));
  refreshStatus();
}

void WorkMinigame::newGrid() {
  const std::vector<int> order = platform::GetRandom().Perm(kCells);
  // The permutation counts from 0 and the cells from 1, hence the + 1.
  for (std::size_t i = 0; i < numbers_.size(); ++i) numbers_[i] = order[i] + 1;
  isVisible_.fill(true);
  targetNum_ = 1;
}

// ---- the text of the main area ----

std::vector<std::string> WorkMinigame::wrap(std::string_view text) const {
  std::vector<std::string> lines;
  if (const auto face = assets::GetFontFace()) lines = ui::WrapText(text, kWrapWidth, *face);
  if (lines.empty()) lines.emplace_back(text);  // no font to measure with: one line as written
  return lines;
}

// Cuts the text at each '#' and shows the first piece at once; "a#b#c" gives three pieces, the
// last two left for later presses. The pieces are views into currentText_, so they must be rebuilt
// whenever that string changes. Lines already shown stay, and the new text continues after them.
void WorkMinigame::setNewText(std::string_view text) {
  currentText_ = text;
  textSegments_.clear();
  const std::string_view all = currentText_;
  for (std::size_t start = 0;;) {
    const std::size_t mark = all.find('#', start);
    textSegments_.push_back(all.substr(start, mark == std::string_view::npos ? std::string_view::npos : mark - start));
    if (mark == std::string_view::npos) break;
    start = mark + 1;
  }
  currentSegment_ = 0;
  addSegmentToDisplay();
}

// A '|' inside a piece starts a new line. With "ab" as the last line, the piece "cd|ef" turns it
// into "abcd" and adds "ef" below. A piece that begins with '|' therefore leaves the last line's
// text as it was.
void WorkMinigame::addSegmentToDisplay() {
  if (currentSegment_ >= textSegments_.size()) return;
  const std::string_view segment = textSegments_[currentSegment_];
  bool first = true;
  for (std::size_t start = 0;;) {
    const std::size_t bar = segment.find('|', start);
    const std::string_view part =
        segment.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    if (first) {
      // Only the last line is wrapped again: the text runs on there, the lines above stay.
      if (codeLines_.empty()) codeLines_.emplace_back();
      std::string joined = std::move(codeLines_.back());
      codeLines_.pop_back();
      joined += part;
      appendLines(wrap(joined));
      first = false;
    } else {
      appendLines(wrap(part));
    }
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  // Every new piece brings the newest lines into view, even if the player had scrolled back.
  scrollOffset_ = std::max(0, lineCount() - kVisibleLines);
}

void WorkMinigame::appendLines(std::vector<std::string> lines) {
  for (std::string& line : lines) codeLines_.push_back(std::move(line));
  if (codeLines_.size() <= kMaxLines) return;
  // With 1003 lines, 3 are dropped and an offset of 500 becomes 497, so the same text stays in
  // view. The drag's start offset moves too, or a drag in progress would jump.
  const auto dropped = static_cast<int>(codeLines_.size() - kMaxLines);
  codeLines_.erase(codeLines_.begin(), codeLines_.begin() + dropped);
  // Offsets index lines: they follow the lines that remain.
  scrollOffset_ = std::clamp(scrollOffset_ - dropped, 0, maxOffset());
  dragStartOffset_ = std::clamp(dragStartOffset_ - dropped, 0, maxOffset());
}

// ---- ticks ----

void WorkMinigame::Update() {
  if (finishedReported_) return;
  switch (phase_) {
    case GamePhase::Countdown: updateCountdown(); break;
    case GamePhase::Playing: updatePlaying(); break;
    case GamePhase::Finished:
      // The owner may have destroyed the game in its callback.
      if (updateFinished()) return;
      break;
  }
  refreshStatus();
}

void WorkMinigame::updateCountdown() {
  // Held at zero in case the clock reads earlier than the start.
  const std::int64_t passed = std::max<std::int64_t>(0, state::SaturatingSub(Now(), countdownStart_));
  // Whole seconds passed are taken from 3: at 1.2 s the count is 2, at 3 s it is 0. The cap of 4
  // keeps the later cast small, and the -1 it can give is ignored below.
  const std::int64_t count = kCountdownSeconds - std::min<std::int64_t>(passed / 1'000'000'000, kCountdownSeconds + 1);
  if (count >= 0 && count != currentCount_) currentCount_ = static_cast<int>(count);
  if (!Elapsed(countdownStart_, countdownDuration_)) return;
  phase_ = GamePhase::Playing;
  startTime_ = Now();
  // Cleared before the title is set, since new text would otherwise run on from the booting line.
  codeLines_.clear();
  scrollOffset_ = 0;
  setNewText(localization::UI(selectedTextSetKey_));
}

void WorkMinigame::updatePlaying() {
  // Checked before any tap is read, so a press in the tick where time runs out does not count.
  if (mode_ != WorkMinigameMode::Unlimited && Elapsed(startTime_, limitDuration_)) {
    finish();
    return;
  }
  updateScrollInput();
  const std::optional<ui::Point> tap = ui::GetJustTappedPosition();
  if (!tap) return;
  if (closeBtn_) {
    // Placed before the hit test, as Draw does before drawing.
    closeBtn_->Place();
    if (closeBtn_->Contains(tap->x, tap->y)) {
      finish();
      return;
    }
  }
  // A tap that the scroll bar or text area takes never reaches the cells.
  if (handleScrollTap(tap->x, tap->y)) return;
  pressAt(tap->x, tap->y);
}

bool WorkMinigame::updateFinished() {
  updateScrollInput();
  const std::optional<ui::Point> tap = ui::GetJustTappedPosition();
  if (!tap || handleScrollTap(tap->x, tap->y)) return false;
  // The result stays for at least a second, so a late tap meant for a cell does not dismiss it.
  if (!Elapsed(finishTime_, resultWaitDuration_)) return false;
  finishedReported_ = true;
  // Moved out first: the call may destroy this game, and nothing here is touched after it.
  const FinishedCallback callback = std::move(onFinished_);
  onFinished_ = nullptr;
  if (callback) callback(totalClicks_);
  return true;
}

// Only changes the phase and starts the result's wait; the callback is called later, from
// updateFinished.
void WorkMinigame::finish() {
  phase_ = GamePhase::Finished;
  finishTime_ = Now();
}

void WorkMinigame::pressAt(int x, int y) {
  const int panelX = config::GetCommandWindowX();
  if (x < panelX || x > panelX + kPanelWidth - 1 || y < 0 || y > kScreenHeight - 1) return;
  const int column = (x - panelX) / kColumnWidth;
  // Three columns of 85 px cover 255 of the panel's 256 px; the last pixel gives column 3 and
  // belongs to no cell.
  if (column > 2) return;
  // Doubled to stay in integers: y 67 gives 134 / 135 = 0, y 68 gives row 1, and y 539 gives row
  // 7, so the cell index ends at 23.
  const int row = y * 2 / 135;  // rows are 67.5 px high
  const auto cell = static_cast<std::size_t>(row * 3 + column);
  if (!isVisible_[cell] || numbers_[cell] != targetNum_) return;  // wrong presses cost nothing
  isVisible_[cell] = false;
  ++targetNum_;
  totalClicks_ = state::SaturatingAdd(totalClicks_, 1);
  if (mode_ == WorkMinigameMode::Progress && progressRate_ < 100) ++progressRate_;
  advanceText();
  // After 24 the target is 25, and a new shuffled grid starts again from 1. The text and the count
  // of presses carry on.
  if (targetNum_ > kCells) newGrid();
}

// Shows the next piece of the current text. When the pieces run out, the next story of the pool
// begins; the modulo returns to the first story after the last, so the text never ends while the
// pool has one.
void WorkMinigame::advanceText() {
  ++currentSegment_;
  if (currentSegment_ < textSegments_.size()) {
    addSegmentToDisplay();
    return;
  }
  if (novelPoolKeys_.empty()) return;
  const std::string_view key = novelPoolKeys_[novelIndex_ % novelPoolKeys_.size()];
  ++novelIndex_;
  setNewText(localization::Novel(key));
}

// ---- scrolling ----

int WorkMinigame::maxOffset() const { return std::max(0, lineCount() - kVisibleLines); }

int WorkMinigame::ThumbHeight() const {
  if (lineCount() <= kVisibleLines) return kTrackHeight;
  // The thumb is to the track as the window is to all lines: 26 lines give 376 * 13 / 26 = 188 px.
  // At 1000 lines that would be 4 px, so 20 px is the least, to leave something to grab.
  return std::max(20, kTrackHeight * kVisibleLines / lineCount());
}

int WorkMinigame::ThumbTop() const {
  const int range = maxOffset();
  if (range <= 0) return kTrackTop;
  // The thumb travels only the track's free part. With 26 lines and offset 13 its top is 10 + 188
  // = 198, and its end meets the track's end at 386.
  return kTrackTop + (kTrackHeight - ThumbHeight()) * std::clamp(scrollOffset_, 0, range) / range;
}

void WorkMinigame::scrollBy(int lines) {
  if (lineCount() <= kVisibleLines) return;
  scrollOffset_ = std::clamp(scrollOffset_ + lines, 0, maxOffset());
}

void WorkMinigame::endPointerTracking() {
  isDraggingScrollBar_ = false;
  swipeTracking_ = false;
  swipeConsumed_ = false;
  swipeAccumY_ = 0;
}

void WorkMinigame::updateScrollInput() {
  const std::optional<ui::Point> pointer = ui::GetDragPosition();
  if (isDraggingScrollBar_ && pointer && !ui::IsDragReleased()) {
    const int range = maxOffset();
    const int free = kTrackHeight - ThumbHeight();
    if (range > 0 && free > 0) {
      // Measured from where the drag began, not from the last tick, so rounding does not add up.
      // With 26 lines, 94 px down is 94 / 188 * 13 + 0.5 = 7 lines. The clamp below keeps the
      // conversion to int in range.
      const double moved = static_cast<double>(pointer->y - dragStartY_) / free * range + 0.5;
      const auto lines = static_cast<int>(std::trunc(std::clamp(moved, -1e6, 1e6)));
      scrollOffset_ = std::clamp(dragStartOffset_ + lines, 0, range);
    }
  }
  if (swipeTracking_ && pointer) {
    // Up to 10 px of movement counts as a plain tap; once past that, the swipe scrolls until it is
    // let go.
    if (std::abs(pointer->y - swipeStartY_) > kSwipeThreshold) swipeConsumed_ = true;
    if (swipeConsumed_) {
      // Moving up scrolls towards newer lines. Pixels short of a full line are kept: 30 px scrolls
      // one line and leaves 2 for the next tick.
      swipeAccumY_ += swipeLastY_ - pointer->y;
      for (; swipeAccumY_ >= kLineHeight; swipeAccumY_ -= kLineHeight) scrollBy(1);
      for (; swipeAccumY_ <= -kLineHeight; swipeAccumY_ += kLineHeight) scrollBy(-1);
    }
    swipeLastY_ = pointer->y;
  }
  // A release can happen between ticks without being seen (a click within one tick, a lost
  // window focus): whenever nothing is held, the thumb and the swipe let go.
  if (!pointer || ui::IsDragReleased()) endPointerTracking();
  // One line a tick, whatever the size of the wheel's movement.
  const double wheel = platform::CurrentInput().wheelY;
  if (wheel > 0) {
    scrollBy(-1);
  } else if (wheel < 0) {
    scrollBy(1);
  }
}

void WorkMinigame::jumpTo(int y) {
  const int range = maxOffset();
  const int height = ThumbHeight();
  if (range <= 0 || kTrackHeight - height <= 0) return;
  // Puts the thumb's middle at y: with 26 lines, y 198 gives (198 - 10 - 94) / 188 = 0.5, which
  // rounds to offset 7.
  const double ratio =
      std::clamp((y - kTrackTop - height / 2.0) / static_cast<double>(kTrackHeight - height), 0.0, 1.0);
  scrollOffset_ = std::min(range, static_cast<int>(std::floor(range * ratio + 0.5)));
}

bool WorkMinigame::handleScrollTap(int x, int y) {
  if (isDraggingScrollBar_) return true;
  const int mainX = config::GetMainWindowX();
  const bool onTrack =
      x >= mainX + kTrackX && x < mainX + kTrackX + kTrackWidth && y >= kTrackTop && y < kTrackTop + kTrackHeight;
  // Tested before the text area, whose 696 px overlap the track's first 6. Pressing the thumb
  // starts a drag without moving it; pressing the track elsewhere jumps there.
  if (onTrack) {
    const int top = ThumbTop();
    if (lineCount() > kVisibleLines && y >= top && y < top + ThumbHeight()) {
      isDraggingScrollBar_ = true;
      dragStartY_ = y;
      dragStartOffset_ = scrollOffset_;
    } else {
      jumpTo(y);
    }
  } else if (x >= mainX && x < mainX + kTextAreaWidth && y <= kTextAreaBottom) {
    swipeTracking_ = true;
    swipeStartY_ = swipeLastY_ = y;
    swipeConsumed_ = false;
    swipeAccumY_ = 0;
  } else {
    return false;
  }
  // Pressed and released within this tick: nothing is left to follow.
  if (!ui::GetDragPosition()) endPointerTracking();
  return true;
}

}  // namespace velmora::scenes
