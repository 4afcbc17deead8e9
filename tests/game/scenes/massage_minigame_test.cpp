// The massage minigame: the pattern table, starting and scoring traces, the drawing clock and
// its pauses, the trail, the pictures of the ninth under the finger, the result texts, the
// callbacks and the unlimited mode's close button.
#include "game/scenes/massage_minigame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/animation/allocation_counter.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/random.h"
#include "test_support.h"

namespace velmora::scenes {
namespace {

using platform::Color;
using testing::PixelAt;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// The virtual clock is advanced in nanoseconds, so one second is a thousand million steps and a
// phase limit can be tested one step before it is reached.
constexpr std::int64_t kSecond = 1'000'000'000;
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kRed{255, 0, 0, 255};

// Slot 0 is the `_default` picture, slot 1 + n the picture of ninth n.
Color MainColor(int slot) { return {static_cast<std::uint8_t>(10 + 20 * slot), 200, 40, 255}; }
// Blue is 200 here and 40 in MainColor, so a box pixel can't be mistaken for one of the large
// picture. The highest slot, 9, gives 10 + 20 * 9 = 190, which still fits a byte.
Color BoxColor(int slot) { return {40, static_cast<std::uint8_t>(10 + 20 * slot), 200, 255}; }

// The name must be in the table, since the result is a reference to the entry found. The reference
// stays usable because the table is built once.
const PathPattern& PatternNamed(std::string_view name) {
  const auto& table = MassagePatterns();
  const auto it = std::find_if(table.begin(), table.end(), [&](const PathPattern& p) { return p.Name == name; });
  EXPECT_NE(it, table.end()) << name;
  return *it;
}

// Brings a computed mirror value to the same double as the four-decimal literal: 1 - 0.441 becomes
// 5590 after scaling and rounding, and 5590 / 10000 is 0.559.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// By default everything is there; a test switches one kind of picture off by naming its field.
struct ContentOptions {
  bool backgrounds = true;
  bool closePicture = true;
};

// Drives one game by hand: tests queue pointer events in input_, run ticks and move clock_
// themselves, so no result depends on real time. The game's two callbacks are recorded here and
// can be extended by a test through the hooks.
class MassageMinigameTest : public testing::HeadlessTest {
 protected:
  // The virtual clock is installed before any game is made, so the countdown runs on it from its
  // first moment. Panel side and seed are global, so they are set to known values here.
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::SetClock(&clock_);
    config::SetCommandPanelRight(true);
    platform::GetRandom().Seed(1);
    LoadContent({});
  }
  // The game goes first, while the assets and the input it may use still exist. The rest puts the
  // global state back, so the next test does not inherit a panel side, a language or a file tree.
  void TearDown() override {
    game_.reset();
    platform::SetCurrentInput({});
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    localization::ResetLocalization();
    config::SetCommandPanelRight(true);
    HeadlessTest::TearDown();
  }

  // The real fonts and texts; backgrounds of one colour a picture, at half size so that they
  // have to be scaled into their boxes.
  void LoadContent(ContentOptions options) {
    // A test may load content a second time with other options, so whatever the store holds from
    // the first time is dropped first.
    assets::ResetStore();
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    std::vector<std::pair<std::string, platform::Bytes>> files;
    for (const char* path : {"fonts/PixelMplus12-Regular.ttf", "fonts/fusion-pixel-12px-monospaced-zh_hans.ttf",
                             "fonts/fusion-pixel-12px-monospaced-zh_hant.ttf"}) {
      files.emplace_back(path, content->Read(path).value());
    }
    for (const char* code : localization::kLanguages) {
      const std::string path = fmt::format("locales/{}/ui.json", code);
      files.emplace_back(path, content->Read(path).value());
    }
    if (options.closePicture) files.emplace_back("ui/close.png", content->Read("ui/close.png").value());
    if (options.backgrounds) {
      // Slot 0 gets the suffix "default" and slots 1 to 9 get "0" to "8", so ninth 4 is drawn from
      // slot 5.
      for (int slot = 0; slot < 10; ++slot) {
        const std::string suffix = slot == 0 ? "default" : std::to_string(slot - 1);
        files.emplace_back("characters_scene/hitofude_mainbg1_" + suffix + ".png",
                           testing::SolidPng(352, 198, MainColor(slot)));
        files.emplace_back("characters_scene/hitofude_bg1_" + suffix + ".png",
                           testing::SolidPng(118, 118, BoxColor(slot)));
      }
    }
    files.emplace_back("scenarios/opening.json", testing::ToBytes("[]"));
    files.emplace_back("scenarios/recall_scenes.json", testing::ToBytes("[]"));
    auto tree = platform::MakeMemoryTree(std::move(files));
    // The store gets the new tree before tree_ is assigned, because the assignment destroys the
    // old one. Moving the unique_ptr leaves the tree at the same address, so the pointer handed
    // over stays valid.
    assets::SetFileTree(tree.get());
    tree_ = std::move(tree);
    testing::LogCapture quiet;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(assets::Load().has_value());
    localization::SetLanguage("ja");
  }

  // Replaces the current game, but earned_ and finished_ keep counting across games. The callbacks
  // record first and then run the hook, which is looked up at call time, so a test can set or
  // change a hook after the game has been made.
  MassageMinigame& Make(std::string_view mode = "normal") {
    game_ = NewMassageMinigame(
        [this](std::int64_t exp) {
          earned_.push_back(exp);
          if (onEarn_) onEarn_(exp);
        },
        [this] {
          ++finished_;
          if (onFinish_) onFinish_();
        },
        mode);
    return *game_;
  }
  // A game dealing the named pattern first: seeds are tried until one does.
  MassageMinigame& MakeWith(std::string_view name, std::string_view mode = "normal") {
    // The first pattern is dealt while the game is constructed, so the seed has to be set before
    // Make. Each attempt builds a whole new game, and the last one built is returned if no seed
    // fits.
    for (std::uint64_t seed = 1; seed < 2000; ++seed) {
      platform::GetRandom().Seed(seed);
      if (Make(mode).CurrentPattern().Name == name) return *game_;
    }
    ADD_FAILURE() << "no seed deals " << name << " first";
    return *game_;
  }

