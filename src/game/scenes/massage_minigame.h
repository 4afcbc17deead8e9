#pragma once
// The massage minigame: a model path is shown in a small box and the player traces it with the
// finger or mouse in a box of the same size below it, from the green start to the red end.
// Every checkpoint passed scores, less when reached out of order; each finished trace moves on
// to another pattern until 20 seconds of drawing time are used up. The total score is the
// massage experience earned. The big picture and the drawing box's background follow the ninth
// of the drawing box under the finger.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/minigame.h"
#include "platform/font.h"
#include "platform/graphics.h"

namespace velmora::scenes {

enum MassagePhase : int {
  MassagePhaseReady = 0,
  MassagePhaseDrawing = 1,
  MassagePhaseReview = 2,
  MassagePhaseResult = 3,
};

// A position in a box: 0..1 across its width and height.
struct Point {
  double X = 0, Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct PathPattern {
  std::string Name;
  std::vector<Point> Points;  // checkpoints in tracing order: the first is the start, the last the end
  std::string BackgroundSet;
  std::string MainBackgroundSet;
};

inline constexpr std::size_t kMassagePatternCount = 20;

// The twenty patterns, indexed 0..19; built once on first use.
[[nodiscard]] const std::vector<PathPattern>& MassagePatterns();

struct MassageBox {
  int X = 0, Y = 0, Width = 0, Height = 0;
  [[nodiscard]] bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

class MassageMinigame final : public Minigame {
 public:
  using EarnCallback = std::function<void(std::int64_t exp)>;
  using FinishedCallback = std::function<void()>;

  static constexpr std::size_t kTrailCapacity = 60;
  static constexpr double kTrailSpacing = 0.015;
  static constexpr double kStartRadius = 0.05;
  static constexpr double kCheckpointRadius = 0.08;
  static constexpr double kReadySeconds = 3;
  static constexpr double kReviewSeconds = 1;
  static constexpr double kResultSeconds = 2;
  static constexpr double kDrawingSeconds = 20;

  // Ready phase, first pattern chosen. `mode` "unlimited" has no time limit and a close button.
  MassageMinigame(EarnCallback onEarnPoints, FinishedCallback onFinished, std::string_view mode);

  void Update() override;
  void Draw(platform::Image& screen) override;
  void DumpState(nlohmann::ordered_json& out) const override;

  // The owner's answer to the earned experience, shown in the result.
  void SetLevelUpInfo(bool leveledUp, std::int64_t newLevel, std::int64_t pointsToNextLevel, bool isMaxLevel);

  [[nodiscard]] MassagePhase Phase() const { return phase_; }
  [[nodiscard]] bool Unlimited() const { return unlimited_; }
  [[nodiscard]] const PathPattern& CurrentPattern() const { return *currentPattern_; }
  [[nodiscard]] int PatternIndex() const { return patternIndex_; }
  [[nodiscard]] const std::vector<int>& UsedIndices() const { return usedIndices_; }
  [[nodiscard]] MassageBox DrawArea() const { return drawArea_; }
  [[nodiscard]] MassageBox PatternArea() const { return patternArea_; }
  [[nodiscard]] bool IsDrawing() const { return isDrawing_; }
  [[nodiscard]] int LastPassedCheckpoint() const { return lastPassedCheckpoint_; }
  [[nodiscard]] const std::vector<bool>& PassedCheckpoints() const { return passedCheckpoints_; }
  [[nodiscard]] std::int64_t PatternScore() const { return patternScore_; }
  [[nodiscard]] std::int64_t MassageExp() const { return massageExp_; }
  [[nodiscard]] std::int64_t CompletedPatterns() const { return completedPatterns_; }
  [[nodiscard]] double Accuracy() const { return accuracy_; }
  [[nodiscard]] const std::vector<Point>& Trail() const { return trailPoints_; }
  [[nodiscard]] int CurrentGridCell() const { return currentGridCell_; }
  [[nodiscard]] double AnimProgress() const { return animProgress_; }
  // Drawing time left in seconds (20 before drawing starts; stands still during a review).
  [[nodiscard]] double RemainingDrawingSeconds() const;
  // The seconds the time line shows: rounded up, 0 only once the time is used up; 0 in unlimited mode.
  [[nodiscard]] std::int64_t RemainingSeconds() const;
  // The ready countdown: 3, 2, 1.
  [[nodiscard]] std::int64_t CountdownSeconds() const;
  // The status text of the moment, one entry per line.
  [[nodiscard]] const std::vector<std::string>& StatusLines() const;
  // The time line's text while it is shown, else empty.
  [[nodiscard]] const std::string& TimeLine() const;
  [[nodiscard]] const MinigameCloseButton* CloseButton() const { return closeButton_.get(); }

