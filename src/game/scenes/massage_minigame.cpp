/*
 * Runs a tracing game in which the player follows the points of a pattern inside a box. Update
 * moves by the clock from ready to drawing and review in turn, and at last to the result. A trace
 * ends in finishDrawing, which books its score and starts the review, after which the next pattern
 * is picked. The time limit or, in unlimited mode, the close button leads to endGame, which
 * reports the total to the owner; a tap on the result then reports the finish. Reviews do not use
 * up drawing time, because pausedTime_ collects their length.
 */
#include "game/scenes/massage_minigame.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/state/saturate.h"
#include "game/ui/input.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace velmora::scenes {

namespace {

// The boxes stand one above the other: the upper covers y from 40 to 275 and the lower starts at
// 294, leaving 18 rows between them.
constexpr int kBoxSide = 236;
constexpr int kBoxLeftInset = 10;
constexpr int kPatternBoxTop = 40;
constexpr int kDrawBoxTop = 294;

// Traced points are fractions of the box side, so the radii and the trail spacing compared with
// this are fractions too.
double Distance(const Point& a, const Point& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Points for a checkpoint reached after skipping `gap` others (a step back counts as a long skip).
std::int64_t PointsForGap(std::int64_t gap) {
  // The next checkpoint in order has a gap of 0 and earns 10. Going from 2 straight to 5 skips two
  // and earns 2, and four or more skipped earn nothing.
  constexpr std::array<std::int64_t, 4> kPoints{10, 5, 2, 1};
  return gap >= 0 && gap < 4 ? kPoints[static_cast<std::size_t>(gap)] : 0;
}

bool HasPassed(std::int64_t now, std::int64_t start, double seconds) {
  return state::SaturatingSub(now, start) >= platform::SecondsToNanos(seconds);
}

}  // namespace

std::shared_ptr<MassageMinigame> NewMassageMinigame(MassageMinigame::EarnCallback onEarnPoints,
                                                    MassageMinigame::FinishedCallback onFinished,
                                                    std::string_view mode) {
  return std::make_shared<MassageMinigame>(std::move(onEarnPoints), std::move(onFinished), mode);
}

// Any mode other than "unlimited" gives the timed game.
MassageMinigame::MassageMinigame(EarnCallback onEarnPoints, FinishedCallback onFinished, std::string_view mode)
    : allPatterns_(MassagePatterns()),
      onEarnPoints_(std::move(onEarnPoints)),
      onFinished_(std::move(onFinished)),
      unlimited_(mode == "unlimited") {
  // Both boxes stand in the panel's column, on the side it had when the game began.
  const int panelX = config::GetCommandWindowX();
  drawArea_ = {panelX + kBoxLeftInset, kDrawBoxTop, kBoxSide, kBoxSide};
  patternArea_ = {panelX + kBoxLeftInset, kPatternBoxTop, kBoxSide, kBoxSide};

  // Sized once for the longest pattern so that no tick allocates.
  usedIndices_.reserve(allPatterns_.size());
  trailPoints_.reserve(kTrailCapacity);
  std::size_t mostPoints = 0;
  for (const PathPattern& pattern : allPatterns_) mostPoints = std::max(mostPoints, pattern.Points.size());
  passedCheckpoints_.reserve(mostPoints);

  // Every background a pattern can ask for is looked up now, not while drawing.
  backgrounds_.reserve(2 * allPatterns_.size());
  for (const PathPattern& pattern : allPatterns_) {
    (void)backgroundsFor(pattern.BackgroundSet);
    (void)backgroundsFor(pattern.MainBackgroundSet);
  }

  // Without a time limit this button is the only way to the result, so the timed game has none.
  if (unlimited_) closeButton_ = std::make_unique<MinigameCloseButton>("MassageMinigame");
  // Has to come before resetDrawingState, which sizes the checkpoint flags by currentPattern_.
  currentPattern_ = &nextRandomPattern();
  resetDrawingState();
  // Taken last, so the picture lookups above do not shorten the countdown.
  readyTimer_ = platform::GetClock().NowNanos();
}

// Finds a set by name or loads it. The default picture has index 0 and grid cell n has index n +
// 1, so the value -1 of currentGridCell_, no cell, corresponds to the default.
const MassageMinigame::BackgroundImages& MassageMinigame::backgroundsFor(const std::string& set) {
  for (const BackgroundImages& images : backgrounds_) {
    if (images.Set == set) return images;
  }
  // The constructor reserved room for two sets a pattern, so this never moves the elements that
  // drawBackgrounds_ and mainBackgrounds_ point to.
  BackgroundImages& images = backgrounds_.emplace_back();
  images.Set = set;
  images.Names[0] = set + "_default";
  for (std::size_t cell = 0; cell < 9; ++cell) images.Names[cell + 1] = fmt::format("{}_{}", set, cell);
  for (std::size_t i = 0; i < images.Names.size(); ++i) images.Images[i] = assets::GetImage(images.Names[i]);
  return images;
}

// Picks among the patterns not used yet, so none returns before all have had their turn. When all
// are used a new round starts, and its first pick may be the pattern just played.
const PathPattern& MassageMinigame::nextRandomPattern() {
  // The smaller count keeps the index inside both allPatterns_ and the fixed candidates array.
  const int count = static_cast<int>(std::min(allPatterns_.size(), kMassagePatternCount));
  std::array<int, kMassagePatternCount> candidates{};
  int candidateCount = 0;
  for (int i = 0; i < count; ++i) {
    if (std::find(usedIndices_.begin(), usedIndices_.end(), i) == usedIndices_.end())
      candidates[static_cast<std::size_t>(candidateCount++)] = i;
  }
  if (candidateCount == 0) {
    usedIndices_.clear();
    for (int i = 0; i < count; ++i) candidates[static_cast<std::size_t>(candidateCount++)] = i;
  }
  const std::int64_t pick = platform::GetRandom().IntN(candidateCount);
  // The pick is a place in the candidates, not a pattern number: with five patterns of which 1 and
  // 3 are used, the candidates are 0, 2 and 4, and a pick of 1 gives pattern 2.
  patternIndex_ = candidates[static_cast<std::size_t>(pick)];
  usedIndices_.push_back(patternIndex_);
  const PathPattern& pattern = allPatterns_[static_cast<std::size_t>(patternIndex_)];
  drawBackgrounds_ = &backgroundsFor(pattern.BackgroundSet);
  mainBackgrounds_ = &backgroundsFor(pattern.MainBackgroundSet);
  return pattern;
}

// Leaves the trail and lastPassedCheckpoint_ alone; beginPattern and the start of a trace reset
// those themselves.
void MassageMinigame::resetDrawingState() {
  passedCheckpoints_.assign(currentPattern_->Points.size(), false);
  patternScore_ = 0;
  isDrawing_ = false;
  currentGridCell_ = -1;
}

// The caller sets currentPattern_ first. The constructor has already chosen the first one, so the
// ready phase has a pattern too.
void MassageMinigame::beginPattern() {
  phase_ = MassagePhaseDrawing;
  trailPoints_.clear();
  lastPassedCheckpoint_ = -1;
  resetDrawingState();
}

// Time since drawing first began, less the reviews already over: begun at 10 s with 4 s of
// reviews, it is 26 s at 40 s. A review still running is not in pausedTime_ yet.
std::int64_t MassageMinigame::drawingNanosUsed(std::int64_t now) const {
  return state::SaturatingSub(state::SaturatingSub(now, gameStartTime_), pausedTime_);
}

bool MassageMinigame::drawingTimeUsedUp(std::int64_t now) const {
  return drawingNanosUsed(now) >= platform::SecondsToNanos(kDrawingSeconds);
}

void MassageMinigame::Update() {
  // Nothing more happens once the owner has been told the game is over.
  if (finished_) return;
  // One reading serves the whole tick, so all timers are compared with the same moment.
  const std::int64_t now = platform::GetClock().NowNanos();
  switch (phase_) {
    case MassagePhaseReady:
      if (HasPassed(now, readyTimer_, kReadySeconds)) {
        gameStartTime_ = now;
        beginPattern();
      }
      break;
    case MassagePhaseDrawing:
      // Tested before the pointer is looked at, so a checkpoint reached on the tick the time runs
      // out no longer counts.
      if (!unlimited_ && drawingTimeUsedUp(now)) {
        endGame(now);
        break;
      }
      if (unlimited_ && closeButton_) {
        // Placed before the test, so the tap is compared with where the button stands now. A tap
        // on it never reaches the tracing below.
        closeButton_->Place();
        const auto tap = ui::GetJustTappedPosition();
        if (tap && closeButton_->Contains(tap->x, tap->y)) {
          endGame(now);
          break;
        }
      }
      updateDrawing(now);
      break;
    case MassagePhaseReview:
      if (HasPassed(now, reviewTimer_, kReviewSeconds)) {
        // The pause as it really lasted, so that the drawing clock resumes where it stopped.
        pausedTime_ = state::SaturatingAdd(pausedTime_, state::SaturatingSub(now, reviewTimer_));
        if (!unlimited_ && drawingTimeUsedUp(now)) {
          endGame(now);
        } else {
          currentPattern_ = &nextRandomPattern();
          beginPattern();
        }
      }
      break;
    case MassagePhaseResult:
      // The result stays for at least kResultSeconds, so a tap still meant for the tracing does
      // not dismiss it unread.
      if (HasPassed(now, resultTimer_, kResultSeconds) && ui::IsJustTapped()) {
        finished_ = true;
        // Taken out first: the owner may destroy this game from inside the call.
        const FinishedCallback done = std::move(onFinished_);
        onFinished_ = nullptr;
        if (done) done();
        // Returns instead of breaking, because the lines after the switch touch members of a game
        // that may be destroyed by now.
        return;
      }
      break;
  }
  // Advances by tick and not by the clock: a round from 0 to 1 takes about 50 ticks.
  animProgress_ += 0.02;
  if (animProgress_ > 1) animProgress_ = 0;
}

// Inside the box a running trace is extended, and a new one begins only near the first point of
// the pattern; elsewhere in the box nothing happens. A pattern without points can never be
// started.
void MassageMinigame::updateDrawing(std::int64_t now) {
  const auto pointer = ui::GetDragPosition();
  if (pointer && drawArea_.Contains(pointer->x, pointer->y)) {
    const Point p{static_cast<double>(pointer->x - drawArea_.X) / static_cast<double>(drawArea_.Width),
                  static_cast<double>(pointer->y - drawArea_.Y) / static_cast<double>(drawArea_.Height)};
    if (isDrawing_) {
      appendTrail(p);
      // The box is split three by three, numbered row by row: x 0.5 and y 0.8 give column 1 and
      // row 2, which is cell 7.
      const int column = static_cast<int>(std::floor(3 * p.X));
      const int row = static_cast<int>(std::floor(3 * p.Y));
      currentGridCell_ = column < 0 || row < 0 || column > 2 || row > 2 ? -1 : column + 3 * row;
      // Has to come last: passing the final checkpoint ends the trace and sets currentGridCell_
      // back to -1.
      tryPassCheckpoint(p, now);
      return;
    }
    const std::vector<Point>& points = currentPattern_->Points;
    if (!points.empty() && Distance(p, points.front()) < kStartRadius) {
      // The start point itself is passed like any other checkpoint on a later tick.
      isDrawing_ = true;
      lastPassedCheckpoint_ = -1;
      passedCheckpoints_.assign(points.size(), false);
      patternScore_ = 0;
      trailPoints_.clear();
      trailPoints_.push_back(p);
    }
    return;
  }
  // Lifting the finger or leaving the box ends the trace.
  if (isDrawing_) finishDrawing(now);
}

// Skips points too close to the last one kept and drops the oldest at capacity, so the reserved
// storage is enough. Scoring uses the pointer itself and not this trail.
void MassageMinigame::appendTrail(Point p) {
  if (!trailPoints_.empty() && Distance(p, trailPoints_.back()) < kTrailSpacing) return;
  if (trailPoints_.size() >= kTrailCapacity) trailPoints_.erase(trailPoints_.begin());
  trailPoints_.push_back(p);
}

// Passes at most one checkpoint a tick, the lowest open one in reach; another within reach has to
// wait for a later tick.
void MassageMinigame::tryPassCheckpoint(Point p, std::int64_t now) {
  const std::vector<Point>& points = currentPattern_->Points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (passedCheckpoints_[i] || !(Distance(p, points[i]) < kCheckpointRadius)) continue;
    const auto index = static_cast<std::int64_t>(i);
    // The starting value -1 gives the first point a gap of 0. With 1 passed last, point 2 has a
    // gap of 0 and point 4 a gap of 2.
    std::int64_t gap = index - lastPassedCheckpoint_ - 1;
    // A step back from 3 to 1 comes out as -3. It is replaced by the number of points, which earns
    // nothing in a pattern of four points or more.
    if (gap < 0) gap = static_cast<std::int64_t>(points.size());
    patternScore_ = state::SaturatingAdd(patternScore_, PointsForGap(gap));
    passedCheckpoints_[i] = true;
    // Moves back as well after a step back, so the next gap is measured from there.
    lastPassedCheckpoint_ = static_cast<int>(i);
    if (std::all_of(passedCheckpoints_.begin(), passedCheckpoints_.end(), [](bool passed) { return passed; })) {
      finishDrawing(now);
    }
    return;
  }
}

