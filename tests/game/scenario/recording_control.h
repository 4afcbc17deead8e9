/*
 * Stands in for the game side of a scenario: each overridden call except the map query is turned
 * into one line of text and appended to a shared list, so a test can compare the whole sequence
 * with expected strings. The calls go through one private formatting helper, which keeps the list
 * in call order. Nothing is played or drawn. Calls that must answer take their reply from public
 * fields or a constant, so a test sets those fields before it runs the script.
 */
#pragma once
// A SceneControl that writes every call as one line "Name(arg|arg|...)".
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/scenario/scene_control.h"

namespace velmora::testing {

class RecordingControl : public scenario::SceneControl {
 public:
  // Grows for the life of the object and is never emptied here; a test that checks a second run
  // clears it first.
  std::vector<std::string> calls;
  // Handed back by each autosave call, after the call has been recorded, so a failing autosave
  // still leaves its line.
  Result<> autoSaveResult;
  bool recallTakesOver = false;

  void ChangeScene(const std::string& s) override { Add("ChangeScene({})", s); }
  void ClearMessage() override { Add("ClearMessage()"); }
  // The answer is fixed at true, unlike RecallSceneEnd, whose answer a test can choose.
  bool EnterRecallMode() override {
    Add("EnterRecallMode()");
    return true;
  }
  Result<> ExecuteAutoSave() override {
    Add("ExecuteAutoSave()");
    return autoSaveResult;
  }
  void FadeIn(const std::string& t, double d) override { Add("FadeIn({}|{})", t, d); }
  void FadeInBGM(const std::string& n, double v, bool l, double d) override {
    Add("FadeInBGM({}|{}|{}|{})", n, v, l, d);
  }
  // The colour's four channels are joined by commas so that they stay one argument between the
  // bars: "black", {0,0,0,255} and 1.5 give "FadeOut(black|0,0,0,255|1.5)".
  void FadeOut(const std::string& t, platform::Color c, double d) override {
    Add("FadeOut({}|{},{},{},{}|{})", t, c.r, c.g, c.b, c.a, d);
  }
  void FadeOutBGM(double d) override { Add("FadeOutBGM({})", d); }
  // A query, not an effect: it leaves no line, so expected sequences need not mention it.
  std::pair<std::string, std::string> GetCurrentMapInfo() override { return {"", ""}; }
  void HideCharacter(const std::string& id) override { Add("HideCharacter({})", id); }
  void LoadScenario(const std::string& p, const std::string& l) override { Add("LoadScenario({}|{})", p, l); }
  void PlayAmbient(const std::string& n, double v, bool l) override { Add("PlayAmbient({}|{}|{})", n, v, l); }
  void PlayBGM(const std::string& n, double v, bool l) override { Add("PlayBGM({}|{}|{})", n, v, l); }
  void PlaySE(const std::string& n, double v) override { Add("PlaySE({}|{})", n, v); }
  bool RecallSceneEnd() override {
    Add("RecallSceneEnd()");
    return recallTakesOver;
  }
  void SetBackgroundImage(const std::string& i) override { Add("SetBackgroundImage({})", i); }
  void SetGameState(int s) override { Add("SetGameState({})", s); }
  void SetMessage(const std::string& t, const std::string& f) override { Add("SetMessage({}|{})", t, f); }
  void SetPanelState(const std::string& s) override { Add("SetPanelState({})", s); }
  void ShowCharacter(const std::string& id, const std::string& image, std::int64_t x, std::int64_t y,
                     std::int64_t layer, double scale, const std::vector<types::AnimationInfo>& animations,
                     const std::vector<types::AnimationSet>& sets) override {
    // The two vectors are written as their sizes, so a test sees how many were passed but not what
    // they hold.
    Add("ShowCharacter({}|{}|{}|{}|{}|{}|{} animations|{} sets)", id, image, x, y, layer, scale, animations.size(),
        sets.size());
  }
  void ShowCharacterWithGroups(const std::string& id, const std::string& image, std::int64_t x, std::int64_t y,
                               std::int64_t layer, double scale,
                               const std::vector<types::AnimationGroup>& groups) override {
    Add("ShowCharacterWithGroups({}|{}|{}|{}|{}|{}|{} groups)", id, image, x, y, layer, scale, groups.size());
  }
  void ShowChoices(const std::vector<types::Choice>& choices) override {
    std::string targets;
    // The comma goes in front of a target once the text has content: "a" then "b" gives "a,b", and
    // no choices give "ShowChoices()".
    for (const auto& c : choices) targets += (targets.empty() ? "" : ",") + c.Target;
    Add("ShowChoices({})", targets);
  }
  void ShowMap(const std::string& p, const std::string& l) override { Add("ShowMap({}|{})", p, l); }
  void ShowShop(const std::vector<types::ShopItem>& items) override { Add("ShowShop({} items)", items.size()); }
  void StartKintoraMinigame(const std::string& m) override { Add("StartKintoraMinigame({})", m); }
  void StartMassageMinigame(const std::string& m) override { Add("StartMassageMinigame({})", m); }
  void StartRain(const std::string& i) override { Add("StartRain({})", i); }
  void StartWorkMinigame(const std::string& m) override { Add("StartWorkMinigame({})", m); }
  void StopAmbient() override { Add("StopAmbient()"); }
  void StopBGM() override { Add("StopBGM()"); }
  void StopRain() override { Add("StopRain()"); }
  void SwitchAnimationSet(const std::string& id) override { Add("SwitchAnimationSet({})", id); }
  void Wait(double s) override { Add("Wait({})", s); }

 private:
  // The argument types come from the call, which lets fmt check the placeholders against them
  // while compiling.
  template <typename... Args>
  void Add(fmt::format_string<Args...> format, Args&&... args) {
    calls.push_back(fmt::format(format, std::forward<Args>(args)...));
  }
};

}  // namespace velmora::testing
