// The work minigame's rules: the grid and its presses, the clocks of its phases, the end and its
// callback, the modes and the dump.
#include <limits>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/scenes/work_minigame_fixture.h"

namespace velmora::scenes::work_test {
namespace {

// The mode text must match exactly: other case, a trailing space or an empty text falls back to
// Normal. A click is worth 10000, a negative count gives 0, and a product that would overflow is
// held at the largest value. kMax / 10000 is the last count that still multiplies without
// overflow; one more already gives kMax.
TEST(WorkMinigameModes, TextsAndRewards) {
  const std::vector<std::pair<std::string_view, Mode>> modes{
      {"", Mode::Normal},           {"normal", Mode::Normal},    {"unlimited", Mode::Unlimited},
      {"progress", Mode::Progress}, {"Unlimited", Mode::Normal}, {"progress ", Mode::Normal}};
  for (const auto& [text, mode] : modes) EXPECT_EQ(WorkModeFromText(text), mode) << text;

  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::vector<std::pair<std::int64_t, std::int64_t>> rewards{
      {0, 0}, {7, 70000}, {kMax / 10000, kMax / 10000 * 10000}, {kMax / 10000 + 1, kMax}, {kMax, kMax}, {-3, 0}};
  for (const auto& [clicks, reward] : rewards) EXPECT_EQ(WorkReward(clicks), reward) << clicks;
}

// The grid and the text set come from the game's seeded random source, in that order.
TEST_F(WorkMinigameTest, GridsAndTextSetComeFromTheSeededSource) {
  Load();
  std::set<std::string_view> sets;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    // Seeding has to come before Make, because making the game already draws the text set and the
    // first grid.
    platform::GetRandom().Seed(seed);
    Make(Mode::Normal);
    // A second source with the same seed repeats the game's draws. They must be made in the same
    // order, the text set first and then the grids, or the values no longer match.
    platform::Random same(seed);
    const auto set = same.IntN(3);
    // The two are initialised from left to right, so second is the later draw, the one the game
    // makes when the first grid is solved.
    const std::vector<int> first = same.Perm(24), second = same.Perm(24);
    std::array<int, 24> expected{};
    // Perm gives 0 to 23, while the grid shows 1 to 24.
    for (std::size_t i = 0; i < 24; ++i) expected[i] = first[i] + 1;
    EXPECT_EQ(game_->Numbers(), expected);
    EXPECT_EQ(game_->SelectedTextSetKey(), "work_start_" + std::to_string(set + 1));
    sets.insert(game_->SelectedTextSetKey());
    // Only seed 1 is played through; the other seeds check the starting grid and the text set.
    if (seed > 1) continue;
    // Solving the grid draws the next one from the same source.
    ToPlaying();
    PressCorrect(24);
    for (std::size_t i = 0; i < 24; ++i) expected[i] = second[i] + 1;
    EXPECT_EQ(game_->Numbers(), expected);
    EXPECT_TRUE(std::ranges::all_of(game_->IsVisible(), [](bool v) { return v; }));
    // A new grid starts again at 1 with its cells visible, but the click total runs on across
    // grids.
    EXPECT_EQ(game_->TargetNum(), 1);
    EXPECT_EQ(game_->TotalClicks(), 24);
    PressCorrect(3);
    EXPECT_EQ(game_->TotalClicks(), 27);
  }
  // Twenty seeds must reach each of the three text sets at least once.
  EXPECT_EQ(sets.size(), 3u);
}

TEST_F(WorkMinigameTest, PressesThatMissChangeNothing) {
  Load();
  Make(Mode::Normal);
  ToPlaying();
  const std::size_t first = CellOf(1);
  // Hides the cell of 1 and makes 2 the target, which sets up the cases below: a hidden cell, a
  // number out of turn, and a point level with the correct cell but one pixel outside the grid.
  PressNumber(1);
  const std::vector<std::pair<const char*, std::pair<int, int>>> misses{
      {"hidden cell", Centre(first)},
      {"wrong number", Centre(CellOf(5))},
      {"right of the third column", {PanelX() + 255, Centre(CellOf(2)).second}},
      {"message area beside the panel", {PanelX() - 1, 450}},
  };
  for (const auto& [what, point] : misses) {
    // Taken anew for each case, so a failure names the press that caused it.
    const Snapshot before = Take(*game_);
    Click(point.first, point.second);
    EXPECT_EQ(Take(*game_), before) << what;
  }
}

// The grid's edges on both panel sides: the last pixel column of the third column and the last
// pixel row of the eighth row still hit.
TEST_F(WorkMinigameTest, GridEdgesHitTheirCells) {
  Load();
  for (const bool right : {true, false}) {
    config::SetCommandPanelRight(right);
    Make(Mode::Normal);
    ToPlaying();
    std::size_t cell = PlayUntilTargetIn([](std::size_t c) { return Column(c) == 2; });
    // Read after the helper has run, because its presses raise the total.
    std::int64_t clicks = game_->TotalClicks();
    // The cell holds the current target, so only the position can make this press miss. Since it
    // changes nothing, the same target is still there for the press one pixel further left.
    Click(PanelX() + 255, Centre(cell).second);
    EXPECT_EQ(game_->TotalClicks(), clicks) << "x = panel x + 255, right " << right;
    Click(PanelX() + 254, Centre(cell).second);
    EXPECT_EQ(game_->TotalClicks(), clicks + 1) << "x = panel x + 254, right " << right;

    cell = PlayUntilTargetIn([](std::size_t c) { return Row(c) == 7; });
    clicks = game_->TotalClicks();
    // Also tests the first pixel column of the cell, as no half width is added to x.
    Click(PanelX() + 85 * Column(cell), 539);
    EXPECT_EQ(game_->TotalClicks(), clicks + 1) << "y = 539, right " << right;
  }
}

TEST_F(WorkMinigameTest, ProgressIsClampedAndStopsAtAHundred) {
  Load();
  for (const auto& [given, start] : std::vector<std::pair<std::int64_t, int>>{{-5, 0}, {250, 100}, {42, 42}}) {
    Make(Mode::Progress, given);
    EXPECT_EQ(game_->ProgressRate(), start) << given;
  }
  Make(Mode::Progress, 98);
  ToPlaying();
  // From 98 two presses reach 100. The third leaves the rate there but still counts as a click and
  // still adds to the code text.
  PressCorrect(2);
  EXPECT_EQ(game_->ProgressRate(), 100);
  const std::size_t lines = game_->CodeLines().size();
  PressCorrect(1);
  EXPECT_EQ(game_->ProgressRate(), 100);
  EXPECT_EQ(game_->TotalClicks(), 3);
  EXPECT_GT(game_->CodeLines().size(), lines);
  // Only three ticks of play have passed, and the remaining time is rounded up, so the status
  // still shows 30.
  EXPECT_EQ(game_->StatusText(), localization::UIF("work_status_progress", {30, 100}));
}

// Countdown 3, 2, 1, then 30 s of play whose status line shows 30 … 1, ending on the tick when
// 30 s have passed even in the middle of a grid.
TEST_F(WorkMinigameTest, PhasesFollowTheClock) {
  Load();
  Make(Mode::Normal);
  EXPECT_EQ(game_->StatusText(), localization::UI("work_status_booting"));
  std::vector<std::pair<int, int>> counts;  // (tick, count) whenever the count changes
  for (int tick = 0; tick < kCountdownTicks - 1; ++tick) {
    Step();
    if (counts.empty() || counts.back().second != game_->CurrentCount())
      counts.emplace_back(tick, game_->CurrentCount());
  }
  EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{0, 3}, {60, 2}, {120, 1}}));
  EXPECT_EQ(game_->Phase(), Phase::Countdown);
  Step();
  ASSERT_EQ(game_->Phase(), Phase::Playing);
  EXPECT_EQ(game_->CodeLines(), std::deque<std::string>{localization::UI(game_->SelectedTextSetKey())});

  // Seven presses take seven ticks, which is why the loop below starts at 7. They come before the
  // first status is stored, so the reward stays at 70000 and only the seconds change the text.
  PressCorrect(7);
  std::vector<std::string> statuses{game_->StatusText()};
  for (int tick = 7; tick < kPlayingTicks - 1; ++tick) {
    Step();
    if (statuses.back() != game_->StatusText()) statuses.push_back(game_->StatusText());
  }
  ASSERT_EQ(game_->Phase(), Phase::Playing);
  std::vector<std::string> expected;
  for (std::int64_t s = 30; s >= 1; --s) expected.push_back(localization::UIF("work_status_playing", {s, 70000}));
  EXPECT_EQ(statuses, expected);
  Step();
  EXPECT_EQ(game_->Phase(), Phase::Finished);
  EXPECT_EQ(game_->StatusText(), localization::UIF("work_status_finished", {70000}));
  EXPECT_EQ(game_->TargetNum(), 8);  // mid-grid
  // A result can be left one second after the end at the earliest; the click then hands the seven
  // clicks to the callback.
  Steps(60);
  Click(PanelX() + 100, 100);
  EXPECT_EQ(finished_, std::vector<std::int64_t>{7});
}

