/*
 * Turns taps, drags and Escape on the settings page into changes of the shared settings record,
 * the audio manager and the localization. The record is the single source of truth: Update writes
 * to it, and Draw reads it back each frame to decide which caption is lit and how full the bars
 * are, so the window keeps no copy of the chosen values. Captions are cached per language and
 * rebuilt by refreshLabels. Both ways out hide the window, save the settings and only then run the
 * owner's action, which must come last because it may destroy the window.
 */
#include "game/ui/config_window.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/state/settings.h"
#include "game/ui/draw.h"
#include "game/ui/input.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/log.h"
#include "velmora_version.h"

namespace velmora::ui {

namespace {

constexpr const char* kClickSound = "parts1_switch_on";
// Parallel to speedChoices: Update stores entry i when choice i is tapped, and Draw lights the
// choice whose entry equals the stored value. Tapping the third choice stores 1; a stored value
// not listed here, such as 2, lights none.
constexpr std::int64_t kSpeedValues[] = {6, 3, 1, 0};
constexpr std::int64_t kAutoValues[] = {1, 2, 3};
// Same order as langChoices. The codes go into the settings and to the localization as they are,
// so reordering one array without the other would switch to the wrong language.
constexpr const char* kLanguageCodes[] = {"ja", "en", "zh-CN", "zh-TW"};
constexpr const char* kLabelKeys[] = {"config_title",      "config_text_speed", "config_auto_speed",
                                      "config_bgm_volume", "config_se_volume",  "config_command_position",
                                      "language"};
constexpr int kLabelX = 60;
// Row tops for labels 1 to 6; the title, label 0, is placed separately. The values must match the
// tops of the choice boxes and the two bars, which are set elsewhere.
constexpr int kRowY[] = {100, 160, 220, 270, 320, 380};

constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr platform::Color kSelected{255, 255, 0, 255};
constexpr platform::Color kUnselected{128, 128, 128, 255};
constexpr platform::Color kBarBack{80, 80, 80, 255};
constexpr platform::Color kBGMFill{255, 200, 0, 255};
constexpr platform::Color kSEFill{100, 200, 255, 255};
constexpr platform::Color kOverlay{0, 0, 0, 128};
// The About line: the game and its version, small, in the bottom left corner.
constexpr int kAboutSize = 16;
constexpr float kAboutX = 40, kAboutY = 508;

const std::string& AboutLine() {
  static const std::string line = fmt::format("Velmora {}", kVersion);
  return line;
}

void PlayClick() {
  if (const auto sound = audio::GlobalManager()) sound->PlaySE(kClickSound, 1.0);
}

// Where a pointer x stands on a bar, 0 ... 1.
double BarValue(const WindowRect& bar, int x) {
  // The cast comes before the division, which would otherwise truncate to whole numbers. On a bar
  // at 280 of width 300, x = 430 gives 0.5. The bar's last inner pixel, 579, gives just under 1,
  // so full volume takes a drag to 580 or beyond, where the clamp holds it at 1.
  const double v = static_cast<double>(x - bar.X) / static_cast<double>(bar.Width);
  return std::clamp(v, 0.0, 1.0);
}

// A stored volume as a share of the bar; out-of-range or NaN values of the file draw clamped.
double FillShare(double volume) {
  // Written as a negated comparison because NaN compares false with everything: it lands here and
  // draws as an empty bar, as zero and negative values do.
  if (!(volume > 0.0)) return 0.0;
  return std::min(volume, 1.0);
}

void FillBox(platform::Image& target, const WindowRect& box, double share, platform::Color fill) {
  target.FillRect(static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                  static_cast<float>(box.Height), kBarBack);
  const auto width = static_cast<float>(share * static_cast<double>(box.Width));
  if (width > 0) {
    target.FillRect(static_cast<float>(box.X), static_cast<float>(box.Y), width, static_cast<float>(box.Height), fill);
  }
}

// N comes from the flags, so choices needs at least N entries. Its type is left to auto because
// the window's Choice type is private and can't be named here.
template <std::size_t N>
void DrawChoices(platform::Image& target, const auto& choices, const std::array<bool, N>& selected) {
  for (std::size_t i = 0; i < N; ++i) {
    const auto& choice = choices[i];
    if (selected[i]) {
      drawText(target, choice.selected, static_cast<float>(choice.rect.X), static_cast<float>(choice.rect.Y),
               kSelected);
    } else {
      drawText(target, choice.plain, static_cast<float>(choice.rect.X), static_cast<float>(choice.rect.Y), kUnselected);
    }
  }
}

}  // namespace

ConfigWindow::ConfigWindow(Action onReturnToTitleAction, Action onCloseAction)
    : windowNine(NewWindowFrame()),
      closeImage(assets::GetImage("close")),
      onReturnToTitle(std::move(onReturnToTitleAction)),
      onClose(std::move(onCloseAction)) {
  // Takes edges and stores a size: box(280, 100, 392, 130) becomes 112 wide and 30 high.
  const auto box = [](int left, int top, int right, int bottom) {
    return WindowRect{left, top, right - left, bottom - top};
  };
  speedChoices[0] = {box(280, 100, 392, 130), "config_speed_slow", nullptr, {}, {}};
  speedChoices[1] = {box(420, 100, 532, 130), "config_speed_normal", nullptr, {}, {}};
  speedChoices[2] = {box(560, 100, 672, 130), "config_speed_fast", nullptr, {}, {}};
  speedChoices[3] = {box(700, 100, 812, 130), "config_speed_instant", nullptr, {}, {}};
  autoChoices[0] = {box(280, 160, 392, 190), "config_speed_slow", nullptr, {}, {}};
  autoChoices[1] = {box(420, 160, 532, 190), "config_speed_normal", nullptr, {}, {}};
  autoChoices[2] = {box(560, 160, 672, 190), "config_speed_fast", nullptr, {}, {}};
  sideChoices[0] = {box(280, 320, 392, 350), "config_position_left", nullptr, {}, {}};
  sideChoices[1] = {box(420, 320, 532, 350), "config_position_right", nullptr, {}, {}};
  // Language names are fixed text rather than keys, so each stays the same whatever language is
  // current.
  langChoices[0] = {box(280, 380, 412, 410), nullptr, "日本語", {}, {}};
  langChoices[1] = {box(420, 380, 552, 410), nullptr, "English", {}, {}};
  langChoices[2] = {box(560, 380, 692, 410), nullptr, "簡体中文", {}, {}};
  langChoices[3] = {box(700, 380, 832, 410), nullptr, "繁体中文", {}, {}};
  returnChoice = {box(280, 470, 484, 500), "config_return_to_title", nullptr, {}, {}};
  // Must follow the assignments above, since it builds the captions from the keys set there.
  refreshLabels();
}

void ConfigWindow::refreshLabels() {
  const std::string& language = localization::GetLanguage();
  // Before the first call labelLanguage is empty and equals no string, so the first call builds
  // the captions even if the language itself is an empty string.
  if (labelLanguage == language) return;
  labelLanguage = language;
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = localization::UI(kLabelKeys[i]);
  const auto caption = [](Choice& choice) {
    // A choice without a key must have fixed text, as a std::string can't be built from a null
    // pointer.
    choice.plain = choice.key ? localization::UI(choice.key) : std::string(choice.fixed);
    choice.selected = "▶ " + choice.plain;
  };
  std::ranges::for_each(speedChoices, caption);
  std::ranges::for_each(autoChoices, caption);
  std::ranges::for_each(sideChoices, caption);
  std::ranges::for_each(langChoices, caption);
  caption(returnChoice);
}

void ConfigWindow::endDrags() {
  isDraggingBGM = false;
  isDraggingSE = false;
}

void ConfigWindow::Show() {
  Visible = true;
  endDrags();
  refreshLabels();
}

void ConfigWindow::Hide() {
  Visible = false;
  endDrags();
}

void ConfigWindow::leave() {
  Hide();
  // A failed save is only logged: the window stays hidden and the changed values remain in the
  // settings record.
  if (auto saved = state::SaveSettings(); !saved) {
    log::Printf("Failed to save settings: {}", saved.error());
  } else {
    log::Printf("Settings saved on config window close");
  }
}

void ConfigWindow::close() {
  leave();
  PlayClick();
  // A copy: the owner's action may drop the scene that holds this window.
  const Action action = onClose;
  // Nothing may touch a member after this call, and Update returns right after close() for the
  // same reason.
  if (action) action();
}

// Differs from close() in that it also stops the music and the ambient sound, and runs
// onReturnToTitle instead of onClose.
void ConfigWindow::returnToTitle() {
  Hide();
  if (auto saved = state::SaveSettings(); !saved) log::Printf("Failed to save settings: {}", saved.error());
  if (const auto sound = audio::GlobalManager()) {
    sound->PlaySE(kClickSound, 1.0);
    sound->StopBGM();
    sound->StopAmbient();
  }
  const Action action = onReturnToTitle;
  if (action) action();
}

void ConfigWindow::updateBGMVolume(int x) {
  const double v = BarValue(rectBGMSlider, x);
  state::SetBGMVolume(v);
  if (const auto sound = audio::GlobalManager()) sound->SetMasterVolume(v);
}

void ConfigWindow::updateSEVolume(int x) {
  const double v = BarValue(rectSESlider, x);
  const auto sound = audio::GlobalManager();
  const state::Settings* settings = state::CurrentSettings();
  // Read before the setter below overwrites it; afterwards old and new would match and no sample
  // would play. Without a settings record the audio manager's level serves instead.
  const double before = settings ? settings->SEVolume : sound ? sound->SEVolume() : v;
  state::SetSEVolume(v);
  if (!sound) return;
  // Applied before the sample plays, so that the sample is heard at the new level.
  sound->SetSEVolume(v);
  // A sample of the new level: only for a new value, and not at every tick of a drag.
  if (v == before) return;
  // A skipped sample leaves lastSampleNanos alone, so the interval runs from the last one played.
  // With new values at 0, 0.05 and 0.12 seconds, the first and third are heard.
  if (lastSampleNanos && !platform::HasElapsed(*lastSampleNanos, kSampleInterval)) return;
  lastSampleNanos = platform::GetClock().NowNanos();
  sound->PlaySE(kClickSound, 1.0);
}

void ConfigWindow::Update() {
  if (!Visible) return;
  // Repeated each tick so that a language change made outside this window also reaches the
  // captions.
  refreshLabels();
  if (const std::optional<Point> tap = GetJustTappedPosition()) {
    const int x = tap->x, y = tap->y;
    state::Settings* settings = state::CurrentSettings();
    bool changed = false;
    for (std::size_t i = 0; i < speedChoices.size(); ++i) {
      if (!speedChoices[i].rect.Contains(x, y)) continue;
      if (settings) settings->TextSpeed = kSpeedValues[i];
      changed = true;
    }
    for (std::size_t i = 0; i < autoChoices.size(); ++i) {
      if (!autoChoices[i].rect.Contains(x, y)) continue;
      state::SetAutoPlaySpeed(kAutoValues[i]);
      changed = true;
    }
    for (std::size_t i = 0; i < sideChoices.size(); ++i) {
      if (!sideChoices[i].rect.Contains(x, y)) continue;
      // Choice 1 is the right side, choice 0 the left.
      state::SetCommandPanelPosition(i == 1);
      changed = true;
    }
    for (std::size_t i = 0; i < langChoices.size(); ++i) {
      if (!langChoices[i].rect.Contains(x, y)) continue;
      const char* code = kLanguageCodes[i];
      if (settings) settings->Language = code;
      // Has to precede refreshLabels, which compares against the localization's current language
      // and would otherwise keep the old captions.
      localization::SetLanguage(code);
      platform::SetWindowTitle(localization::GetWindowTitle(code));
      refreshLabels();
      changed = true;
    }
    if (returnChoice.rect.Contains(x, y)) {
      returnToTitle();
      return;
    }
    if (rectCloseButton.Contains(x, y)) {
      close();
      return;
    }
    // Placed after the two exits above, which play their own click, so one tap doesn't sound
    // twice.
    if (changed) PlayClick();
    // The press sets the volume at once and starts a drag. From then on only the pointer's x
    // counts, so it may slide above, below or past the ends of the bar.
    if (rectBGMSlider.Contains(x, y)) {
      isDraggingBGM = true;
      updateBGMVolume(x);
    } else if (rectSESlider.Contains(x, y)) {
      isDraggingSE = true;
      updateSEVolume(x);
    }
  }
  if (platform::CurrentInput().IsKeyJustPressed(platform::Key::Escape)) {
    close();
    return;
  }
  // A press released within its tick was a tap only; a drag also ends when no pointer is held
  // any more (a release this window did not see).
  if (IsDragReleased()) endDrags();
  const std::optional<Point> drag = GetDragPosition();
  if (!drag) {
    endDrags();
    return;
  }
  if (isDraggingBGM) updateBGMVolume(drag->x);
  if (isDraggingSE) updateSEVolume(drag->x);
}

// Needs the current font at its own smaller size; if the face, its source or that size is
// unavailable, the line is left out.
void ConfigWindow::drawAbout(platform::Image& target) const {
  const auto face = assets::GetFontFace();
  const auto source = face ? face->Source() : nullptr;
  if (!source) return;
  const auto small = source->Face(kAboutSize);
  if (!small) return;
  (*small)->Draw(target, AboutLine(), kAboutX, kAboutY, ToColorScale(kUnselected));
}

void ConfigWindow::Draw(platform::Image& target) const {
  if (!Visible) return;
  target.FillRect(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Width), static_cast<float>(Height),
                  kOverlay);
  if (windowNine) windowNine->Draw(target, X, Y, Width, Height);
  drawText(target, labels[0], 40, 30, kWhite);
  for (std::size_t i = 1; i < labels.size(); ++i) {
    // Label 3, the music volume, takes kRowY[2] = 220, level with its bar.
    drawText(target, labels[i], static_cast<float>(kLabelX), static_cast<float>(kRowY[i - 1]), kWhite);
  }

