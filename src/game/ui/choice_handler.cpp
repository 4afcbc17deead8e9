#include "game/ui/choice_handler.h"

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/ui/input.h"
#include "game/ui/text.h"

namespace velmora::ui {

std::string ChoiceHandler::OptionText(const types::Choice& choice) const {
  const std::string& text = choice.Text.Get();
  return replaceVars_ ? replaceVars_(text) : text;
}

void ChoiceHandler::SetChoices(std::vector<types::Choice> choices) {
  activeChoices_ = std::move(choices);
  heightsFont_ = nullptr;
  layoutHeights();
}

void ChoiceHandler::layoutHeights() const {
  const auto face = assets::GetFontFace();
  const auto source = face ? face->Source() : nullptr;
  if (source.get() == heightsFont_ && choiceHeights_.size() == activeChoices_.size()) return;
  heightsFont_ = source.get();
  choiceHeights_.clear();
  for (const types::Choice& choice : activeChoices_) {
    const ParsedText parsed = ParseTextTags(OptionText(choice), 24);
    choiceHeights_.push_back(source ? static_cast<int>(ParsedTextHeight(parsed, kWidth, *source)) : 0);
  }
}

void ChoiceHandler::Clear() {
  activeChoices_.clear();
  choiceHeights_.clear();
  heightsFont_ = nullptr;
}

std::optional<types::Choice> ChoiceHandler::Update() const {
  const auto tap = GetJustTappedPosition();
  if (!tap) return std::nullopt;
  layoutHeights();
  const int left = config::GetMainWindowX() + kLeft;
  int top = kTop;
  for (std::size_t i = 0; i < activeChoices_.size(); ++i) {
    const int bottom = top + choiceHeights_[i];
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
    DrawParsedTextWithWrapping(target, ParseTextTags(OptionText(activeChoices_[i]), 24), x, y, kWidth, *source,
                               platform::ColorScale{});
    y += choiceHeights_[i];
  }
}

}  // namespace velmora::ui
