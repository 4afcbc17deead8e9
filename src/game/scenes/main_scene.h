#pragma once
// The story scene: plays a script through the processor, shows the background, face pictures
// and typewriter text in the message window, runs waits, choices and the sub-states.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/layout.h"
#include "game/character/manager.h"
#include "game/effects/fader.h"
#include "game/effects/rain.h"
#include "game/scenario/processor.h"
#include "game/scenes/minigame.h"
#include "game/scenes/scene.h"
#include "game/state/variables.h"
#include "game/ui/backlog_window.h"
#include "game/ui/choice_handler.h"
#include "game/ui/nineslice.h"
#include "game/ui/static_layer.h"
#include "game/ui/text.h"
#include "platform/font.h"

namespace velmora::ui {
class ConfigWindow;
class CommandPanel;
class RecallGallery;
class SaveLoadWindow;
class ShopHandler;
}  // namespace velmora::ui

namespace velmora::scenes {

enum GameState : int {
  StateMessage = 0,
  StateAnimation = 1,
  StateWaiting = 2,
  StateConfig = 3,
  StateWorkMinigame = 10,
  StateKintoraMinigame = 11,
  StateMassageMinigame = 12,
  StateRecallGallery = 20,
};

// The command panel's auto-play and skip toggles, as a maker asks for them.
struct PlayToggles {
  bool autoPlay = false;
  bool readSkip = false;
  bool skipAll = false;
};

// The music a script last started, for putting it back after a recall playback.
struct RecallBGMState {
  bool playing = false;
  std::string name;
  double volume = 0;
  bool loop = false;
};

struct InlineWait {
  std::size_t runeIndex = 0;  // characters shown before the pause
  double duration = 0;
};

class MainScene final : public Scene, public scenario::SceneControl {
 public:
  // A scene on a script with fresh game variables, initialised but not started.
  [[nodiscard]] static std::shared_ptr<MainScene> NewMainScene(assets::ScriptPtr script);
  // A scene on a script with existing variables, to start at a label when not empty.
  [[nodiscard]] static std::shared_ptr<MainScene> NewMainSceneWithVariables(assets::ScriptPtr script,
                                                                            std::shared_ptr<state::GameVariables> vars,
                                                                            std::string startLabel);
  // Runs the script up to its first wait. Called once the scene is current, so that a script
  // that hands over at once (to the map or the title) keeps that change.
  void Start();

  [[nodiscard]] Result<> Update() override;
  void Draw(platform::Image& screen) override;
  std::string_view Kind() const override { return "story"; }
  void DumpState(nlohmann::ordered_json& out) const override;
  [[nodiscard]] bool NeedsRedraw() const override { return dirty_; }
  void Leave() override;

  ~MainScene() override;

  void advanceScenario();
  // Sets the panel's auto-play and skip modes (one at most stays on).
  void ApplyToggles(const PlayToggles& toggles);
  [[nodiscard]] ui::CommandPanel& Panel() { return *commandPanel_; }
  [[nodiscard]] ui::SaveLoadWindow& SaveLoad() { return *saveLoadWindow_; }
  [[nodiscard]] ui::ConfigWindow& Config() { return *configWindow_; }
  [[nodiscard]] const character::Manager& Stage() const { return charManager_; }
  [[nodiscard]] std::pair<int, int> ZoomFocus() const { return {zoomFocusX_, zoomFocusY_}; }
  [[nodiscard]] const std::vector<std::string>& TempLoadedImages() const { return tempLoadedImages_; }
  [[nodiscard]] GameState CurrentState() const { return currentState_; }
  [[nodiscard]] const std::string& Message() const { return message_; }
  [[nodiscard]] const std::string& DisplayedText() const { return displayedText_; }
  [[nodiscard]] bool IsMessageFinished() const { return isMessageFinished_; }
  // A whole message waits for the player (not auto-play or skipping): the continue mark shows.
  [[nodiscard]] bool WaitsForPlayer() const;
  [[nodiscard]] bool IsWindowHidden() const { return windowHidden_; }
  [[nodiscard]] const ui::BacklogWindow& Backlog() const { return backlog_; }
  [[nodiscard]] std::int64_t ScenarioIndex() const { return scenarioIndex_; }
  [[nodiscard]] const std::string& CurrentScenarioFile() const { return currentScenarioFile_; }
  [[nodiscard]] const assets::ScriptPtr& CurrentScript() const { return script_; }
  // The shown text as wrapped into the lines that are drawn.
  [[nodiscard]] std::vector<std::string> MessageLines() const;
  [[nodiscard]] const state::GameVariables& Variables() const { return *gameVars_; }
  [[nodiscard]] const ui::ChoiceHandler& Choices() const { return *choiceHandler_; }
  [[nodiscard]] const effects::Fader& SceneFader() const { return *sceneFader_; }
  [[nodiscard]] const effects::Fader& ScreenFader() const { return *screenFader_; }
  [[nodiscard]] const effects::RainEffect& Rain() const { return *rainEffect_; }
  [[nodiscard]] const RecallBGMState& CurrentBGM() const { return currentBGM_; }
  [[nodiscard]] bool InRecallMode() const { return inRecallMode_; }
  [[nodiscard]] ui::ShopHandler& Shop() { return *shopHandler_; }
  [[nodiscard]] ui::RecallGallery* Gallery() { return recallGallery_.get(); }
  // Recall mode: the next queued scene, if any; back to the story with everything restored.
  void StartRecallPlayback();
  void ExitRecallMode();

