/*
 * Runs a shop as a small state machine: a tap on an item in the menu opens its description, the
 * next tap asks for confirmation, and buying returns to the menu or shows that the money is short.
 * Update turns presses, drags, wheel and keys into taps or scrolling, and tap moves between the
 * phases. Draw calls layoutTexts first, which rebuilds only the texts whose dirty flag is set, so
 * code that changes the items or the selection must set those flags. The owner's actions may open
 * or close the shop while they run; the openings counter lets buy notice that.
 */
#include "game/ui/shop_handler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/ui/draw.h"
#include "game/ui/text.h"
#include "platform/app.h"
#include "platform/font.h"
#include "platform/input.h"

namespace velmora::ui {

namespace {

// x relative to the main offset, y absolute.
constexpr int kBackdropLeft = 7, kBackdropTop = 7, kBackdropRight = 697, kBackdropBottom = 389;
constexpr int kRowLeft = 31, kRowRight = 673;
// Row i covers 52 pixels from 19 + 56 * i, less the scroll; the 4 pixels between two rows belong
// to neither.
constexpr int kRowTop = 19, kRowPitch = 56, kRowHeight = 52;
constexpr int kLeaveTop = 31;  // for no items; one row pitch lower for each
constexpr int kRowTextInset = 10;
constexpr int kLowerLeft = 7, kLowerTop = 403, kLowerRight = 697, kLowerBottom = 533;
constexpr int kDescriptionX = 17, kDescriptionNameY = 413, kDescriptionPriceRight = 687;
constexpr int kDescriptionLinesY = 443, kLineHeight = 28, kWrapWidth = 670;
// (533 - 443) / 28 gives three lines; layoutTexts drops the rest.
constexpr std::size_t kDescriptionMaxLines = (kLowerBottom - kDescriptionLinesY) / kLineHeight;
// Both buttons are as high as a row: buy answers from 415 to 466 and cancel from 471 to 522.
constexpr int kBuyTop = 415, kCancelTop = 471, kButtonTextInset = 10;
constexpr int kFontSize = 24;
constexpr int kDragThreshold = 6;
// The notice of an empty list: inside the rows' column, centred in the backdrop.
constexpr int kNoticeWidth = kRowRight - kRowLeft - 2 * kRowTextInset;
// One full wheel step moves the list by exactly one row.
constexpr int kWheelStep = kRowPitch;

constexpr platform::Color kBackdropFill{10, 8, 20, 230};
constexpr platform::Color kRowFill{30, 28, 50, 210};
constexpr platform::Color kUnaffordableFill{50, 25, 25, 210};
constexpr platform::Color kSelectedFill{70, 55, 110, 230};
constexpr platform::Color kRowBorder{140, 120, 200, 180};
constexpr platform::Color kSelectedBorder{220, 190, 255, 255};
constexpr platform::Color kNameColor{240, 235, 255, 255};
constexpr platform::Color kPriceColor{255, 230, 100, 255};
constexpr platform::Color kUnaffordablePriceColor{160, 100, 100, 255};
constexpr platform::Color kLeaveFill{50, 30, 30, 210};
constexpr platform::Color kLeaveBorder{200, 140, 140, 180};
constexpr platform::Color kLeaveText{220, 160, 160, 255};
constexpr platform::Color kLowerFill{10, 8, 20, 220};
constexpr platform::Color kInsufficientFill{60, 20, 20, 220};
constexpr platform::Color kBuyFill{30, 65, 30, 220};
constexpr platform::Color kBuyBorder{120, 200, 120, 220};
constexpr platform::Color kBuyText{180, 240, 180, 255};
constexpr platform::Color kCancelFill{50, 30, 30, 220};
constexpr platform::Color kCancelBorder{200, 120, 120, 220};
constexpr platform::Color kCancelText{240, 160, 160, 255};
constexpr platform::Color kInsufficientText{240, 160, 160, 255};

// The top of row i (i == the item count: the slot the leave button is measured from).
std::int64_t RowTop(std::size_t i, int scroll) { return kRowTop + kRowPitch * static_cast<std::int64_t>(i) - scroll; }
// Twelve pixels lower than a further row would be. With three items and no scrolling it is 31 +
// 168 = 199, while the last row ends at 183, so the two cannot share a tap.
std::int64_t LeaveTop(std::size_t count, int scroll) {
  return kLeaveTop + kRowPitch * static_cast<std::int64_t>(count) - scroll;
}
// A row is drawn unless it lies above the list's first line or starts below its last. One below
// the last line still answers taps where it stands (an unscrolled list of eight rows is bought
// from that way too); one scrolled away above the first line does not. The leave button is
// always drawn.
constexpr int kRowClipBottom = 377;
// Scrolled by 56, row 0 has its top at -37 and ends at 15, above the first line at 19, so it is
// out; row 1 has taken its place at 19.
bool BelowTheFirstLine(std::int64_t top) { return top + kRowHeight >= kRowTop; }
// In an unscrolled list row 6 starts at 355 and is drawn, and row 7 starts at 411 and is not.
bool Shown(std::int64_t top) { return BelowTheFirstLine(top) && top <= kRowClipBottom; }
// Seven rows are drawn whole in an unscrolled list. A longer one scrolls by up to a row for
// each further item, so its last row can take the seventh row's place (with the leave button
// under it) and be tapped.
constexpr std::int64_t kRowsShown = 7;
// Half-open, and used for the rows and for the leave, buy and cancel buttons, which share the row
// height.
bool Within(std::int64_t y, std::int64_t top) { return y >= top && y < top + kRowHeight; }

// A thin bar in the backdrop's right margin shows that the list scrolls and how far.
constexpr int kBarLeft = 681, kBarWidth = 5, kBarTop = kRowTop, kBarBottom = kRowClipBottom, kBarMinHeight = 24;
constexpr platform::Color kBarColor{140, 120, 200, 180};

}  // namespace

// Any of the functions may be empty; each is tested where it is called. Without a condition check,
// items that have conditions stay hidden, and without a money reader the player has 0.
ShopHandler::ShopHandler(TextFilter replace, ConditionCheck check, MoneyReader money, PurchaseAction purchased,
                         CloseAction closed)
    : replaceVars(std::move(replace)),
      checkConditions(std::move(check)),
      getMoney(std::move(money)),
      onPurchased(std::move(purchased)),
      onClosed(std::move(closed)) {}

void ShopHandler::Open(std::vector<types::ShopItem> items) {
  // Counted on Stop as well, so that buy can tell whether the shop it was buying in is still the
  // same one.
  ++openings;
  allItems = std::move(items);
  active = true;
  phase = ShopPhase::Menu;
  selectedIdx = -1;
  scrollOffset = 0;
  pressTracking = false;
  labelsDirty = true;  // the text tables may have been read again since the last opening
  // Comes after the resets, since it clamps the scroll offset. The conditions are checked here and
  // after a purchase, not at every tick.
  refreshVisible();
}

// Filters allItems into visibleItems, whose order and indices the rows, the selection and the
// cached texts all follow. selectedIdx is not adjusted here, so callers have to reset it, as the
// old index may now mean another item.
void ShopHandler::refreshVisible() {
  visibleItems.clear();
  for (const types::ShopItem& item : allItems) {
    if (item.Conditions.empty() || (checkConditions && checkConditions(item.Conditions))) visibleItems.push_back(item);
  }
  // Fewer items may be left than before, which lowers the furthest allowed offset.
  scrollOffset = std::clamp(scrollOffset, 0, maxScroll());
  rowsDirty = true;
  descriptionDirty = true;
}

// Ends the shop without telling the owner; close adds that. The item lists are emptied, so
// references into them do not survive this call.
void ShopHandler::Stop() {
  ++openings;
  active = false;
  phase = ShopPhase::Menu;
  selectedIdx = -1;
  scrollOffset = 0;
  pressTracking = false;
  allItems.clear();
  visibleItems.clear();
  rowTexts.clear();
  rowsDirty = true;
  descriptionDirty = true;
}

void ShopHandler::close() {
  Stop();
  // A copy: the callback runs the story on, which may open the shop again.
  const CloseAction closed = onClosed;
  if (closed) closed();
}

// The index counts visibleItems, with -1 for none. The phase is left to the caller.
void ShopHandler::select(int index) {
  selectedIdx = index;
  descriptionDirty = true;
}

// Seven rows or fewer give 0, which Update takes to mean that the list does not scroll. Nine rows
// give 2 * 56 = 112, and the last one then starts at 19 + 448 - 112 = 355, the seventh row's
// place.
int ShopHandler::maxScroll() const {
  // Caps the row count so that the pixel result fits an int.
  constexpr std::size_t kMostRows = std::numeric_limits<int>::max() / kRowPitch;
  const auto rows = static_cast<std::int64_t>(std::min(visibleItems.size(), kMostRows));
  return static_cast<int>(std::max<std::int64_t>(rows - kRowsShown, 0) * kRowPitch);
}

// Takes 64 bits so that callers can add and subtract freely; the value is narrowed only after it
// has been brought into range.
void ShopHandler::scrollTo(std::int64_t offset) {
  scrollOffset = static_cast<int>(std::clamp<std::int64_t>(offset, 0, maxScroll()));
}

// Asks the owner anew at each call, so a change of money made elsewhere shows without a
// notification.
std::int64_t ShopHandler::money() const { return getMoney ? getMoney() : 0; }

// A negative price costs nothing.
bool ShopHandler::canAfford(std::int64_t price) const { return money() >= std::max<std::int64_t>(price, 0); }

std::string ShopHandler::itemText(const types::LocalizedString& text) const {
  const std::string& resolved = text.Get();
  return replaceVars ? replaceVars(resolved) : resolved;
}

std::optional<ShopPurchaseResult> ShopHandler::Update() {
  if (!active) return std::nullopt;
  const std::optional<Point> pressed = GetJustTappedPosition();
  // maxScroll is 0 for a list that fits, and in the other phases the list does not scroll, so
  // there is no drag to tell from a tap.
  if (phase != ShopPhase::Menu || maxScroll() == 0) {
    // Everything fits: a tap counts as it goes down.
    pressTracking = false;
    // The only results that leave Update come through tap, and only a completed purchase gives
    // one.
    return pressed ? tap(*pressed) : std::nullopt;
  }
  // The list scrolls: a press on it is a tap where it began once it ends without having moved
  // more than a few pixels, else a drag of the list.
  const int main = config::GetMainWindowX();
  if (pressed) {
    const bool onList = pressed->x >= main + kBackdropLeft && pressed->x < main + kBackdropRight &&
                        pressed->y >= kBackdropTop && pressed->y < kBackdropBottom;
    // Outside the backdrop nothing can be dragged, so the press counts at once. This is how a row
    // or the leave button standing below the backdrop is reached.
    if (!onList) return tap(*pressed);
    pressTracking = true;
    pressDragged = false;
    pressStart = *pressed;
    // The drag is measured against this offset, so moving back to the starting point puts the list
    // back where it was.
    pressStartOffset = scrollOffset;
  }
  if (pressTracking) {
    if (const std::optional<Point> held = GetDragPosition()) {
      // Positive when the pointer has moved up, which brings later rows into view: pressed at 300
      // with offset 0 and held at 250, the list scrolls to 50.
      const std::int64_t moved = std::int64_t{pressStart.y} - held->y;
      // Kept once set: a press that moved more than 6 pixels stays a drag even if it returns to
      // where it began.
      if (moved > kDragThreshold || moved < -kDragThreshold) pressDragged = true;
      if (pressDragged) scrollTo(pressStartOffset + moved);
      // Wheel and keys are passed over while a press is held, so the offset cannot change under a
      // press that may still become a tap.
      return std::nullopt;
    }
    // Nothing is held any more: released, possibly in the tick it went down.
    pressTracking = false;
    // The offset is still the one from the press, so pressStart hits the row that was under it
    // then.
    return pressDragged ? std::nullopt : tap(pressStart);
  }
  const platform::InputState& input = platform::CurrentInput();
  const double wheel = input.wheelY;
  // A value that is not finite is dropped first, because clamp would let a NaN through to lround,
  // which has no defined result for it.
  if (wheel != 0 && std::isfinite(wheel)) {
    // Turning the wheel up lowers the offset, one row for a value of 1. The clamp limits a tick to
    // 100 rows.
    scrollTo(scrollOffset - std::lround(std::clamp(wheel, -100.0, 100.0) * kWheelStep));
  }
  // The keys of the other lists: a row at a time, or to either end.
  if (input.IsKeyJustPressed(platform::Key::Up)) scrollTo(std::int64_t{scrollOffset} - kRowPitch);
  if (input.IsKeyJustPressed(platform::Key::Down)) scrollTo(std::int64_t{scrollOffset} + kRowPitch);
  if (input.IsKeyJustPressed(platform::Key::Home)) scrollTo(0);
  if (input.IsKeyJustPressed(platform::Key::End)) scrollTo(maxScroll());
  return std::nullopt;
}

// Handles one finished tap in the current phase. The horizontal range of the rows also serves the
// leave, buy and cancel buttons, so one test covers them.
std::optional<ShopPurchaseResult> ShopHandler::tap(Point at) {
  const int main = config::GetMainWindowX();
  const bool inColumn = at.x >= main + kRowLeft && at.x < main + kRowRight;
  switch (phase) {
    case ShopPhase::Menu: {
      if (!inColumn) return std::nullopt;
      for (std::size_t i = 0; i < visibleItems.size(); ++i) {
        const std::int64_t top = RowTop(i, scrollOffset);
        // Rows scrolled off above are refused, while those below the last drawn line are accepted
        // where they stand.
        if (BelowTheFirstLine(top) && Within(at.y, top)) {
          select(static_cast<int>(i));
          // An item the player cannot afford can be chosen too; the price is tested in buy.
          phase = ShopPhase::Description;
          return std::nullopt;
        }
      }
      const std::int64_t leave = LeaveTop(visibleItems.size(), scrollOffset);
      // Returns straight after closing, as the owner's action may already have opened the shop
      // again with other items.
      if (Within(at.y, leave)) close();
      return std::nullopt;
    }
    // A tap anywhere goes on to the question, even one outside the lower window.
    case ShopPhase::Description: phase = ShopPhase::Confirm; return std::nullopt;
    case ShopPhase::Confirm:
      // A tap that misses both buttons leaves the question open.
      if (inColumn && Within(at.y, kBuyTop)) return buy();
      if (inColumn && Within(at.y, kCancelTop)) {
        phase = ShopPhase::Menu;
        select(-1);
      }
      return std::nullopt;
    case ShopPhase::Insufficient:
      phase = ShopPhase::Menu;
      select(-1);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ShopPurchaseResult> ShopHandler::buy() {
  // Guards the indexing below; an index that no longer fits goes back to the menu without a
  // purchase.
  if (selectedIdx < 0 || static_cast<std::size_t>(selectedIdx) >= visibleItems.size()) {
    phase = ShopPhase::Menu;
    select(-1);
    return std::nullopt;
  }
  const types::ShopItem& chosen = visibleItems[static_cast<std::size_t>(selectedIdx)];
  // Uses the money of this moment, not the affordable flag cached for drawing. The selection is
  // kept, and the tap that closes the message clears it.
  if (!canAfford(chosen.Price)) {
    phase = ShopPhase::Insufficient;
    return std::nullopt;
  }
  // Copies: the purchase may load another script that opens or closes this shop, replacing
  // the lists the item came from.
  ShopPurchaseResult result{chosen};
  const PurchaseAction purchased = onPurchased;
  const std::uint64_t opening = openings;
  // The handler subtracts nothing itself: paying and handing over the item are left to this
  // action.
  if (purchased) purchased(result.Item);
  // Checking active alone would not do: an action that closed the shop and opened it again leaves
  // it active, and the reset below would then act on the new opening.
  if (active && openings == opening) {
    // The purchase may have changed what the items' conditions look at, so the list is filtered
    // again. This replaces visibleItems, and chosen must not be used afterwards.
    refreshVisible();
    phase = ShopPhase::Menu;
    select(-1);
  }
  // The sale is reported even when the action has closed or replaced the shop.
  return result;
}

// The order of the steps counts: rows are rebuilt before the money step, which writes into them,
// and before the description, which copies the chosen row's name and price.
void ShopHandler::layoutTexts(platform::FontFace* face) {
  const std::string& language = localization::GetLanguage();
  // Widths depend on the font and texts on the language, so a change of either redoes everything.
  if (face != textFace || language != textLanguage) {
    textFace = face;
    textLanguage = language;
    labelsDirty = rowsDirty = descriptionDirty = true;
  }
  // Without a font all widths are 0; the texts are filled in all the same and measured once a font
  // arrives, since that counts as a change.
  const auto width = [face](std::string_view text) { return face ? face->Advance(text) : 0; };
  if (labelsDirty) {
    labelsDirty = false;
    // The fixed Japanese texts stand in for keys the tables lack.
    const auto label = [&](Label& out, std::string_view key, std::string_view fallback) {
      const std::string& text = localization::UI(key);
      if (text == key) {
        out.Text = fallback;
      } else {
        out.Text = text;
      }
      out.Width = width(out.Text);
    };
    label(leaveLabel, "shop_leave", "お店を出る");
    label(buyLabel, "shop_buy", "購入する");
    label(cancelLabel, "shop_cancel", "やめる");
    label(insufficientLabel, "shop_insufficient", "所持金が足りません。");
    Label nothing;
    label(nothing, "shop_nothing_for_sale", "今はまだ売り物がありません。また今度来てください。");
    nothingForSaleLines.clear();
    if (face) {
      for (std::string& line : WrapText(nothing.Text, kNoticeWidth, *face)) {
        // Measured before the move on the next line, which may leave the string empty.
        const int lineWidth = width(line);
        nothingForSaleLines.push_back({std::move(line), lineWidth});
      }
    }
  }
  if (rowsDirty) {
    rowsDirty = false;
    // New rows have no affordable flag yet, so the comparison below must not skip them just
    // because the money is unchanged.
    textMoneyKnown = false;
    rowTexts.resize(visibleItems.size());
    for (std::size_t i = 0; i < visibleItems.size(); ++i) {
      RowText& row = rowTexts[i];
      row.Name = itemText(visibleItems[i].Name);
      row.Price = localization::UIF("shop_price_format", {visibleItems[i].Price});
      row.PriceWidth = width(row.Price);
    }
  }
  const std::int64_t current = money();
  // The flags are worked out again only when the amount differs from the last one seen, although
  // the money is read at each call.
  if (!textMoneyKnown || current != textMoney) {
    textMoneyKnown = true;
    textMoney = current;
    for (std::size_t i = 0; i < visibleItems.size(); ++i) rowTexts[i].Affordable = canAfford(visibleItems[i].Price);
  }
  if (descriptionDirty) {
    descriptionDirty = false;
    descriptionName.clear();
    descriptionPrice = {};
    descriptionLines.clear();
    // With nothing chosen the description stays empty, as cleared above.
    if (selectedIdx >= 0 && static_cast<std::size_t>(selectedIdx) < visibleItems.size()) {
      const auto index = static_cast<std::size_t>(selectedIdx);
      descriptionName = rowTexts[index].Name;
      descriptionPrice = {rowTexts[index].Price, rowTexts[index].PriceWidth};
      if (face) {
        // Only the lines that fit in the lower window.
        descriptionLines = WrapText(itemText(visibleItems[index].Description), kWrapWidth, *face);
        if (descriptionLines.size() > kDescriptionMaxLines) descriptionLines.resize(kDescriptionMaxLines);
      }
    }
  }
}

// The label is centred in the column of 642 pixels: one 120 wide starts 292 from the main offset.
// The text's height is passed in because the leave button sets it 14 pixels below its top and the
// other two 10.
void ShopHandler::drawButton(platform::Image& screen, platform::FontFace* face, int top, platform::Color fill,
                             platform::Color border, const Label& label, int textTop, platform::Color textColor) const {
  const int main = config::GetMainWindowX();
  const auto left = static_cast<float>(main + kRowLeft), right = static_cast<float>(main + kRowRight);
  const auto y = static_cast<float>(top);
  drawFilledRoundRect(screen, left, y, right, y + kRowHeight, fill);
  drawStrokeRoundRect(screen, left, y, right, y + kRowHeight, border);
  if (face) {
    const int x = main + kRowLeft + (kRowRight - kRowLeft - label.Width) / 2;
    face->Draw(screen, label.Text, static_cast<float>(x), static_cast<float>(textTop), ToColorScale(textColor));
  }
}

void ShopHandler::Draw(platform::Image& screen) {
  if (!active) return;
  const std::shared_ptr<platform::FontFace> face = assets::GetFontFace();
  // Must come before the drawing: rowTexts is indexed by visible item below and is brought to the
  // same length here.
  layoutTexts(face.get());
  const int main = config::GetMainWindowX();
  const auto x = [main](int offset) { return static_cast<float>(main + offset); };

  drawFilledRoundRect(screen, x(kBackdropLeft), kBackdropTop, x(kBackdropRight), kBackdropBottom, kBackdropFill);
  const std::size_t count = visibleItems.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t rowTop = RowTop(i, scrollOffset);
    if (!Shown(rowTop)) {
      // Tops grow with i, so after the first row below the last line none can be shown. Rows above
      // the first line are merely skipped.
      if (rowTop > kRowClipBottom) break;
      continue;
    }
    const RowText& text = rowTexts[i];
    const bool selected = static_cast<std::int64_t>(i) == selectedIdx;
    // The selection's colour wins over the one for an item that costs too much; the price's own
    // colour still shows that.
    const platform::Color fill = selected ? kSelectedFill : text.Affordable ? kRowFill : kUnaffordableFill;
    const auto top = static_cast<float>(rowTop);
    drawFilledRoundRect(screen, x(kRowLeft), top, x(kRowRight), top + kRowHeight, fill);
    drawStrokeRoundRect(screen, x(kRowLeft), top, x(kRowRight), top + kRowHeight,
                        selected ? kSelectedBorder : kRowBorder);
    if (!face) continue;
    face->Draw(screen, text.Name, x(kRowLeft + kRowTextInset), top + kRowTextInset, ToColorScale(kNameColor));
    // Set from its right edge, so prices of different lengths line up: one 80 wide starts at 673 -
    // 10 - 80 = 583.
    face->Draw(screen, text.Price, x(kRowRight - kRowTextInset - text.PriceWidth), top + kRowTextInset,
               ToColorScale(text.Affordable ? kPriceColor : kUnaffordablePriceColor));
  }
  if (count == 0 && face) {
    const auto lines = static_cast<int>(nothingForSaleLines.size());
    // Two lines take 56 pixels and start at (7 + 389 - 56) / 2 = 170.
    int y = (kBackdropTop + kBackdropBottom - kLineHeight * lines) / 2;
    for (const Label& line : nothingForSaleLines) {
      face->Draw(screen, line.Text, x(kRowLeft + (kRowRight - kRowLeft - line.Width) / 2), static_cast<float>(y),
                 ToColorScale(kNameColor));
      y += kLineHeight;
    }
  }
  if (const int most = maxScroll(); most > 0) {
    constexpr int track = kBarBottom - kBarTop;
    const auto span = std::int64_t{track} + most;
    // The bar's share of the track is the track over the track plus the scroll range. With nine
    // rows that is 358 * 358 / 470 = 272; halfway, at offset 56, its top is 19 + 86 * 56 / 112 =
    // 62, and at the end it reaches 377 exactly.
    const auto height = static_cast<int>(std::max<std::int64_t>(std::int64_t{track} * track / span, kBarMinHeight));
    const auto top = static_cast<float>(kBarTop + static_cast<std::int64_t>(track - height) * scrollOffset / most);
    drawFilledRoundRect(screen, x(kBarLeft), top, x(kBarLeft + kBarWidth), top + static_cast<float>(height), kBarColor);
  }
  // Compared in 64 bits, so the position is narrowed to int only when it lies above the screen's
  // lower edge. Fully scrolled, a long list has it at 423, the same place as seven rows without
  // scrolling.
  if (const std::int64_t leave = LeaveTop(count, scrollOffset); leave < platform::kScreenHeight) {
    const auto top = static_cast<int>(leave);
    drawButton(screen, face.get(), top, kLeaveFill, kLeaveBorder, leaveLabel, top + kRowHeight / 2 - kFontSize / 2,
               kLeaveText);
  }

  // Drawn after the list and the leave button, so it covers what reaches below 403.
  const auto lowerWindow = [&](platform::Color fill) {
    drawFilledRoundRect(screen, x(kLowerLeft), kLowerTop, x(kLowerRight), kLowerBottom, fill);
  };
  switch (phase) {
    case ShopPhase::Menu: break;
    case ShopPhase::Description: {
      lowerWindow(kLowerFill);
      if (!face) break;
      face->Draw(screen, descriptionName, x(kDescriptionX), kDescriptionNameY, ToColorScale(kNameColor));
      // The price ends at 687 whatever its width, on the same line as the name.
      face->Draw(screen, descriptionPrice.Text, x(kDescriptionPriceRight - descriptionPrice.Width), kDescriptionNameY,
                 ToColorScale(kPriceColor));
      for (std::size_t k = 0; k < descriptionLines.size(); ++k) {
        // The three possible lines start at 443, 471 and 499, and the last one's 28 pixels end at
        // 527, inside the window's 533.
        const auto y = static_cast<float>(kDescriptionLinesY + kLineHeight * static_cast<int>(k));
        face->Draw(screen, descriptionLines[k], x(kDescriptionX), y, ToColorScale(kNameColor));
      }
      break;
    }
    case ShopPhase::Confirm:
      lowerWindow(kLowerFill);
      drawButton(screen, face.get(), kBuyTop, kBuyFill, kBuyBorder, buyLabel, kBuyTop + kButtonTextInset, kBuyText);
      drawButton(screen, face.get(), kCancelTop, kCancelFill, kCancelBorder, cancelLabel, kCancelTop + kButtonTextInset,
                 kCancelText);
      break;
    case ShopPhase::Insufficient:
      lowerWindow(kInsufficientFill);
      if (!face) break;
      face->Draw(
          screen, insufficientLabel.Text, x(kLowerLeft + (kLowerRight - kLowerLeft - insufficientLabel.Width) / 2),
          static_cast<float>(kLowerTop + (kLowerBottom - kLowerTop - kFontSize) / 2), ToColorScale(kInsufficientText));
      break;
  }
}

void ShopHandler::DumpState(nlohmann::ordered_json& out) const {
  out["active"] = active;
  // Written as the enumeration's number, so reordering ShopPhase changes the dump.
  out["phase"] = static_cast<int>(phase);
  out["selected"] = selectedIdx;
  nlohmann::ordered_json ids = nlohmann::ordered_json::array();
  for (const types::ShopItem& item : visibleItems) ids.push_back(item.ID);
  out["visible_ids"] = std::move(ids);
  out["scroll_offset"] = scrollOffset;
  out["money"] = money();
}

}  // namespace velmora::ui
