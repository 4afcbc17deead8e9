/*
 * Declares a scene that pairs a fixed table of languages with a table of tap areas. Update tests
 * taps against the areas and Draw paints the names into them; one frame is enough, as nothing
 * raises the dirty flag again after Draw clears it.
 */
#pragma once
// The language choice of the very first start: four names, one tap.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/scenes/scene.h"
#include "game/scenes/title_scene.h"

namespace velmora::platform {
class FontFace;
}

namespace velmora::scenes {

struct LanguageOption {
  std::string_view Code;
  std::string_view Name;
};

class LanguageSelectScene final : public Scene {
 public:
  static constexpr std::array<LanguageOption, 4> languages{{
      {"ja", "日本語"},
      {"en", "English"},
      {"zh-CN", "簡体中文"},
      {"zh-TW", "繁体中文"},
  }};
  // Entry i belongs to languages[i], so both arrays must keep the same order and length.
  static constexpr std::array<MenuRect, 4> languageRects{{
      {330, 200, 300, 50},
      {330, 260, 300, 50},
      {330, 320, 300, 50},
      {330, 380, 300, 50},
  }};
  static constexpr std::string_view kHeading = "Select Language / 言語を選択";

  [[nodiscard]] static std::shared_ptr<LanguageSelectScene> NewLanguageSelectScene();

  [[nodiscard]] Result<> Update() override;
  void Draw(platform::Image& screen) override;
  [[nodiscard]] std::string_view Kind() const override { return "language_select"; }
  void DumpState(nlohmann::ordered_json& out) const override;
  [[nodiscard]] bool NeedsRedraw() const override { return dirty_; }

 private:
  LanguageSelectScene() = default;
  bool dirty_ = true;
  // The heading's face (size 32) and the face it was made from.
  std::shared_ptr<platform::FontFace> headingFace_;
  // Compared by address only and never dereferenced; it does not keep the face alive.
  const platform::FontFace* headingFrom_ = nullptr;
};

}  // namespace velmora::scenes
