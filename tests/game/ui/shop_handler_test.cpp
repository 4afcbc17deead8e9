// The shop: buying with just enough, too little or a price below zero, items that hide once
// bought, the leave button of an empty shop on both panel sides, callbacks that reopen or close
// the shop, a long list scrolled by wheel, drag and keys until its last row, the notice of an
// empty list, the colours of the rows, the Japanese stand-ins for missing texts, descriptions
// kept inside their window and steady frames.
#include "game/ui/shop_handler.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/animation/allocation_counter.h"
#include "game/localization/localization.h"
#include "game/scenes/story_harness.h"
#include "platform/input.h"

namespace velmora::ui {
namespace {

using platform::Color;
using testing::PixelAt;

constexpr Color kBlack{0, 0, 0, 255};
constexpr int kRowX = 300;  // inside the rows' column with the panel on the right

// Flag conditions: a flag condition holds when the flag's state is its bool value.
types::MapCondition FlagIs(const std::string& flag, bool value) {
  types::MapCondition condition;
  condition.Type = "flag";
  condition.Name = flag;
  condition.BoolValue = value;
  return condition;
}

types::ShopItem Item(const std::string& id, std::int64_t price, std::vector<types::MapCondition> conditions = {},
                     const std::string& description = "") {
  types::ShopItem item;
  item.ID = id;
  item.Name.texts["ja"] = "品物" + id;
  item.Description.texts["ja"] = description.empty() ? "説明" + id : description;
  item.Price = price;
  item.Conditions = std::move(conditions);
  return item;
}

// A row that sets its own flag when bought and is listed only while the flag is unset.
types::ShopItem OneTimeItem(const std::string& id, std::int64_t price) {
  types::ShopItem item = Item(id, price, {FlagIs(id, false)});
  types::ShopEffect effect;
  effect.Type = "set_flag";
  effect.Name = id;
  effect.BoolVal = true;
  item.Effects.push_back(effect);
  return item;
}

// Source over destination, as the renderer blends a fill onto an opaque picture.
Color Over(Color below, Color above) {
  const double a = above.a / 255.0;
  const auto mix = [a](std::uint8_t top, std::uint8_t bottom) {
    return static_cast<std::uint8_t>(std::lround(top * a + bottom * (1 - a)));
  };
  return {mix(above.r, below.r), mix(above.g, below.g), mix(above.b, below.b), 255};
}

bool Near(Color a, Color b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

class ShopHandlerTest : public testing::StoryTest, protected testing::PointerTicks {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    LoadContent({{"locales/en/ui.json", content->Read("locales/en/ui.json").value()}});
    localization::SetLanguage("ja");
    shop_ = MakeShop();
    Screen().Fill(kBlack);
  }
  void TearDown() override {
    shop_.reset();
    config::SetCommandPanelRight(true);
    StoryTest::TearDown();
  }

  std::unique_ptr<ShopHandler> MakeShop() {
    return std::make_unique<ShopHandler>(
        [this](const std::string& text) { return replaceVars_ ? replaceVars_(text) : text; },
        [this](const std::vector<types::MapCondition>& conditions) {
          return std::all_of(conditions.begin(), conditions.end(),
                             [this](const types::MapCondition& c) { return flags_.contains(c.Name) == c.BoolValue; });
        },
        [this] { return money_; },
        [this](types::ShopItem item) {
          // What the story scene does: charge, then apply the effects.
          money_ -= item.Price;
          for (const types::ShopEffect& effect : item.Effects) {
            if (effect.Type == "set_flag" && effect.BoolVal) flags_.insert(effect.Name);
          }
          bought_.push_back(item);
          if (afterPurchase_) afterPurchase_();
        },
        [this] {
          ++closed_;
          if (afterClose_) afterClose_();
        });
  }

  // The shop's own ticks, not the story's.
  using testing::PointerTicks::Move;
  using testing::PointerTicks::Press;
  using testing::PointerTicks::Release;
  using testing::PointerTicks::Step;
  using testing::PointerTicks::Tap;
  void RunTick() override { result_ = shop_->Update(); }
  void Wheel(double notches) {
    pointer_.Wheel(0, notches);
    Step();
  }
  // Down for one tick, up before the next.
  void Key(platform::Key key) {
    pointer_.KeyDown(key);
    Step();
    pointer_.KeyUp(key);
  }

  // Selects the row whose middle is at y, confirms and presses buy.
  void BuyAt(int y) {
    Tap(kRowX, y);
    Tap(kRowX, 450);  // the description window: on to the confirmation
    Tap(kRowX, 440);  // buy
  }

  [[nodiscard]] nlohmann::ordered_json State() const {
    nlohmann::ordered_json out;
    shop_->DumpState(out);
    return out;
  }
  [[nodiscard]] std::vector<std::string> VisibleIds() const {
    return State()["visible_ids"].get<std::vector<std::string>>();
  }
  [[nodiscard]] int Phase() const { return State()["phase"].get<int>(); }
  [[nodiscard]] int Selected() const { return State()["selected"].get<int>(); }
  [[nodiscard]] int Scroll() const { return State()["scroll_offset"].get<int>(); }

  // Whether the screen has a pixel of bright red (text, not boxes) in the rectangle.
  bool Bright(int left, int right, int top, int bottom) {
    const auto pixels = Screen().ReadPixels().value();
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (pixels[(static_cast<std::size_t>(y) * platform::kScreenWidth + static_cast<std::size_t>(x)) * 4] > 150) {
          return true;
        }
      }
    }
    return false;
  }
  // The shop drawn on black: the pixels of the screen's lines from top to bottom.
  std::vector<std::uint8_t> Band(int top, int bottom) {
    Screen().Fill(kBlack);
    shop_->Draw(Screen());
    auto pixels = Screen().ReadPixels().value();
    const auto line = static_cast<std::ptrdiff_t>(platform::kScreenWidth) * 4;
    return std::vector<std::uint8_t>(pixels.begin() + top * line, pixels.begin() + bottom * line);
  }

