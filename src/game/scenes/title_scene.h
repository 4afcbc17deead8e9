/*
 * Declares a scene that owns its load window and keeps one flag for redraws; the menu's keys and
 * rectangles are public and static, so they can be read without a scene.
 */
#pragma once
// The title menu: a new game or continuing from a save, over the title picture.
#include <array>
#include <memory>
#include <string_view>

#include "game/scenes/scene.h"

namespace velmora::ui {
class SaveLoadWindow;
}

namespace velmora::scenes {

struct MenuRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  // Inclusive on all four edges.
  [[nodiscard]] bool Contains(int x, int y) const { return x >= X && x <= X + Width && y >= Y && y <= Y + Height; }
};

class TitleScene final : public Scene {
 public:
  [[nodiscard]] static std::shared_ptr<TitleScene> NewTitleScene();

  [[nodiscard]] Result<> Update() override;
  void Draw(platform::Image& screen) override;
  [[nodiscard]] std::string_view Kind() const override { return "title"; }
  void DumpState(nlohmann::ordered_json& out) const override;
  [[nodiscard]] bool NeedsRedraw() const override;
  // Defined in the .cpp, where SaveLoadWindow is a complete type; unique_ptr cannot delete one
  // that is only declared.
  ~TitleScene() override;

  [[nodiscard]] ui::SaveLoadWindow& SaveLoad() { return *saveLoadWindow_; }

  static constexpr std::array<std::string_view, 2> kMenuItemKeys{"menu_new_game", "menu_continue"};
  [[nodiscard]] static MenuRect MenuItemRect(std::size_t index);

 private:
  // Private, so make_shared cannot reach it; scenes come from NewTitleScene.
  TitleScene();
  void openLoadWindow();

  // Starts true so that the first picture gets drawn.
  bool dirty_ = true;
  std::unique_ptr<ui::SaveLoadWindow> saveLoadWindow_;
};

}  // namespace velmora::scenes