// After the end only a tap outside the text area, a second or more later, leaves the result;
// the callback runs once whatever follows.
TEST_F(WorkMinigameTest, FinishedPhaseTapRules) {
  Load();
  // One tap on the result screen: how long after the end it comes, where it lands, and whether it
  // should leave the screen.
  struct Case {
    const char* what;
    int waitTicks;
    std::pair<int, int> at;  // from the main offset (main area) or panel x (panel)
    bool panel;
    bool ends;
  };
  const std::vector<Case> cases{
      {"panel, a tick before 1 s", 59, {100, 100}, true, false},
      {"panel at 1 s", 60, {100, 100}, true, true},
      {"main text area", 120, {300, 200}, false, false},
      {"scroll track", 120, {693, 200}, false, false},
      {"message area", 120, {300, 450}, false, true},
  };
  for (const Case& c : cases) {
    // The list belongs to the fixture and outlives each game, so calls from the case before must
    // be removed.
    finished_.clear();
    Make(Mode::Unlimited);
    ToPlaying();
    PressCorrect(2);
    const MinigameCloseButton& close = *game_->CloseButton();
    // Closing ends unlimited play at once, without waiting for a clock. The tap itself takes a
    // tick, and the wait is counted from it.
    Click(close.X() + close.Width() / 2, close.Y() + close.Height() / 2);
    ASSERT_EQ(game_->Phase(), Phase::Finished) << c.what;
    // One step fewer than the wait, since the click's update is the last of it: with 60 it falls
    // exactly 1 s after the end, with 59 one tick too early.
    Steps(c.waitTicks - 1);
    Click((c.panel ? PanelX() : MainX()) + c.at.first, c.at.second);
    EXPECT_EQ(finished_.size(), c.ends ? 1u : 0u) << c.what;
    if (!c.ends) continue;
    EXPECT_EQ(finished_[0], 2) << c.what;
    // A later tap in the panel, which would leave a fresh result, must not call the callback a
    // second time.
    Steps(5);
    Click(PanelX() + 100, 100);
    EXPECT_EQ(finished_.size(), 1u) << c.what;
  }
}