  // One Update with what the collector gathered, the clock standing still.
  void Tick() {
    // Everything queued since the last tick is handed over at once, so events queued together are
    // seen by the same Update.
    platform::SetCurrentInput(input_.NextTick());
    game_->Update();
  }
  // One tick of the 60 Hz loop: Update, then 1/60 s passes.
  void Step() {
    // Update runs before time passes, so an event queued before the step is handled at the current
    // time and the game sees the new time only on the next tick.
    Tick();
    clock_.AdvanceTick();
  }
  void Idle(int ticks) {
    for (int i = 0; i < ticks; ++i) Step();
  }
  // 3000 steps are 50 seconds, well over the countdown and the drawing time together. If the game
  // is already in the phase, no step runs.
  void UntilPhase(MassagePhase phase, int limit = 3000) {
    for (int i = 0; i < limit && game_->Phase() != phase; ++i) Step();
    ASSERT_EQ(game_->Phase(), phase);
  }
  // The screen pixel of a point of the drawing box.
  [[nodiscard]] std::pair<int, int> Pixel(Point p) const {
    // Rounds to the nearest pixel and keeps it inside the box. With a side of 236, 0.05 gives 11.8
    // and so pixel 12, while 1.0 gives 236 and is held at 235, the last pixel in the box.
    const MassageBox box = game_->DrawArea();
    const auto along = [](double v, int side) {
      return std::clamp(static_cast<int>(std::lround(v * side)), 0, side - 1);
    };
    return {box.X + along(p.X, box.Width), box.Y + along(p.Y, box.Height)};
  }
  // Runs one tick only: afterwards a trace may have started, but its start point is not scored
  // yet.
  void PressAt(Point p) {
    const auto [x, y] = Pixel(p);
    input_.MouseButton(true, x, y);
    Step();
  }
  void MoveTo(Point p) {
    const auto [x, y] = Pixel(p);
    input_.MouseMove(x, y);
    Step();
  }
  void MoveToPixel(int x, int y) {
    input_.MouseMove(x, y);
    Step();
  }
  // Lifts at the cursor's present position, so the event does not also count as a move.
  void Release() {
    input_.MouseButton(false, input_.Current().cursorX, input_.Current().cursorY);
    Step();
  }
  // A click pressed and released within one tick.
  void TapAt(int x, int y) {
    input_.MouseButton(true, x, y);
    input_.MouseButton(false, x, y);
    Step();
  }
  // Presses at the start and follows the path in steps of `step` of the box side, one position a
  // tick, while the trace lasts; the finger stays down.
  void Trace(const std::vector<Point>& points, double step = 0.006) {
    // Each segment is cut into equal moves no longer than `step`: a length of 0.225 needs 37.5
    // steps and so gets 38 moves. At least one move is made even if two points coincide. Both
    // loops watch IsDrawing because the trace ends by itself when the last checkpoint is passed.
    PressAt(points.front());
    for (std::size_t i = 1; i < points.size() && game_->IsDrawing(); ++i) {
      const Point a = points[i - 1], b = points[i];
      const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.X - a.X, b.Y - a.Y) / step)));
      for (int k = 1; k <= n && game_->IsDrawing(); ++k) {
        const double t = static_cast<double>(k) / n;
        MoveTo({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t});
      }
    }
    // Up to five ticks at rest on the last point, so that a trace that finishes only on a later
    // tick still gets to finish here.
    for (int k = 0; k < 5 && game_->IsDrawing(); ++k) Step();
  }
  // Pixels of about white in a band of rows of the message area.
  int InkIn(int x0, int x1, int y0, int y1) {
    // The ranges are half open: x1 and y1 are not counted. All three colours must exceed 200,
    // which neither MainColor nor BoxColor reaches, so the test backgrounds never count as ink.
    const auto pixels = Screen().ReadPixels().value();
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Four bytes a pixel, row after row: the pixel at x 2, y 1 starts at byte (width + 2) * 4.
        const std::size_t at = (static_cast<std::size_t>(y) * platform::kScreenWidth + static_cast<std::size_t>(x)) * 4;
        ink += pixels[at] > 200 && pixels[at + 1] > 200 && pixels[at + 2] > 200 ? 1 : 0;
      }
    }
    return ink;
  }

  // Moves only when a test or Step advances it.
  platform::VirtualClock clock_;
  // Owns the tree that the asset store reaches through a plain pointer, so it has to live until
  // that pointer is cleared in TearDown.
  std::unique_ptr<platform::FileTree> tree_;
  platform::InputCollector input_;
  // The fixture's own reference; a test drops it to see whether anything else keeps the game
  // alive.
  std::shared_ptr<MassageMinigame> game_;
  std::vector<std::int64_t> earned_;
  int finished_ = 0;
  // Optional additions to the recorded callbacks. An empty function is skipped.
  std::function<void(std::int64_t)> onEarn_;
  std::function<void()> onFinish_;
};

// The order matters as well as the content, since a game names its pattern by its index in this
// table: the patterns of index 12 to 15 are the zigzags and index 16 is the first infinity.
TEST(MassagePatternTableTest, TwentyPatternsInOrderWithTheirPointCounts) {
  const struct {
    const char* name;
    std::size_t points;
  } kCases[] = {
      {"staircase", 10},    {"staircase_h", 10},  {"staircase_v", 10}, {"staircase_hv", 10}, {"circle_cw_t", 16},
      {"circle_cw_r", 16},  {"circle_cw_b", 16},  {"circle_cw_l", 16}, {"circle_ccw_t", 16}, {"circle_ccw_r", 16},
      {"circle_ccw_b", 16}, {"circle_ccw_l", 16}, {"zigzag_t", 11},    {"zigzag_b", 11},     {"zigzag_l", 11},
      {"zigzag_r", 11},     {"infinity", 50},     {"infinity_h", 50},  {"infinity_v", 50},   {"infinity_hv", 50},
  };
  const auto& table = MassagePatterns();
  ASSERT_EQ(table.size(), std::size(kCases));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Name, kCases[i].name) << i;
    EXPECT_EQ(table[i].Points.size(), kCases[i].points) << kCases[i].name;
    EXPECT_EQ(table[i].BackgroundSet, "hitofude_bg1");
    EXPECT_EQ(table[i].MainBackgroundSet, "hitofude_mainbg1");
    // Both ends are allowed: the infinity really has a point at x 0, on the edge of the box.
    for (const Point& p : table[i].Points) {
      EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1) << kCases[i].name;
    }
  }
  EXPECT_EQ(&table, &MassagePatterns());  // built once
  EXPECT_EQ(table[0].Points.front(), (Point{0.05, 0.05}));
  EXPECT_EQ(table[0].Points.back(), (Point{0.95, 0.95}));
  EXPECT_EQ(table[16].Points[10], (Point{0, 0.5256}));
  EXPECT_EQ(table[16].Points[49], (Point{0.559, 0.2897}));
}