  // SceneControl
  void ChangeScene(const std::string& scene) override;
  void ClearMessage() override;
  [[nodiscard]] bool EnterRecallMode() override;
  [[nodiscard]] Result<> ExecuteAutoSave() override;
  void FadeIn(const std::string& target, double seconds) override;
  void FadeInBGM(const std::string& name, double volume, bool loop, double seconds) override;
  void FadeOut(const std::string& target, platform::Color color, double seconds) override;
  void FadeOutBGM(double seconds) override;
  [[nodiscard]] std::pair<std::string, std::string> GetCurrentMapInfo() override { return {"", ""}; }
  void HideCharacter(const std::string& id) override;
  void LoadScenario(const std::string& path, const std::string& label) override;
  void PlayAmbient(const std::string& name, double volume, bool loop) override;
  void PlayBGM(const std::string& name, double volume, bool loop) override;
  void PlaySE(const std::string& name, double volume) override;
  [[nodiscard]] bool RecallSceneEnd() override;
  void SetBackgroundImage(const std::string& image) override;
  void SetGameState(int state) override;
  void SetMessage(const std::string& text, const std::string& faceImage) override;
  void SetPanelState(const std::string& screen) override;
  void ShowCharacter(const std::string& id, const std::string& image, std::int64_t x, std::int64_t y,
                     std::int64_t layer, double scale, const std::vector<types::AnimationInfo>& animations,
                     const std::vector<types::AnimationSet>& sets) override;
  void ShowCharacterWithGroups(const std::string& id, const std::string& image, std::int64_t x, std::int64_t y,
                               std::int64_t layer, double scale,
                               const std::vector<types::AnimationGroup>& groups) override;
  void ShowChoices(const std::vector<types::Choice>& choices) override;
  void ShowMap(const std::string& path, const std::string& label) override;
  void ShowShop(const std::vector<types::ShopItem>& items) override;
  void StartKintoraMinigame(const std::string& mode) override;
  void StartMassageMinigame(const std::string& mode) override;
  void StartRain(const std::string& intensity) override;
  void StartWorkMinigame(const std::string& mode) override;
  void StopAmbient() override;
  void StopBGM() override;
  void StopRain() override;
  void SwitchAnimationSet(const std::string& id) override;
  void Wait(double seconds) override;

  // Character commands of animation mode.
  void SwitchAnimationGroup(const std::string& id, std::int64_t groupID);
  void clearCharactersAndAnimations();
  // The animations the characters on stage play stop (plain forms) or go (their own layers).
  void stopCharacterAnimations();
  void unloadTempImages();
  [[nodiscard]] bool isImageTracked(const std::string& key) const;