// The owner may drop the game from inside the callback.
TEST_F(WorkMinigameTest, TheOwnerMayDestroyTheGameInItsCallback) {
  Load();
  int calls = 0;
  game_ = NewWorkMinigame(
      [&](std::int64_t) {
        ++calls;
        game_.reset();
      },
      Mode::Normal, 0);
  // Countdown, the full play time and one more second, so the next click is late enough to leave
  // the result.
  Steps(kCountdownTicks + kPlayingTicks + 60);
  Click(PanelX() + 10, 10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(game_, nullptr);
}

TEST_F(WorkMinigameTest, UnlimitedPlayHasNoClockAndAlwaysAClose) {
  for (const bool picture : {true, false}) {
    Load(kStory, picture);
    testing::LogCapture log;
    Make(Mode::Unlimited);
    // The warning must appear when the picture is absent and must not when it is there. The button
    // exists either way, with a size of 48 by 48 if there is no picture.
    EXPECT_EQ(log.Contains("[WorkMinigame] Warning: close.png not found in ui/"), !picture);
    const MinigameCloseButton& close = *game_->CloseButton();
    EXPECT_EQ(close.HasPicture(), picture);
    if (!picture) {
      EXPECT_EQ(std::pair(close.Width(), close.Height()), std::pair(48, 48));
    }
    ToPlaying();
    PressCorrect(3);
    // 45 seconds, well past the 30 of a timed game, to show that the play does not end by itself.
    Steps(60 * 45);
    EXPECT_EQ(game_->Phase(), Phase::Playing);
    EXPECT_EQ(game_->RemainingSeconds(), 0);
    EXPECT_EQ(game_->StatusText(), localization::UIF("work_status_unlimited", {30000}));
    // The last pixel inside the button's lower right corner, so its stated size is also the area
    // that reacts.
    Click(close.X() + close.Width() - 1, close.Y() + close.Height() - 1);
    EXPECT_EQ(game_->Phase(), Phase::Finished) << "picture " << picture;
    // Drops the loaded assets, so the second round cannot find the picture of the first.
    assets::ResetStore();
  }
}

TEST_F(WorkMinigameTest, DumpStateWritesTheFields) {
  Load();
  // Compares only the fields given in expected. Reading a missing key of a non-const JSON object
  // adds it as null, so an absent field shows up as a mismatch and not as an exception.
  const auto check = [&](const nlohmann::ordered_json& expected, bool hasClose) {
    nlohmann::ordered_json dump;
    game_->DumpState(dump);
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(dump[key], value) << key;
    EXPECT_EQ(dump.contains("close_button"), hasClose);
    EXPECT_EQ(dump["lines"].size(), game_->CodeLines().size());
  };
  Make(Mode::Unlimited);
  ToPlaying();
  PressCorrect(2);
  std::array<bool, 24> visible;
  visible.fill(true);
  // The two correct presses hid the cells of 1 and 2; the other 22 stay visible.
  visible[CellOf(1)] = visible[CellOf(2)] = false;
  const MinigameCloseButton& close = *game_->CloseButton();
  check(
      {{"kind", "work"},
       {"phase", 1},
       {"mode", "unlimited"},
       {"unlimited", true},
       {"remaining_seconds", 0},
       {"numbers", game_->Numbers()},
       {"visible", visible},
       {"target_num", 3},
       {"total_clicks", 2},
       {"reward", 20000},
       {"progress_rate", 0},
       {"text_set", std::string(game_->SelectedTextSetKey())},
       {"line_count", 4},
       {"scroll_offset", 0},
       {"status", localization::UIF("work_status_unlimited", {20000})},
       {"close_button",
        {{"x", close.X()}, {"y", close.Y()}, {"width", close.Width()}, {"height", close.Height()}, {"picture", true}}}},
      true);
  Make(Mode::Normal, 50);
  ToPlaying();
  Steps(90);  // about 28.5 s left
  // The seconds are rounded up, so 28.5 is written as 29. The given progress is written in normal
  // mode too, and the close button is left out because only unlimited play has one here.
  check({{"mode", "normal"}, {"unlimited", false}, {"remaining_seconds", 29}, {"progress_rate", 50}}, false);
}

}  // namespace
}  // namespace velmora::scenes::work_test