  // Tests: continue a game from a given total, to reach the 64-bit limit.
  void SetMassageExpForTesting(std::int64_t exp) { massageExp_ = exp; }

 private:
  // The pictures of a background set, looked up once: index 0 for `<set>_default`, 1 + cell for
  // `<set>_<cell>`.
  struct BackgroundImages {
    std::string Set;
    std::array<std::string, 10> Names;
    std::array<platform::ImagePtr, 10> Images;
  };
  // The scale of a background drawn into a box, kept while its picture name stays the same.
  struct ScaleCache {
    std::string Name;
    float ScaleX = 1, ScaleY = 1;
  };

  const BackgroundImages& backgroundsFor(const std::string& set);
  const PathPattern& nextRandomPattern();
  void resetDrawingState();
  void beginPattern();
  void updateDrawing(std::int64_t now);
  void appendTrail(Point p);
  void tryPassCheckpoint(Point p, std::int64_t now);
  void finishDrawing(std::int64_t now);
  void endGame(std::int64_t now);
  [[nodiscard]] std::int64_t drawingNanosUsed(std::int64_t now) const;
  [[nodiscard]] bool drawingTimeUsedUp(std::int64_t now) const;

  void refreshTexts() const;
  // Draws the set's picture for the current ninth scaled into the box; false when it is missing.
  bool drawBackground(platform::Image& screen, const BackgroundImages& images, ScaleCache& cache, float x, float y,
                      float width, float height) const;
  void drawTexts(platform::Image& screen, int mainX);
  void drawCountdown(platform::Image& screen, int mainX);

  MassagePhase phase_ = MassagePhaseReady;
  const PathPattern* currentPattern_ = nullptr;
  int patternIndex_ = -1;
  const std::vector<PathPattern>& allPatterns_;
  std::vector<int> usedIndices_;
  MassageBox drawArea_;
  MassageBox patternArea_;
  int lastPassedCheckpoint_ = -1;
  std::vector<bool> passedCheckpoints_;
  std::int64_t patternScore_ = 0;
  bool isDrawing_ = false;
  std::vector<Point> trailPoints_;
  int currentGridCell_ = -1;
  ScaleCache drawBgScale_;
  ScaleCache mainBgScale_;
  double accuracy_ = 0;
  std::int64_t massageExp_ = 0;
  bool leveledUp_ = false;
  std::int64_t newLevel_ = 0;
  std::int64_t pointsToNextLevel_ = 0;
  bool isMaxLevel_ = false;
  std::int64_t readyTimer_ = 0;
  std::int64_t reviewTimer_ = 0;
  std::int64_t resultTimer_ = 0;
  std::int64_t gameStartTime_ = 0;
  std::int64_t completedPatterns_ = 0;
  std::int64_t pausedTime_ = 0;  // nanoseconds of review, not counted as drawing time
  double animProgress_ = 0;
  EarnCallback onEarnPoints_;
  FinishedCallback onFinished_;
  bool earned_ = false;
  bool finished_ = false;
  bool unlimited_ = false;
  std::unique_ptr<MinigameCloseButton> closeButton_;

  std::vector<BackgroundImages> backgrounds_;  // one per set the table names
  const BackgroundImages* drawBackgrounds_ = nullptr;
  const BackgroundImages* mainBackgrounds_ = nullptr;

  // Texts are formatted only when what they show changes.
  struct TextCache {
    bool valid = false;
    std::string language;
    MassagePhase phase = MassagePhaseReady;
    std::int64_t exp = 0, level = 0, toNext = 0, seconds = -1, countdown = -1;
    bool leveledUp = false, maxLevel = false;
    std::vector<std::string> status;
    std::string label;
    std::string timeLine;
    std::string countdownText;
  };
  mutable TextCache texts_;
  std::shared_ptr<platform::FontFace> countdownFace_;     // size 72, of the language's font
  std::shared_ptr<platform::FontFace> countdownFaceFor_;  // the size-24 face it was made from
};

[[nodiscard]] std::shared_ptr<MassageMinigame> NewMassageMinigame(MassageMinigame::EarnCallback onEarnPoints,
                                                                  MassageMinigame::FinishedCallback onFinished,
                                                                  std::string_view mode);

}  // namespace velmora::scenes
