#pragma once
// The options of a show_choices command, stacked in the message area from y 412; a tap on an
// option picks it. Options are laid out when set, and again if the language (or its font)
// changes while they are shown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/types/types.h"
#include "game/ui/text.h"
#include "platform/graphics.h"

namespace velmora::ui {

class ChoiceHandler {
 public:
  using TextFilter = std::function<std::string(std::string_view)>;
  explicit ChoiceHandler(TextFilter replaceVars) : replaceVars_(std::move(replaceVars)) {}

  void SetChoices(std::vector<types::Choice> choices);
  void Clear();
  [[nodiscard]] bool IsActive() const { return !activeChoices_.empty(); }
  // The option picked this tick: by a tap on it, or Enter on the option Up/Down focused.
  [[nodiscard]] std::optional<types::Choice> Update();
  // The option the keys focused, -1 before Up or Down was pressed.
  [[nodiscard]] int Focused() const { return focused_; }
  void Draw(platform::Image& target) const;

  [[nodiscard]] const std::vector<types::Choice>& Choices() const { return activeChoices_; }
  [[nodiscard]] const std::vector<int>& Heights() const { return choiceHeights_; }

  static constexpr int kTop = 412;
  static constexpr int kLeft = 32;
  static constexpr int kWidth = 640;

  // One option's text, already filtered, laid out as the list shows it (the content check
  // lays options out through this too).
  [[nodiscard]] static TextLayout LayoutOption(std::string_view filteredText, platform::FontSource& font);

 private:
  [[nodiscard]] std::string OptionText(const types::Choice& choice) const;
  void layoutHeights() const;

  std::vector<types::Choice> activeChoices_;
  mutable std::vector<int> choiceHeights_;
  mutable std::vector<TextLayout> layouts_;  // one per option, drawn without wrapping again
  mutable std::string heightsLanguage_;
  mutable const void* heightsFont_ = nullptr;  // identity of the font source the heights were measured with
  TextFilter replaceVars_;
  int focused_ = -1;
};

}  // namespace velmora::ui