 private:
  MainScene(assets::ScriptPtr script, std::shared_ptr<state::GameVariables> vars);
  void initialize();
  // The command loop of one advance, across every script a running command loads.
  void runCommands();
  void updateMessage();
  [[nodiscard]] bool updateKeys();
  [[nodiscard]] bool updateHiddenWindow();
  void completeMessage();
  void markRead(bool saveFile);
  [[nodiscard]] bool isSkipping() const;
  void pickChoice(const types::Choice& choice);
  void drawMessageText(platform::Image& screen);
  void drawContinueMark(platform::Image& screen, platform::FontSource& source) const;
  // A cache of what the shown text looks like laid out: const, as it changes nothing visible.
  void layoutMessageText() const;
  [[nodiscard]] int messageTextX() const;
  [[nodiscard]] int messageTextWidth() const;
  [[nodiscard]] bool pictureChangedSinceDraw() const;
  void updateAnimationMode();
  void openLoadWindow();
  void openConfigWindow();
  void updateConfigWindow();
  // Runs the panel outside animation mode; true when its request ends the tick.
  bool updatePanelRequests();
  void drawZoomView(platform::Image& screen, int panelOffset);
  void dumpCharacters(nlohmann::ordered_json& out) const;
  // The minigame the scene hosts (main_scene_minigames.cpp).
  void startMinigame(std::shared_ptr<Minigame> game, GameState state);
  void endMinigame(const char* completeKey);
  void updateMinigame();
  void drawMinigame(platform::Image& screen);
  void dumpMinigame(nlohmann::ordered_json& out) const;
  // The shop and the recall gallery (main_scene_world.cpp).
  void makeShop();
  void buyShopItem(types::ShopItem item);
  void applyShopEffects(const std::vector<types::ShopEffect>& effects);
  // What the story showed when the gallery opened, put back as it was when the gallery closes:
  // the replayed scenes change the same stage, effects and sound.
  struct RecallScreen {
    GameState state = StateMessage;
    int panelScreen = 0;
    bool windowHidden = false;
    platform::ImagePtr background;
    std::string backgroundName;
    // The message, shown whole again, with its face.
    std::string message;
    std::optional<ui::ParsedText> parsedMessage;
    std::vector<InlineWait> inlineWaits;
    std::size_t messageLength = 0;
    platform::ImagePtr face;
    bool isMessageRead = false;
    std::int64_t updateCounter = 0;
    // The stage, the animations its layers play as they stood (with their sheets), the pictures
    // loaded for them, and the panel's switches, levels and zoom that go with them.
    std::map<std::string, character::Character> characters;
    std::vector<std::pair<std::string, animation::SpriteAnimation>> layers;
    std::vector<std::string> tempImages;
    std::vector<std::int64_t> activeSwitches, switchesOn;
    std::int64_t currentGroupID = 0, maxGroupID = 0, animeSwitchIndex = -1;
    bool zoomOn = false;
    int zoomFocusX = 0, zoomFocusY = 0;
    std::optional<effects::Fader> sceneFader, screenFader;
    std::optional<effects::RainEffect> rain;
    // The ambient sound playing, if any; held is whether a player was there at all.
    bool ambientHeld = false;
    bool ambientPlaying = false;
    std::string ambientName;
    double ambientVolume = 0;
    bool ambientLoop = false;
  };
  void startNextRecallScene();
  void backToGallery();
  [[nodiscard]] RecallScreen keepScreenForRecall() const;
  void restoreScreenAfterRecall(RecallScreen screen);
  void updateRecallGallery();
  // Points the scene, its processor and its panel at another record of the game variables.
  void useGameVariables(std::shared_ptr<state::GameVariables> vars);
  // Records every recall scene whose conditions hold on the real variables as unlocked for good
  // (the read history keeps them across play-throughs); nothing during recall playback.
  void rememberUnlockedScenes();
  void dumpWorld(nlohmann::ordered_json& out) const;

  // How a set's layers get their sheets when the set starts.
  enum class SheetLoad {
    Layer,         // each layer's own sheet (plain-form show)
    BaseOfShow,    // the base animation's sheet, failures logged as the base's (grouped show, level change)
    BaseOfSwitch,  // the same, logged as the layer's (set switch of a grouped character)
    None,          // loaded when first drawn (set switch of a plain-form character)
  };
  void startSet(const types::AnimationSet& set, SheetLoad load);
  void installLayerLinks(const types::AnimationSet& set, const std::set<std::int64_t>& composedIDs);
  void stopCharacterLayers(const std::string& id);
  // A new character record for id, whose old layers (if it is shown) are stopped first.
  character::Character replaceCharacter(const std::string& id, std::int64_t x, std::int64_t y, std::int64_t layer,
                                        double scale);
  // The base animation a layer copies (nullptr when missing); its sheet is tracked, and the base
  // queued for preloading the first time.
  const animation::SpriteAnimation* trackLayerSheet(animation::Manager* animations, const std::string& layer,
                                                    const std::string& base, std::vector<std::string>& preload);
  // Loads the sheets of the queued base animations the way their layers draw them: packed into
  // their frames where the sheet allows, else the whole picture.
  static void loadLayerSheets(animation::Manager* animations, const std::vector<std::string>& bases);
  // True (and logged) when the sets would expand past a character's layer budget.
  bool refuseOversizedCharacter(const std::string& id, const std::vector<types::AnimationSet>& sets,
                                const std::vector<types::AnimationGroup>& groups);
  // Remembers a picture loaded for animations; false when it was tracked already.
  bool trackImage(const std::string& key);

