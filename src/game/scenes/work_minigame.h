#pragma once
// The work minigame: the numbers 1 to 24 in shuffled cells over the command panel, pressed in
// ascending order against a 30-second clock. Every correct press pays (or adds a percent of work
// progress) and shows one more piece of a short story in the main area, which scrolls along like
// output on a work screen. The story scene hosts it and settles the reward when it reports its end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/minigame.h"

namespace velmora::scenes {

enum class WorkMinigameMode { Normal = 0, Unlimited = 1, Progress = 2 };

// "unlimited" and "progress" choose those modes; any other text (also empty) is normal.
[[nodiscard]] WorkMinigameMode WorkModeFromText(std::string_view text);
// "normal", "unlimited" or "progress".
[[nodiscard]] std::string_view WorkModeName(WorkMinigameMode mode);
// The yen a number of correct presses earns (10000 each), held at the largest int64.
[[nodiscard]] std::int64_t WorkReward(std::int64_t clicks);

class WorkMinigame final : public Minigame {
 public:
  enum class GamePhase { Countdown = 0, Playing = 1, Finished = 2 };
  using FinishedCallback = std::function<void(std::int64_t totalClicks)>;

  static constexpr int kCells = 24;
  static constexpr int kVisibleLines = 13;
  // Unlimited play can run for hours: older lines are dropped past this many.
  static constexpr std::size_t kMaxLines = 1000;
  static constexpr int kWrapWidth = 658;
  static constexpr int kLimitSeconds = 30;
  static constexpr int kCountdownSeconds = 3;

  // Use NewWorkMinigame.
  WorkMinigame(FinishedCallback onFinished, WorkMinigameMode mode, std::int64_t workProgress);
  WorkMinigame(const WorkMinigame&) = delete;
  WorkMinigame& operator=(const WorkMinigame&) = delete;

  void Update() override;
  void Draw(platform::Image& screen) override;
  // kind, phase, mode, unlimited, remaining_seconds, countdown, numbers, visible, target_num,
  // total_clicks, reward, progress_rate, text_set, line_count, scroll_offset, dragging, status,
  // lines (the shown window), close_button (unlimited mode).
  void DumpState(nlohmann::ordered_json& out) const override;

  [[nodiscard]] WorkMinigameMode Mode() const { return mode_; }
  [[nodiscard]] GamePhase Phase() const { return phase_; }
  [[nodiscard]] int ProgressRate() const { return progressRate_; }
  [[nodiscard]] std::int64_t TotalClicks() const { return totalClicks_; }
  [[nodiscard]] int TargetNum() const { return targetNum_; }
  [[nodiscard]] int CurrentCount() const { return currentCount_; }
  [[nodiscard]] const std::array<int, kCells>& Numbers() const { return numbers_; }
  [[nodiscard]] const std::array<bool, kCells>& IsVisible() const { return isVisible_; }
  [[nodiscard]] std::string_view SelectedTextSetKey() const { return selectedTextSetKey_; }
  [[nodiscard]] const std::deque<std::string>& CodeLines() const { return codeLines_; }
  [[nodiscard]] int ScrollOffset() const { return scrollOffset_; }
  [[nodiscard]] bool IsDraggingScrollBar() const { return isDraggingScrollBar_; }
  [[nodiscard]] bool IsSwipeTracking() const { return swipeTracking_; }
  // The status line as shown after the last Update or Draw.
  [[nodiscard]] const std::string& StatusText() const { return statusText_; }
  // The whole seconds the status line shows (30 … 1); 0 when no clock runs.
  [[nodiscard]] std::int64_t RemainingSeconds() const;
  // The close button of unlimited mode; null in the other modes.
  [[nodiscard]] const MinigameCloseButton* CloseButton() const { return closeBtn_ ? &*closeBtn_ : nullptr; }
  // The scroll bar's thumb as drawn (only meaningful with more than 13 lines).
  [[nodiscard]] int ThumbHeight() const;
  [[nodiscard]] int ThumbTop() const;

 private:
  struct StatusValues {
    GamePhase phase = GamePhase::Countdown;
    std::int64_t seconds = 0, reward = 0;
    int progress = 0;
    bool operator==(const StatusValues&) const = default;
  };

  void newGrid();
  void setNewText(std::string_view text);
  void addSegmentToDisplay();
  void appendLines(std::vector<std::string> lines);
  [[nodiscard]] std::vector<std::string> wrap(std::string_view text) const;

  void updateCountdown();
  void updatePlaying();
  // True once the finished callback has been called: the caller must not touch the game again.
  [[nodiscard]] bool updateFinished();
  void finish();
  void pressAt(int x, int y);
  void advanceText();

  void updateScrollInput();
  [[nodiscard]] bool handleScrollTap(int x, int y);
  void endPointerTracking();
  void jumpTo(int y);
  void scrollBy(int lines);
  [[nodiscard]] int lineCount() const { return static_cast<int>(codeLines_.size()); }
  [[nodiscard]] int maxOffset() const;

  void refreshStatus();
  [[nodiscard]] std::int64_t playingSecondsLeft() const;

  std::int64_t startTime_ = 0;  // clock nanoseconds, like the other points in time
  std::int64_t limitDuration_ = std::int64_t{kLimitSeconds} * 1'000'000'000;
  std::array<int, kCells> numbers_{};
  std::array<bool, kCells> isVisible_{};
  int targetNum_ = 1;
  std::int64_t totalClicks_ = 0;
  std::string_view selectedTextSetKey_;
  std::deque<std::string> codeLines_;
  std::string currentText_;
  std::vector<std::string_view> textSegments_;  // views into currentText_
  std::size_t currentSegment_ = 0;
  std::span<const std::string_view> novelPoolKeys_;
  std::size_t novelIndex_ = 0;
  GamePhase phase_ = GamePhase::Countdown;
  std::int64_t countdownStart_ = 0;
  std::int64_t countdownDuration_ = std::int64_t{kCountdownSeconds} * 1'000'000'000;
  int currentCount_ = kCountdownSeconds;
  std::int64_t finishTime_ = 0;
  std::int64_t resultWaitDuration_ = 1'000'000'000;
  WorkMinigameMode mode_ = WorkMinigameMode::Normal;
  int progressRate_ = 0;
  std::optional<MinigameCloseButton> closeBtn_;
  FinishedCallback onFinished_;
  bool finishedReported_ = false;
  int scrollOffset_ = 0;
  bool isDraggingScrollBar_ = false;
  int dragStartY_ = 0, dragStartOffset_ = 0;
  bool swipeTracking_ = false;
  int swipeStartY_ = 0, swipeLastY_ = 0;
  bool swipeConsumed_ = false;
  double swipeAccumY_ = 0;

  // The status line is formatted only when what it shows changes.
  std::string statusText_;
  std::optional<StatusValues> statusValues_;
  std::string statusLanguage_;
};

// A game in the countdown phase. `workProgress` is the game's work_progress (clamped to 0..100);
// onFinished receives the number of correct presses once, when the player leaves the result.
[[nodiscard]] std::shared_ptr<WorkMinigame> NewWorkMinigame(WorkMinigame::FinishedCallback onFinished,
                                                            WorkMinigameMode mode, std::int64_t workProgress);

}  // namespace velmora::scenes
