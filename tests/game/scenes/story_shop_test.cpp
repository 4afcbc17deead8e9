// The shop inside the story: the panel's money floaters and the tap cooldown go on while it is
// open, and a money effect logs the one money line.
#include <gtest/gtest.h>

#include "game/effects/money_effect.h"
#include "game/scenes/story_harness.h"
#include "game/ui/command_panel.h"
#include "game/ui/shop_handler.h"

namespace velmora::scenes {
namespace {

using testing::LogCapture;
using testing::Script;
using testing::StoryTest;

// A choice leads into a shop of two items; leaving it goes on with two messages.
constexpr const char* kStory = R"([
  {"command":"show_choices","choices":[{"text":"[shop]","target":"shop"}]},
  {"command":"label","name":"shop"},
  {"command":"show_shop","items":[
    {"id":"a","name":"a","description":"a","price":100,"conditions":[],"effects":[]},
    {"id":"b","name":"b","description":"b","price":250,"conditions":[],
     "effects":[{"type":"add_money","amount":40}]}]},
  {"command":"text","message":"after the shop"},
  {"command":"text","message":"next"}])";

constexpr int kRowX = 300;
int RowMiddle(int row) { return 19 + 56 * row + 26; }
constexpr int kLeaveY = 31 + 56 * 2 + 26;

class StoryShopTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    LoadContent({Script("scenarios/s.json", kStory)}, 0);
    Start("scenarios/s.json");
    Tap(300, 420);  // the choice
    EXPECT_TRUE(scene_->Shop().IsActive());
  }
  // The row, its description, then the buy button.
  void Buy(int row) {
    Tap(kRowX, RowMiddle(row));
    Tap(kRowX, 450);
    Tap(kRowX, 440);
  }
  [[nodiscard]] std::vector<std::string> Floaters() {
    std::vector<std::string> texts;
    for (const effects::MoneyFloater& floater : scene_->Panel().MoneyEffects().Floaters())
      texts.push_back(floater.text);
    return texts;
  }
};

TEST_F(StoryShopTest, EachPurchaseShowsItsOwnFloaterWhileTheShopIsOpen) {
  Buy(0);
  Tick();
  ASSERT_EQ(Floaters(), std::vector<std::string>{"-100"});
  const float before = scene_->Panel().MoneyEffects().Floaters()[0].y;
  Tick(10);
  EXPECT_NE(scene_->Panel().MoneyEffects().Floaters()[0].y, before) << "the floater moves while the shop is open";
  Buy(1);  // the price and the item's money effect, both in one tick
  Tick();
  EXPECT_EQ(Floaters(), (std::vector<std::string>{"-100", "-210"}));
  EXPECT_TRUE(scene_->Shop().IsActive());
  Tick(80);  // the floaters' time is up while the shop stays open
  EXPECT_TRUE(Floaters().empty());
  EXPECT_EQ(scene_->Variables().Money, 10000 - 100 - 250 + 40);
}

TEST_F(StoryShopTest, TheChoicesTapCooldownRunsOutDuringTheVisit) {
  Tick(5);
  Tap(kRowX, kLeaveY);
  ASSERT_FALSE(scene_->Shop().IsActive());
  ASSERT_EQ(scene_->Message(), "after the shop");
  Tap();  // completes the message
  Tap();
  EXPECT_EQ(scene_->Message(), "next") << "the choice's tap cooldown outlasted the shop";
}

TEST_F(StoryShopTest, AMoneyEffectLogsOnlyTheMoneyLine) {
  LogCapture log;
  Buy(1);
  EXPECT_EQ(log.Count("Money changed by -250, current: 9750"), 1);
  EXPECT_EQ(log.Count("Money changed by 40, current: 9790"), 1);
  for (const std::string& line : log.lines) EXPECT_FALSE(line.starts_with("Shop effect")) << line;
}

}  // namespace
}  // namespace velmora::scenes