// A trace broken off early is booked like a full one: its score is added and the pattern counts as
// completed.
void MassageMinigame::finishDrawing(std::int64_t now) {
  isDrawing_ = false;
  currentGridCell_ = -1;
  const std::size_t count = currentPattern_->Points.size();
  // Ten is the most a checkpoint can earn, so 60 scored on 8 points gives 0.75. A pattern without
  // points gives 0 instead of a division by zero.
  accuracy_ = count == 0 ? 0 : static_cast<double>(patternScore_) / (10.0 * static_cast<double>(count));
  massageExp_ = state::SaturatingAdd(massageExp_, patternScore_);
  completedPatterns_ = state::SaturatingAdd(completedPatterns_, 1);
  phase_ = MassagePhaseReview;
  reviewTimer_ = now;
}

void MassageMinigame::endGame(std::int64_t now) {
  // A trace still in progress is dropped: it counts for nothing.
  isDrawing_ = false;
  currentGridCell_ = -1;
  // The total is reported once at most. The call comes before the phase changes, so level data set
  // from inside it is in place when the result is first shown. It must leave this game alive, as
  // members are written after it.
  if (!earned_) {
    earned_ = true;
    const EarnCallback earn = std::move(onEarnPoints_);
    onEarnPoints_ = nullptr;
    if (earn) earn(massageExp_);
  }
  phase_ = MassagePhaseResult;
  resultTimer_ = now;
}