// Compares every derived point with its base point mapped afresh. On screen, where y grows
// downwards, zigzag_l is a quarter turn to the left and zigzag_r a reflection in the diagonal from
// top right to bottom left; the other maps mirror one axis or both.
TEST(MassagePatternTableTest, DerivedPatternsAreExactTransformsOfTheirBase) {
  using Map = std::function<Point(const Point&)>;
  const struct {
    const char* name;
    const char* base;
    Map map;
  } kMirrors[] = {
      {"staircase_h", "staircase",
       [](const Point& p) {
         return Point{1 - p.X, p.Y};
       }},
      {"staircase_v", "staircase",
       [](const Point& p) {
         return Point{p.X, 1 - p.Y};
       }},
      {"staircase_hv", "staircase",
       [](const Point& p) {
         return Point{1 - p.X, 1 - p.Y};
       }},
      {"zigzag_l", "zigzag_t",
       [](const Point& p) {
         return Point{p.Y, 1 - p.X};
       }},
      {"zigzag_r", "zigzag_t",
       [](const Point& p) {
         return Point{1 - p.Y, 1 - p.X};
       }},
      {"infinity_h", "infinity",
       [](const Point& p) {
         return Point{1 - p.X, p.Y};
       }},
      {"infinity_v", "infinity",
       [](const Point& p) {
         return Point{p.X, 1 - p.Y};
       }},
      {"infinity_hv", "infinity",
       [](const Point& p) {
         return Point{1 - p.X, 1 - p.Y};
       }},
  };
  for (const auto& c : kMirrors) {
    const PathPattern& derived = PatternNamed(c.name);
    const PathPattern& base = PatternNamed(c.base);
    ASSERT_EQ(derived.Points.size(), base.Points.size()) << c.name;
    for (std::size_t k = 0; k < base.Points.size(); ++k) {
      const Point expected = c.map(base.Points[k]);
      // Equality is exact, with no tolerance, so the expected point has to be rounded to four
      // decimals first.
      EXPECT_EQ(derived.Points[k], (Point{Round4(expected.X), Round4(expected.Y)})) << c.name << " point " << k;
    }
  }
  // Four decimals exactly: the mirrored value is the number written, not 1 - 0.441 in binary.
  EXPECT_EQ(PatternNamed("infinity_h").Points[0].X, 0.559);
  EXPECT_EQ(PatternNamed("staircase_v").Points[2].Y, 0.725);

  // The circles walk the same sixteen points from another start or the other way round.
  const struct {
    const char* name;
    int offset, direction;
  } kCircles[] = {
      {"circle_cw_r", 4, 1},   {"circle_cw_b", 8, 1},   {"circle_cw_l", 12, 1},   {"circle_ccw_t", 16, -1},
      {"circle_ccw_r", 4, -1}, {"circle_ccw_b", 8, -1}, {"circle_ccw_l", 12, -1},
  };
  const auto& top = PatternNamed("circle_cw_t").Points;
  for (const auto& c : kCircles) {
    const auto& points = PatternNamed(c.name).Points;
    ASSERT_EQ(points.size(), 16u) << c.name;
    for (int k = 0; k < 16; ++k) {
      // Adding 16 keeps the left side of % from going negative, for which C++ would give a
      // negative remainder. For circle_ccw_r at k 5 it is 4 - 5 + 16 = 15; for circle_ccw_t the
      // offset 16 gives 0 at k 0 and 15 at k 1.
      EXPECT_EQ(points[static_cast<std::size_t>(k)],
                top[static_cast<std::size_t>((c.offset + c.direction * k + 16) % 16)])
          << c.name << " point " << k;
    }
  }
  EXPECT_EQ(PatternNamed("circle_cw_r").Points[0], (Point{0.95, 0.5}));
  EXPECT_EQ(PatternNamed("circle_ccw_t").Points[1], (Point{0.3278, 0.0842}));

  const auto& zigzag = PatternNamed("zigzag_t").Points;
  const auto& reversed = PatternNamed("zigzag_b").Points;
  // zigzag_b is zigzag_t walked from its end. Passing both end iterators makes the comparison fail
  // on different lengths too.
  EXPECT_TRUE(std::equal(zigzag.rbegin(), zigzag.rend(), reversed.begin(), reversed.end()));
}

TEST_F(MassageMinigameTest, ATraceStartsOnlyWithinReachOfTheStartPoint) {
  // The staircase starts at (0.05, 0.05), 11.8 px from the box's corner; the reach is 0.05 (11.8 px).
  const struct {
    // Offsets in pixels from the start point's pixel, 12. Nine to the right is 21 / 236 = 0.089, a
    // distance of 0.039 and within reach; thirteen is 25 / 236 = 0.106, a distance of 0.056 and
    // out of reach. Nine on both axes gives about 0.055, so the reach is a circle and not a
    // square.
    int dx, dy;
    bool starts;
  } kCases[] = {{0, 0, true},   {9, 0, true},  {0, -9, true},   {6, 6, true},
                {13, 0, false}, {9, 9, false}, {100, 40, false}};
  // Every case gets its own game and lifts the button at the end, so no press is carried into the
  // next one.
  for (const auto& c : kCases) {
    MakeWith("staircase");
    UntilPhase(MassagePhaseDrawing);
    const auto [x, y] = Pixel({0.05, 0.05});
    input_.MouseButton(true, x + c.dx, y + c.dy);
    Step();
    EXPECT_EQ(game_->IsDrawing(), c.starts) << c.dx << "," << c.dy;
    // The start point is passed on a later tick, like any checkpoint.
    EXPECT_EQ(game_->PatternScore(), 0);
    EXPECT_EQ(game_->LastPassedCheckpoint(), -1);
    EXPECT_EQ(game_->Trail().size(), c.starts ? 1u : 0u);
    // The finger has not moved, yet this tick passes the start point and brings its ten points.
    Step();
    EXPECT_EQ(game_->PatternScore(), c.starts ? 10 : 0) << c.dx << "," << c.dy;
    EXPECT_EQ(game_->Phase(), MassagePhaseDrawing);
    input_.MouseButton(false, x, y);
    Step();
  }
}