  const state::Settings* settings = state::CurrentSettings();
  // The -1 is only a filler: the flags below also test settings, so without a record no choice is
  // lit.
  const std::int64_t textSpeed = settings ? settings->TextSpeed : -1;
  const std::int64_t autoSpeed = settings ? settings->AutoPlaySpeed : -1;
  std::array<bool, 4> speedSelected{};
  for (std::size_t i = 0; i < speedSelected.size(); ++i) speedSelected[i] = settings && textSpeed == kSpeedValues[i];
  std::array<bool, 3> autoSelected{};
  for (std::size_t i = 0; i < autoSelected.size(); ++i) autoSelected[i] = settings && autoSpeed == kAutoValues[i];
  const std::array<bool, 2> sideSelected{settings && !settings->CommandPanelOnRight,
                                         settings && settings->CommandPanelOnRight};
  std::array<bool, 4> langSelected{};
  for (std::size_t i = 0; i < langSelected.size(); ++i) {
    langSelected[i] = settings && settings->Language == kLanguageCodes[i];
  }
  DrawChoices(target, speedChoices, speedSelected);
  DrawChoices(target, autoChoices, autoSelected);
  DrawChoices(target, sideChoices, sideSelected);
  DrawChoices(target, langChoices, langSelected);
  drawText(target, returnChoice.plain, static_cast<float>(returnChoice.rect.X), static_cast<float>(returnChoice.rect.Y),
           kUnselected);

