/*
 * Turns one tap on a language name into the game's language, window title and stored choice, then
 * moves on to the title. Update and Draw walk the same two parallel tables from the header, so
 * each name is drawn in the rectangle that answers for it. The names use the current font face,
 * and a larger heading face is derived from that one and kept between frames.
 */
#include "game/scenes/language_select_scene.h"

#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/scenes/router.h"
#include "game/state/settings.h"
#include "game/ui/input.h"
#include "platform/app.h"
#include "platform/font.h"

namespace velmora::scenes {

namespace {
constexpr int kHeadingSize = 32, kHeadingY = 100, kNameOffsetY = 15;
}  // namespace

std::shared_ptr<LanguageSelectScene> LanguageSelectScene::NewLanguageSelectScene() {
  return std::shared_ptr<LanguageSelectScene>(new LanguageSelectScene());
}

Result<> LanguageSelectScene::Update() {
  const auto tap = ui::GetJustTappedPosition();
  if (!tap) return {};
  // The rectangles are 50 high and start 60 apart, so a tap at y 255 falls between the first two
  // and changes nothing.
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (!languageRects[i].Contains(tap->x, tap->y)) continue;
    const std::string_view code = languages[i].Code;
    localization::SetLanguage(code);
    platform::SetWindowTitle(localization::GetWindowTitle(code));
    // Writes the file; a failed write is logged there, and the choice still holds for this run.
    state::MarkLanguageSelected(code);
    GoToTitle();
    return {};
  }
  return {};
}

void LanguageSelectScene::Draw(platform::Image& screen) {
  dirty_ = false;
  screen.Fill(platform::Color{0, 0, 0, 255});
  const auto face = assets::GetFontFace();
  if (!face) return;
  // The heading face is made again only when the current face is another object. Recording that
  // face first means a failed attempt is not repeated on each draw; the heading is then left out.
  if (headingFrom_ != face.get()) {
    headingFrom_ = face.get();
    headingFace_.reset();
    if (const auto source = face->Source()) {
      if (auto made = source->Face(kHeadingSize)) headingFace_ = *made;
    }
  }
  if (headingFace_) {
    const int width = headingFace_->Advance(kHeading);
    headingFace_->Draw(screen, kHeading, static_cast<float>((platform::kScreenWidth - width) / 2),
                       static_cast<float>(kHeadingY), platform::ColorScale{});
  }
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const MenuRect& rect = languageRects[i];
    // Centres the name: one 100 wide starts at 330 + (300 - 100) / 2 = 430.
    const int x = rect.X + (rect.Width - face->Advance(languages[i].Name)) / 2;
    face->Draw(screen, languages[i].Name, static_cast<float>(x), static_cast<float>(rect.Y + kNameOffsetY),
               platform::ColorScale{});
  }
}

void LanguageSelectScene::DumpState(nlohmann::ordered_json& out) const {
  nlohmann::ordered_json options = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const MenuRect& r = languageRects[i];
    options.push_back(
        {{"code", languages[i].Code}, {"name", languages[i].Name}, {"rect", {r.X, r.Y, r.Width, r.Height}}});
  }
  out["language_select"] = {{"options", std::move(options)}};
}

}  // namespace velmora::scenes