TEST_F(MassageMinigameTest, APerfectTraceScoresTenAPointAndEndsWithoutLifting) {
  for (const PathPattern& pattern : MassagePatterns()) {
    MakeWith(pattern.Name);
    UntilPhase(MassagePhaseDrawing);
    Trace(pattern.Points);
    // Ten a point makes 100 for a staircase, 110 for a zigzag, 160 for a circle and 500 for an
    // infinity.
    const std::int64_t perfect = 10 * static_cast<std::int64_t>(pattern.Points.size());
    EXPECT_EQ(game_->Phase(), MassagePhaseReview) << pattern.Name;
    EXPECT_TRUE(platform::CurrentInput().leftPressed) << "the finger is still down";
    EXPECT_EQ(game_->PatternScore(), perfect) << pattern.Name;
    EXPECT_EQ(game_->MassageExp(), perfect) << pattern.Name;
    EXPECT_EQ(game_->CompletedPatterns(), 1);
    EXPECT_DOUBLE_EQ(game_->Accuracy(), 1.0);
    EXPECT_EQ(game_->CurrentGridCell(), -1);
    // The collector outlives the game, so the button has to be lifted before the next pattern is
    // pressed.
    input_.MouseButton(false, 0, 0);
    Step();
  }
}

TEST_F(MassageMinigameTest, CheckpointsReachedOutOfOrderScoreLess) {
  // After the start, a jump to checkpoint k skips k - 1 of them.
  const struct {
    // Each checkpoint skipped halves the ten points, rounded down: 10, 5, 2, 1, 0. With the ten of
    // the start, a jump to 3 skips two and gives 10 + 2 = 12, and from a jump to 5 on nothing is
    // added.
    int target;
    std::int64_t score;
  } kJumps[] = {{1, 20}, {2, 15}, {3, 12}, {4, 11}, {5, 10}, {8, 10}};
  const auto& points = PatternNamed("staircase").Points;
  for (const auto& c : kJumps) {
    MakeWith("staircase");
    UntilPhase(MassagePhaseDrawing);
    PressAt(points[0]);
    // Lets the start point be passed before the jump; the jump is then counted from checkpoint 0.
    Step();
    MoveTo(points[static_cast<std::size_t>(c.target)]);
    EXPECT_EQ(game_->PatternScore(), c.score) << "jump to " << c.target;
    EXPECT_EQ(game_->LastPassedCheckpoint(), c.target);
    Release();
  }

  // Skipping one, then going back for it: 5 for the next, 0 for the skipped one, and the trace
  // goes on until every checkpoint is passed or the finger lifts.
  const struct {
    int target;
    std::int64_t score;
  } kSteps[] = {{0, 10}, {2, 15}, {1, 15}, {3, 20}, {4, 30}, {9, 30}};
  MakeWith("staircase");
  UntilPhase(MassagePhaseDrawing);
  PressAt(points[0]);
  // Skips count from the checkpoint passed last, even after going back: from 1 to 3 skips one
  // again and adds 5, from 3 to 4 adds the full 10, and from 4 to 9 skips four and adds nothing.
  // Checkpoints 5 to 8 are still open at that point, so reaching the last one does not end the
  // trace.
  for (const auto& s : kSteps) {
    MoveTo(points[static_cast<std::size_t>(s.target)]);
    EXPECT_EQ(game_->PatternScore(), s.score) << "at " << s.target;
    EXPECT_EQ(game_->LastPassedCheckpoint(), s.target);
    EXPECT_TRUE(game_->IsDrawing());
  }
  Release();
  EXPECT_EQ(game_->Phase(), MassagePhaseReview);
  EXPECT_EQ(game_->MassageExp(), 30);
  // Accuracy is the score over the perfect score: 30 of the 100 that ten points allow.
  EXPECT_DOUBLE_EQ(game_->Accuracy(), 0.3);
}

TEST_F(MassageMinigameTest, LiftingRightAfterTheStartScoresNothingAndANewPatternFollows) {
  MakeWith("circle_cw_t");
  UntilPhase(MassagePhaseDrawing);
  const int first = game_->PatternIndex();
  PressAt(game_->CurrentPattern().Points.front());
  ASSERT_TRUE(game_->IsDrawing());
  // The lift comes in the very next tick, before the start point has been passed, so the pattern
  // counts as completed with a score of 0.
  Release();
  EXPECT_EQ(game_->Phase(), MassagePhaseReview);
  EXPECT_EQ(game_->PatternScore(), 0);
  EXPECT_EQ(game_->CompletedPatterns(), 1);
  EXPECT_EQ(game_->MassageExp(), 0);
  EXPECT_EQ(game_->Accuracy(), 0.0);
  // The review began in the tick of the lift. The 59 updates here run up to 59/60 s later, and the
  // next one falls on the full second.
  Idle(59);
  EXPECT_EQ(game_->Phase(), MassagePhaseReview) << "the review lasts one second";
  EXPECT_EQ(game_->PatternIndex(), first);
  Step();
  EXPECT_EQ(game_->Phase(), MassagePhaseDrawing);
  EXPECT_NE(game_->PatternIndex(), first);
  EXPECT_TRUE(game_->Trail().empty());
  EXPECT_EQ(game_->LastPassedCheckpoint(), -1);
  // The list of passed checkpoints is sized anew for each pattern, as patterns have different
  // numbers of points.
  EXPECT_EQ(game_->PassedCheckpoints().size(), game_->CurrentPattern().Points.size());
  EXPECT_EQ(game_->UsedIndices(), (std::vector<int>{first, game_->PatternIndex()}));
}

TEST_F(MassageMinigameTest, ATraceInProgressWhenTimeRunsOutAddsNothing) {
  MakeWith("staircase");
  UntilPhase(MassagePhaseDrawing);
  Trace(game_->CurrentPattern().Points);
  // The first pattern is finished and its 100 points are banked when the trace ends. The second
  // trace has 10 points on its score but has not ended, so these must not reach the total.
  ASSERT_EQ(game_->MassageExp(), 100);
  Release();
  UntilPhase(MassagePhaseDrawing);
  PressAt(game_->CurrentPattern().Points.front());
  Step();
  ASSERT_EQ(game_->PatternScore(), 10);
  UntilPhase(MassagePhaseResult);  // the finger stays on the start point
  EXPECT_EQ(earned_, (std::vector<std::int64_t>{100}));
  EXPECT_EQ(game_->MassageExp(), 100);
  EXPECT_EQ(game_->CompletedPatterns(), 1);
  EXPECT_FALSE(game_->IsDrawing());
  EXPECT_EQ(game_->RemainingSeconds(), 0);
}

