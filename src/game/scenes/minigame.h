#pragma once
// What the story scene needs of a minigame it hosts beside its frames, and the pieces the three
// games share: the close button of the unlimited modes and the seconds shown on a clock.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "platform/graphics.h"

namespace velmora::scenes {

class Minigame {
 public:
  virtual ~Minigame() = default;
  // One tick. The game may call its owner's callbacks from here; the owner keeps the game alive
  // until the call returns.
  virtual void Update() = 0;
  virtual void Draw(platform::Image& screen) = 0;
  // The dump's `minigame` object: `kind`, `phase`, mode, `remaining_seconds` and the game's own fields.
  virtual void DumpState(nlohmann::ordered_json& out) const = 0;
};

// The close button of an unlimited game, at the bottom of the message area on the side away from
// the panel. Without its picture a 48 x 48 area stays, drawn as a framed box with a cross, so an
// unlimited game can always be left.
class MinigameCloseButton {
 public:
  // Loads the picture `close`; `owner` names the game in the warning printed when it is missing.
  explicit MinigameCloseButton(const char* owner);
  // Places the button for the panel side and main offset of now (call before hit tests or drawing).
  void Place();
  [[nodiscard]] bool Contains(int x, int y) const;
  void Draw(platform::Image& screen) const;
  [[nodiscard]] int X() const { return x_; }
  [[nodiscard]] int Y() const { return y_; }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] bool HasPicture() const { return image_ != nullptr; }

 private:
  platform::ImagePtr image_;
  int x_ = 0, y_ = 0, width_ = 48, height_ = 48;
};

// Whole seconds shown for a remaining time: rounded up, so a clock reads 30 … 1 and never 0 while
// time remains; 0 once it has run out.
[[nodiscard]] std::int64_t ShownSeconds(double remainingSeconds);

}  // namespace velmora::scenes