// May be called before or during the result phase, since refreshTexts compares these values with
// its cached ones and rebuilds the result lines when they differ.
void MassageMinigame::SetLevelUpInfo(bool leveledUp, std::int64_t newLevel, std::int64_t pointsToNextLevel,
                                     bool isMaxLevel) {
  leveledUp_ = leveledUp;
  newLevel_ = newLevel;
  pointsToNextLevel_ = pointsToNextLevel;
  isMaxLevel_ = isMaxLevel;
}

double MassageMinigame::RemainingDrawingSeconds() const {
  // gameStartTime_ is not set until drawing begins, so the full time is given without it.
  if (phase_ == MassagePhaseReady) return kDrawingSeconds;
  const std::int64_t now = platform::GetClock().NowNanos();
  std::int64_t used = drawingNanosUsed(now);
  // The clock stands still while a trace is reviewed.
  if (phase_ == MassagePhaseReview) used = state::SaturatingSub(used, state::SaturatingSub(now, reviewTimer_));
  const std::int64_t left = state::SaturatingSub(platform::SecondsToNanos(kDrawingSeconds), used);
  return left > 0 ? static_cast<double>(left) / 1e9 : 0.0;
}

// In unlimited mode 0 means that there is no limit, not that the time is up.
std::int64_t MassageMinigame::RemainingSeconds() const {
  return unlimited_ ? 0 : ShownSeconds(RemainingDrawingSeconds());
}