TEST_F(MassageMinigameTest, TheFirstTwentyPatternsAreAllDifferentAndFollowTheSeed) {
  // Press and lift finish a pattern in two ticks, and the clock stands still during the reviews,
  // so 21 patterns use up less than one second of drawing time.
  const auto dealt = [this](std::uint64_t seed) {
    platform::GetRandom().Seed(seed);
    Make();
    std::vector<int> order;
    UntilPhase(MassagePhaseDrawing);
    for (int i = 0; i < 21; ++i) {
      order.push_back(game_->PatternIndex());
      // The used list holds 20 entries at i 19 and starts again with one at i 20, when every
      // pattern has been dealt.
      EXPECT_EQ(game_->UsedIndices().size(), static_cast<std::size_t>(i % 20 + 1));
      PressAt(game_->CurrentPattern().Points.front());
      Release();
      UntilPhase(MassagePhaseDrawing);
    }
    return order;
  };
  const std::vector<int> order = dealt(42);
  EXPECT_EQ(std::set<int>(order.begin(), order.begin() + 20).size(), 20u);
  EXPECT_EQ(dealt(42), order);
}

TEST_F(MassageMinigameTest, TheClockShowsTwentyAtTheStartAndEndsExactlyAfterTwentySeconds) {
  Make();
  EXPECT_EQ(game_->CountdownSeconds(), 3);
  // There is no tick before the next reading: the countdown is worked out from the clock when
  // asked. It rounds up, so 2 seconds left show 2 and half a second left shows 1.
  clock_.Advance(kSecond);
  EXPECT_EQ(game_->CountdownSeconds(), 2);
  clock_.Advance(kSecond + kSecond / 2);
  EXPECT_EQ(game_->CountdownSeconds(), 1);
  // The advances now add up to one nanosecond less than three seconds, so the countdown still
  // holds; the single step below ends it.
  clock_.Advance(kSecond / 2 - 1);
  Tick();
  EXPECT_EQ(game_->Phase(), MassagePhaseReady);
  EXPECT_EQ(game_->CountdownSeconds(), 1) << "never 0 while the countdown runs";
  clock_.Advance(1);
  Tick();
  ASSERT_EQ(game_->Phase(), MassagePhaseDrawing);
  EXPECT_EQ(game_->RemainingSeconds(), 20);
  EXPECT_EQ(game_->TimeLine(), localization::UIF("massage_time_remaining", {20}));

  // The remaining time is rounded up: 19.5 s show as 20, 19 s as 19 and the last nanosecond still
  // as 1. The result comes at exactly 20 s.
  const struct {
    std::int64_t advance;
    std::int64_t shown;
    MassagePhase phase;
  } kSteps[] = {
      {kSecond / 2, 20, MassagePhaseDrawing},
      {kSecond / 2, 19, MassagePhaseDrawing},
      {18 * kSecond, 1, MassagePhaseDrawing},
      {kSecond - 1, 1, MassagePhaseDrawing},
      {1, 0, MassagePhaseResult},
  };
  for (const auto& s : kSteps) {
    clock_.Advance(s.advance);
    Tick();
    EXPECT_EQ(game_->Phase(), s.phase) << s.shown;
    EXPECT_EQ(game_->RemainingSeconds(), s.shown);
  }
  // A game without a single trace still reports its experience, as one call with 0.
  EXPECT_EQ(earned_, (std::vector<std::int64_t>{0}));
}

TEST_F(MassageMinigameTest, TheClockStandsStillForTheWholeReview) {
  MakeWith("staircase");
  // One jump of exactly three seconds starts the drawing time at a known moment, which the exact
  // values below need.
  clock_.Advance(3 * kSecond);
  Tick();
  ASSERT_EQ(game_->Phase(), MassagePhaseDrawing);
  const auto [x, y] = Pixel({0.05, 0.05});
  input_.MouseButton(true, x, y);
  Tick();
  // A tenth of a second passes between press and lift, which leaves 20 - 0.1 = 19.9 s.
  clock_.Advance(kSecond / 10);
  input_.MouseButton(false, x, y);
  Tick();
  ASSERT_EQ(game_->Phase(), MassagePhaseReview);
  const double atReview = game_->RemainingDrawingSeconds();
  EXPECT_DOUBLE_EQ(atReview, 19.9);
  const std::string shownAtReview = game_->TimeLine();
  // Uneven steps: the review really lasts 1.4 s, and all of it is taken off the drawing time.
  for (int i = 0; i < 2; ++i) {
    clock_.Advance(kSecond * 7 / 10);
    // Read before the tick, so the second reading is taken 1.4 s into a review that has not been
    // closed yet. The value must hold there too, although the review was due to end after one
    // second.
    EXPECT_EQ(game_->RemainingDrawingSeconds(), atReview);
    EXPECT_EQ(game_->TimeLine(), shownAtReview);
    Tick();
  }
  ASSERT_EQ(game_->Phase(), MassagePhaseDrawing);
  EXPECT_EQ(game_->RemainingDrawingSeconds(), atReview);
  clock_.Advance(kSecond / 2);
  EXPECT_DOUBLE_EQ(game_->RemainingDrawingSeconds(), 19.4);
}

TEST_F(MassageMinigameTest, TheTrailKeepsSixtyPointsSpacedApart) {
  MakeWith("staircase");
  UntilPhase(MassagePhaseDrawing);
  PressAt({0.05, 0.05});
  const auto [x, y] = Pixel({0.05, 0.05});
  ASSERT_EQ(game_->Trail().size(), 1u);
  // Address and capacity are remembered from the first point on, to show later that the storage
  // was reserved in advance and never replaced.
  const Point* storage = game_->Trail().data();
  EXPECT_EQ(game_->Trail().capacity(), MassageMinigame::kTrailCapacity);

  // Closer than 0.015 (3.54 px) to the last kept point is not kept.
  const struct {
    // Distances are measured from the last kept point, not from the last position: 4 is kept, 6 is
    // only 2 px from it and is not, 8 is 4 px from it and is.
    int dx;
    std::size_t size;
  } kSpacing[] = {{2, 1}, {3, 1}, {-3, 1}, {4, 2}, {6, 2}, {8, 3}};
  for (const auto& c : kSpacing) {
    MoveToPixel(x + c.dx, y);
    EXPECT_EQ(game_->Trail().size(), c.size) << c.dx;
  }
  // Back and forth over 28 px in 4 px steps: the oldest points make room for the newest.
  int dx = 8, direction = 1;
  // Every move is 4 px, above the limit of 3.54, so each of the 150 adds a point and the trail is
  // full long before the end. Turning round at 0 and 28 keeps the finger at the beginning of the
  // pattern, so the trace does not finish.
  for (int i = 0; i < 150; ++i) {
    if (dx == 28 || dx == 0) direction = -direction;
    dx += 4 * direction;
    MoveToPixel(x + dx, y);
    ASSERT_LE(game_->Trail().size(), MassageMinigame::kTrailCapacity);
  }
  ASSERT_TRUE(game_->IsDrawing());
  EXPECT_EQ(game_->Trail().size(), MassageMinigame::kTrailCapacity);
  EXPECT_EQ(game_->Trail().data(), storage) << "the trail never reallocates";
  const MassageBox box = game_->DrawArea();
  // The newest point must be the last position, in shares of the box side, so it was the oldest
  // that made room.
  EXPECT_EQ(game_->Trail().back(),
            (Point{static_cast<double>(x + dx - box.X) / box.Width, static_cast<double>(y - box.Y) / box.Height}));
}

