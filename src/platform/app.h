#pragma once
// The window and the fixed-rate loop: 60 updates a second, one draw per displayed frame, the
// 960 x 540 logical screen scaled (letterboxed) to the window.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/graphics.h"

namespace velmora::platform {

inline constexpr int kScreenWidth = 960;
inline constexpr int kScreenHeight = 540;
inline constexpr int kTicksPerSecond = 60;

// What the loop drives.
class App {
 public:
  virtual ~App() = default;
  [[nodiscard]] virtual Result<> Update() = 0;
  virtual void Draw(Image& screen) = 0;
};

// A decoded icon picture for the window.
class IconPicture {
 public:
  [[nodiscard]] static Result<IconPicture> DecodePNG(std::span<const std::uint8_t> png);
  IconPicture(IconPicture&&) noexcept;
  IconPicture& operator=(IconPicture&&) noexcept;
  ~IconPicture();
  [[nodiscard]] int Width() const;
  [[nodiscard]] void* Surface() const { return surface_; }

 private:
  explicit IconPicture(void* surface) : surface_(surface) {}
  void* surface_ = nullptr;
};

// Window settings; they may be set before the window exists and take effect when it opens.
void SetWindowTitle(const std::string& title);
[[nodiscard]] std::string WindowTitle();
void SetWindowSize(int width, int height);
// SDL takes one icon: the largest of the list is used.
void SetWindowIcons(std::vector<IconPicture> icons);

// Updates run in the last second, as measured by the loop.
[[nodiscard]] double ActualTPS();

// Opens the window and runs the loop until the window is closed (no error) or Update fails.
[[nodiscard]] Result<> RunGame(App& app);

// Drives an App without a window: SDL's software renderer, a virtual clock advanced exactly
// 1/60 s per tick, input supplied by the caller.
class HeadlessRunner {
 public:
  [[nodiscard]] static Result<std::unique_ptr<HeadlessRunner>> Create();
  ~HeadlessRunner();

  // One tick: install the input, Update, Draw onto the screen, advance the clock 1/60 s.
  [[nodiscard]] Result<> Tick(App& app, const struct InputState& input, bool draw = true);
  void AdvanceClock();
  [[nodiscard]] Image& Screen() { return *screen_; }
  [[nodiscard]] std::int64_t Ticks() const { return ticks_; }

 private:
  HeadlessRunner() = default;
  std::unique_ptr<Graphics> graphics_;
  ImagePtr screen_;
  std::unique_ptr<class VirtualClock> clock_;
  std::int64_t ticks_ = 0;
};

}  // namespace velmora::platform
