/*
 * Runs the title menu. A tap is tested against the same rectangles that drawing and the state dump
 * use, and either starts name input with fresh game variables or opens the load window. While that
 * window is visible it gets the updates and the menu beneath sees no taps. Updates that may change
 * the picture set a dirty flag, and drawing clears it.
 */
#include "game/scenes/title_scene.h"

#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/scenes/router.h"
#include "game/ui/input.h"
#include "game/ui/save_load_window.h"
#include "platform/log.h"

namespace velmora::scenes {

namespace {
constexpr int kMenuX = 330, kMenuTop = 360, kMenuStep = 50, kMenuWidth = 300, kMenuHeight = 40;
constexpr int kMenuTextOffsetY = 8;
}  // namespace

TitleScene::TitleScene() : saveLoadWindow_(std::make_unique<ui::SaveLoadWindow>()) {}
TitleScene::~TitleScene() = default;

std::shared_ptr<TitleScene> TitleScene::NewTitleScene() { return std::shared_ptr<TitleScene>(new TitleScene()); }

bool TitleScene::NeedsRedraw() const { return dirty_ || saveLoadWindow_->IsVisible(); }

MenuRect TitleScene::MenuItemRect(std::size_t index) {
  // Items are 40 px high at a step of 50: index 0 covers y 360 to 400 and index 1 covers 410 to
  // 450, so the inclusive edges never overlap.
  return {kMenuX, kMenuTop + kMenuStep * static_cast<int>(index), kMenuWidth, kMenuHeight};
}

Result<> TitleScene::Update() {
  if (saveLoadWindow_->IsVisible()) {
    saveLoadWindow_->Update();
    // Also set in the update that closes the window: IsVisible is false by then, and without the
    // flag the closed window would stay on the screen.
    dirty_ = true;
    return {};
  }
  const auto tap = ui::GetJustTappedPosition();
  if (!tap) return {};
  dirty_ = true;
  for (std::size_t i = 0; i < kMenuItemKeys.size(); ++i) {
    if (!MenuItemRect(i).Contains(tap->x, tap->y)) continue;
    if (i == 0) {
      GoToNameInput(std::make_shared<state::GameVariables>(state::NewGameVariables()));
    } else {
      if (const auto sound = audio::GlobalManager()) sound->PlaySE("decision", 1.0);
      openLoadWindow();
    }
    break;  // only the first hit counts
  }
  return {};
}

void TitleScene::openLoadWindow() { ShowResumeLoadWindow(*saveLoadWindow_); }

void TitleScene::Draw(platform::Image& screen) {
  dirty_ = false;
  if (const auto picture = assets::GetImage("title")) screen.DrawImage(*picture, platform::DrawOptions{});
  if (const auto face = assets::GetFontFace()) {
    for (std::size_t i = 0; i < kMenuItemKeys.size(); ++i) {
      const std::string& text = localization::UI(kMenuItemKeys[i]);
      const MenuRect rect = MenuItemRect(i);
      // Centres the text in the item: a text 100 px wide starts at 330 + (300 - 100) / 2 = 430.
      const int x = rect.X + (rect.Width - face->Advance(text)) / 2;
      face->Draw(screen, text, static_cast<float>(x), static_cast<float>(rect.Y + kMenuTextOffsetY),
                 platform::ColorScale{});
    }
  }
  saveLoadWindow_->Draw(screen);
}

void TitleScene::DumpState(nlohmann::ordered_json& out) const {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < kMenuItemKeys.size(); ++i) {
    const MenuRect r = MenuItemRect(i);
    items.push_back({{"key", kMenuItemKeys[i]},
                     {"text", localization::UI(kMenuItemKeys[i])},
                     {"rect", {r.X, r.Y, r.Width, r.Height}}});
  }
  out["title"] = {{"menu", items}, {"load_window_visible", saveLoadWindow_->IsVisible()}};
  saveLoadWindow_->DumpState(out["save_load_window"]);
}

}  // namespace velmora::scenes