  // The middle of row i with the list at scroll offset 0.
  static int RowMiddle(int i) { return 19 + 56 * i + 26; }

  std::unique_ptr<ShopHandler> shop_;
  std::optional<ShopPurchaseResult> result_;
  std::int64_t money_ = 0;
  std::set<std::string> flags_;
  std::vector<types::ShopItem> bought_;
  int closed_ = 0;
  std::function<void()> afterPurchase_, afterClose_;
  std::function<std::string(const std::string&)> replaceVars_;
};

TEST_F(ShopHandlerTest, APurchaseNeedsTheMoneyAndANegativePriceIsFree) {
  const struct {
    std::int64_t money, price;
    bool bought;
  } cases[] = {
      {500, 500, true}, {499, 500, false}, {0, 0, true}, {0, -50, true}, {-1, -50, false}, {0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "money " << c.money << ", price " << c.price);
    money_ = c.money;
    bought_.clear();
    shop_->Open({Item("a", 10), Item("b", c.price)});
    Tap(kRowX, RowMiddle(1));
    EXPECT_EQ(Phase(), 1);
    EXPECT_EQ(Selected(), 1);
    Tap(kRowX, 440);  // where buy will be: the description only moves on
    EXPECT_EQ(Phase(), 2);
    EXPECT_TRUE(bought_.empty());
    Tap(kRowX, 440);
    if (c.bought) {
      ASSERT_EQ(bought_.size(), 1u);
      EXPECT_EQ(bought_[0].ID, "b");
      ASSERT_TRUE(result_.has_value());
      EXPECT_EQ(result_->Item, bought_[0]);
      EXPECT_EQ(money_, c.money - c.price);
      EXPECT_EQ(Phase(), 0);
      EXPECT_EQ(Selected(), -1);
      EXPECT_TRUE(shop_->IsActive()) << "only the leave button closes the shop";
      EXPECT_EQ(VisibleIds(), (std::vector<std::string>{"a", "b"}));
    } else {
      EXPECT_TRUE(bought_.empty());
      EXPECT_FALSE(result_.has_value());
      EXPECT_EQ(money_, c.money);
      EXPECT_EQ(Phase(), 3);
      Tap(900, 10);  // any tap leaves the message
      EXPECT_EQ(Phase(), 0);
      EXPECT_EQ(Selected(), -1);
    }
  }
  EXPECT_EQ(closed_, 0);
}