std::int64_t MassageMinigame::CountdownSeconds() const {
  const std::int64_t elapsed = state::SaturatingSub(platform::GetClock().NowNanos(), readyTimer_);
  const std::int64_t left = state::SaturatingSub(platform::SecondsToNanos(kReadySeconds), elapsed);
  return ShownSeconds(static_cast<double>(left) / 1e9);
}

// Rebuilds a text only when a value it shows has changed, so asking for it on every frame does not
// format it again. A change of language makes all of them stale.
void MassageMinigame::refreshTexts() const {
  TextCache& t = texts_;
  const std::string& language = localization::GetLanguage();
  const bool sameBase = t.valid && t.language == language;
  const bool resultChanged = t.exp != massageExp_ || t.level != newLevel_ || t.toNext != pointsToNextLevel_ ||
                             t.leveledUp != leveledUp_ || t.maxLevel != isMaxLevel_;
  if (!sameBase || t.phase != phase_ || (phase_ == MassagePhaseResult && resultChanged)) {
    t.status.clear();
    switch (phase_) {
      case MassagePhaseReady: t.status.push_back(localization::UI("massage_ready")); break;
      case MassagePhaseDrawing: t.status.push_back(localization::UI("massage_drawing")); break;
      case MassagePhaseReview: t.status.push_back(localization::UI("massage_review")); break;
      case MassagePhaseResult:
        // The level-up is tested first, so a player who has just reached the highest level sees
        // that and not the line for the maximum.
        if (leveledUp_) {
          t.status.push_back(localization::UIF("massage_result_levelup", {massageExp_}));
          t.status.push_back(localization::UIF("massage_levelup", {newLevel_}));
        } else if (isMaxLevel_) {
          t.status.push_back(localization::UIF("massage_result_max", {massageExp_}));
        } else {
          t.status.push_back(localization::UIF("massage_result", {massageExp_, pointsToNextLevel_}));
        }
        break;
    }
    t.phase = phase_;
    t.exp = massageExp_, t.level = newLevel_, t.toNext = pointsToNextLevel_;
    t.leveledUp = leveledUp_, t.maxLevel = isMaxLevel_;
  }
  const bool timeShown = !unlimited_ && (phase_ == MassagePhaseDrawing || phase_ == MassagePhaseReview);
  // -1 stands for no time shown. As it differs from a shown value, the line is emptied once on
  // leaving the timed phases.
  const std::int64_t seconds = timeShown ? RemainingSeconds() : -1;
  if (!sameBase || seconds != t.seconds) {
    t.timeLine = timeShown ? localization::UIF("massage_time_remaining", {seconds}) : std::string();
    t.seconds = seconds;
  }
  const std::int64_t countdown = phase_ == MassagePhaseReady ? CountdownSeconds() : -1;
  if (!sameBase || countdown != t.countdown) {
    t.countdownText = countdown >= 0 ? std::to_string(countdown) : std::string();
    t.countdown = countdown;
  }
  if (!sameBase) {
    t.label = localization::UI("massage_pattern");
    t.language = language;
  }
  t.valid = true;
}

