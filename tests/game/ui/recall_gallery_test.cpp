// The recall gallery: the playlist's limit, taps against drags, both panes' scrolling and its
// limits, the buttons on either side, the order of play, and a close button that stays usable
// without its picture.
#include "game/ui/recall_gallery.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/animation/allocation_counter.h"
#include "game/assets/assets.h"
#include "game/audio/fake_backend.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/state/settings.h"
#include "platform/input.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::ui {
namespace {

using Ids = std::vector<std::string>;

// The name exists in Japanese only, which is why the fixture selects "ja". The file and start
// names derive from the id, so scenes with different ids differ in those fields too.
types::RecallSceneDefinition Def(const std::string& id, const std::string& name,
                                 std::vector<types::MapCondition> conditions = {}) {
  return {id, types::LocalizedString{{{"ja", name}}}, id + ".json", "start_" + id, std::move(conditions)};
}

// n scenes named on one line each (28 px high): "s0", "s1", ...
std::vector<types::RecallSceneDefinition> OneLineDefs(int n) {
  std::vector<types::RecallSceneDefinition> defs;
  for (int i = 0; i < n; ++i) defs.push_back(Def("s" + std::to_string(i), "Scene " + std::to_string(i)));
  return defs;
}

// Shipped layout with the 48 x 48 button pictures: gap 84, tops at 484.
constexpr int kButtonY = 490;
// Each is a button's left edge plus 10. In the 480 px half, three 48 px buttons leave 336 px,
// split into four gaps of 84: 480 + 84 = 564, then steps of 132.
constexpr int kPlayX = 564 + 10, kClearX = 696 + 10, kCloseX = 828 + 10;
// Single-line entry k of a pane whose list starts at y 64 (no scrolling).
constexpr int EntryY(int k) { return 64 + 28 * k + 14; }

// Runs a RecallGallery on real fonts and button pictures with recorded sounds. Tests open it with
// made-up scenes, tap or drag by pointer steps, and read the outcome from its dumped state.
class RecallGalleryTest : public testing::HeadlessTest, protected testing::PointerTicks {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    std::vector<std::pair<std::string, platform::Bytes>> files;
    // Files() is virtual and is called here rather than in a constructor, so a derived fixture's
    // shorter list takes effect.
    for (const std::string& path : Files()) files.emplace_back(path, content->Read(path).value());
    tree_ = testing::LoadAssetsFrom(std::move(files));
    ASSERT_TRUE(tree_);
    localization::SetLanguage("ja");
    backend_->repeatableStreams = false;  // every sound reaches the loader, which records it
    // The loader captures the fixture, so TearDown resets the global manager before sounds_ goes
    // away.
    audio::SetGlobalManager(audio::NewAudioManager(backend_, [this](const std::string& name) {
      sounds_.push_back(name);
      return std::make_shared<const platform::Bytes>(testing::ToBytes("400"));
    }));
    // Stands in for the game's text substitution: one special name grows to three lines (84 px),
    // any other text passes unchanged. It shows that heights are measured after substitution.
    gallery_ = std::make_unique<RecallGallery>(
        [](const std::string& text) { return text == "three lines" ? std::string("one\ntwo\nthree") : text; });
  }
  void TearDown() override {
    gallery_.reset();
    platform::SetCurrentInput({});
    audio::ResetGlobalManager();
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    state::ResetSettings();
    localization::ResetLocalization();
    HeadlessTest::TearDown();
  }
  virtual std::vector<std::string> Files() const {
    return {"fonts/PixelMplus12-Regular.ttf",
            "locales/ja/ui.json",
            "ui/window.png",
            "ui/play.png",
            "ui/clear.png",
            "ui/close.png"};
  }

  void RunTick() override { gallery_->Update(); }
  // The cursor moves and the wheel turns within the same tick, so the turn counts for the pane at
  // the new position. Negative amounts scroll down, 32 px per unit.
  void Wheel(int x, int y, double amount) {
    pointer_.MouseMove(x, y);
    pointer_.Wheel(0, amount);
    Step();
  }

  nlohmann::ordered_json State() const {
    nlohmann::ordered_json out;
    gallery_->DumpState(out);
    return out;
  }
  Ids QueueIds() const { return State()["queue_ids"].get<Ids>(); }
  int AvailableScroll() const { return State()["available_scroll"].get<int>(); }
  int QueueScroll() const { return State()["queue_scroll"].get<int>(); }
  // Counts since sounds_ was last cleared; tests that loop over cases clear it to count each case
  // alone.
  long Decisions() const { return std::count(sounds_.begin(), sounds_.end(), "decision"); }

