/*
 * Separates the script logic from the scene class: the processor holds a pointer to this interface
 * and the scene implements it. Calls go one way, and only EnterRecallMode and RecallSceneEnd
 * answer with something that decides where the script goes next. Whether the script waits after a
 * call is settled by the processor, not by the method called.
 */
#pragma once
// What the scenario processor asks of the story scene: everything visible or audible.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/types/types.h"
#include "platform/error.h"
#include "platform/graphics.h"

namespace velmora::scenario {

class SceneControl {
 public:
  // Virtual, so that a scene can be destroyed through a pointer to this interface.
  virtual ~SceneControl() = default;
  virtual void ChangeScene(const std::string& scene) = 0;
  virtual void ClearMessage() = 0;
  // False when recall mode is running already and the command is ignored: the script goes on.
  [[nodiscard]] virtual bool EnterRecallMode() = 0;
  // The processor logs an error and continues, so a failure must not leave the scene waiting.
  [[nodiscard]] virtual Result<> ExecuteAutoSave() = 0;
  // The processor passes "scene" when the script names no target, and a duration above zero.
  virtual void FadeIn(const std::string& target, double seconds) = 0;
  virtual void FadeInBGM(const std::string& name, double volume, bool loop, double seconds) = 0;
  virtual void FadeOut(const std::string& target, platform::Color color, double seconds) = 0;
  virtual void FadeOutBGM(double seconds) = 0;
  [[nodiscard]] virtual std::pair<std::string, std::string> GetCurrentMapInfo() = 0;
  virtual void HideCharacter(const std::string& id) = 0;
  // The implementation must also set the new script position, because the processor returns
  // kScenarioReplaced afterwards and gives no usable index.
  virtual void LoadScenario(const std::string& path, const std::string& label) = 0;
  virtual void PlayAmbient(const std::string& name, double volume, bool loop) = 0;
  virtual void PlayBGM(const std::string& name, double volume, bool loop) = 0;
  virtual void PlaySE(const std::string& name, double volume) = 0;
  // True when the script has been replaced; false lets the current one go on.
  [[nodiscard]] virtual bool RecallSceneEnd() = 0;
  virtual void SetBackgroundImage(const std::string& image) = 0;
  virtual void SetGameState(int state) = 0;
  // Placeholders are already filled in. Two empty strings are passed when animation mode begins.
  virtual void SetMessage(const std::string& text, const std::string& faceImage) = 0;
  virtual void SetPanelState(const std::string& screen) = 0;
  virtual void ShowCharacter(const std::string& id, const std::string& image, std::int64_t x, std::int64_t y,
                             std::int64_t layer, double scale, const std::vector<types::AnimationInfo>& animations,
                             const std::vector<types::AnimationSet>& sets) = 0;
  virtual void ShowCharacterWithGroups(const std::string& id, const std::string& image, std::int64_t x, std::int64_t y,
                                       std::int64_t layer, double scale,
                                       const std::vector<types::AnimationGroup>& groups) = 0;
  // Holds only the choices whose conditions were met.
  virtual void ShowChoices(const std::vector<types::Choice>& choices) = 0;
  virtual void ShowMap(const std::string& path, const std::string& label) = 0;
  virtual void ShowShop(const std::vector<types::ShopItem>& items) = 0;
  virtual void StartKintoraMinigame(const std::string& mode) = 0;
  virtual void StartMassageMinigame(const std::string& mode) = 0;
  virtual void StartRain(const std::string& intensity) = 0;
  virtual void StartWorkMinigame(const std::string& mode) = 0;
  virtual void StopAmbient() = 0;
  virtual void StopBGM() = 0;
  virtual void StopRain() = 0;
  virtual void SwitchAnimationSet(const std::string& id) = 0;
  virtual void Wait(double seconds) = 0;
};

}  // namespace velmora::scenario
