#pragma once
// The training minigame: every tap is one click that steps the training animation by a frame,
// fills the gauge and earns one muscle point. The normal mode gives 10 seconds and plays a clear
// animation at 50 clicks; the unlimited mode has no clock, an auto button that clicks ten times
// a second and a close button that ends it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/scenes/minigame.h"
#include "platform/graphics.h"

namespace velmora::platform {
class FontFace;
}

namespace velmora::scenes {

enum class KintoraGamePhase : std::uint8_t { Countdown = 0, Playing = 1, ClearAnimation = 2, Result = 3 };

class KintoraMinigame final : public Minigame {
 public:
  static constexpr std::int64_t kTargetClickCount = 50;
  static constexpr std::string_view kPlayingAnimationName = "minigame/kintora_anime";
  static constexpr std::string_view kClearAnimationName = "minigame/kintora_clear_anime";

  KintoraMinigame(std::function<void(std::int64_t points)> onEarnPoints, std::function<void()> onFinished,
                  std::string_view mode);

  void Update() override;
  void Draw(platform::Image& screen) override;
  void DumpState(nlohmann::ordered_json& out) const override;

  // The level outcome of the earned points, for the result line. The earn callback calls it.
  void SetLevelUpInfo(bool leveledUp, std::int64_t newLevel, std::int64_t pointsToNextLevel, bool isMaxLevel);

  [[nodiscard]] KintoraGamePhase Phase() const { return phase; }
  [[nodiscard]] bool IsUnlimited() const { return unlimited; }
  [[nodiscard]] std::int64_t ClickCount() const { return clickCount; }
  [[nodiscard]] double GaugeValue() const { return gaugeValue; }
  [[nodiscard]] bool IsCleared() const { return isCleared; }
  [[nodiscard]] bool IsAutoMode() const { return autoMode; }
  [[nodiscard]] std::int64_t CurrentCount() const { return currentCount; }
  [[nodiscard]] std::int64_t EarnedPoints() const { return earnedMusclePoints; }
  // The seconds the status line shows: 10 … 1 while playing in the normal mode, else 0 (10
  // before the clock starts).
  [[nodiscard]] std::int64_t RemainingSeconds() const;
  // The status line of this moment, formatted only when one of its values changed.
  [[nodiscard]] const std::string& StatusText();
  // Where the auto button answers taps; empty outside the unlimited mode or without its pictures.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Contains(int px, int py) const {
      return px >= x && px < x + width && py >= y && py < y + height;
    }
  };
  [[nodiscard]] std::optional<Area> AutoButtonArea();
  [[nodiscard]] std::optional<Area> CloseButtonArea();

 private:
  // The values the status line is made of; a change of any of them formats it again.
  struct StatusKey {
    KintoraGamePhase phase = KintoraGamePhase::Countdown;
    std::int64_t seconds = -1;
    std::int64_t clicks = -1;
    std::int64_t earned = -1;
    bool leveledUp = false;
    std::int64_t newLevel = 0;
    std::int64_t pointsToNextLevel = 0;
    bool isMaxLevel = false;
    bool operator==(const StatusKey&) const = default;
  };

  void updateCountdown();
  void updatePlaying();
  void updateClearAnimation();
  void updateResult();
  void click();
  void finishByCloseButton();
  void enterResult();
  void drawGauge(platform::Image& screen, int offset) const;
  void drawCountdown(platform::Image& screen, int offset);
  void drawButtons(platform::Image& screen);
  // Places the close button for the panel side of now and the auto button beside it.
  void placeButtons();
  // The auto button's picture for the state it shows; nullptr when neither picture exists.
  [[nodiscard]] const platform::ImagePtr& autoPicture() const;

  std::int64_t startTime = 0;
  static constexpr double kLimitSeconds = 10;
  std::int64_t clickCount = 0;
  bool isAnimating = false;
  double gaugeValue = 0;
  KintoraGamePhase phase = KintoraGamePhase::Countdown;
  std::int64_t countdownStart = 0;
  static constexpr std::int64_t kCountdownSeconds = 3;
  std::int64_t currentCount = kCountdownSeconds;
  std::int64_t clearAnimationStart = 0;
  // How long the clear phase may wait for the clear animation to stop, fixed when it starts.
  double clearAnimationLimitSeconds = 0;
  std::int64_t resultStartTime = 0;
  static constexpr double kResultWaitSeconds = 1;
  std::int64_t earnedMusclePoints = 0;
  std::int64_t pointsToNextLevel = 0;
  bool leveledUp = false;
  std::int64_t newLevel = 0;
  bool isCleared = false;
  bool isMaxLevel = false;
  std::function<void(std::int64_t)> onEarnPoints;
  std::function<void()> onFinished;
  bool earnCalled = false;
  bool finishCalled = false;
  bool unlimited = false;
  std::optional<MinigameCloseButton> closeBtn;
  platform::ImagePtr autoBtnOn;
  platform::ImagePtr autoBtnOff;
  std::optional<Area> autoArea;
  bool autoMode = false;
  static constexpr std::int64_t kAutoIntervalNanos = 100'000'000;
  std::int64_t lastAutoClick = 0;

  std::string status;
  std::optional<StatusKey> statusKey;
  std::string statusLanguage;
  // The countdown's face is the current language's face at size 72, found again when that changes.
  std::shared_ptr<platform::FontFace> countdownFace;
  std::shared_ptr<platform::FontFace> countdownFaceOf;
};

[[nodiscard]] std::shared_ptr<KintoraMinigame> NewKintoraMinigame(std::function<void(std::int64_t points)> onEarnPoints,
                                                                  std::function<void()> onFinished,
                                                                  std::string_view mode);

}  // namespace velmora::scenes
