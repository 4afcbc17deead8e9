#pragma once
// The name input before a new game: the player types the protagonist's family and given name
// into two fields (keyboard and input-method text) or takes the default names, confirms, and
// the opening story starts with those names in the game variables.
//
// Names are kept as code points, at most kMaxNameLength each. Only characters that can be shown
// and never act as markup enter a field: braces, control and format characters, malformed
// UTF-8 and characters no loaded font can draw are refused. Leading and trailing spaces are
// trimmed when the names are taken, and a field left blank takes the default name.
//
// While the input method composes (InputState::composingDuringTick, or a composition seen at the
// end of this scene's last tick), Enter, Tab, Backspace, Delete, the arrows and Escape belong
// to it: the scene ignores them, so the Enter that commits a conversion never starts the game.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/scenes/scene.h"
#include "game/state/variables.h"
#include "game/ui/nineslice.h"

namespace velmora::platform {
struct InputState;
class FontFace;
}  // namespace velmora::platform

namespace velmora::scenes {

enum class InputField : std::uint8_t { FieldLastName = 0, FieldFirstName = 1 };

struct NameInputRect {
  int x = 0, y = 0, w = 0, h = 0;
  // Inclusive on all four edges.
  [[nodiscard]] bool Contains(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
  bool operator==(const NameInputRect&) const = default;
};

class NameInputScene final : public Scene {
 public:
  static constexpr std::size_t kMaxNameLength = 10;  // code points
  static constexpr NameInputRect kLastNameBox{200, 195, 560, 50};
  static constexpr NameInputRect kFirstNameBox{200, 275, 560, 50};
  static constexpr NameInputRect kConfirmButton{300, 350, 120, 40};
  static constexpr NameInputRect kDefaultButton{540, 350, 120, 40};
  static constexpr NameInputRect kYesButton{340, 310, 120, 40};
  static constexpr NameInputRect kNoButton{500, 310, 120, 40};

  // The scene for a new game on these variables (fresh ones when null); the family-name field
  // is active. Text input starts with the first update.
  [[nodiscard]] static std::shared_ptr<NameInputScene> NewNameInputScene(std::shared_ptr<state::GameVariables> vars);
  ~NameInputScene() override;
  NameInputScene(const NameInputScene&) = delete;
  NameInputScene& operator=(const NameInputScene&) = delete;

  [[nodiscard]] Result<> Update() override;
  void Draw(platform::Image& screen) override;
  [[nodiscard]] std::string_view Kind() const override { return "name_input"; }
  void DumpState(nlohmann::ordered_json& out) const override;
  [[nodiscard]] bool NeedsRedraw() const override { return dirty_; }

  [[nodiscard]] InputField ActiveField() const { return activeField_; }
  [[nodiscard]] const std::string& LastName() const { return fields_[0].utf8; }
  [[nodiscard]] const std::string& FirstName() const { return fields_[1].utf8; }
  // The caret of the active field, in code points.
  [[nodiscard]] std::size_t Caret() const { return active().caret; }
  [[nodiscard]] bool IsConfirming() const { return confirming_; }
  [[nodiscard]] const std::string& PendingLastName() const { return pendingLastName_; }
  [[nodiscard]] const std::string& PendingFirstName() const { return pendingFirstName_; }
  // Whether this scene holds the platform's text input, and the rectangle (window coordinates)
  // it gave for the input method's candidates: at the caret of the active field.
  [[nodiscard]] bool IsTextInputActive() const { return textInputActive_; }
  [[nodiscard]] const NameInputRect& TextInputRect() const { return textInputRect_; }
  [[nodiscard]] bool HasLeft() const { return left_; }
  [[nodiscard]] const std::shared_ptr<state::GameVariables>& Variables() const { return gameVars_; }

  // Whether a code point may stand in a name (see the file comment); no font check.
  [[nodiscard]] static bool IsAllowedInName(char32_t codePoint);
  // The name as taken: spaces trimmed at both ends, blank meaning the fallback.
  [[nodiscard]] static std::string TakeName(std::string_view text, std::string_view fallback);

 private:
  // One name being edited: the code points, the caret, and the UTF-8 forms the drawing uses
  // (rebuilt only when the text or caret changes).
  struct Field {
    std::u32string text;
    std::size_t caret = 0;
    std::string utf8;
    std::string beforeCaret;
    std::string afterCaret;
  };
  enum class DialogAction : std::uint8_t { None, Yes, No };

  explicit NameInputScene(std::shared_ptr<state::GameVariables> vars);

  [[nodiscard]] Field& active() { return fields_[static_cast<std::size_t>(activeField_)]; }
  [[nodiscard]] const Field& active() const { return fields_[static_cast<std::size_t>(activeField_)]; }
  [[nodiscard]] static const NameInputRect& boxOf(InputField field);

  void updateDialog(const platform::InputState& input, bool imeOwnsKeys);
  void updateEditing(const platform::InputState& input, bool imeOwnsKeys);
  void setFieldText(Field& field, std::string_view utf8);
  void insertText(Field& field, std::string_view utf8);
  void fieldChanged(Field& field);
  void placeCaret(Field& field, int x);
  void setActiveField(InputField field);
  void showConfirmDialog(std::string lastName, std::string firstName);
  void startGame(const std::string& lastName, const std::string& firstName);
  void updateComposition(const platform::InputState& input);
  void syncTextInput();
  void stopTextInput();

  void drawField(platform::Image& screen, platform::FontFace& face, InputField which, std::string_view label);
  void drawButton(platform::Image& screen, platform::FontFace& face, const NameInputRect& rect, std::string_view label,
                  bool inDialog);
  void drawDialog(platform::Image& screen, platform::FontFace* face);

  std::optional<ui::NineSlice> windowNine_;
  std::array<Field, 2> fields_;
  InputField activeField_ = InputField::FieldLastName;
  std::int64_t cursorBlink_ = 0;
  bool confirming_ = false;
  std::string pendingLastName_;
  std::string pendingFirstName_;
  std::string pendingNamesLine_;  // family name, U+3000, given name: the dialog's line
  std::string composingRaw_;      // the input method's text being composed, as it came
  std::string composing_;         // the same without malformed UTF-8, shown at the caret
  bool composingAtTickEnd_ = false;
  bool textInputActive_ = false;
  NameInputRect textInputRect_;
  bool textInputRectStale_ = true;  // the caret or the active field moved since the last sync
  bool left_ = false;
  bool dirty_ = true;
  std::shared_ptr<state::GameVariables> gameVars_;
};

}  // namespace velmora::scenes