  // Fourteen playlist entries of three lines (84 px each, 1176 in all: the playlist scrolls
  // up to 780), alternating a and b.
  void QueueFourteenTallEntries() {
    gallery_->Open({Def("a", "three lines"), Def("b", "three lines")}, {}, false);
    // Aims 40 px into the first or second 84 px entry of the available list, which stays put while
    // the playlist grows.
    for (int i = 0; i < 14; ++i) Tap(100, 64 + 84 * (i % 2) + 40);
    ASSERT_EQ(QueueIds().size(), 14u);
  }

  testing::TempWorkDir work_;
  std::unique_ptr<platform::FileTree> tree_;
  std::shared_ptr<audio::testing::FakeBackend> backend_ = std::make_shared<audio::testing::FakeBackend>();
  std::vector<std::string> sounds_;  // every sound asked for, in order
  std::unique_ptr<RecallGallery> gallery_;
};

TEST_F(RecallGalleryTest, ThePlaylistTakesRepeatsUpToFourteenAndTheFifteenthTapIsSilent) {
  gallery_->Open(OneLineDefs(2), {}, false);
  Ids expected;
  for (int i = 0; i < 14; ++i) {
    // The same two scenes are tapped over and over, so this also shows that duplicates are kept in
    // tap order.
    Tap(100, EntryY(i % 2));
    expected.push_back(i % 2 == 0 ? "s0" : "s1");
  }
  EXPECT_EQ(QueueIds(), expected);
  EXPECT_EQ(Decisions(), 14);
  Tap(100, EntryY(0));
  EXPECT_EQ(QueueIds(), expected);
  EXPECT_EQ(Decisions(), 14) << "a tap on a full playlist makes no sound";
}

TEST_F(RecallGalleryTest, APressIsATapWhetherItEndsInItsOwnTickOrLater) {
  enum class How { MouseOneTick, MouseTwoTicks, TouchOneTick, TouchTwoTicks };
  for (const How how : {How::MouseOneTick, How::MouseTwoTicks, How::TouchOneTick, How::TouchTwoTicks}) {
    SCOPED_TRACE(static_cast<int>(how));
    // Opening again empties the playlist, so each way of tapping starts from nothing.
    gallery_->Open(OneLineDefs(3), {}, false);
    const auto tap = [&](int x, int y) {
      switch (how) {
        case How::MouseOneTick: Tap(x, y); break;
        case How::MouseTwoTicks:
          Press(x, y);
          Release(x, y);
          break;
        // Down and up reach the gallery in one update, so it never sees this finger as held.
        case How::TouchOneTick:
          pointer_.TouchDown(1, x, y);
          pointer_.TouchUp(1);
          Step();
          break;
        case How::TouchTwoTicks:
          pointer_.TouchDown(1, x, y);
          Step();
          pointer_.TouchUp(1);
          Step();
          break;
      }
    };
    // Each press must be let go of, or the next one would never be looked at.
    tap(100, EntryY(2));
    tap(100, EntryY(0));
    tap(100, EntryY(1));
    EXPECT_EQ(QueueIds(), (Ids{"s2", "s0", "s1"}));
    // The playlist is s2, s0, s1 here, so a tap on its second row takes out s0 and the others
    // close up.
    tap(700, EntryY(1));  // the playlist's second entry
    EXPECT_EQ(QueueIds(), (Ids{"s2", "s1"}));
  }
}