TEST_F(MassageMinigameTest, ThePicturesFollowTheNinthUnderTheFinger) {
  MakeWith("staircase");
  UntilPhase(MassagePhaseDrawing);
  const MassageBox box = game_->DrawArea();
  const int mainX = config::GetMainWindowX();
  // The screen is cleared first, so an earlier picture can't pass for the new one. The box is
  // sampled 3 px in from its top right corner, away from the staircase, which runs from top left
  // to bottom right.
  const auto expectPictures = [&](int slot, const std::string& where) {
    Screen().Fill(kBlack);
    game_->Draw(Screen());
    EXPECT_EQ(PixelAt(Screen(), mainX + 350, 200), MainColor(slot)) << where;
    EXPECT_EQ(PixelAt(Screen(), box.X + box.Width - 3, box.Y + 3), BoxColor(slot)) << where;
  };
  expectPictures(0, "before the trace");
  PressAt({0.05, 0.05});
  EXPECT_EQ(game_->CurrentGridCell(), -1) << "set from the next tick";
  // Cells are numbered row by row, three to a row: the point 0.9, 0.5 lies in column 2 of row 1,
  // which is 1 * 3 + 2 = 5. Its picture is slot 6, as slot 0 is the default.
  const struct {
    Point at;
    int cell;
  } kCells[] = {{{0.1, 0.1}, 0}, {{0.5, 0.15}, 1}, {{0.9, 0.5}, 5}, {{0.2, 0.5}, 3},
                {{0.5, 0.5}, 4}, {{0.5, 0.9}, 7},  {{0.9, 0.9}, 8}, {{0.1, 0.9}, 6}};
  for (const auto& c : kCells) {
    MoveTo(c.at);
    ASSERT_TRUE(game_->IsDrawing());
    EXPECT_EQ(game_->CurrentGridCell(), c.cell);
    expectPictures(c.cell + 1, fmt::format("cell {}", c.cell));
  }
  // Leaving the box ends the trace like lifting the finger.
  MoveToPixel(box.X + box.Width + 5, box.Y + 100);
  EXPECT_EQ(game_->Phase(), MassagePhaseReview);
  EXPECT_EQ(game_->CurrentGridCell(), -1);
  expectPictures(0, "after the trace");
}

TEST_F(MassageMinigameTest, ModelAndMarkersAreDrawnInTheirBoxes) {
  MakeWith("zigzag_l");
  UntilPhase(MassagePhaseDrawing);
  const auto& points = game_->CurrentPattern().Points;
  Screen().Fill(kBlack);
  game_->Draw(Screen());
  const MassageBox model = game_->PatternArea();
  const MassageBox draw = game_->DrawArea();
  // The model is drawn 10 px inside its box, so its side is 236 - 20 = 216 and a coordinate of 0.5
  // lands at 10 + 108 = 118. The drawing box has no inset, so its points match the finger's
  // position directly.
  const auto at = [](const MassageBox& box, int inset, const Point& p) {
    const int side = box.Width - 2 * inset;
    return std::pair{box.X + inset + static_cast<int>(std::floor(p.X * side)),
                     box.Y + inset + static_cast<int>(std::floor(p.Y * side))};
  };
  const struct {
    std::pair<int, int> pixel;
    Color color;
  } kDots[] = {{at(model, 10, points.front()), kGreen},
               {at(model, 10, points.back()), kRed},
               {at(draw, 0, points.front()), kGreen},
               {at(draw, 0, points.back()), kRed}};
  for (const auto& d : kDots) EXPECT_EQ(PixelAt(Screen(), d.pixel.first, d.pixel.second), d.color);
  EXPECT_EQ(PixelAt(Screen(), model.X, model.Y), (Color{100, 100, 100, 255})) << "the model box's border";
  // The label stands above the model box, which begins at y 40, so rows 10 to 35 are searched.
  EXPECT_GT(InkIn(model.X, model.X + 200, model.Y - 30, model.Y - 4), 0) << "the model's label";
}

TEST_F(MassageMinigameTest, WithoutBackgroundsTheDrawingBoxIsFilledPlain) {
  LoadContent({.backgrounds = false});
  Make();
  UntilPhase(MassagePhaseDrawing);
  Screen().Fill(kBlack);
  game_->Draw(Screen());
  const MassageBox box = game_->DrawArea();
  // Without a picture nothing covers the main window here, and the fill colour stays.
  EXPECT_EQ(PixelAt(Screen(), config::GetMainWindowX() + 350, 200), kBlack);
  const Color plain = PixelAt(Screen(), box.X + box.Width - 3, box.Y + 3);
  // A grey of about 8 differs from the black fill, which shows that the box really was painted.
  EXPECT_NEAR(plain.r, 8, 1);
  EXPECT_EQ(plain.r, plain.g);
  EXPECT_EQ(plain.r, plain.b);
}

