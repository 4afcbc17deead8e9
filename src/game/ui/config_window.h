#pragma once
// The full-screen settings window: message and auto-play speed, music and effect volume, the
// command panel's side and the language. Every choice changes the settings record at once and
// takes effect at once; the settings file is written when the window closes or is left for
// the title.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/ui/nineslice.h"
#include "game/ui/save_load_window.h"
#include "platform/graphics.h"

namespace velmora::ui {

class ConfigWindow {
 public:
  using Action = std::function<void()>;

  static constexpr int X = 0, Y = 0, Width = 960, Height = 540;
  // Bars of the two volumes, half-open.
  static constexpr WindowRect rectBGMSlider{280, 220, 300, 20};
  static constexpr WindowRect rectSESlider{280, 270, 300, 20};
  // At the bottom right, also without its picture.
  static constexpr WindowRect rectCloseButton{892, 472, 48, 48};
  // A dragged effect bar plays its sample at most this often.
  static constexpr double kSampleInterval = 0.1;

  // onReturnToTitle runs after the window has left for the title; onClose after a close.
  // Either may be empty.
  explicit ConfigWindow(Action onReturnToTitle = {}, Action onClose = {});

  void SetOnReturnToTitle(Action action) { onReturnToTitle = std::move(action); }
  void SetOnClose(Action action) { onClose = std::move(action); }

  // Both show and hide end any volume drag.
  void Show();
  void Hide();
  [[nodiscard]] bool IsVisible() const { return Visible; }

  // This tick's input; nothing when hidden.
  void Update();
  // Nothing when hidden.
  void Draw(platform::Image& target) const;

  // The volume under a pointer x on its bar, clamped to 0 ... 1, applied to the settings and
  // the audio manager.
  void updateBGMVolume(int x);
  void updateSEVolume(int x);

  [[nodiscard]] bool IsDraggingBGM() const { return isDraggingBGM; }
  [[nodiscard]] bool IsDraggingSE() const { return isDraggingSE; }

  // visible, dragging_bgm, dragging_se, title (the caption shown) and the values shown:
  // text_speed, auto_play_speed, bgm_volume, se_volume, command_panel_right, language; about
  // (the About line: the game's name and version).
  void DumpState(nlohmann::ordered_json& out) const;

 private:
  // A choice of a row: where it is and its caption in both looks.
  struct Choice {
    WindowRect rect;
    const char* key = nullptr;  // the localized caption, or nullptr for a fixed one
    const char* fixed = nullptr;
    std::string plain, selected;
  };

  void endDrags();
  void leave();
  void close();
  void returnToTitle();
  // Lays the captions out again when the language has changed since the last time.
  void refreshLabels();
  void drawAbout(platform::Image& target) const;

  bool Visible = false;
  bool isDraggingBGM = false;
  bool isDraggingSE = false;
  std::optional<NineSlice> windowNine;
  platform::ImagePtr closeImage;
  Action onReturnToTitle, onClose;

  std::array<Choice, 4> speedChoices;  // slow, normal, fast, instant
  std::array<Choice, 3> autoChoices;   // slow, normal, fast
  std::array<Choice, 2> sideChoices;   // left, right
  std::array<Choice, 4> langChoices;   // ja, en, zh-CN, zh-TW
  Choice returnChoice;
  std::array<std::string, 7> labels;  // title, then the six rows
  std::optional<std::string> labelLanguage;

  std::optional<std::int64_t> lastSampleNanos;
};

}  // namespace velmora::ui