TEST_F(RecallGalleryTest, APressMovingSixPixelsIsATapAndSevenADrag) {
  // Twenty one-line scenes: 560 px, scrolling up to 560 - 444 = 116.
  const struct {
    int dx, dy;
    bool tapped;
    int scroll;
  } cases[] = {
      {6, 0, true, 0},  {-6, 0, true, 0},  {0, -6, true, 0}, {0, 6, true, 0},    {6, -6, true, 0},
      {7, 0, false, 0}, {0, -7, false, 7}, {0, 7, false, 0}, {-7, -3, false, 3}, {0, -300, false, 116},
  };
  // The limit holds for each axis on its own: (6, -6) is still a tap although it is about 8.5 px
  // long. Once an axis reaches 7 the whole movement counts, so (-7, -3) scrolls by 3. Moving down
  // at the top stays at 0, and 300 px up stops at 116.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    gallery_->Open(OneLineDefs(20), {}, false);
    // The press is on s1 (92..120); a 6 px move up ends over s0, yet the press position counts.
    const int x = 100, y = 93;
    Press(x, y);
    Move(x + c.dx, y + c.dy);
    Release(x + c.dx, y + c.dy);
    EXPECT_EQ(QueueIds(), c.tapped ? Ids{"s1"} : Ids{});
    EXPECT_EQ(AvailableScroll(), c.scroll);
    EXPECT_EQ(Decisions(), c.tapped ? 1 : 0);
    // Otherwise the next case would count this one's sound as well.
    sounds_.clear();
  }
}

TEST_F(RecallGalleryTest, ADragInThePlaylistScrollsItAlone) {
  QueueFourteenTallEntries();
  Press(700, 300);
  // 100 px up from the press at y 300 scrolls by 100.
  Move(700, 200);
  EXPECT_EQ(QueueScroll(), 100) << "followed while held";
  Move(700, 500);  // below the pane: still the same drag, clamped at the top
  EXPECT_EQ(QueueScroll(), 0);
  // Far above the pane the drag still goes on and stops at the playlist's limit, 1176 - 396 = 780.
  Move(700, -2000);
  Release(700, -2000);
  EXPECT_EQ(QueueScroll(), 780);
  // The pane where the press began owns the drag, so the other one does not move.
  EXPECT_EQ(AvailableScroll(), 0);
  EXPECT_EQ(QueueIds().size(), 14u) << "a drag removes nothing";
}

TEST_F(RecallGalleryTest, RemovingPlaylistEntriesPullsTheScrollBack) {
  QueueFourteenTallEntries();
  // 100 units would be 3200 px, so this lands on the limit of 780.
  Wheel(700, 200, -100);
  ASSERT_EQ(QueueScroll(), 780);
  // Entry k now spans 64 - 780 + 84k: entry 12 is at 292..376.
  Tap(700, 300);
  Ids expected;
  for (int i = 0; i < 14; ++i) {
    if (i != 12) expected.push_back(i % 2 == 0 ? "a" : "b");
  }
  EXPECT_EQ(QueueIds(), expected);
  // Thirteen entries are 1092 px high; with 396 px visible the limit drops from 780 to 696, and
  // the offset has to follow it.
  EXPECT_EQ(QueueScroll(), 13 * 84 - 396) << "the list's end stays at the inner bottom";
  ASSERT_TRUE(gallery_->PopNextQueuedScene().has_value());
  // Taking a scene out for playing shortens the list just as a tap does: 1008 - 396 = 612.
  EXPECT_EQ(QueueScroll(), 12 * 84 - 396);
  // Twelve entries become four, 336 px, which is less than the visible 396, so no scrolling
  // remains.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(gallery_->PopNextQueuedScene().has_value());
  EXPECT_EQ(QueueScroll(), 0) << "four entries fit";
}

TEST_F(RecallGalleryTest, ClearEmptiesThePlaylistAndItsScrolling) {
  QueueFourteenTallEntries();
  Wheel(700, 200, -3);
  ASSERT_EQ(QueueScroll(), 96);
  // Filling the playlist has already made fourteen sounds, so only the difference counts.
  const long before = Decisions();
  Tap(kClearX, kButtonY);
  EXPECT_TRUE(gallery_->QueueEmpty());
  EXPECT_EQ(QueueIds(), Ids{});
  EXPECT_EQ(QueueScroll(), 0);
  EXPECT_EQ(Decisions(), before + 1);
  EXPECT_EQ(gallery_->ConsumeAction(), "") << "clear asks nothing of the story scene";
}

