#pragma once
// The shop: a modal list of wares drawn over the story scene. A tap on a row shows the item's
// description, the next tap asks to buy or cancel; the owner's callbacks charge the money and
// apply the item's effects. A leave button under the last row closes the shop. A list longer
// than its backdrop scrolls with the wheel, by dragging it or with the Up, Down, Home and End
// keys; an empty one says that nothing is for sale.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/types/types.h"
#include "game/ui/input.h"
#include "platform/graphics.h"

namespace velmora::platform {
class FontFace;
}

namespace velmora::ui {

struct ShopPurchaseResult {
  types::ShopItem Item;
};

enum class ShopPhase { Menu = 0, Description = 1, Confirm = 2, Insufficient = 3 };

class ShopHandler {
 public:
  using TextFilter = std::function<std::string(const std::string&)>;
  using ConditionCheck = std::function<bool(const std::vector<types::MapCondition>&)>;
  using MoneyReader = std::function<std::int64_t()>;
  using PurchaseAction = std::function<void(types::ShopItem)>;
  using CloseAction = std::function<void()>;

  ShopHandler(TextFilter replace, ConditionCheck check, MoneyReader money, PurchaseAction purchased,
              CloseAction closed);

  // Shows the items whose conditions hold, from the top, nothing selected.
  void Open(std::vector<types::ShopItem> items);
  [[nodiscard]] bool IsActive() const { return active; }
  [[nodiscard]] ShopPhase Phase() const { return phase; }
  // This tick's input; nothing when closed. Returns the item bought in this tick, after the
  // purchase callback has run.
  std::optional<ShopPurchaseResult> Update();
  // Draws nothing when closed. Texts are laid out when they change, not at every frame.
  void Draw(platform::Image& screen);
  // Closes without the close callback (its story is no longer the one running).
  void Stop();

  // active, phase, selected, visible_ids, scroll_offset, money.
  void DumpState(nlohmann::ordered_json& out) const;

 private:
  struct RowText {
    std::string Name, Price;
    int PriceWidth = 0;
    bool Affordable = false;
  };
  struct Label {
    std::string Text;
    int Width = 0;
  };

  void refreshVisible();
  void close();
  void select(int index);
  std::optional<ShopPurchaseResult> tap(Point at);
  std::optional<ShopPurchaseResult> buy();
  [[nodiscard]] int maxScroll() const;
  void scrollTo(std::int64_t offset);
  [[nodiscard]] std::int64_t money() const;
  [[nodiscard]] bool canAfford(std::int64_t price) const;
  [[nodiscard]] std::string itemText(const types::LocalizedString& text) const;
  void layoutTexts(platform::FontFace* face);
  void drawButton(platform::Image& screen, platform::FontFace* face, int top, platform::Color fill,
                  platform::Color border, const Label& label, int textTop, platform::Color textColor) const;

  bool active = false;
  ShopPhase phase = ShopPhase::Menu;
  std::vector<types::ShopItem> allItems;
  std::vector<types::ShopItem> visibleItems;
  int selectedIdx = -1;
  int scrollOffset = 0;
  TextFilter replaceVars;
  ConditionCheck checkConditions;
  MoneyReader getMoney;
  PurchaseAction onPurchased;
  CloseAction onClosed;

  // Counts openings and closings: a callback that reopened or closed the shop is noticed.
  std::uint64_t openings = 0;

  // A press on a list that scrolls: a tap where it began unless it moved into a drag.
  bool pressTracking = false;
  bool pressDragged = false;
  Point pressStart;
  int pressStartOffset = 0;

  // Texts as drawn, remade when the language or font, the list, the money or the selection
  // changes.
  const platform::FontFace* textFace = nullptr;
  std::string textLanguage;
  bool labelsDirty = true, rowsDirty = true, descriptionDirty = true;
  std::int64_t textMoney = 0;
  bool textMoneyKnown = false;
  Label leaveLabel, buyLabel, cancelLabel, insufficientLabel;
  std::vector<Label> nothingForSaleLines;
  std::vector<RowText> rowTexts;
  std::string descriptionName;
  Label descriptionPrice;
  std::vector<std::string> descriptionLines;
};

}  // namespace velmora::ui