  drawAbout(target);

  FillBox(target, rectBGMSlider, FillShare(settings ? settings->BGMVolume : 0.0), kBGMFill);
  FillBox(target, rectSESlider, FillShare(settings ? settings->SEVolume : 0.0), kSEFill);

  const WindowRect& close = rectCloseButton;
  // The picture branch returns early, so anything drawn after this point would appear only when
  // the picture is missing. New drawing belongs above.
  if (closeImage) {
    platform::DrawOptions options;
    options.Translate(static_cast<float>(close.X), static_cast<float>(close.Y));
    target.DrawImage(*closeImage, options);
    return;
  }
  // Without its picture the close button is a framed box with a cross.
  const auto left = static_cast<float>(close.X), top = static_cast<float>(close.Y);
  const auto right = static_cast<float>(close.X + close.Width), bottom = static_cast<float>(close.Y + close.Height);
  target.FillRect(left, top, static_cast<float>(close.Width), static_cast<float>(close.Height), {60, 60, 60, 255});
  target.StrokeRect(left, top, static_cast<float>(close.Width), static_cast<float>(close.Height), 2, kWhite);
  // The cross is inset 12 pixels on each side: on the 48-pixel box at x 892 it spans 904 to 928.
  target.DrawLine(left + 12, top + 12, right - 12, bottom - 12, 3, kWhite);
  target.DrawLine(right - 12, top + 12, left + 12, bottom - 12, 3, kWhite);
}

void ConfigWindow::DumpState(nlohmann::ordered_json& out) const {
  out["visible"] = Visible;
  out["dragging_bgm"] = isDraggingBGM;
  out["dragging_se"] = isDraggingSE;
  out["title"] = labels[0];
  out["about"] = AboutLine();
  const state::Settings* settings = state::CurrentSettings();
  // Without a settings record the value keys are absent rather than null, so a reader of the dump
  // must allow for that.
  if (!settings) return;
  out["text_speed"] = settings->TextSpeed;
  out["auto_play_speed"] = settings->AutoPlaySpeed;
  out["bgm_volume"] = settings->BGMVolume;
  out["se_volume"] = settings->SEVolume;
  out["command_panel_right"] = settings->CommandPanelOnRight;
  out["language"] = settings->Language;
}

}  // namespace velmora::ui