TEST_F(RecallGalleryTest, PlayAndCloseWaitUntilConsumed) {
  const struct {
    int x;
    const char* action;
  } cases[] = {{kPlayX, "play"}, {kCloseX, "close"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    gallery_->Open(OneLineDefs(1), {}, false);
    Tap(c.x, kButtonY);
    // Looking at the state does not take the action; that is left to ConsumeAction.
    EXPECT_EQ(State()["pending_action"], c.action);
    EXPECT_EQ(Decisions(), 1);
    Step();
    EXPECT_EQ(gallery_->ConsumeAction(), c.action) << "kept over ticks until taken";
    // Taking the action clears it, so one tap cannot trigger it twice.
    EXPECT_EQ(gallery_->ConsumeAction(), "");
    EXPECT_EQ(State()["pending_action"], "");
    sounds_.clear();
  }
}

TEST_F(RecallGalleryTest, MirroringSwapsThePanesAndReversesTheButtons) {
  const struct {
    bool mirrored;
    int availableX, queueX;
    int playX, clearX, closeX;
  } cases[] = {
      {false, 100, 700, kPlayX, kClearX, kCloseX},
      {true, 700, 100, 348 + 10, 216 + 10, 84 + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mirrored);
    gallery_->Open(OneLineDefs(2), {}, c.mirrored);
    EXPECT_EQ(State()["mirrored"], c.mirrored);
    // Tapped in reverse order, so the playlist's order cannot be mistaken for the list's own.
    Tap(c.availableX, EntryY(1));
    Tap(c.availableX, EntryY(0));
    EXPECT_EQ(QueueIds(), (Ids{"s1", "s0"}));
    Tap(c.queueX, EntryY(0));
    EXPECT_EQ(QueueIds(), Ids{"s0"});
    Tap(c.playX, kButtonY);
    EXPECT_EQ(gallery_->ConsumeAction(), "play");
    Tap(c.closeX, kButtonY);
    EXPECT_EQ(gallery_->ConsumeAction(), "close");
    // Clear comes last, while s0 is still queued: neither play nor close empties the playlist, and
    // clear has something to remove.
    Tap(c.clearX, kButtonY);
    EXPECT_TRUE(gallery_->QueueEmpty());
    // Two additions, one removal and three buttons: removing an entry sounds as well.
    EXPECT_EQ(Decisions(), 6);
    sounds_.clear();
  }
}

TEST_F(RecallGalleryTest, ScenesComeOutInTheOrderTheyWereAdded) {
  const auto defs = OneLineDefs(3);
  gallery_->Open(defs, {}, false);
  for (const int k : {1, 0, 1, 2}) Tap(100, EntryY(k));
  for (const int k : {1, 0, 1, 2}) {
    const auto next = gallery_->PopNextQueuedScene();
    ASSERT_TRUE(next.has_value());
    // The whole definition is compared, not just its id, because the caller needs the file and
    // start names too.
    EXPECT_EQ(*next, defs[static_cast<std::size_t>(k)]);
  }
  EXPECT_TRUE(gallery_->QueueEmpty());
  // An empty playlist yields no value rather than an error.
  EXPECT_FALSE(gallery_->PopNextQueuedScene().has_value());
  EXPECT_EQ(State()["available_ids"], (Ids{"s0", "s1", "s2"})) << "the available list stays";
}

TEST_F(RecallGalleryTest, TheWheelScrollsThePaneUnderTheCursorWithinItsLimit) {
  gallery_->Open(OneLineDefs(20), {}, false);  // available scrolls up to 116; the playlist is empty
  const struct {
    int x, y;
    double wheel;
    int available;
  } steps[] = {
      {100, 200, -1, 32},   {100, 200, -0.5, 48},    {100, 200, -0.03, 48},  // 0.96 px: truncated to nothing
      {100, 200, -10, 116}, {100, 200, 1.9, 56},                             // 60.8 px up
      {100, 200, 5, 0},     {100, 200, -1e300, 116}, {100, 200, std::numeric_limits<double>::quiet_NaN(), 116},
      {100, 20, 1, 116},   // over the headers: no pane
      {700, 200, 1, 116},  // the playlist's own offset, which stays at 0
      {700, 500, 1, 116},  // the button row
  };
  // The steps share one gallery, so each starts at the offset the last one left: 0 + 32 = 32, + 16
  // = 48, + 320 stops at 116, then 116 - 60 = 56. The huge turn ends on the limit and the NaN
  // leaves the offset as it was.
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.x << "," << s.y << " " << s.wheel);
    Wheel(s.x, s.y, s.wheel);
    EXPECT_EQ(AvailableScroll(), s.available);
    EXPECT_EQ(QueueScroll(), 0);
  }
}