// The reference leads into the cache, so a later refresh can change the lines behind it.
const std::vector<std::string>& MassageMinigame::StatusLines() const {
  refreshTexts();
  return texts_.status;
}

const std::string& MassageMinigame::TimeLine() const {
  refreshTexts();
  return texts_.timeLine;
}

void MassageMinigame::DumpState(nlohmann::ordered_json& out) const {
  out["kind"] = "massage";
  out["phase"] = static_cast<int>(phase_);
  out["mode"] = unlimited_ ? "unlimited" : "normal";
  out["unlimited"] = unlimited_;
  out["remaining_seconds"] = RemainingSeconds();
  out["pattern_index"] = patternIndex_;
  out["pattern_name"] = currentPattern_->Name;
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const Point& p : currentPattern_->Points) points.push_back({p.X, p.Y});
  out["points"] = std::move(points);
  // Holds the picks of the current round in order, the pattern on show being the last.
  out["used_indices"] = usedIndices_;
  out["is_drawing"] = isDrawing_;
  out["pattern_score"] = patternScore_;
  out["massage_exp"] = massageExp_;
  out["completed_patterns"] = completedPatterns_;
  out["trail_len"] = trailPoints_.size();
  out["last_passed_checkpoint"] = lastPassedCheckpoint_;
  out["grid_cell"] = currentGridCell_;
  out["accuracy"] = accuracy_;
  out["status"] = StatusLines();
  out["draw_area"] = {{"x", drawArea_.X}, {"y", drawArea_.Y}, {"width", drawArea_.Width}, {"height", drawArea_.Height}};
  out["pattern_area"] = {
      {"x", patternArea_.X}, {"y", patternArea_.Y}, {"width", patternArea_.Width}, {"height", patternArea_.Height}};
}

}  // namespace velmora::scenes
