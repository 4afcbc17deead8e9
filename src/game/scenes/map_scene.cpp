/*
 * Runs the tappable map from loading to departure. The factory builds the panel, windows and
 * fader, then reads the map file once, so conditions are judged at that moment and later variable
 * changes don't alter the shown locations. Update gives a tick's input to one owner at a time: an
 * open window, a finished fade-out, the command panel, then the locations. A tapped location
 * departs at once or arms a callback that waits for the fade-out; both routes end in depart, which
 * autosaves before the story takes over the shared variables. Update raises dirty_ when the
 * picture may change, and Draw clears it.
 */
#include "game/scenes/map_scene.h"

#include <set>

#include <fmt/format.h>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/effects/money_effect.h"
#include "game/scenes/router.h"
#include "game/state/conditions.h"
#include "game/state/save_slots.h"
#include "game/ui/command_panel.h"
#include "game/ui/config_window.h"
#include "game/ui/input.h"
#include "game/ui/save_load_window.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"

namespace velmora::scenes {

namespace {

// Used in both directions: cut off the map path for saves, and put in front of a location's
// destination to load its script.
constexpr std::string_view kScenarioFolder = "scenarios/";

// An empty list holds, so a location or background without conditions always qualifies.
bool AllHold(const std::vector<types::MapCondition>& conditions, const state::GameVariables& vars) {
  for (const types::MapCondition& condition : conditions) {
    if (!state::evaluateCondition(condition, vars)) return false;
  }
  return true;
}

}  // namespace

std::string resolveBackground(const std::string& defaultImage,
                              const std::vector<types::ConditionalBackground>& backgrounds,
                              const state::GameVariables& vars) {
  // List order is priority: an entry without conditions hides those after it. A matching entry's
  // image is returned even if it is empty, which means no background rather than the default.
  for (const types::ConditionalBackground& background : backgrounds) {
    if (AllHold(background.Conditions, vars)) return background.Image;
  }
  return defaultImage;
}

platform::Color parseHexColor(std::string_view text) {
  platform::Color color{0, 0, 0, 255};
  // Leaves exactly six characters for the loop below. "#12345" is also six long but starts with
  // the sign, so it is refused and stays black.
  if (text.size() == 7 && text.starts_with('#')) {
    text.remove_prefix(1);
  } else if (text.size() != 6 || text.starts_with('#')) {
    return color;
  }
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Two characters are consumed per channel, so the six accepted ones keep both indexes in range.
  // "#80FFzz" gives red 8*16+0 = 128 and green 15*16+15 = 255, then stops with blue at 0.
  for (std::uint8_t* channel : {&color.r, &color.g, &color.b}) {
    const int high = digit(text[0]), low = digit(text[1]);
    if (high < 0 || low < 0) break;  // this channel and the later ones stay 0
    *channel = static_cast<std::uint8_t>(high * 16 + low);
    text.remove_prefix(2);
  }
  return color;
}

std::string SavedMapFile(const std::string& mapFile) {
  // The size must be strictly greater, so the bare folder name is returned whole instead of as an
  // empty string. "scenarios/town.json" becomes "town.json".
  if (mapFile.size() > kScenarioFolder.size() && mapFile.starts_with(kScenarioFolder)) {
    return mapFile.substr(kScenarioFolder.size());
  }
  return mapFile;
}

// Only stores its arguments; the panel, windows and fader stay null until the factory fills them,
// so a scene must be made through NewMapSceneWithVars.
MapScene::MapScene(std::string mapFile, std::shared_ptr<state::GameVariables> vars, std::string label)
    : gameVars_(std::move(vars)), currentLabel_(std::move(label)), currentMapFile_(std::move(mapFile)) {}

// Defined here because the header only forward-declares the window classes, and unique_ptr needs
// their full types to delete them.
MapScene::~MapScene() = default;

std::shared_ptr<MapScene> MapScene::NewMapSceneWithVars(std::string mapFile, std::shared_ptr<state::GameVariables> vars,
                                                        std::string label) {
  // The rest of the scene dereferences gameVars_ without checking, so a null argument is replaced
  // before anything is built.
  if (!vars) vars = std::make_shared<state::GameVariables>(state::NewGameVariables());
  // The constructor is private, which rules out make_shared. After this line vars is moved from,
  // so the code below reads scene->gameVars_.
  std::shared_ptr<MapScene> scene(new MapScene(std::move(mapFile), std::move(vars), std::move(label)));
  scene->windowNine_ = ui::NewWindowFrame();
  scene->fader_ = std::make_unique<effects::Fader>(platform::kScreenWidth, platform::kScreenHeight);
  scene->commandPanel_ = ui::NewCommandPanel(config::GetCommandWindowX(), 0, config::kCommandPanelWidth,
                                             platform::kScreenHeight, scene->gameVars_);
  scene->commandPanel_->SetIsInMapScene(true);
  scene->saveLoadWindow_ = std::make_unique<ui::SaveLoadWindow>();
  scene->configWindow_ = std::make_unique<ui::ConfigWindow>([] { GoToTitle(); });
  // The map is silent: the story's music fades out (one request, so the fade is not cut short).
  if (const auto sound = audio::GlobalManager()) sound->FadeOutBGM(2.0);
  // Must come before the fade-in test: loading sets the flag, colour and length that the fade
  // uses.
  scene->loadMapData();
  if (scene->fadeInOnStart_) {
    scene->fader_->Start(effects::FadeMode::FadeIn, scene->fadeColor_, effects::FadeDuration(scene->fadeDuration_));
  }
  return scene;
}

void MapScene::loadMapData() {
  auto bytes = assets::Tree().Read(currentMapFile_);
  // A failed read or parse is only logged. The scene still opens, without background or locations
  // and with both fade flags false, and the command panel remains usable.
  if (!bytes) {
    log::Printf("Failed to read map data file {}: {}", currentMapFile_, bytes.error());
    return;
  }
  auto parsed = types::ParseMapData(*bytes);
  if (!parsed) {
    log::Printf("Failed to parse map data {}: {}", currentMapFile_, parsed.error());
    return;
  }
  const types::MapData& map = *parsed;
  std::string background = map.BackgroundImage;
  // These pointers refer into the parsed data, which is local, so they must not be kept beyond
  // this function.
  const std::vector<types::ConditionalBackground>* backgrounds = &map.ConditionalBackgrounds;
  const std::vector<types::MapLocationData>* locations = &map.Locations;
  fadeInOnStart_ = map.FadeInOnStart;
  fadeOutOnExit_ = map.FadeOutOnExit;
  std::string fadeColor = map.FadeColor;
  double fadeDuration = map.FadeDuration;
  if (!currentLabel_.empty()) {
    // A label overrides the top level unevenly. Images, conditional backgrounds, fade colour and
    // fade length fall back when empty or 0, but the location list and both fade flags are
    // replaced outright: a variant with no locations shows none.
    if (const types::LabeledMapData* variant = types::FindLabeledMap(map, currentLabel_)) {
      log::Printf("Found labeled map: {}", currentLabel_);
      if (!variant->BackgroundImage.empty()) background = variant->BackgroundImage;
      if (!variant->ConditionalBackgrounds.empty()) backgrounds = &variant->ConditionalBackgrounds;
      locations = &variant->Locations;
      fadeInOnStart_ = variant->FadeInOnStart;
      fadeOutOnExit_ = variant->FadeOutOnExit;
      if (!variant->FadeColor.empty()) fadeColor = variant->FadeColor;
      if (variant->FadeDuration != 0) fadeDuration = variant->FadeDuration;
    } else {
      // currentLabel_ keeps the unknown label, so saves made here still carry it.
      log::Printf("Warning: Label '{}' not found in map data, using default", currentLabel_);
    }
  }
  fadeColor_ = fadeColor.empty() ? platform::Color{0, 0, 0, 255} : parseHexColor(fadeColor);
  // A length of 0 or below (or not a number) is the default second.
  fadeDuration_ = fadeDuration > 0 ? fadeDuration : 1.0;

  bgName_ = resolveBackground(background, *backgrounds, *gameVars_);
  if (!bgName_.empty()) {
    bgImage_ = assets::GetImage(bgName_);
    if (!bgImage_) log::Printf("Warning: Background image not found: {}", bgName_);
  }

  // The first location that can be shown at a position keeps it, in list order; later ones at the
  // same coordinates are skipped.
  std::set<std::string> occupied;
  for (const types::MapLocationData& location : *locations) {
    if (!AllHold(location.Conditions, *gameVars_)) {
      log::Printf("Location '{}' hidden by conditions", location.Label);
      continue;
    }
    if (!types::IsOnMap(location)) {
      log::Printf("Warning: Location '{}' skipped (position {},{} is off the map)", location.Label, location.X,
                  location.Y);
      continue;
    }
    const std::string key = fmt::format("{},{}", location.X, location.Y);
    if (occupied.contains(key)) {
      log::Printf("Location '{}' skipped (position {} already occupied)", location.Label, key);
      continue;
    }
    platform::ImagePtr picture = assets::GetImage(location.Image);
    if (!picture) {
      log::Printf("Warning: Location image not found: {}", location.Image);
      continue;
    }
    // Copied because the click action and the stored MapLocation outlive the parsed map data.
    const std::string destination = location.Destination;
    const std::string target = location.Target;
    locations_.push_back(MapLocation{
        ui::ImageButton::NewRelativeImageButton(std::move(picture), static_cast<int>(location.X),
                                                static_cast<int>(location.Y), location.Label,
                                                [this, destination, target] { clickLocation(destination, target); }),
        location.Image, destination, target});
    // Claimed only after every check has passed, so a hidden location or one with a missing
    // picture leaves its position free for the next. This lets alternatives with different
    // conditions share a spot.
    occupied.insert(key);
  }
  log::Printf("Loaded map with {}/{} locations visible (label: {})", locations_.size(), locations->size(),
              currentLabel_);
}

Result<> MapScene::Update() {
  // While this window or the config window is open the code below isn't reached, so a running fade
  // and the money floaters stand still until it closes.
  if (saveLoadWindow_->IsVisible()) {
    dirty_ = true;
    saveLoadWindow_->Update();
    if (const auto sound = audio::GlobalManager()) sound->Update();
    return {};
  }
  if (isInConfig_) {
    dirty_ = true;
    configWindow_->Update();
    // The window hides itself; the scene learns of it by checking visibility after the update.
    if (!configWindow_->IsVisible()) {
      isInConfig_ = false;
      // The side may have changed.
      commandPanel_->RecalculateLayout();
    }
    if (const auto sound = audio::GlobalManager()) sound->Update();
    return {};
  }
  // The tick that ends a fade-in changes the picture too: its last step is still to be shown.
  const bool wasFading = fader_->Mode() != effects::FadeMode::None;
  fader_->Update();
  if (wasFading || fader_->Mode() != effects::FadeMode::None) dirty_ = true;
  if (platform::CurrentInput().anyEvent) dirty_ = true;
  // As with a fade, the tick that ends the floaters still changes the picture.
  const bool floating = commandPanel_->MoneyEffects().IsActive();
  commandPanel_->UpdateEffect(1.0 / platform::kTicksPerSecond);
  if (floating || commandPanel_->MoneyEffects().IsActive()) dirty_ = true;

  // The callback is set only by a fade-out, so the end of a fade-in doesn't trigger a departure.
  if (isTransitioning_ && transitionCallback_ && fader_->IsFinished()) {
    // Taken out first: the departure replaces this scene.
    const auto departure = std::exchange(transitionCallback_, nullptr);
    departure();
    return {};
  }
  // A window opened by the panel takes the rest of the tick: the tap that opened it never also
  // departs.
  const ui::CommandPanelResult request = commandPanel_->Update();
  // Escape opens the config window here too (not while leaving for a location).
  const bool escape = !isTransitioning_ && platform::CurrentInput().IsKeyJustPressed(platform::Key::Escape);
  if (escape) ui::CommandPanel::PlayClick();
  // Config is tested first and wins if a save or load is requested in the same tick.
  if (request.config || escape) {
    isInConfig_ = true;
    configWindow_->Show();
    dirty_ = true;
    return {};
  }
  if (request.save || request.load) {
    const auto close = [this] { saveLoadWindow_->Hide(); };
    if (request.save) {
      saveLoadWindow_->Show(
          ui::SaveLoadMode::Save, [this](int slot) { saveToSlot(slot); }, nullptr, close);
    } else {
      saveLoadWindow_->Show(
          ui::SaveLoadMode::Load, nullptr, [this](int slot) { loadFromSlot(slot); }, close);
    }
    dirty_ = true;
    return {};
  }
  if (!isTransitioning_) {
    if (const auto tap = ui::GetJustTappedPosition()) {
      const int offset = config::GetMainWindowX();
      // The hit area includes the left and top edges but not the right and bottom ones: a picture
      // 48 wide at 100 takes 100 to 147, so neighbours that touch never share a tap.
      for (const MapLocation& location : locations_) {
        const ui::ImageButton& button = location.button;
        if (!button.Image) continue;
        const int left = button.GetAbsoluteX(offset);
        if (tap->x >= left && tap->x < left + button.Image->Width() && tap->y >= button.Y &&
            tap->y < button.Y + button.Image->Height()) {
          // A copy: the action may replace this scene and with it the button.
          const auto action = button.OnClick;
          if (action) action();
          // Required, not just quicker: the action may have replaced the scene, and with it the
          // list being walked.
          break;
        }
      }
    }
  }
  if (const auto sound = audio::GlobalManager()) sound->Update();
  return {};
}

void MapScene::clickLocation(const std::string& destination, const std::string& target) {
  // Once a fade-out has begun the destination is fixed; further clicks have no effect.
  if (isTransitioning_) return;
  if (const auto sound = audio::GlobalManager()) sound->PlaySE("decision", 1.0);
  log::Printf("Button clicked, moving to scenario: {} (target: {})", destination, target);
  if (!fadeOutOnExit_) {
    depart(destination, target);
    return;
  }
  isTransitioning_ = true;
  fader_->Start(effects::FadeMode::FadeOut, fadeColor_, effects::FadeDuration(fadeDuration_));
  // Holds its own copies of both strings, since it runs in a later tick, when Update finds the
  // fade finished.
  transitionCallback_ = [this, destination, target] { depart(destination, target); };
  dirty_ = true;
}

// The references must stay valid while the scene is being replaced. Both routes ensure this,
// because the strings live in a callback that Update holds as a local.
void MapScene::depart(const std::string& destination, const std::string& target) {
  // Saved before the story starts, so the autosave has the variables as they were on the map. A
  // failure is logged and the journey goes on.
  if (auto saved = ExecuteAutoSave(); !saved) {
    log::Printf("AutoSave failed: {}", saved.error());
  } else {
    log::Printf("AutoSave completed");
  }
  auto script = assets::LoadScript(std::string(kScenarioFolder) + destination);
  if (!script) {
    // With no script to enter, the player is sent to the title instead of staying on a map that
    // may already be faded out.
    log::Printf("Failed to load destination scenario: {}", script.error());
    GoToTitle();
    return;
  }
  (void)GoToStory(std::move(*script), gameVars_, target);
}

void MapScene::saveToSlot(int slot) {
  if (auto saved = state::SaveSlot(slot, *gameVars_, SavedMapFile(currentMapFile_), currentLabel_); !saved) {
    log::Printf("Save failed: {}", saved.error());
    // The player is told in the window, which stays open on the unchanged list.
    saveLoadWindow_->ShowSaveFailure(state::ClassifySaveFailure(saved.error()));
  } else {
    log::Printf("Game saved to slot {}", slot);
  }
}

void MapScene::loadFromSlot(int slot) { ResumeFromSaveIn(*saveLoadWindow_, slot); }

Result<> MapScene::ExecuteAutoSave() {
  return state::AutoSave(*gameVars_, SavedMapFile(currentMapFile_), currentLabel_);
}

void MapScene::Draw(platform::Image& screen) {
  // Cleared at the start of drawing; the scene then asks for no redraw until Update finds a
  // change.
  dirty_ = false;
  const int P = config::GetMainWindowX();
  const int panelX = config::GetCommandWindowX();
  frames_.Draw(screen, P, [&](platform::Image& layer) {
    if (!windowNine_) return;
    windowNine_->Draw(layer, P, 0, config::kMainWindowWidth, config::kMainWindowHeight);
    windowNine_->Draw(layer, P, config::kMainWindowHeight, config::kMainWindowWidth, config::kMessageWindowHeight);
    windowNine_->Draw(layer, panelX, 0, config::kCommandPanelWidth, platform::kScreenHeight);
  });
  if (bgImage_) {
    platform::DrawOptions options;
    options.Translate(static_cast<float>(P + config::kPictureInset), static_cast<float>(config::kPictureInset));
    screen.DrawImage(*bgImage_, options);
  }
  for (const MapLocation& location : locations_) location.button.DrawWithOffset(screen, P);
  commandPanel_->Draw(screen);
  // Drawn after the background, locations and panel so that the fade covers them, and before the
  // windows so that it doesn't cover those.
  fader_->Draw(screen, 0, 0);
  configWindow_->Draw(screen);
  // Above the fader: a window opened during a fade is never hidden while it takes the input.
  saveLoadWindow_->Draw(screen);
}

void MapScene::DumpState(nlohmann::ordered_json& out) const {
  out["map_file"] = currentMapFile_;
  out["map_label"] = currentLabel_;
  // Reports what is on screen: a background whose picture was not found appears as empty although
  // bgName_ still has its name.
  out["background"] = bgImage_ ? bgName_ : std::string();
  nlohmann::ordered_json locations = nlohmann::ordered_json::array();
  for (const MapLocation& location : locations_) {
    // The x written is relative to the main window, so it doesn't include the offset that Draw and
    // the tap test add.
    locations.push_back({{"label", location.button.Label},
                         {"image", location.image},
                         {"x", location.button.RelativeX},
                         {"y", location.button.Y},
                         {"destination", location.destination},
                         {"target", location.target}});
  }
  out["locations"] = std::move(locations);
  out["transitioning"] = isTransitioning_;
  out["fader"] = {{"mode", static_cast<int>(fader_->Mode())}, {"alpha", fader_->CurrentAlpha()}};
  out["fade_color"] = {fadeColor_.r, fadeColor_.g, fadeColor_.b, fadeColor_.a};
  out["in_config"] = isInConfig_;
  configWindow_->DumpState(out["config"]);
  commandPanel_->DumpState(out["command_panel"]);
  saveLoadWindow_->DumpState(out["save_load_window"]);
  out["game_variables"] = gameVars_->ToJSONValue();
}

}  // namespace velmora::scenes