TEST_F(ShopHandlerTest, CancelReturnsToTheListWithoutBuying) {
  money_ = 100;
  shop_->Open({Item("a", 10)});
  Tap(kRowX, RowMiddle(0));
  Tap(kRowX, 450);
  Tap(kRowX, 469);  // between the buttons: nothing
  EXPECT_EQ(Phase(), 2);
  Tap(kRowX, 500);  // cancel
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Selected(), -1);
  EXPECT_TRUE(bought_.empty());
}

TEST_F(ShopHandlerTest, AnItemHidingItselfVanishesAtOnceAndSameIdsAreSeparateRows) {
  money_ = 1000;
  shop_->Open({OneTimeItem("sword", 300), Item("dup", 5), Item("dup", 7)});
  EXPECT_EQ(VisibleIds(), (std::vector<std::string>{"sword", "dup", "dup"}));
  BuyAt(RowMiddle(0));
  EXPECT_EQ(VisibleIds(), (std::vector<std::string>{"dup", "dup"}));
  EXPECT_EQ(Selected(), -1);
  EXPECT_EQ(Phase(), 0);
  // The second of the two same-id rows is the one bought, and both stay listed.
  BuyAt(RowMiddle(1));
  ASSERT_EQ(bought_.size(), 2u);
  EXPECT_EQ(bought_[1].Price, 7);
  EXPECT_EQ(bought_[1].Name.texts.at("ja"), "品物dup");
  EXPECT_EQ(money_, 1000 - 300 - 7);
  EXPECT_EQ(VisibleIds(), (std::vector<std::string>{"dup", "dup"}));
}

TEST_F(ShopHandlerTest, AnEmptyShopHasItsLeaveButtonInTheFirstSlotOnEitherSide) {
  const struct {
    bool panelRight;
    int x, y;
    bool closes;
  } cases[] = {
      {true, 31, 31, true},    {true, 672, 82, true},   {true, 30, 50, false},   {true, 673, 50, false},
      {true, 300, 30, false},  {true, 300, 83, false},  {false, 287, 31, true},  {false, 928, 82, true},
      {false, 286, 50, false}, {false, 929, 50, false}, {false, 300, 83, false}, {false, 100, 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.panelRight ? "right" : "left") << " " << c.x << "," << c.y);
    config::SetCommandPanelRight(c.panelRight);
    shop_->Open({Item("gone", 1, {FlagIs("never", true)})});
    EXPECT_TRUE(VisibleIds().empty());
    const int before = closed_;
    Tap(c.x, c.y);
    EXPECT_EQ(shop_->IsActive(), !c.closes);
    EXPECT_EQ(closed_, before + (c.closes ? 1 : 0));
  }
}

// With nothing listed, a line in the rows' column says so, below the leave button and inside
// the backdrop; a list with a row has no such line.
TEST_F(ShopHandlerTest, AnEmptyListSaysNothingIsForSale) {
  for (const bool panelRight : {true, false}) {
    for (const char* language : {"ja", "en"}) {
      SCOPED_TRACE(::testing::Message() << language << (panelRight ? ", panel right" : ", panel left"));
      config::SetCommandPanelRight(panelRight);
      localization::SetLanguage(language);
      const int main = config::GetMainWindowX();
      shop_->Open({Item("gone", 1, {FlagIs("never", true)})});
      Screen().Fill(kBlack);
      shop_->Draw(Screen());
      EXPECT_TRUE(Bright(main + 41, main + 663, 90, 389));
      EXPECT_FALSE(Bright(main + 7, main + 41, 84, 389));
      EXPECT_FALSE(Bright(main + 663, main + 697, 84, 389));
      EXPECT_FALSE(Bright(main, main + 704, 389, 540));

      shop_->Open({Item("a", 1)});
      Screen().Fill(kBlack);
      shop_->Draw(Screen());
      EXPECT_FALSE(Bright(main + 7, main + 697, 140, 389));
    }
  }
  // The leave button above the line still closes the shop.
  config::SetCommandPanelRight(true);
  shop_->Open({});
  Tap(kRowX, 57);
  EXPECT_FALSE(shop_->IsActive());
}

