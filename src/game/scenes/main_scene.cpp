#include "game/scenes/main_scene.h"

#include "config/layout.h"
#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/assets/sprites.h"
#include "game/audio/manager.h"
#include "game/effects/money_effect.h"
#include "game/localization/localization.h"
#include "game/scenes/router.h"
#include "game/state/read_history.h"
#include "game/ui/command_panel.h"
#include "game/ui/config_window.h"
#include "game/ui/input.h"
#include "game/ui/recall_gallery.h"
#include "game/ui/save_load_window.h"
#include "game/ui/shop_handler.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"

namespace velmora::scenes {

namespace {
std::int64_t Now() { return platform::GetClock().NowNanos(); }
}  // namespace

MainScene::MainScene(assets::ScriptPtr script, std::shared_ptr<state::GameVariables> vars)
    : script_(std::move(script)), gameVars_(std::move(vars)) {
  if (!script_) script_ = assets::MakeScript("", {});
}

MainScene::~MainScene() = default;

void MainScene::Leave() {
  // The characters on stage leave with the scene: what they played stops, and the scene change
  // lets go of their sheets (the next scene does not show them; a story shows its own again).
  stopCharacterAnimations();
  unloadTempImages();
}

std::shared_ptr<MainScene> MainScene::NewMainScene(assets::ScriptPtr script) {
  return NewMainSceneWithVariables(std::move(script), std::make_shared<state::GameVariables>(state::NewGameVariables()),
                                   "");
}

std::shared_ptr<MainScene> MainScene::NewMainSceneWithVariables(assets::ScriptPtr script,
                                                                std::shared_ptr<state::GameVariables> vars,
                                                                std::string startLabel) {
  std::shared_ptr<MainScene> scene(new MainScene(std::move(script), std::move(vars)));
  scene->startLabel_ = std::move(startLabel);
  scene->initialize();
  return scene;
}

void MainScene::initialize() {
  if (auto reset = assets::ResetAnimationManager(); !reset) {
    log::Printf("Failed to reset animation manager: {}", reset.error());
  }
  windowNine_ = ui::NewWindowFrame();
  sceneFader_ = std::make_unique<effects::Fader>(config::kPictureWidth, config::kPictureHeight);
  screenFader_ = std::make_unique<effects::Fader>(platform::kScreenWidth, platform::kScreenHeight);
  rainEffect_ = std::make_unique<effects::RainEffect>(
      config::kRainWidth, config::kRainHeight, config::GetMainWindowX() + config::kRainInset, config::kRainInset);
  commandPanel_ = ui::NewCommandPanel(config::GetCommandWindowX(), 0, config::kCommandPanelWidth,
                                      platform::kScreenHeight, gameVars_);
  charManager_ = character::Manager([panel = commandPanel_.get()](std::int64_t n) -> std::optional<bool> {
    if (n < 1 || n > panel->SwitchCount()) return std::nullopt;
    return panel->IsSwitchOn(n);
  });
  // The animation manager may outlive this scene: the check holds the panel weakly.
  assets::SetSwitchCheckCallback([panel = std::weak_ptr<ui::CommandPanel>(commandPanel_)](std::int64_t n) {
    const auto held = panel.lock();
    return held && n >= 1 && n <= held->SwitchCount() && held->IsSwitchOn(n);
  });
  saveLoadWindow_ = std::make_unique<ui::SaveLoadWindow>();
  configWindow_ = std::make_unique<ui::ConfigWindow>([] { GoToTitle(); });
  scenarioProcessor_ = std::make_unique<scenario::Processor>(gameVars_.get(), script_->labels, this);
  makeShop();
  choiceHandler_ = std::make_unique<ui::ChoiceHandler>(
      [this](std::string_view text) { return scenarioProcessor_->ReplaceVariables(text); });
  if (!startLabel_.empty()) {
    if (const auto it = script_->labels.find(startLabel_); it != script_->labels.end()) {
      scenarioIndex_ = static_cast<std::int64_t>(it->second) - 1;
      log::Printf("Starting scenario from label: {} (index: {})", startLabel_, it->second);
    } else {
      log::Printf("Warning: startLabel '{}' not found in scenario, starting from beginning", startLabel_);
    }
  }
  if (state::CurrentReadHistory() == nullptr) state::InitReadHistory();
  currentScenarioFile_ = "opening.json";
  isMessageRead_ = false;
}

void MainScene::Start() { advanceScenario(); }

Result<> MainScene::Update() {
  if (saveLoadWindow_->IsVisible()) {
    dirty_ = true;
    saveLoadWindow_->Update();
    if (const auto sound = audio::GlobalManager()) sound->Update();
    if (const auto animations = animation::GlobalManager()) animations->Update();
    return {};
  }
  // The backlog takes every input while it is open; the story waits beneath it.
  if (backlog_.IsVisible()) {
    dirty_ = true;
    backlog_.Update();
    if (const auto animations = animation::GlobalManager()) animations->Update();
    if (const auto sound = audio::GlobalManager()) sound->Update();
    return {};
  }
  // A minigame runs alone: no panel, faders, animations or sound of the story meanwhile.
  if (minigame_ && (currentState_ == StateWorkMinigame || currentState_ == StateKintoraMinigame ||
                    currentState_ == StateMassageMinigame)) {
    updateMinigame();
    return {};
  }
  // The gallery takes every tap; pictures and sound go on beneath it.
  if (currentState_ == StateRecallGallery && recallGallery_) {
    updateRecallGallery();
    if (const auto animations = animation::GlobalManager()) animations->Update();
    if (const auto sound = audio::GlobalManager()) sound->Update();
    return {};
  }
  if (currentState_ == StateConfig) {
    updateConfigWindow();
    return {};
  }
  if (tapCooldown_ > 0) --tapCooldown_;
  sceneFader_->Update();
  rainEffect_->Update();
  screenFader_->Update();
  // The loop runs a fixed number of updates a second, so the floaters move by one tick's time.
  // As with a fade, the tick that ends the floaters still changes the picture.
  const bool floating = commandPanel_->MoneyEffects().IsActive();
  commandPanel_->UpdateEffect(1.0 / platform::kTicksPerSecond);
  if (floating || commandPanel_->MoneyEffects().IsActive()) dirty_ = true;
  // The shop takes every tap and key; the cooldown and the floaters above still run, so each
  // purchase shows its own floater.
  if (shopHandler_->IsActive()) {
    dirty_ = true;
    (void)shopHandler_->Update();
    if (const auto animations = animation::GlobalManager()) animations->Update();
    if (const auto sound = audio::GlobalManager()) sound->Update();
    return {};
  }

  if (updateHiddenWindow() || updateKeys()) {
    // The faders above went on: a fade under the hidden windows still shows.
    if (pictureChangedSinceDraw()) dirty_ = true;
    return {};
  }
  if (choiceHandler_->IsActive()) {
    if (currentState_ != StateAnimation && updatePanelRequests()) return {};
    if (auto picked = choiceHandler_->Update()) {
      nlohmann::ordered_json texts = nlohmann::ordered_json::object();
      for (const auto& [language, text] : picked->Text.texts) texts[language] = text;
      log::Printf("Choice selected: {}", texts.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
      choiceHandler_->Clear();
      tapCooldown_ = 3;
      pickChoice(*picked);
    }
  } else {
    const bool panelRuns = currentState_ != StateAnimation && currentState_ != StateWorkMinigame &&
                           currentState_ != StateKintoraMinigame && currentState_ != StateMassageMinigame;
    if (panelRuns && updatePanelRequests()) return {};
    switch (currentState_) {
      case StateMessage: updateMessage(); break;
      case StateAnimation: updateAnimationMode(); break;
      case StateWaiting:
        if (platform::HasElapsed(waitStartTime_, waitDuration_)) {
          currentState_ = StateMessage;
          advanceScenario();
        }
        break;
      case StateWorkMinigame:
      case StateKintoraMinigame:
      case StateMassageMinigame: return {};
      default: break;
    }
  }
  if (const auto animations = animation::GlobalManager()) animations->Update();
  if (const auto sound = audio::GlobalManager()) sound->Update();
  if (pictureChangedSinceDraw()) dirty_ = true;
  return {};
}

// A right click or H hides the message window and the panel, so the picture shows whole; the
// next click, touch or key brings them back and does nothing else. The story waits meanwhile.
bool MainScene::updateHiddenWindow() {
  const platform::InputState& input = platform::CurrentInput();
  if (windowHidden_) {
    if (input.leftJustPressed || input.rightJustPressed || !input.justPressedTouches.empty() ||
        std::ranges::any_of(input.keyJustPressed, [](bool pressed) { return pressed; })) {
      windowHidden_ = false;
      dirty_ = true;
    }
    if (const auto animations = animation::GlobalManager()) animations->Update();
    if (const auto sound = audio::GlobalManager()) sound->Update();
    return true;
  }
  const bool canHide = currentState_ == StateMessage || currentState_ == StateWaiting;
  if (canHide && (input.rightJustPressed || input.IsKeyJustPressed(platform::Key::H))) {
    windowHidden_ = true;
    dirty_ = true;
    return true;
  }
  return false;
}

// The keys players of the genre expect, each doing what a panel button does. True when one
// opened a window, which takes the rest of the tick.
bool MainScene::updateKeys() {
  using platform::Key;
  const platform::InputState& input = platform::CurrentInput();
  const bool ctrl = input.KeyHeldTicks(Key::Ctrl) > 0;
  if (ctrl && !ctrlSkip_) {
    ctrlSkip_ = PlayModes{commandPanel_->IsAutoPlay(), commandPanel_->IsKiSkip(), commandPanel_->IsMiSkip()};
    commandPanel_->SetMiSkip(true);
    dirty_ = true;
  } else if (!ctrl && ctrlSkip_) {
    commandPanel_->SetMiSkip(ctrlSkip_->skipAll);
    if (ctrlSkip_->readSkip) commandPanel_->SetKiSkip(true);
    if (ctrlSkip_->autoPlay) commandPanel_->SetAutoPlay(true);
    ctrlSkip_.reset();
    // The key may have come up while a window was open: the buttons change only now.
    dirty_ = true;
  }
  // Animation mode shows the switches, not these buttons.
  if (currentState_ == StateAnimation) return false;
  if (input.IsKeyJustPressed(Key::Escape)) {
    commandPanel_->PlayClick();
    openConfigWindow();
    return true;
  }
  if ((input.wheelY > 0 || input.IsKeyJustPressed(Key::PageUp)) && !ui::BacklogEntries().empty()) {
    backlog_.Open();
    dirty_ = true;
    return true;
  }
  if (input.IsKeyJustPressed(Key::Tab)) commandPanel_->ToggleKiSkip();
  if (input.IsKeyJustPressed(Key::A)) commandPanel_->ToggleAutoPlay();
  return false;
}

bool MainScene::updatePanelRequests() {
  const ui::CommandPanelResult request = commandPanel_->Update();
  if (request.config) {
    openConfigWindow();
    return true;
  }
  if (request.save) log::Printf("Save button clicked in MainScene (should not happen)");
  if (request.load) {
    openLoadWindow();
    return true;
  }
  return false;
}

void MainScene::openLoadWindow() {
  ShowResumeLoadWindow(*saveLoadWindow_);
  dirty_ = true;
}

void MainScene::openConfigWindow() {
  previousState_ = currentState_;
  configWindow_->Show();
  currentState_ = StateConfig;
  dirty_ = true;
}

void MainScene::updateConfigWindow() {
  dirty_ = true;
  configWindow_->Update();
  // Left for the title: this scene is no longer current and stays as it is.
  if (!configWindow_->IsVisible() && currentState_ == StateConfig) {
    currentState_ = previousState_;
    // The side may have changed.
    commandPanel_->RecalculateLayout();
  }
  if (const auto animations = animation::GlobalManager()) animations->Update();
  if (const auto sound = audio::GlobalManager()) sound->Update();
}

void MainScene::updateAnimationMode() {
  const ui::CommandPanelResult request = commandPanel_->Update();
  if (request.config) {
    openConfigWindow();
    return;
  }
  if (request.save) log::Printf("Save button clicked in MainScene (should not happen)");
  if (request.load) openLoadWindow();
  if (request.group > 0 || request.animeSwitch) {
    std::vector<std::string> ids;
    ids.reserve(charManager_.GetAll().size());
    for (const auto& [id, shown] : charManager_.GetAll()) ids.push_back(id);
    for (const std::string& id : ids) {
      if (request.group > 0) SwitchAnimationGroup(id, request.group);
      if (request.animeSwitch) SwitchAnimationSet(id);
    }
  }
  if (request.next) {
    clearCharactersAndAnimations();
    SetGameState(StateMessage);
    commandPanel_->SetState(ui::CommandPanel::kStatusScreen);
    isMessageFinished_ = true;
    advanceScenario();
    return;
  }
  if (commandPanel_->IsZoomOn()) {
    const auto animations = animation::GlobalManager();
    std::tie(zoomFocusX_, zoomFocusY_) = charManager_.GetZoomFocusPoint(animations.get());
  }
}

bool MainScene::pictureChangedSinceDraw() const {
  // Anything the player does may move a hover or open something; animations and rain move by
  // themselves. The rest is compared with what the last frame showed.
  if (platform::CurrentInput().anyEvent || rainEffect_->IsActive() || currentState_ == StateAnimation) return true;
  return drawn_.charCounter != charCounter_ || drawn_.sceneFaderAlpha != sceneFader_->CurrentAlpha() ||
         drawn_.screenFaderAlpha != screenFader_->CurrentAlpha() || drawn_.mainX != config::GetMainWindowX() ||
         drawn_.language != localization::GetLanguage();
}

void MainScene::pickChoice(const types::Choice& choice) {
  if (!choice.Target.empty()) {
    if (const auto it = script_->labels.find(choice.Target); it != script_->labels.end()) {
      scenarioIndex_ = static_cast<std::int64_t>(it->second) - 1;
      advanceScenario();
    }
    return;
  }
  if (!choice.Destination.empty()) {
    LoadScenario(platform::JoinPath("scenarios", choice.Destination), "");
    return;
  }
  isMessageFinished_ = true;
  advanceScenario();
}

void MainScene::Draw(platform::Image& screen) {
  dirty_ = false;
  const int P = config::GetMainWindowX();
  const int panelX = config::GetCommandWindowX();
  drawn_.charCounter = charCounter_;
  drawn_.sceneFaderAlpha = sceneFader_->CurrentAlpha();
  drawn_.screenFaderAlpha = screenFader_->CurrentAlpha();
  drawn_.mainX = P;
  if (drawn_.language != localization::GetLanguage()) drawn_.language = localization::GetLanguage();
  const auto animations = animation::GlobalManager();
  const bool animationMode = currentState_ == StateAnimation;
  const bool zoomed = animationMode && commandPanel_->IsZoomOn();
  // The three frames come from one layer composed once per panel side: the whole layer first
  // (the main frame, on black), the message and panel frames copied again above the picture
  // area's contents, which a large background or the fader may overlap. The zoom view covers
  // the picture area itself, so only the message and panel frames are drawn with it.
  const auto composeFrames = [&](platform::Image& layer) {
    if (!windowNine_) return;
    windowNine_->Draw(layer, P, 0, config::kMainWindowWidth, config::kMainWindowHeight);
    windowNine_->Draw(layer, P, config::kMainWindowHeight, config::kMainWindowWidth, config::kMessageWindowHeight);
    windowNine_->Draw(layer, panelX, 0, config::kCommandPanelWidth, platform::kScreenHeight);
  };
  if (currentState_ == StateRecallGallery && recallGallery_) {
    screen.Fill(platform::Color{0, 0, 0, 255});
    recallGallery_->Draw(screen);
    return;
  }
  if (minigame_) {
    // The three frames, then the game over them.
    frames_.Draw(screen, P, composeFrames);
    drawMinigame(screen);
    return;
  }
  // With the zoom view nothing is drawn here: beyond the zoomed picture's edges the screen keeps
  // the black the frame starts with.
  const bool hidden = windowHidden_;
  if (!zoomed) {
    frames_.Draw(screen, P, composeFrames);
    // Without the message window and the panel, black stands in their place.
    if (hidden) {
      screen.FillRect(0, static_cast<float>(config::kMainWindowHeight), static_cast<float>(platform::kScreenWidth),
                      static_cast<float>(platform::kScreenHeight - config::kMainWindowHeight),
                      platform::Color{0, 0, 0, 255});
      screen.FillRect(static_cast<float>(panelX), 0, static_cast<float>(config::kCommandPanelWidth),
                      static_cast<float>(platform::kScreenHeight), platform::Color{0, 0, 0, 255});
    }
    if (bgImage_) {
      platform::DrawOptions options;
      options.Translate(static_cast<float>(P + config::kPictureInset), static_cast<float>(config::kPictureInset));
      screen.DrawImage(*bgImage_, options);
    }
    if (!animationMode) charManager_.Draw(screen, animations.get(), P);
  }
  // Rain and the scene fader lie over the picture; with the zoom view they lie over the zoomed
  // picture, so the rain keeps falling while the player looks closer.
  const auto drawWeather = [&] {
    rainEffect_->SetOffset(P + config::kRainInset, config::kRainInset);
    rainEffect_->Draw(screen);
    sceneFader_->Draw(screen, static_cast<float>(P + config::kPictureInset), static_cast<float>(config::kPictureInset));
  };
  if (zoomed) {
    drawZoomView(screen, P);
    drawWeather();
  } else {
    drawWeather();
    if (!hidden) {
      frames_.DrawPart(screen, P, config::kMainWindowHeight, config::kMainWindowWidth, config::kMessageWindowHeight);
      frames_.DrawPart(screen, panelX, 0, config::kCommandPanelWidth, platform::kScreenHeight);
    }
  }
  if (animationMode && !zoomed) {
    charManager_.Draw(screen, animations.get(), P);
    if (animations) animations->DrawOverlays(screen, P, 0);
  }
  if (hidden) {
    screenFader_->Draw(screen, 0, 0);
    return;
  }
  commandPanel_->Draw(screen);
  if (currentFaceImage_) {
    platform::DrawOptions options;
    options.Translate(static_cast<float>(P + config::kFaceX), static_cast<float>(config::kMessageTextY));
    screen.DrawImage(*currentFaceImage_, options);
  }
  // The shop's lower windows take the message window's place: its text is not left to show
  // through them.
  const bool shopCoversMessage = shopHandler_->IsActive() && shopHandler_->Phase() != ui::ShopPhase::Menu;
  if (choiceHandler_->IsActive()) {
    choiceHandler_->Draw(screen);
  } else if (!shopCoversMessage) {
    drawMessageText(screen);
  }
  shopHandler_->Draw(screen);
  screenFader_->Draw(screen, 0, 0);
  backlog_.Draw(screen);
  // Above the faders: a window opened during a fade is never hidden while it takes the input.
  configWindow_->Draw(screen);
  saveLoadWindow_->Draw(screen);
}

void MainScene::drawZoomView(platform::Image& screen, int panelOffset) {
  if (!zoomBuffer_) {
    auto made = platform::Image::Create(config::kMainWindowWidth, config::kMainWindowHeight);
    if (!made) {
      log::Printf("Warning: Failed to create the zoom buffer: {}", made.error());
      return;
    }
    zoomBuffer_ = std::move(*made);
  }
  const auto animations = animation::GlobalManager();
  zoomBuffer_->Clear();
  if (bgImage_) {
    platform::DrawOptions options;
    options.Translate(static_cast<float>(config::kPictureInset), static_cast<float>(config::kPictureInset));
    zoomBuffer_->DrawImage(*bgImage_, options);
  }
  charManager_.DrawToBuffer(*zoomBuffer_, animations.get());
  if (animations) animations->DrawOverlays(*zoomBuffer_, 0, 0);
  // The focus point lands on the centre of the picture area; nearest-neighbour keeps pixels crisp.
  platform::DrawOptions options;
  options.Scale(2, 2);
  options.Translate(static_cast<float>(panelOffset + config::kMainWindowWidth / 2 - 2 * zoomFocusX_),
                    static_cast<float>(config::kMainWindowHeight / 2 - 2 * zoomFocusY_));
  options.filter = platform::Filter::Nearest;
  screen.DrawImage(*zoomBuffer_, options);
  charManager_.DrawNoZoom(screen, animations.get(), panelOffset);
}

void MainScene::DumpState(nlohmann::ordered_json& out) const {
  out["state"] = static_cast<int>(currentState_);
  out["scenario_file"] = currentScenarioFile_;
  out["scenario_index"] = scenarioIndex_;
  out["message"] = message_;
  out["background"] = bgName_;
  out["displayed_text"] = displayedText_;
  out["message_lines"] = MessageLines();
  out["is_message_finished"] = isMessageFinished_;
  out["continue_mark"] = WaitsForPlayer();
  out["window_hidden"] = windowHidden_;
  out["backlog"] = {{"visible", backlog_.IsVisible()},
                    {"entries", backlog_.IsVisible() ? backlog_.EntryCount() : ui::BacklogEntries().size()},
                    {"scroll", backlog_.Scroll()},
                    {"max_scroll", backlog_.MaxScroll()}};
  nlohmann::ordered_json choices = nlohmann::ordered_json::array();
  const auto& heights = choiceHandler_->Heights();
  int top = ui::ChoiceHandler::kTop;
  for (std::size_t i = 0; i < choiceHandler_->Choices().size(); ++i) {
    const auto& choice = choiceHandler_->Choices()[i];
    const int height = i < heights.size() ? heights[i] : 0;
    choices.push_back({{"text", scenarioProcessor_->ReplaceVariables(choice.Text.Get())},
                       {"target", choice.Target},
                       {"left", config::GetMainWindowX() + ui::ChoiceHandler::kLeft},
                       {"top", top},
                       {"height", height}});
    top += height;
  }
  out["choices"] = choices;
  out["scene_fader_alpha"] = sceneFader_->CurrentAlpha();
  out["screen_fader_alpha"] = screenFader_->CurrentAlpha();
  out["rain_active"] = rainEffect_->IsActive();
  out["rain_drops"] = rainEffect_->IsActive() ? rainEffect_->Intensity() : 0;
  out["current_bgm"] = currentBGM_.playing ? currentBGM_.name : std::string();
  const auto sound = audio::GlobalManager();
  out["ambient_playing"] = sound && sound->HasAmbient();
  out["game_variables"] = gameVars_->ToJSONValue();
  commandPanel_->DumpState(out["command_panel"]);
  dumpMinigame(out);
  dumpWorld(out);
  saveLoadWindow_->DumpState(out["save_load_window"]);
  configWindow_->DumpState(out["config"]);
  dumpCharacters(out);
}

// --- Scene control: what the script asks of the scene -------------------------------------------

void MainScene::ClearMessage() {
  message_.clear();
  displayedText_.clear();
  parsedMessage_.reset();
  currentFaceImage_.reset();
  charCounter_ = 0;
  messageLength_ = 0;
  inlineWaits_.clear();
  isMessageFinished_ = true;
}

void MainScene::ShowChoices(const std::vector<types::Choice>& choices) {
  choiceHandler_->SetChoices(choices);
  message_.clear();
  displayedText_.clear();
  currentFaceImage_.reset();
}

void MainScene::Wait(double seconds) {
  message_.clear();
  displayedText_.clear();
  currentFaceImage_.reset();
  isMessageFinished_ = true;
  waitStartTime_ = Now();
  waitDuration_ = seconds;
  currentState_ = StateWaiting;
}

void MainScene::FadeIn(const std::string& target, double seconds) {
  effects::Fader& fader = target == "screen" ? *screenFader_ : *sceneFader_;
  fader.Start(effects::FadeMode::FadeIn, platform::Color{0, 0, 0, 255}, effects::FadeDuration(seconds));
  waitStartTime_ = Now();
  waitDuration_ = seconds;
  currentState_ = StateWaiting;
}

void MainScene::FadeOut(const std::string& target, platform::Color color, double seconds) {
  effects::Fader& fader = target == "screen" ? *screenFader_ : *sceneFader_;
  fader.Start(effects::FadeMode::FadeOut, color, effects::FadeDuration(seconds));
  waitStartTime_ = Now();
  waitDuration_ = seconds;
  currentState_ = StateWaiting;
}

void MainScene::SetBackgroundImage(const std::string& image) {
  if (auto picture = assets::GetImage(image)) {
    bgImage_ = std::move(picture);
    bgName_ = image;
  }
}

void MainScene::SetGameState(int state) {
  // Entering animation mode starts at speed 1 with the first set picture; leaving it puts the
  // speed back too, so a faster speed never carries into the story or the next scene.
  if (state == StateAnimation || (currentState_ == StateAnimation && state != StateAnimation)) {
    commandPanel_->ResetSpeed();
  }
  if (state == StateAnimation) commandPanel_->SetAnimeSwitchButtonIndex(0);
  currentState_ = static_cast<GameState>(state);
  dirty_ = true;
}

void MainScene::SetPanelState(const std::string& screen) {
  if (screen == "status") {
    commandPanel_->SetState(ui::CommandPanel::kStatusScreen);
  } else if (screen == "switches") {
    commandPanel_->SetState(ui::CommandPanel::kSwitchesScreen);
  }
  dirty_ = true;
}

void MainScene::ApplyToggles(const PlayToggles& toggles) {
  if (toggles.autoPlay) commandPanel_->SetAutoPlay(true);
  if (toggles.readSkip) commandPanel_->SetKiSkip(true);
  if (toggles.skipAll) commandPanel_->SetMiSkip(true);
}

void MainScene::ChangeScene(const std::string& scene) {
  rememberUnlockedScenes();
  if (scene == "title") GoToTitle();
}

Result<> MainScene::ExecuteAutoSave() {
  log::Printf("Warning: autosave command called in MainScene, but ignored");
  return {};
}

void MainScene::PlayBGM(const std::string& name, double volume, bool loop) {
  currentBGM_ = {true, name, volume, loop};
  if (const auto sound = audio::GlobalManager()) {
    sound->PlayBGM(name, volume, loop);
  } else {
    log::Printf("AudioManager not initialized, cannot play BGM: {}", name);
  }
}

void MainScene::FadeInBGM(const std::string& name, double volume, bool loop, double seconds) {
  currentBGM_ = {true, name, volume, loop};
  if (const auto sound = audio::GlobalManager()) {
    sound->FadeInBGM(name, volume, loop, seconds);
  } else {
    log::Printf("AudioManager not initialized, cannot play BGM: {}", name);
  }
}

void MainScene::StopBGM() {
  currentBGM_ = {};
  if (const auto sound = audio::GlobalManager()) sound->StopBGM();
}

void MainScene::FadeOutBGM(double seconds) {
  currentBGM_ = {};
  if (const auto sound = audio::GlobalManager()) sound->FadeOutBGM(seconds);
}

void MainScene::PlaySE(const std::string& name, double volume) {
  if (const auto sound = audio::GlobalManager()) {
    sound->PlaySE(name, volume);
  } else {
    log::Printf("AudioManager not initialized, cannot play SE: {}", name);
  }
}

void MainScene::PlayAmbient(const std::string& name, double volume, bool loop) {
  if (const auto sound = audio::GlobalManager()) {
    sound->PlayAmbient(name, volume, loop);
  } else {
    log::Printf("AudioManager not initialized, cannot play ambient sound: {}", name);
  }
}

void MainScene::StopAmbient() {
  if (const auto sound = audio::GlobalManager()) sound->StopAmbient();
}

void MainScene::StartRain(const std::string& intensity) {
  if (intensity == "heavy") {
    rainEffect_->SetIntensity(200, 12.0f, 18.0f);
  } else {
    rainEffect_->SetIntensity(60, 6.0f, 8.0f);
  }
  rainEffect_->Start();
}

void MainScene::StopRain() { rainEffect_->Stop(); }

void MainScene::ShowMap(const std::string& path, const std::string& label) {
  // A replayed scene never leaves for the map: reaching it ends the scene as its end would.
  if (inRecallMode_) {
    startNextRecallScene();
    return;
  }
  rememberUnlockedScenes();
  GoToMap(path, gameVars_, label);
}

}  // namespace velmora::scenes
