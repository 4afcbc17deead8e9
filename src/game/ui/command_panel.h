#pragma once
// The 256 x 540 column beside the play area, at the right edge of the screen or at the left.
// Screen 0 shows the heroines' status, money, skill levels and the save/load, skip, auto-play and
// config buttons; screen 1 (animation mode) shows the layer switches, speed, level, zoom, side,
// set-switch and next buttons. Update reports this tick's tap; the owning scene acts on it.
//
// Positions are relative to the panel's left edge, which is read from the settings
// (config::GetCommandWindowX) at every update and draw, so a side change moves everything at once.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/graphics.h"

namespace velmora::state {
struct GameVariables;
}
namespace velmora::effects {
class MoneyEffect;
}

namespace velmora::ui {

// A hit area; half-open: left <= x < left + w and top <= y < top + h.
struct PanelRect {
  int X = 0, Y = 0, W = 0, H = 0;

  [[nodiscard]] bool Empty() const { return W <= 0 || H <= 0; }
  // (px, py) on the screen, the rectangle's x shifted by offset.
  [[nodiscard]] bool Contains(int px, int py, int offset) const;
  bool operator==(const PanelRect&) const = default;
};

struct Switch {
  int X = 0, Y = 0;
  bool IsOn = true;
  std::string OnImageName, OffImageName;
  platform::ImagePtr onImage, offImage;
};

struct NextButton {
  int X = 0, Y = 0, Width = 0, Height = 0;
  std::string ImageName;
  platform::ImagePtr image;
};

struct AnimeSwitchButton {
  int X = 0, Y = 0, Width = 0, Height = 0;
  std::vector<std::string> ImageNames;
  std::size_t CurrentIndex = 0;
  std::vector<platform::ImagePtr> images;
};

struct AnimeLevelButton {
  int X = 0, Y = 0, Width = 0, Height = 0;
  std::int64_t GroupID = 0;
  std::string ImageName, ImageNameOn, ImageNameOff;
  platform::ImagePtr onImage, offImage;
};

struct AnimSpeedButton {
  int X = 0, Y = 0, Width = 0, Height = 0;
  int SpeedIndex = 0;
  std::string ImageNameOn, ImageNameOff;
  platform::ImagePtr onImage, offImage;
};

// What one tick's tap asked of the owning scene.
struct CommandPanelResult {
  bool next = false;
  bool animeSwitch = false;
  bool config = false;
  std::int64_t group = -1;  // the tapped level button's group, -1 for none
  bool save = false;
  bool load = false;
  bool operator==(const CommandPanelResult&) const = default;
};

class CommandPanel {
 public:
  using State = int;
  static constexpr State kStatusScreen = 0;
  static constexpr State kSwitchesScreen = 1;
  static constexpr int kSwitchCount = 13;
  static constexpr int kSwitchSize = 48;

  // Looks the pictures up once; a missing picture removes its button or its drawing.
  CommandPanel(int x, int y, int width, int height, std::shared_ptr<state::GameVariables> vars);
  ~CommandPanel();
  CommandPanel(const CommandPanel&) = delete;
  CommandPanel& operator=(const CommandPanel&) = delete;

  // Places every button (except the fixed switch grid) for the side the settings choose.
  void RecalculateLayout();
  // Handles this tick's tap. Taps are not consumed: the scene may treat the same tap as its own.
  CommandPanelResult Update();
  // Money floaters; dt in seconds.
  void UpdateEffect(double dt);
  void Draw(platform::Image& target) const;

  void SetState(State state) { currentState = state; }
  [[nodiscard]] State GetState() const { return currentState; }
  void SetIsInMapScene(bool inMap) { isInMapScene = inMap; }
  [[nodiscard]] bool IsInMapScene() const { return isInMapScene; }
  // A new record: its money is taken as it is, without a floater for the jump.
  void SetGameVars(std::shared_ptr<state::GameVariables> vars);

  // Exactly these switch numbers are shown and tappable; numbers outside 1 ... 13 are ignored.
  void SetActiveSwitches(std::span<const std::int64_t> numbers);
  [[nodiscard]] bool IsSwitchActive(std::int64_t n) const;
  // Switch n's state for 1 <= n <= 13 (active or not), else false.
  [[nodiscard]] bool IsSwitchOn(std::int64_t n) const;
  [[nodiscard]] int SwitchCount() const { return kSwitchCount; }
  [[nodiscard]] std::array<bool, kSwitchCount> GetSwitchStates() const;
  // Entry i sets switch i + 1; entries past the last switch are ignored.
  void SetSwitchStates(std::span<const bool> states);
  // Ignored unless the button exists and 0 <= index < its picture count.
  void SetAnimeSwitchButtonIndex(std::int64_t index);

  [[nodiscard]] std::int64_t GetCurrentGroupID() const { return currentGroupID; }
  void SetCurrentGroupID(std::int64_t id) { currentGroupID = id; }
  void SetMaxGroupID(std::int64_t id) { maxGroupID = id; }
  [[nodiscard]] std::int64_t GetMaxGroupID() const { return maxGroupID; }