  std::optional<ui::NineSlice> windowNine_;
  ui::StaticLayer frames_;  // the three window frames, composed once per panel side
  platform::ImagePtr bgImage_;
  std::string bgName_;  // the name of the picture in bgImage_ (state dumps)
  std::int64_t scenarioIndex_ = -1;
  std::string message_;
  std::optional<ui::ParsedText> parsedMessage_;
  std::string displayedText_;
  std::size_t charCounter_ = 0;
  std::size_t messageLength_ = 0;  // code points of message_
  std::int64_t updateCounter_ = 0;
  bool isMessageFinished_ = true;
  platform::ImagePtr currentFaceImage_;
  assets::ScriptPtr script_;  // swapped only by LoadScenario; a running step keeps the old one alive
  std::shared_ptr<state::GameVariables> gameVars_;
  GameState currentState_ = StateMessage;
  std::int64_t waitStartTime_ = 0;  // clock nanoseconds
  double waitDuration_ = 0;
  std::int64_t autoPlayTimer_ = 0;
  std::string currentScenarioFile_;
  bool isMessageRead_ = false;
  int tapCooldown_ = 0;
  // The modes as they were when Ctrl went down; Ctrl held skips every message until released.
  struct PlayModes {
    bool autoPlay = false, readSkip = false, skipAll = false;
  };
  std::optional<PlayModes> ctrlSkip_;
  bool windowHidden_ = false;
  ui::BacklogWindow backlog_;  // the message window and the panel hidden to show the picture whole
  std::vector<InlineWait> inlineWaits_;
  std::size_t inlineWaitIdx_ = 0;
  bool inMidWait_ = false;
  std::int64_t midWaitStartTime_ = 0;
  double midWaitDuration_ = 0;
  std::unique_ptr<ui::ChoiceHandler> choiceHandler_;
  std::unique_ptr<scenario::Processor> scenarioProcessor_;
  std::string startLabel_;
  std::shared_ptr<ui::CommandPanel> commandPanel_;
  std::unique_ptr<ui::SaveLoadWindow> saveLoadWindow_;
  std::unique_ptr<ui::ConfigWindow> configWindow_;
  GameState previousState_ = StateMessage;  // where the config window returns to
  character::Manager charManager_;
  std::vector<std::string> tempLoadedImages_;  // in the order first used
  std::unordered_set<std::string> tempLoadedSet_;
  std::shared_ptr<Minigame> minigame_;  // while a minigame state runs
  platform::ImagePtr zoomBuffer_;       // made once, when the zoom view is first drawn
  int zoomFocusX_ = config::kMainWindowWidth / 2;
  int zoomFocusY_ = config::kMainWindowHeight / 2;
  std::unique_ptr<effects::Fader> sceneFader_, screenFader_;
  std::unique_ptr<effects::RainEffect> rainEffect_;
  RecallBGMState currentBGM_;
  // Counts every replacement of the running script, so that a loop running commands of the old
  // one stops (a recall scene that ends inside a command).
  std::uint64_t scriptGeneration_ = 0;
  // An advance runs in one loop: a load (or the next recall scene) asked for by a running
  // command only notes that the loop goes on in the new script, so no chain of loads grows the
  // stack. The scripts read meanwhile are kept until it ends, so a loop of loads reads each once.
  bool advancing_ = false;
  bool advanceAgain_ = false;
  std::unordered_map<std::string, assets::ScriptPtr> advanceScripts_;
  std::unique_ptr<ui::ShopHandler> shopHandler_;
  std::unique_ptr<ui::RecallGallery> recallGallery_;
  bool inRecallMode_ = false;
  assets::ScriptPtr recallSavedScript_;
  std::string recallSavedScenarioFile_;
  std::int64_t recallSavedIndex_ = -1;
  std::shared_ptr<state::GameVariables> recallSavedGameVars_;
  RecallBGMState recallSavedBGM_;
  std::optional<RecallScreen> recallScreen_;

  // What the last drawn frame showed, to tell whether the next one differs.
  bool dirty_ = true;
  struct DrawnPicture {
    std::size_t charCounter = 0;
    std::uint8_t sceneFaderAlpha = 0, screenFaderAlpha = 0;
    int mainX = 0;
    std::string language;
  } drawn_;

  // Lines of the shown text, laid out again only when the shown text changes.
  mutable ui::TextLayout textLayout_;
  mutable std::size_t textLinesChars_ = static_cast<std::size_t>(-1);
  mutable std::string textLinesFor_;
  mutable int textLinesWidth_ = 0;
  mutable const void* textLinesFace_ = nullptr;  // the font source the lines were measured with
};

}  // namespace velmora::scenes