TEST_F(RecallGalleryTest, EntriesAreHitByTheirMeasuredHeights) {
  const auto face = assets::GetFontFace();
  ASSERT_NE(face, nullptr);
  const auto big = face->Source()->Face(40);
  ASSERT_TRUE(big.has_value());
  const platform::FontMetrics& m = (*big)->Metrics();
  // The expected height comes from the font itself, so the test does not depend on a fixed number
  // for size 40.
  const int bigHeight = m.ascent + m.descent + m.lineGap;
  // With a height of 0, the first and last pixel checks of the big entry would hit its neighbour
  // instead.
  ASSERT_GT(bigHeight, 0);
  // Substituted to three lines, one line, an empty name, one line at size 40.
  gallery_->Open({Def("three", "three lines"), Def("one", "one"), Def("empty", ""), Def("big", "{size:40}big{/size}")},
                 {}, false);
  const int bigTop = 64 + 84 + 28 + 28;
  const struct {
    int y;
    const char* id;  // nullptr: no entry
  } cases[] = {
      {64, "three"},
      {147, "three"},
      {148, "one"},
      {175, "one"},
      {176, "empty"},
      {bigTop, "big"},
      {bigTop + bigHeight - 1, "big"},
      {bigTop + bigHeight, nullptr},
      {63, nullptr},
  };
  // The first and last pixel of an entry are tested against its neighbour's: 147 is still "three",
  // 148 already "one". An entry's bottom is therefore exclusive.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    Tap(100, c.y);
    EXPECT_EQ(QueueIds(), c.id ? Ids{c.id} : Ids{});
    // Emptying the playlist after each tap lets the next check expect a single id.
    Tap(kClearX, kButtonY);
  }
  // Entries are laid out left of the inner right edge: x 16 .. 463 only.
  Tap(15, 100);
  Tap(464, 100);
  EXPECT_EQ(QueueIds(), Ids{});
}

TEST_F(RecallGalleryTest, OpenKeepsTheScenesThatPassAndStartsAfresh) {
  // Builds a one-element list holding a flag condition, as a scene definition expects it.
  const auto unlocked = [](const std::string& flag) {
    types::MapCondition condition;
    condition.Type = "flag";
    condition.Name = flag;
    return std::vector<types::MapCondition>{condition};
  };
  const std::vector<types::RecallSceneDefinition> defs = {Def("a", "A", unlocked("on")), Def("b", "B", unlocked("off")),
                                                          Def("c", "C")};
  const auto check = [](const std::vector<types::MapCondition>& conditions) {
    // True for an empty list, so "c", which has no conditions, passes as well.
    return std::all_of(conditions.begin(), conditions.end(), [](const auto& c) { return c.Name == "on"; });
  };
  gallery_->Open(defs, check, false);
  EXPECT_EQ(State()["available_ids"], (Ids{"a", "c"}));
  // The second row is "c", as the locked "b" takes up no space. This entry and the play below are
  // left over on purpose for the next Open to discard.
  Tap(100, EntryY(1));
  Tap(kPlayX, kButtonY);

  gallery_->Open(defs, {}, true);
  const auto state = State();
  EXPECT_EQ(state["available_ids"], (Ids{"a", "b", "c"})) << "no check: every scene";
  EXPECT_EQ(state["queue_ids"], Ids{});
  EXPECT_EQ(state["pending_action"], "");

  // The gallery is mirrored now, so the available scenes are on the right and this tap queues "a"
  // for Close to drop.
  Tap(700, EntryY(0));
  Press(700, EntryY(0));  // a press still held when the gallery closes is forgotten
  gallery_->Close();
  EXPECT_EQ(State()["available_ids"], Ids{});
  EXPECT_TRUE(gallery_->QueueEmpty());
  gallery_->Open(defs, {}, true);
  // Had the press survived closing, this release would complete a tap and queue "a".
  Release(700, EntryY(0));
  EXPECT_TRUE(gallery_->QueueEmpty());
}