TEST_F(MassageMinigameTest, BoxesStandInThePanelsColumnOnEitherSide) {
  // With the panel on the right its column starts at 704 and the boxes 10 px further in. On the
  // left the column starts at 0 and the main window moves to 256.
  const struct {
    bool panelRight;
    int boxX;
    int mainX;
  } kCases[] = {{true, 714, 0}, {false, 10, 256}};
  for (const auto& c : kCases) {
    config::SetCommandPanelRight(c.panelRight);
    Make();
    EXPECT_EQ(game_->DrawArea().X, c.boxX);
    EXPECT_EQ(game_->DrawArea().Y, 294);
    EXPECT_EQ(game_->PatternArea().X, c.boxX);
    EXPECT_EQ(game_->PatternArea().Y, 40);
    EXPECT_EQ(game_->DrawArea().Width, 236);
    EXPECT_EQ(game_->DrawArea().Height, 236);
    UntilPhase(MassagePhaseDrawing);
    Screen().Fill(kBlack);
    game_->Draw(Screen());
    // The two samples lie near opposite edges of the 704 by 396 picture, so they also show that
    // the half-size picture was scaled to the full area.
    EXPECT_EQ(PixelAt(Screen(), c.mainX + 5, 200), MainColor(0));
    EXPECT_EQ(PixelAt(Screen(), c.mainX + 698, 390), MainColor(0));
  }
}

TEST_F(MassageMinigameTest, TheResultShowsTheLevelOnItsOwnLine) {
  // A level-up is shown as two lines and does not mention the 800 still needed; the largest level
  // has a text of its own; otherwise one line gives the gain and what is missing to the next
  // level.
  const struct {
    bool leveledUp;
    std::int64_t level, toNext;
    bool max;
    std::vector<std::string> lines;
  } kCases[] = {
      {true,
       2,
       800,
       false,
       {localization::UIF("massage_result_levelup", {250}), localization::UIF("massage_levelup", {2})}},
      {false, 3, 0, true, {localization::UIF("massage_result_max", {250})}},
      {false, 1, 550, false, {localization::UIF("massage_result", {250, 550})}},
  };
  for (const auto& c : kCases) {
    Make();
    game_->SetMassageExpForTesting(250);
    // The level is reported from inside the earned callback, as the texts are read only after the
    // game has entered the result. The hook must be in place before the drawing time ends.
    onEarn_ = [&](std::int64_t) { game_->SetLevelUpInfo(c.leveledUp, c.level, c.toNext, c.max); };
    UntilPhase(MassagePhaseDrawing);
    clock_.Advance(20 * kSecond);
    Step();
    ASSERT_EQ(game_->Phase(), MassagePhaseResult);
    EXPECT_EQ(game_->StatusLines(), c.lines);
    EXPECT_TRUE(game_->TimeLine().empty());
    Screen().Fill(kBlack);
    game_->Draw(Screen());
    const int x = config::GetMainWindowX() + 16;
    // Lines 28 px apart from y 412; their glyphs lie 8 to 30 px below a line's top.
    EXPECT_GT(InkIn(x, x + 600, 412, 444), 0);
    // The first line's glyphs end at 412 + 30 = 442 and a second line's begin at 440 + 8 = 448, so
    // ink from row 444 on can only come from a second line.
    EXPECT_EQ(InkIn(x, x + 600, 444, 476) > 0, c.lines.size() == 2) << c.lines.front();
  }
}

TEST_F(MassageMinigameTest, TextsFollowTheLanguage) {
  Make();
  for (const char* language : localization::kLanguages) {
    // The same game goes through all languages, so its texts must be looked up when asked for and
    // not kept from the start. The clock does not move, which keeps it in the countdown.
    localization::SetLanguage(language);
    ASSERT_EQ(game_->StatusLines().size(), 1u);
    EXPECT_EQ(game_->StatusLines()[0], localization::UI("massage_ready")) << language;
    // Guards against the key itself being shown in place of a text.
    EXPECT_NE(game_->StatusLines()[0], "massage_ready");
    Screen().Fill(kBlack);
    game_->Draw(Screen());
    EXPECT_GT(InkIn(300, 404, 162, 240), 0) << "countdown, " << language;
    EXPECT_GT(InkIn(16, 600, 412, 436), 0) << "status line, " << language;
  }
}

TEST_F(MassageMinigameTest, EachCallbackIsCalledOnceAndTheOwnerMayDropTheGame) {
  Make();
  game_->SetMassageExpForTesting(kMax - 50);
  UntilPhase(MassagePhaseDrawing);
  UntilPhase(MassagePhaseResult);
  EXPECT_EQ(earned_, (std::vector<std::int64_t>{kMax - 50}));
  TapAt(300, 450);
  EXPECT_EQ(finished_, 0) << "the result stays two seconds";
  // 120 ticks are the two seconds during which the tap above was ignored. That early tap must not
  // be remembered either.
  Idle(120);
  EXPECT_EQ(finished_, 0) << "and then waits for a tap";
  // The callback runs inside the game's own Update, and the hook then drops the only reference to
  // it. Step touches nothing but the clock after that Update, so game_ may be empty by then.
  onFinish_ = [this] { game_.reset(); };
  std::weak_ptr<MassageMinigame> watch = game_;
  TapAt(300, 450);
  EXPECT_EQ(finished_, 1);
  EXPECT_TRUE(watch.expired()) << "destroyed from inside the callback";
  EXPECT_EQ(earned_.size(), 1u);

  // A game kept after finishing calls nothing more.
  onFinish_ = nullptr;
  Make();
  UntilPhase(MassagePhaseResult);
  Idle(120);
  TapAt(300, 450);
  for (int i = 0; i < 5; ++i) TapAt(300, 450);
  // The counters run on from the first game, so 2 means one call for each game in spite of the
  // five further taps.
  EXPECT_EQ(finished_, 2);
  EXPECT_EQ(earned_.size(), 2u);
}

TEST_F(MassageMinigameTest, ExperienceStopsAtTheLargestValue) {
  MakeWith("staircase");
  // Starting 50 below the limit, the 100 points of a full trace would overflow a signed 64-bit
  // number; the total stops at the limit instead.
  game_->SetMassageExpForTesting(kMax - 50);
  UntilPhase(MassagePhaseDrawing);
  Trace(game_->CurrentPattern().Points);
  ASSERT_EQ(game_->PatternScore(), 100);
  EXPECT_EQ(game_->MassageExp(), kMax);
  Release();
  UntilPhase(MassagePhaseResult);
  EXPECT_EQ(earned_, (std::vector<std::int64_t>{kMax}));
  // SetLevelUpInfo was never called here, so the amount to the next level is 0.
  EXPECT_EQ(game_->StatusLines(), (std::vector<std::string>{localization::UIF("massage_result", {kMax, 0})}));
}

