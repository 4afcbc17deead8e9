#include "game/game.h"

#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/scenes/router.h"
#include "game/scenes/scene.h"
#include "game/state/settings.h"
#include "game/state/variables.h"
#include "game/window_icons.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"

namespace velmora::game {

void Game::Start() {
  if (scenes::GetScene()) return;
  auto vars =
      firstVariables_ ? std::move(firstVariables_) : std::make_shared<state::GameVariables>(state::NewGameVariables());
  if (!firstMap_.empty()) {
    (void)scenes::GoToMap(firstMap_, std::move(vars), firstLabel_);
  } else if (!firstScript_.empty()) {
    (void)scenes::GoToStoryFile(firstScript_, std::move(vars), firstLabel_);
  } else {
    scenes::StartFirstScene();
  }
}

void Game::StartStoryAt(std::string path, std::string label) {
  firstScript_ = std::move(path);
  firstLabel_ = std::move(label);
}

void Game::StartMapAt(std::string path, std::string label) {
  firstMap_ = std::move(path);
  firstLabel_ = std::move(label);
}

Result<> Game::StartWithVariables(const std::string& json) {
  auto vars = std::make_shared<state::GameVariables>(state::NewGameVariables());
  if (auto read = vars->FromJSON(json); !read) return read;
  firstVariables_ = std::move(vars);
  return {};
}

bool Game::FrameChanged() const {
  const std::shared_ptr<scenes::Scene> scene = scenes::GetScene();
  if (scene.get() != drawnScene_) return true;
  return scene && scene->NeedsRedraw();
}

bool Game::Still() const {
  const auto sound = audio::GlobalManager();
  return !sound || sound->CurrentFadeState() == audio::FadeState::None;
}

namespace {

// F11 or Alt+Enter, on any screen: full screen or a window, remembered in the settings.
void ToggleFullscreen() {
  const bool on = !platform::IsFullscreen();
  platform::SetFullscreen(on);
  log::Printf("Full screen: {}", platform::IsFullscreen() ? "on" : "off");
  state::Settings* settings = state::CurrentSettings();
  if (settings == nullptr) return;
  settings->Fullscreen = platform::IsFullscreen();
  if (auto saved = state::SaveSettings(); !saved) log::Printf("Failed to save settings: {}", saved.error());
}

// Pictures, glyph atlases, font faces, sound effects and sound files not used for this long are
// let go, and decoded or rendered again when next needed: a scene left a minute ago comes back
// as fast as ever, and what a long game holds settles back to what its screen shows.
constexpr double kIdleSeconds = 60;

void ReleaseIdleMemory(double now) {
  const std::int64_t pictures = assets::ReleaseIdlePictures(now, kIdleSeconds);
  const std::size_t atlases = platform::FontFace::ReleaseIdleAtlases(now, kIdleSeconds);
  if (atlases > 0) log::Printf("Released glyph atlases ({} KiB) not drawn for {} s", atlases / 1024, kIdleSeconds);
  std::int64_t effects = 0;
  if (const auto sound = audio::GlobalManager()) {
    effects = sound->ReleaseIdleEffects(now, kIdleSeconds);
    if (effects > 0)
      log::Printf("Released decoded sound effects ({} KiB) not played for {} s", effects / 1024, kIdleSeconds);
  }
  const std::int64_t soundFiles = assets::ReleaseIdleAudio(now, kIdleSeconds);
  const std::size_t faces = platform::FontFace::ReleaseIdleFaces(now, kIdleSeconds);
  if (faces > 0) log::Printf("Closed {} font faces not used for {} s", faces, kIdleSeconds);
  // The pages of the built-in files (the fonts read in place among them) go once the faces are
  // quiet, a second in which no face read its font after one in which some did (the text of a
  // new screen, a message), and when anything was let go.
  static bool fontsReadBefore = false;
  const bool fontsRead = platform::FontFace::FontsReadSinceLook();
  const bool released = pictures > 0 || atlases > 0 || effects > 0 || soundFiles > 0 || faces > 0;
  if (released || (fontsReadBefore && !fontsRead)) assets::ReleaseContentPages();
  fontsReadBefore = fontsRead;
  if (released) platform::ReturnFreedMemory();
}

}  // namespace

Result<> Game::Update() {
  // Once a second of game time.
  if (++updates_ % platform::kTicksPerSecond == 0)
    ReleaseIdleMemory(static_cast<double>(updates_ / platform::kTicksPerSecond));
  if (platform::CurrentInput().IsKeyJustPressed(platform::Key::Fullscreen)) ToggleFullscreen();
  // Hold the scene for the whole call: it may replace itself in the slot meanwhile.
  std::shared_ptr<scenes::Scene> scene = scenes::GetScene();
  if (!scene) return {};
  Result<> updated = scene->Update();
  if (scenes::GetScene() != scene) {
    // A new scene took over: once the old one is gone, what it held goes back to the system.
    scene.reset();
    platform::ReturnFreedMemory();
  }
  return updated;
}

void Game::Draw(platform::Image& screen) {
  screen.Fill(platform::Color{0, 0, 0, 255});
  const std::shared_ptr<scenes::Scene> scene = scenes::GetScene();
  drawnScene_ = scene.get();
  if (scene) scene->Draw(screen);
}

std::pair<int, int> Game::Layout(int /*outsideWidth*/, int /*outsideHeight*/) {
  return {platform::kScreenWidth, platform::kScreenHeight};
}

void RunStartupSequence() {
  platform::KeepLargeBlocksApart();
  state::InitSettings();
  if (const state::Settings* settings = state::CurrentSettings()) {
    platform::SetFullscreen(settings->Fullscreen);
    platform::SetSmoothWindowScaling(settings->SmoothScaling);
  }
  if (auto loaded = assets::Load(); !loaded) log::Printf("Asset loading error: {}", loaded.error());
  platform::SetWindowSize(platform::kScreenWidth, platform::kScreenHeight);
  platform::SetWindowTitle(localization::GetWindowTitle("ja"));

  std::vector<platform::IconPicture> icons;
  for (int i = 0; i < kWindowIconCount; ++i) {
    auto icon = platform::IconPicture::DecodePNG(WindowIconPng(i));
    if (!icon) {
      log::Printf("Window icon decoding error: {}", icon.error());
      continue;
    }
    icons.push_back(std::move(*icon));
  }
  if (!icons.empty()) platform::SetWindowIcons(std::move(icons));
}

}  // namespace velmora::game
