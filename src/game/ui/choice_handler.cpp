/*
 * Options are laid out into a cache, and the tap test and the drawing both stack them from kTop by
 * the same cached heights, so the two agree on where each option stands. SetChoices fills the list
 * and Update returns a copy of the option picked by Enter or a tap; the list itself stays until
 * Clear or the next SetChoices.
 */
#include "game/ui/choice_handler.h"

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/ui/input.h"
#include "game/ui/text.h"
#include "platform/input.h"

namespace velmora::ui {

std::string ChoiceHandler::OptionText(const types::Choice& choice) const {
  const std::string& text = choice.Text.Get();
  return replaceVars_ ? replaceVars_(text) : text;
}

TextLayout ChoiceHandler::LayoutOption(std::string_view filteredText, platform::FontSource& font) {
  return LayoutParsedText(ParseTextTags(filteredText, 24), kWidth, font);
}

void ChoiceHandler::SetChoices(std::vector<types::Choice> choices) {
  activeChoices_ = std::move(choices);
  focused_ = -1;
  // Marks the cache stale. Without this, new options equal in number to the old ones would keep
  // the old lines while font and language stay the same.
  heightsFont_ = nullptr;
  layoutHeights();
}

void ChoiceHandler::layoutHeights() const {
  const auto face = assets::GetFontFace();
  const auto source = face ? face->Source() : nullptr;
  const std::string& language = localization::GetLanguage();
  // Variables are filled in only when the lines are laid out, so a value changed later does not
  // show until something tested here changes.
  if (source.get() == heightsFont_ && language == heightsLanguage_ && layouts_.size() == activeChoices_.size()) return;
  heightsFont_ = source.get();
  heightsLanguage_ = language;
  choiceHeights_.clear();
  layouts_.clear();
  for (const types::Choice& choice : activeChoices_) {
    if (!source) {
      choiceHeights_.push_back(0);
      layouts_.emplace_back();
      continue;
    }
    layouts_.push_back(LayoutOption(OptionText(choice), *source));
    choiceHeights_.push_back(static_cast<int>(layouts_.back().Height));
  }
}

void ChoiceHandler::Clear() {
  activeChoices_.clear();
  focused_ = -1;
  choiceHeights_.clear();
  layouts_.clear();
  heightsFont_ = nullptr;
}

std::optional<types::Choice> ChoiceHandler::Update() {
  const platform::InputState& input = platform::CurrentInput();
  const int count = static_cast<int>(activeChoices_.size());
  if (count > 0) {
    // The first press focuses the first (Down) or last (Up) option; then the focus wraps.
    if (input.IsKeyJustPressed(platform::Key::Down)) focused_ = focused_ < 0 ? 0 : (focused_ + 1) % count;
    // Adding count keeps the remainder from going negative: with 3 options, Up from 0 gives (0 + 3
    // - 1) % 3 = 2.
    if (input.IsKeyJustPressed(platform::Key::Up)) focused_ = focused_ < 0 ? count - 1 : (focused_ + count - 1) % count;
    // Enter does nothing until an arrow key has set a focus.
    if (focused_ >= 0 && input.IsKeyJustPressed(platform::Key::Enter)) {
      return activeChoices_[static_cast<std::size_t>(focused_)];
    }
  }
  const auto tap = GetJustTappedPosition();
  if (!tap) return std::nullopt;
  // Needed before the heights are read, as a tap may come before the first Draw with a new font or
  // language.
  layoutHeights();
  const int left = config::GetMainWindowX() + kLeft;
  int top = kTop;
  for (std::size_t i = 0; i < activeChoices_.size(); ++i) {
    const int bottom = top + choiceHeights_[i];
    // The bottom edge belongs to the next option, so two neighbours never both claim a tap.
    if (tap->x >= left && tap->x < left + kWidth && tap->y >= top && tap->y < bottom) return activeChoices_[i];
    top = bottom;
  }
  return std::nullopt;
}

void ChoiceHandler::Draw(platform::Image& target) const {
  if (activeChoices_.empty()) return;
  layoutHeights();
  const auto face = assets::GetFontFace();
  const auto source = face ? face->Source() : nullptr;
  if (!source) return;
  const int x = config::GetMainWindowX() + kLeft;
  int y = kTop;
  for (std::size_t i = 0; i < activeChoices_.size(); ++i) {
    if (static_cast<int>(i) == focused_) {
      // The focused option stands on a light bar the width of the list.
      target.FillRect(static_cast<float>(x - 8), static_cast<float>(y), static_cast<float>(kWidth + 16),
                      static_cast<float>(choiceHeights_[i]), platform::Color{255, 255, 255, 48});
    }
    (void)DrawTextLayout(target, layouts_[i], x, y, *source, platform::ColorScale{});
    y += choiceHeights_[i];
  }
}

}  // namespace velmora::ui