  [[nodiscard]] bool IsZoomOn() const { return isZoomOn; }
  void SetZoomOn(bool on) { isZoomOn = on; }

  // 1.0, 1.5 or 2.0 by the speed index.
  [[nodiscard]] double GetSpeedMultiplier() const;
  [[nodiscard]] int GetSpeedIndex() const { return currentSpeedIndex; }
  // Index 0 and the animation manager back to normal speed.
  void ResetSpeed();

  // At most one of the three modes is on: turning one on turns the others off.
  [[nodiscard]] bool IsAutoPlay() const { return isAutoPlay; }
  [[nodiscard]] bool IsKiSkip() const { return isKiSkip; }
  [[nodiscard]] bool IsMiSkip() const { return isMiSkip; }
  void SetAutoPlay(bool on);
  void SetKiSkip(bool on);
  void SetMiSkip(bool on);
  // As a tap on the mode's button does, with its sound.
  void ToggleAutoPlay();
  void ToggleKiSkip();
  // The config button's sound.
  static void PlayClick();

  // The panel's state for the scenes' state dumps.
  void DumpState(nlohmann::ordered_json& out) const;

  // Read-only views of the layout, relative to the panel's left edge.
  struct ButtonRects {
    PanelRect zoom, save, load, autoPlay, kiSkip, miSkip, panelSide, config;
  };
  [[nodiscard]] const ButtonRects& Rects() const { return rects; }
  [[nodiscard]] const std::array<Switch, kSwitchCount>& Switches() const { return switches; }
  [[nodiscard]] const NextButton* GetNextButton() const { return nextButton ? &*nextButton : nullptr; }
  [[nodiscard]] const AnimeSwitchButton* GetAnimeSwitchButton() const {
    return animeSwitchButton ? &*animeSwitchButton : nullptr;
  }
  [[nodiscard]] const std::vector<AnimeLevelButton>& AnimeLevelButtons() const { return animeLevelButtons; }
  [[nodiscard]] const std::vector<AnimSpeedButton>& AnimSpeedButtons() const { return animSpeedButtons; }
  [[nodiscard]] const effects::MoneyEffect& MoneyEffects() const { return *moneyEffect; }

 private:
  // Pictures looked up once at construction; null when the content lacks them.
  struct Pictures {
    platform::ImagePtr save, load, kiskipOn, kiskipOff, miskipOn, miskipOff, autoOn, autoOff, config;
    platform::ImagePtr zoomOn, zoomOff, panelSwitch, heart;
    std::array<platform::ImagePtr, 3> status;   // aya, yuiko, shizuka
    std::array<platform::ImagePtr, 3> levelOn;  // anime_level1_on ... 3
    std::array<platform::ImagePtr, 3> speedOn;  // fps10_on, fps15_on, fps20_on
  };

  [[nodiscard]] CommandPanelResult updateStatusScreen(int px, int py, int left);
  [[nodiscard]] CommandPanelResult updateSwitchesScreen(int px, int py, int left);
  void flipPanelSide();
  void layoutToggles(bool onRight, int top);
  void drawStatusScreen(platform::Image& target, int left) const;
  void drawSwitchesScreen(platform::Image& target, int left) const;
  // Re-formats the cached number text only when the value changed.
  static void refreshNumber(std::string& text, std::int64_t& shown, bool& valid, std::int64_t value);

  int X = 0, Y = 0, Width = 0, Height = 0;
  State currentState = kStatusScreen;
  std::array<Switch, kSwitchCount> switches;
  std::array<bool, kSwitchCount> activeSwitches{};
  std::optional<NextButton> nextButton;
  std::optional<AnimeSwitchButton> animeSwitchButton;
  std::vector<AnimeLevelButton> animeLevelButtons;
  std::vector<AnimSpeedButton> animSpeedButtons;
  int currentSpeedIndex = 0;
  std::int64_t currentGroupID = 1;
  std::int64_t maxGroupID = 0;
  bool isZoomOn = false;
  std::shared_ptr<state::GameVariables> gameVars;
  ButtonRects rects;
  bool isInMapScene = false;
  bool isAutoPlay = false;
  bool isKiSkip = false;
  bool isMiSkip = false;
  std::unique_ptr<effects::MoneyEffect> moneyEffect;
  std::int64_t moneyLastValue = 0;
  bool moneyInitialized = false;

  Pictures pictures;
  // The status texts, formatted again only when their value changes.
  mutable std::string moneyText, fightingText, massageText;
  mutable std::int64_t moneyShown = 0, fightingShown = 0, massageShown = 0;
  mutable bool moneyValid = false, fightingValid = false, massageValid = false;
};

[[nodiscard]] std::unique_ptr<CommandPanel> NewCommandPanel(int x, int y, int width, int height,
                                                            std::shared_ptr<state::GameVariables> vars);

}  // namespace velmora::ui