TEST_F(RecallGalleryTest, TicksAndFramesAllocateNothing) {
  QueueFourteenTallEntries();
  // One frame is drawn before counting, so whatever the first drawing sets up is not held against
  // the later ones.
  gallery_->Draw(Screen());
  // The inputs are made beforehand: a still pointer, then a drag in each pane and a wheel turn.
  std::vector<platform::InputState> ticks;
  ticks.push_back(pointer_.NextTick());
  pointer_.MouseButton(true, 100, 200);
  ticks.push_back(pointer_.NextTick());
  pointer_.MouseMove(100, 150);
  ticks.push_back(pointer_.NextTick());
  pointer_.MouseButton(false, 100, 150);
  ticks.push_back(pointer_.NextTick());
  pointer_.MouseButton(true, 700, 300);
  ticks.push_back(pointer_.NextTick());
  pointer_.MouseMove(700, 100);
  ticks.push_back(pointer_.NextTick());
  pointer_.MouseButton(false, 700, 100);
  ticks.push_back(pointer_.NextTick());
  pointer_.Wheel(0, -2);
  ticks.push_back(pointer_.NextTick());
  // Counting starts after the inputs are stored, so growing the vector is not included.
  testing::AllocationCounter counter;
  for (const platform::InputState& tick : ticks) {
    platform::SetCurrentInput(tick);
    gallery_->Update();
    gallery_->Draw(Screen());
  }
  EXPECT_EQ(counter.Count(), 0);
  // The drag from y 300 to 100 gives 200 and two wheel units give 64. The available list, 168 px
  // high, has nothing to scroll.
  EXPECT_EQ(QueueScroll(), 264) << "the drag and the wheel did run";
}

// Without the play and close pictures: play has no hit area, close keeps a 48 x 48 one.
class RecallGalleryWithoutPicturesTest : public RecallGalleryTest {
 protected:
  // The clear picture stays, so one ordinary button remains to compare the positions with.
  std::vector<std::string> Files() const override {
    return {"fonts/PixelMplus12-Regular.ttf", "locales/ja/ui.json", "ui/window.png", "ui/clear.png"};
  }
};

TEST_F(RecallGalleryWithoutPicturesTest, TheCloseButtonKeepsItsPlaceAndIsDrawn) {
  // Widths 0, 48 and 48 (close counted as 48): gap 96.
  const struct {
    bool mirrored;
    int playLeft, clearLeft, closeLeft;
  } cases[] = {{false, 576, 672, 816}, {true, 384, 240, 96}};
  // The half's 480 px less 96 px of buttons leave four gaps of 96. Play begins at 480 + 96 = 576,
  // takes no width, and clear follows at 672 and close at 816. Mirrored, the order runs from the
  // left edge: close, clear, play.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mirrored);
    gallery_->Open(OneLineDefs(1), {}, c.mirrored);
    // The exact left edge and a point 20 px further on: neither a zero-width button nor a leftover
    // 48 px area may react.
    Tap(c.playLeft, 508);
    Tap(c.playLeft + 20, 500);
    EXPECT_EQ(gallery_->ConsumeAction(), "") << "no picture, no play button";
    EXPECT_EQ(Decisions(), 0);
    // The first and the last pixel of the 48 x 48 area: 484 + 47 = 531.
    for (const auto& [x, y] : {std::pair{c.closeLeft, 484}, std::pair{c.closeLeft + 47, 531}}) {
      Tap(x, y);
      EXPECT_EQ(gallery_->ConsumeAction(), "close") << x << "," << y;
    }
    // One pixel too far right, then one too far down, since 484 + 48 = 532.
    Tap(c.closeLeft + 48, 500);
    Tap(c.closeLeft + 10, 532);
    EXPECT_EQ(gallery_->ConsumeAction(), "") << "just outside";
    // A scene is queued first, so that the empty playlist afterwards is the clear button's doing.
    Tap(c.mirrored ? 700 : 100, EntryY(0));
    Tap(c.clearLeft + 10, 500);
    EXPECT_TRUE(gallery_->QueueEmpty()) << "clear has its picture and its place";

    // Drawn as a framed box with a cross: white where the cross's strokes meet, the box's
    // fill beside them.
    Screen().Fill({0, 0, 0, 255});
    gallery_->Draw(Screen());
    EXPECT_EQ(testing::PixelAt(Screen(), c.closeLeft + 24, 508), (platform::Color{255, 255, 255, 255}));
    // 18 px straight above the centre, at y 490, lies between the strokes and inside the frame.
    EXPECT_EQ(testing::PixelAt(Screen(), c.closeLeft + 24, 490), (platform::Color{40, 40, 40, 255}));
    sounds_.clear();
  }
}

}  // namespace
}  // namespace velmora::ui