TEST_F(ShopHandlerTest, CallbacksMayOpenOrStopTheShop) {
  money_ = 1000;
  const std::vector<types::ShopItem> other{Item("x", 1), Item("y", 2), Item("z", 3)};
  const struct {
    const char* name;
    std::function<void(ShopHandler&)> duringPurchase;
    bool activeAfter;
    std::vector<std::string> idsAfter;
  } cases[] = {
      {"reopened with other wares", [&](ShopHandler& shop) { shop.Open(other); }, true, {"x", "y", "z"}},
      {"stopped", [](ShopHandler& shop) { shop.Stop(); }, false, {}},
      {"stopped and reopened",
       [&](ShopHandler& shop) {
         shop.Stop();
         shop.Open(other);
       },
       true,
       {"x", "y", "z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bought_.clear();
    // A long name: the copies made before the callback are not short strings.
    types::ShopItem item = Item("long", 10, {}, std::string(200, 'd'));
    item.Name.texts["ja"] = std::string(100, 'n');
    shop_->Open({item, Item("other", 20)});
    afterPurchase_ = [&] { c.duringPurchase(*shop_); };
    BuyAt(RowMiddle(0));
    afterPurchase_ = nullptr;
    ASSERT_TRUE(result_.has_value());
    EXPECT_EQ(result_->Item, item);
    ASSERT_EQ(bought_.size(), 1u);
    EXPECT_EQ(bought_[0], item);
    EXPECT_EQ(shop_->IsActive(), c.activeAfter);
    EXPECT_EQ(VisibleIds(), c.idsAfter);
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(Selected(), -1);
    shop_->Draw(Screen());
  }
  EXPECT_EQ(closed_, 0) << "Stop does not call the close callback";

  // The close callback may open the shop again, as a story with two shops in a row does.
  shop_->Open({Item("a", 1)});
  afterClose_ = [&] { shop_->Open(other); };
  Tap(kRowX, 31 + 56 + 5);
  afterClose_ = nullptr;
  EXPECT_EQ(closed_, 1);
  EXPECT_TRUE(shop_->IsActive());
  EXPECT_EQ(VisibleIds(), (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(ShopHandlerTest, ALongListScrollsUntilItsLastRowAndRowsBelowItsLastLineStillTakeTaps) {
  std::vector<types::ShopItem> items;
  for (int i = 0; i < 12; ++i) items.push_back(Item(std::to_string(i), 1));
  shop_->Open(items);
  // Row 7 starts below the list's last line and is not drawn, but answers where it stands; the
  // leave button lies below the screen.
  Tap(kRowX, RowMiddle(7));
  EXPECT_EQ(Selected(), 7);
  EXPECT_EQ(Phase(), 1);
  Tap(kRowX, 450);
  Tap(kRowX, 500);  // cancel
  EXPECT_EQ(Phase(), 0);
  EXPECT_TRUE(shop_->IsActive());

  Wheel(-1);
  EXPECT_EQ(Scroll(), 56);
  Wheel(-5);
  const int maxScroll = 56 * (12 - 7);  // the last row in the seventh row's place
  EXPECT_EQ(Scroll(), maxScroll);
  Wheel(0.5);
  EXPECT_EQ(Scroll(), maxScroll - 28);
  Wheel(-1);
  EXPECT_EQ(Scroll(), maxScroll);
  Key(platform::Key::Up);
  EXPECT_EQ(Scroll(), maxScroll - 56);
  Key(platform::Key::Home);
  EXPECT_EQ(Scroll(), 0);
  Key(platform::Key::End);
  EXPECT_EQ(Scroll(), maxScroll);

  Tap(kRowX, 5);  // row 4 has moved above the list's first line
  EXPECT_EQ(Phase(), 0);
  Tap(kRowX, RowMiddle(5) - maxScroll);
  EXPECT_EQ(Selected(), 5);
  Tap(kRowX, 450);
  Tap(kRowX, 500);                            // cancel
  Tap(kRowX, 31 + 56 * 12 - maxScroll + 51);  // the leave button's last line
  EXPECT_FALSE(shop_->IsActive());
  EXPECT_EQ(closed_, 1);
}

// However long the list, wheel, drag and keys bring its last row into view, where it is drawn
// and bought, with the leave button under it; a bar in the margin shows how far it scrolled.
TEST_F(ShopHandlerTest, EveryRowCanBeScrolledIntoViewAndBought) {
  enum class Way { Wheel, Drag, End, Down };
  const struct {
    int items;
    Way way;
  } cases[] = {
      {7, Way::Wheel},  {8, Way::Wheel}, {8, Way::Drag}, {8, Way::Down},
      {12, Way::Wheel}, {12, Way::Drag}, {12, Way::End}, {12, Way::Down},
  };
  const Color backdrop = Over(kBlack, {10, 8, 20, 230});
  const Color bar = Over(backdrop, {140, 120, 200, 180});
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.items << " items, way " << static_cast<int>(c.way));
    money_ = 100;
    bought_.clear();
    std::vector<types::ShopItem> items;
    for (int i = 0; i < c.items; ++i) items.push_back(Item(std::to_string(i), 1));
    shop_->Open(items);
    const int maxScroll = std::max(0, 56 * (c.items - 7));
    Screen().Fill(kBlack);
    shop_->Draw(Screen());
    EXPECT_TRUE(Near(PixelAt(Screen(), 683, 370), backdrop)) << "the bar starts at the top";
    if (maxScroll > 0) {
      Tap(kRowX, RowMiddle(7));  // not drawn yet, but it answers where it stands
      EXPECT_EQ(Selected(), 7);
      Tap(kRowX, 450);
      Tap(kRowX, 500);  // cancel
      EXPECT_EQ(Phase(), 0);
    }
    switch (c.way) {
      case Way::Wheel: Wheel(-20); break;
      case Way::Drag:
        Press(kRowX, 380);
        Move(kRowX, 300);
        Move(kRowX, -400);
        Release(kRowX, -400);
        break;
      case Way::End: Key(platform::Key::End); break;
      case Way::Down:
        for (int k = 0; k < 10; ++k) Key(platform::Key::Down);
        break;
    }
    EXPECT_EQ(Scroll(), maxScroll);
    EXPECT_EQ(Phase(), 0);
    // The last row now stands where the seventh does in an unscrolled list, drawn whole.
    const int lastMiddle = 19 + 56 * (c.items - 1) - maxScroll + 26;
    EXPECT_EQ(lastMiddle, RowMiddle(6));
    Screen().Fill(kBlack);
    shop_->Draw(Screen());
    EXPECT_TRUE(Near(PixelAt(Screen(), 35, lastMiddle), Over(backdrop, {30, 28, 50, 210})));
    EXPECT_TRUE(Near(PixelAt(Screen(), 683, 370), maxScroll > 0 ? bar : backdrop)) << "the bar at the bottom";
    BuyAt(lastMiddle);
    ASSERT_EQ(bought_.size(), 1u);
    EXPECT_EQ(bought_[0].ID, std::to_string(c.items - 1));
    Tap(kRowX, lastMiddle + 56 + 12);  // the leave button
    EXPECT_FALSE(shop_->IsActive());
  }
}

TEST_F(ShopHandlerTest, DraggingTheListScrollsItAndAStillPressIsATap) {
  std::vector<types::ShopItem> items;
  for (int i = 0; i < 12; ++i) items.push_back(Item(std::to_string(i), 1));
  shop_->Open(items);
  const int maxScroll = 56 * (12 - 7);
  Press(kRowX, 300);
  Move(kRowX, 294);  // six pixels: not yet a drag
  EXPECT_EQ(Scroll(), 0);
  Move(kRowX, 200);
  EXPECT_EQ(Scroll(), 100);
  Move(kRowX, -500);
  EXPECT_EQ(Scroll(), maxScroll);
  Move(kRowX, 250);
  Release(kRowX, 250);
  EXPECT_EQ(Scroll(), 50);
  EXPECT_EQ(Phase(), 0) << "a drag selects nothing";

  // Row 5 now stands at 249 to 301; a press that moves back and forth by six pixels taps it.
  Press(kRowX, 280);
  Move(kRowX, 286);
  Move(kRowX, 274);
  EXPECT_EQ(Phase(), 0) << "the tap counts when the press ends";
  Release(kRowX, 274);
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(Scroll(), 50);
  Tap(kRowX, 450);
  Tap(kRowX, 500);  // cancel

  // A press lifted within its own tick is a tap at once.
  Tap(kRowX, RowMiddle(4) - 50);
  EXPECT_EQ(Selected(), 4);
  Tap(kRowX, 450);
  Tap(kRowX, 500);

  // A press that ends without a release reaching the game ends all the same.
  Press(kRowX, RowMiddle(3) - 50);
  platform::SetCurrentInput({});
  result_ = shop_->Update();
  EXPECT_EQ(Selected(), 3);
}

TEST_F(ShopHandlerTest, RowsAndWindowsHaveTheirColours) {
  const Color backdrop = Over(kBlack, {10, 8, 20, 230});
  const struct {
    int row;
    Color fill;
  } rows[] = {
      {0, {30, 28, 50, 210}},   // affordable
      {1, {50, 25, 25, 210}},   // too dear
      {2, {70, 55, 110, 230}},  // selected, though too dear
  };
  for (const bool panelRight : {true, false}) {
    SCOPED_TRACE(panelRight ? "panel right" : "panel left");
    config::SetCommandPanelRight(panelRight);
    const int main = config::GetMainWindowX();
    money_ = 100;
    shop_->Open({Item("a", 100), Item("b", 101), Item("c", 500)});
    Tap(main + 300, RowMiddle(2));
    ASSERT_EQ(Selected(), 2);
    Screen().Fill(kBlack);
    shop_->Draw(Screen());
    for (const auto& r : rows) {
      const Color seen = PixelAt(Screen(), main + 35, RowMiddle(r.row));
      EXPECT_TRUE(Near(seen, Over(backdrop, r.fill))) << "row " << r.row;
    }
    EXPECT_TRUE(Near(PixelAt(Screen(), main + 10, 10), backdrop));
    EXPECT_TRUE(Near(PixelAt(Screen(), main + 10, 410), Over(kBlack, {10, 8, 20, 220}))) << "description window";
    Tap(main + 300, 450);
    Tap(main + 300, 440);
    ASSERT_EQ(Phase(), 3);
    Screen().Fill(kBlack);
    shop_->Draw(Screen());
    EXPECT_TRUE(Near(PixelAt(Screen(), main + 10, 410), Over(kBlack, {60, 20, 20, 220}))) << "too little money";
    EXPECT_EQ(PixelAt(Screen(), main + 5, 410), kBlack);
  }
  // A change of money alone recolours the rows.
  config::SetCommandPanelRight(true);
  money_ = 100;
  shop_->Open({Item("a", 101)});
  Screen().Fill(kBlack);
  shop_->Draw(Screen());
  EXPECT_TRUE(Near(PixelAt(Screen(), 35, RowMiddle(0)), Over(backdrop, {50, 25, 25, 210})));
  money_ = 101;
  Screen().Fill(kBlack);
  shop_->Draw(Screen());
  EXPECT_TRUE(Near(PixelAt(Screen(), 35, RowMiddle(0)), Over(backdrop, {30, 28, 50, 210})));

  shop_->Stop();
  Screen().Fill(kBlack);
  shop_->Draw(Screen());
  EXPECT_EQ(PixelAt(Screen(), 10, 10), kBlack) << "a closed shop draws nothing";
}

TEST_F(ShopHandlerTest, MissingTextsShowTheJapaneseOnes) {
  money_ = 0;
  // The leave button (one row below the item) and the lower window, in the list, the
  // confirmation and the message about money, and the notice of an empty list.
  const auto frames = [&] {
    std::vector<std::vector<std::uint8_t>> out;
    shop_->Open({Item("a", 10)});
    out.push_back(Band(87, 139));
    Tap(kRowX, RowMiddle(0));
    Tap(kRowX, 450);
    out.push_back(Band(403, 533));
    Tap(kRowX, 440);
    EXPECT_EQ(Phase(), 3);
    out.push_back(Band(403, 533));
    shop_->Open({});
    out.push_back(Band(84, 389));  // the notice of an empty list
    return out;
  };
  const auto withTexts = frames();
  testing::LogCapture quiet;
  localization::ResetLocalization();
  ASSERT_EQ(localization::UI("shop_leave"), "shop_leave");
  shop_ = MakeShop();
  EXPECT_EQ(frames(), withTexts);
  // The texts were drawn at all: inside the leave button are pixels of its text colour.
  shop_->Open({Item("a", 10)});
  Screen().Fill(kBlack);
  shop_->Draw(Screen());
  EXPECT_TRUE(Bright(40, 660, 92, 134));
}

TEST_F(ShopHandlerTest, TextsFollowTheLanguageAndTheSelection) {
  money_ = 0;
  const auto fresh = [&](const std::function<void()>& steps) {
    shop_ = MakeShop();
    shop_->Open({Item("a", 10), Item("b", 20)});
    steps();
    return Band(7, 540);
  };
  const auto pickB = [&] { Tap(kRowX, RowMiddle(1)); };
  // A handler that first showed a's description shows b's like one that never did.
  const auto direct = fresh(pickB);
  EXPECT_EQ(fresh([&] {
              Tap(kRowX, RowMiddle(0));
              (void)Band(7, 540);
              Tap(kRowX, 450);
              Tap(kRowX, 500);  // cancel
              pickB();
            }),
            direct);
  EXPECT_NE(fresh([&] { Tap(kRowX, RowMiddle(0)); }), direct);

  // A handler drawn in Japanese and then in English draws what one drawn only in English does.
  const auto japanese = fresh([] {});
  localization::SetLanguage("en");
  const auto english = Band(7, 540);
  EXPECT_NE(english, japanese);
  EXPECT_EQ(fresh([] {}), english);
}

TEST_F(ShopHandlerTest, NamesAndDescriptionsPassThroughTheVariables) {
  money_ = 100;
  const auto described = [&](types::ShopItem item) {
    shop_ = MakeShop();
    shop_->Open({std::move(item)});
    Tap(kRowX, RowMiddle(0));
    return Band(7, 540);
  };
  const auto plain = described(Item("a", 10, {}, "説明の文"));
  types::ShopItem templated = Item("a", 10, {}, "説明の${what}");
  templated.Name.texts["ja"] = "${name}";
  replaceVars_ = [](const std::string& text) {
    if (text == "${name}") return std::string("品物a");
    return text == "説明の${what}" ? std::string("説明の文") : text;
  };
  EXPECT_EQ(described(templated), plain);
}

TEST_F(ShopHandlerTest, ALongDescriptionStaysInsideItsWindow) {
  money_ = 10;
  shop_->Open({Item("a", 1, {}, "一行目\n二行目\n三行目\n四行目\n五行目\n六行目")});
  Tap(kRowX, RowMiddle(0));
  Screen().Fill(kBlack);
  shop_->Draw(Screen());
  EXPECT_TRUE(Bright(17, 200, 443, 471));
  EXPECT_TRUE(Bright(17, 200, 499, 530)) << "the third line fits";
  EXPECT_FALSE(Bright(17, 200, 530, 540)) << "the fourth, which would start at 527, does not";
}

// The shop is drawn every frame: once its texts are laid out, a frame in which nothing changes
// allocates nothing, in every phase.
TEST_F(ShopHandlerTest, SteadyFramesAllocateNothing) {
  money_ = 5;
  shop_->Open({Item("a", 3, {}, "説明の文はここにあります。二行にはならない"), Item("b", 10)});
  const auto steady = [&](const char* phase) {
    platform::SetCurrentInput(pointer_.NextTick());
    shop_->Update();
    shop_->Draw(Screen());
    testing::AllocationCounter counter;
    for (int frame = 0; frame < 3; ++frame) {
      (void)shop_->Update();
      shop_->Draw(Screen());
    }
    EXPECT_EQ(counter.Count(), 0) << phase;
  };
  steady("menu");
  Tap(kRowX, RowMiddle(1));
  steady("description");
  Tap(kRowX, 450);
  steady("confirm");
  Tap(kRowX, 440);
  steady("insufficient");
  Tap(kRowX, 440);
  money_ = 50;  // affordability changes: laid out once more, then steady again
  steady("menu after the money changed");
}

}  // namespace
}  // namespace velmora::ui