TEST_F(MassageMinigameTest, OnlyTheExactUnlimitedModeHasNoTimeLimit) {
  // The mode is compared as a whole and with its case: a capital letter or a trailing space gives
  // a timed game.
  const struct {
    const char* mode;
    bool unlimited;
  } kModes[] = {{"unlimited", true}, {"normal", false}, {"", false}, {"Unlimited", false}, {"unlimited ", false}};
  for (const auto& c : kModes) {
    testing::LogCapture log;
    Make(c.mode);
    EXPECT_EQ(game_->Unlimited(), c.unlimited) << c.mode;
    EXPECT_EQ(game_->CloseButton() != nullptr, c.unlimited) << c.mode;
    UntilPhase(MassagePhaseDrawing);
    // 25 seconds are five more than a timed game has, so only the unlimited one can still be
    // drawing.
    Idle(25 * 60);
    EXPECT_EQ(game_->Phase(), c.unlimited ? MassagePhaseDrawing : MassagePhaseResult) << c.mode;
    // The same for both kinds: the timed game has run out and the unlimited one has no time to
    // show.
    EXPECT_EQ(game_->RemainingSeconds(), 0);
    EXPECT_TRUE(game_->TimeLine().empty());
  }
}

TEST_F(MassageMinigameTest, TheCloseButtonEndsAnUnlimitedGameWithOrWithoutItsPicture) {
  for (const bool picture : {true, false}) {
    LoadContent({.closePicture = picture});
    // The callback record is not cleared by Make, so the second round would otherwise still hold
    // the first one's entry.
    earned_.clear();
    testing::LogCapture log;
    MakeWith("staircase", "unlimited");
    EXPECT_EQ(log.Contains("[MassageMinigame] Warning: close.png not found in ui/"), !picture);
    const MinigameCloseButton& close = *game_->CloseButton();
    EXPECT_EQ(close.Width(), 48);
    // The button keeps 8 px from the right edge of the 704 px main window and from the bottom of
    // the 540 px screen, which gives 648 and 484. Its size is the same when the picture is
    // missing.
    EXPECT_EQ(close.X(), 704 - 48 - 8);
    EXPECT_EQ(close.Y(), 540 - 48 - 8);
    UntilPhase(MassagePhaseDrawing);
    // Banks the 100 points expected at the end, so they can be told apart from the second trace
    // that the button cuts off.
    Trace(game_->CurrentPattern().Points);
    Release();
    UntilPhase(MassagePhaseDrawing);
    Screen().Fill(kBlack);
    game_->Draw(Screen());
    int drawn = 0;
    // Samples every fourth pixel, 144 in all. The large picture ends at y 396, above the button,
    // so it can't add to the count.
    for (int y = close.Y(); y < close.Y() + 48; y += 4) {
      for (int x = close.X(); x < close.X() + 48; x += 4) drawn += PixelAt(Screen(), x, y) != kBlack ? 1 : 0;
    }
    EXPECT_GT(drawn, 0) << "the button is drawn";

    PressAt(game_->CurrentPattern().Points.front());
    Step();
    ASSERT_GT(game_->PatternScore(), 0);
    // Within one tick the finger leaves the box and clicks the button.
    input_.MouseButton(false, input_.Current().cursorX, input_.Current().cursorY);
    // TapAt queues its press and lift behind the lift above, so a single Update gets all of them.
    // The button has to win over ending the trace, otherwise the unfinished score would be added
    // to the 100.
    TapAt(close.X() + 24, close.Y() + 24);
    EXPECT_EQ(game_->Phase(), MassagePhaseResult) << picture;
    EXPECT_EQ(earned_, (std::vector<std::int64_t>{100})) << "the trace in progress counts for nothing";
  }
}

TEST_F(MassageMinigameTest, DumpShowsThePatternToTrace) {
  MakeWith("zigzag_r");
  UntilPhase(MassagePhaseDrawing);
  // Runs one tick, which explains the values below: the trace is on and the trail has one point,
  // but the start point has not been scored.
  PressAt(game_->CurrentPattern().Points.front());
  nlohmann::ordered_json dump;
  game_->DumpState(dump);
  EXPECT_EQ(dump["kind"], "massage");
  EXPECT_EQ(dump["phase"], 1);
  EXPECT_EQ(dump["mode"], "normal");
  EXPECT_EQ(dump["unlimited"], false);
  EXPECT_EQ(dump["remaining_seconds"], 20);
  // The position of zigzag_r in the pattern table. It is also the only index used so far.
  EXPECT_EQ(dump["pattern_index"], 15);
  EXPECT_EQ(dump["pattern_name"], "zigzag_r");
  const auto& points = game_->CurrentPattern().Points;
  ASSERT_EQ(dump["points"].size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(dump["points"][i], (nlohmann::ordered_json::array({points[i].X, points[i].Y})));
  }
  EXPECT_EQ(dump["used_indices"], (nlohmann::ordered_json::array({15})));
  EXPECT_EQ(dump["is_drawing"], true);
  EXPECT_EQ(dump["pattern_score"], 0);
  EXPECT_EQ(dump["massage_exp"], 0);
  EXPECT_EQ(dump["completed_patterns"], 0);
  EXPECT_EQ(dump["trail_len"], 1);
  EXPECT_EQ(dump["draw_area"], (nlohmann::ordered_json{{"x", 714}, {"y", 294}, {"width", 236}, {"height", 236}}));
}

TEST_F(MassageMinigameTest, AFullTrailIsUpdatedAndDrawnWithoutAllocating) {
  MakeWith("infinity", "unlimited");
  UntilPhase(MassagePhaseDrawing);
  PressAt({0.441, 0.7051});
  const std::pair<int, int> start = Pixel({0.441, 0.7051});
  // Visits the four corners of a 4 px square in turn. Each move is 4 px or, on the diagonals,
  // about 5.7 px, so every one is far enough to add a trail point while the finger stays close to
  // the start.
  const auto wiggle = [&](int i) {
    MoveToPixel(start.first + (i % 2 == 0 ? 0 : 4), start.second + (i / 2 % 2 == 0 ? 0 : 4));
    game_->Draw(Screen());
  };
  // 80 rounds fill the trail and give drawing the chance to set up whatever it builds on first
  // use, so that the counted rounds see only the steady state.
  for (int i = 0; i < 80; ++i) wiggle(i);
  ASSERT_TRUE(game_->IsDrawing());
  ASSERT_EQ(game_->Trail().size(), MassageMinigame::kTrailCapacity);
  // Counting starts here and covers whole ticks: input, Update and Draw, with the oldest trail
  // point replaced each time.
  testing::AllocationCounter counter;
  for (int i = 80; i < 200; ++i) wiggle(i);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_TRUE(game_->IsDrawing());
}

}  // namespace
}  // namespace velmora::scenes
