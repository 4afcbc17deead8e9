#include "platform/app.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "platform/sdl_handles.h"

namespace velmora::platform {

namespace {

struct WindowSettings {
  std::string title = "Velmora";
  int width = kScreenWidth, height = kScreenHeight;
  std::vector<IconPicture> icons;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::deque<std::int64_t> tickTimes;  // steady-clock nanos of the updates in the last second
  std::int64_t framesPresented = 0;
  bool fullscreen = false;
  bool cursorShown = true;
  std::int64_t lastPointerMove = 0;  // steady-clock nanos
};

// The steady clock when the program's statics were set up: the start the first frame is timed from.
const std::int64_t g_processStart = SteadyClock{}.NowNanos();

WindowSettings& Settings() {
  static WindowSettings settings;
  return settings;
}

void ApplyIcon() {
  WindowSettings& s = Settings();
  if (s.window == nullptr || s.icons.empty()) return;
  const auto largest = std::max_element(
      s.icons.begin(), s.icons.end(), [](const IconPicture& a, const IconPicture& b) { return a.Width() < b.Width(); });
  SDL_SetWindowIcon(s.window, static_cast<SDL_Surface*>(largest->Surface()));
}

[[nodiscard]] std::optional<Key> MapKey(SDL_Keycode code, std::uint16_t modifiers) {
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return (modifiers & KMOD_ALT) != 0 ? Key::Fullscreen : Key::Enter;
    case SDLK_F11: return Key::Fullscreen;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_a: return Key::A;
    case SDLK_h: return Key::H;
    default: return std::nullopt;
  }
}

void ToLogical(SDL_Renderer* renderer, SDL_Window* window, float nx, float ny, int& x, int& y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(renderer, static_cast<int>(nx * static_cast<float>(w)),
                            static_cast<int>(ny * static_cast<float>(h)), &lx, &ly);
  x = static_cast<int>(lx);
  y = static_cast<int>(ly);
}

// Returns false when the window was closed. Sets `exposed` when the window must be drawn again.
bool PumpEvents(InputCollector& input, bool& exposed) {
  WindowSettings& s = Settings();
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST: exposed = true; break;
          default: break;
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
          input.MouseMove(event.motion.x, event.motion.y);
          s.lastPointerMove = SteadyClock{}.NowNanos();
          if (!s.cursorShown) {
            SDL_ShowCursor(SDL_ENABLE);
            s.cursorShown = true;
          }
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
          input.MouseButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        } else if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_RIGHT &&
                   event.type == SDL_MOUSEBUTTONDOWN) {
          input.RightButton(event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) input.Wheel(event.wheel.preciseX, event.wheel.preciseY);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int x = 0, y = 0;
        ToLogical(s.renderer, s.window, event.tfinger.x, event.tfinger.y, x, y);
        const auto id = static_cast<std::int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) input.TouchDown(id, x, y);
        else if (event.type == SDL_FINGERMOTION) input.TouchMove(id, x, y);
        else input.TouchUp(id);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (auto key = MapKey(event.key.keysym.sym, event.key.keysym.mod)) {
          if (event.type == SDL_KEYDOWN) {
            input.KeyDown(*key);
          } else {
            input.KeyUp(*key);
            // Alt may be let go before Enter: the Enter that went down as the full-screen key
            // comes up as Enter.
            if (*key == Key::Enter) input.KeyUp(Key::Fullscreen);
          }
        }
        break;
      case SDL_TEXTINPUT: input.Text(event.text.text); break;
      case SDL_TEXTEDITING: input.Composition(event.edit.text, event.edit.start); break;
      default: break;
    }
  }
  return open;
}

void RecordTick(std::int64_t now) {
  auto& times = Settings().tickTimes;
  times.push_back(now);
  while (!times.empty() && times.front() <= now - 1'000'000'000) times.pop_front();
}

}  // namespace

Result<IconPicture> IconPicture::DecodePNG(std::span<const std::uint8_t> png) {
  auto surface = DecodePNGSurface(png);
  if (!surface) return std::unexpected(surface.error());
  return IconPicture(surface->release());
}

IconPicture::IconPicture(IconPicture&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}
IconPicture& IconPicture::operator=(IconPicture&& other) noexcept {
  if (this != &other) {
    if (surface_ != nullptr) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}
IconPicture::~IconPicture() {
  if (surface_ != nullptr) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}
int IconPicture::Width() const { return surface_ != nullptr ? static_cast<SDL_Surface*>(surface_)->w : 0; }

void SetWindowTitle(const std::string& title) {
  Settings().title = title;
  if (Settings().window != nullptr) SDL_SetWindowTitle(Settings().window, title.c_str());
}

std::string WindowTitle() { return Settings().title; }

void SetWindowSize(int width, int height) {
  Settings().width = width;
  Settings().height = height;
  if (Settings().window != nullptr) SDL_SetWindowSize(Settings().window, width, height);
}

void SetFullscreen(bool on) {
  WindowSettings& s = Settings();
  s.fullscreen = on;
  if (s.window == nullptr) return;
  if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Printf("Full screen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
    s.fullscreen = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  if (!s.fullscreen && !s.cursorShown) {
    SDL_ShowCursor(SDL_ENABLE);
    s.cursorShown = true;
  }
}

bool IsFullscreen() { return Settings().fullscreen; }

void SetWindowIcons(std::vector<IconPicture> icons) {
  Settings().icons = std::move(icons);
  ApplyIcon();
}

double ActualTPS() { return static_cast<double>(Settings().tickTimes.size()); }

std::int64_t FramesPresented() { return Settings().framesPresented; }

void FramePacer::Presented(std::int64_t nowNanos) {
  pending_ = false;
  presentedOnce_ = true;
  lastPresent_ = nowNanos;
  ++Settings().framesPresented;
}

void StartTextInput(int x, int y, int width, int height) {
  if (Settings().window == nullptr) return;
  SDL_Rect rect{x, y, width, height};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

void StopTextInput() {
  if (Settings().window != nullptr) SDL_StopTextInput();
}

namespace {

// A DRM render node means a GPU driver; without one any GL would be a software one.
bool HasGpuRenderNode() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
  // A fixed threshold: glibc otherwise raises it to the size of each large block freed, after
  // which pictures come from the heap and the holes they leave are kept.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

Result<> RunGame(App& app, const RunOptions& options) {
  WindowSettings& s = Settings();
  // Touches arrive as touches only; the pointer helpers look at both on their own.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("init video: {}", SDL_GetError());
  // Resizable: the picture is scaled to the window and letterboxed, and every position the
  // game sees stays in its own 960 x 540 coordinates.
  s.window = SDL_CreateWindow(
      s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
      SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (s.window == nullptr) return Fail("create window: {}", SDL_GetError());
  // Without a GPU the only GL is a software one, which costs far more CPU a frame and loads
  // tens of megabytes of driver than SDL's own software renderer drawing into the window's
  // framebuffer (an SDL_RENDER_DRIVER set in the environment still wins).
  const bool gpu = HasGpuRenderNode();
  if (!gpu) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  s.renderer =
      SDL_CreateRenderer(s.window, -1,
                         gpu ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE
                             : SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (s.renderer == nullptr) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (s.renderer == nullptr) return Fail("create renderer: {}", SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(s.renderer, &info);
  log::Printf("Renderer: {}{} ({})", info.name != nullptr ? info.name : "unknown",
              (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? " with vsync" : "",
              gpu ? "a GPU render node is present" : "no GPU render node");
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_RenderSetLogicalSize(s.renderer, kScreenWidth, kScreenHeight);
  ApplyIcon();
  // SDL starts with text input on; only a screen with a text field turns it on, so that an
  // input method's window never opens over the story.
  SDL_StopTextInput();

  Result<> outcome;
  {
    auto graphics = Graphics::Adopt(s.renderer);
    auto screen = Image::Create(kScreenWidth, kScreenHeight);
    if (!screen) return std::unexpected(screen.error());
    // The renderer exists now: the first scene can decode its pictures.
    app.Start();
    InputCollector input;
    FramePacer pacer;
    const SteadyClock steady;
    constexpr std::int64_t kTick = 1'000'000'000 / kTicksPerSecond;
    std::int64_t last = steady.NowNanos();
    std::int64_t accumulated = kTick;  // the first frame runs one update before it draws
    // On a still screen the loop sleeps up to kStillTicks ticks at a time and wakes at once for
    // any event; the updates missed meanwhile run on waking, so there are still 60 a second.
    constexpr int kStillTicks = 4;
    bool still = false;
    bool running = true;
    long long ticksRun = 0;
    while (running) {
      bool exposed = false;
      running = PumpEvents(input, exposed);
      if (exposed) pacer.ForceNext();
      const std::int64_t now = steady.NowNanos();
      // After a stall (window dragged, machine asleep) catch up at most a few ticks.
      accumulated += std::min<std::int64_t>(now - last, kTick * 8);
      last = now;
      bool updated = false;
      for (int n = 0; running && accumulated >= kTick && n < 8; ++n) {
        if (options.input != nullptr) options.input->Apply(ticksRun, input);
        SetCurrentInput(input.NextTick());
        if (auto result = app.Update(); !result) {
          outcome = result;
          running = false;
          break;
        }
        const bool changed = app.FrameChanged();
        pacer.NoteUpdate(changed);
        still = !changed && app.Still();
        updated = true;
        RecordTick(now);
        accumulated -= kTick;
        if (++ticksRun == options.ticks) running = false;
      }
      if (!running) break;
      // In full screen a pointer left still for three seconds is hidden until it moves.
      constexpr std::int64_t kCursorIdleNanos = 3'000'000'000;
      if (s.fullscreen && s.cursorShown && now - s.lastPointerMove >= kCursorIdleNanos) {
        SDL_ShowCursor(SDL_DISABLE);
        s.cursorShown = false;
      }
      bool presented = false;
      if (updated && pacer.ShouldPresent(now)) {
        app.Draw(**screen);
        (*screen)->CopyToWindow();
        SDL_RenderPresent(s.renderer);
        if (s.framesPresented == 0) {
          log::Printf("First frame presented {:.3f} s after start",
                      static_cast<double>(steady.NowNanos() - g_processStart) / 1e9);
        }
        pacer.Presented(now);
        presented = true;
      }
      // Vsync paces only frames that are presented; otherwise sleep out the rest of the tick.
      if (!vsync || !presented) {
        const std::int64_t spent = steady.NowNanos() - now;
        const std::int64_t stillWait = kTick * kStillTicks - accumulated - spent;
        // Less than a millisecond to wait is a tick's sleep like any other, never a spin.
        if (still && !presented && !input.Busy() && stillWait > 1'000'000) {
          SDL_WaitEventTimeout(nullptr, static_cast<int>(stillWait / 1'000'000));
        } else if (spent < kTick) {
          std::this_thread::sleep_for(std::chrono::nanoseconds(kTick - spent));
        }
      }
    }
  }
  SDL_DestroyRenderer(s.renderer);
  SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.window = nullptr;
  return outcome;
}

}  // namespace velmora::platform

namespace velmora::platform {

Result<std::unique_ptr<HeadlessRunner>> HeadlessRunner::Create() {
  auto graphics = Graphics::CreateHeadless();
  if (!graphics) return std::unexpected(graphics.error());
  std::unique_ptr<HeadlessRunner> runner(new HeadlessRunner());
  runner->graphics_ = std::move(*graphics);
  auto screen = Image::Create(kScreenWidth, kScreenHeight);
  if (!screen) return std::unexpected(screen.error());
  runner->screen_ = *screen;
  runner->clock_ = std::make_unique<VirtualClock>();
  SetClock(runner->clock_.get());
  return runner;
}

HeadlessRunner::~HeadlessRunner() {
  SetClock(nullptr);
  screen_.reset();
}

void HeadlessRunner::Start(App& app) {
  if (started_) return;
  started_ = true;
  app.Start();
}

Result<> HeadlessRunner::UpdateOnly(App& app, const InputState& input) {
  Start(app);
  SetCurrentInput(input);
  auto result = app.Update();
  pacer_.NoteUpdate(app.FrameChanged());
  return result;
}

bool HeadlessRunner::Present(App& app) {
  const std::int64_t now = clock_->NowNanos();
  if (!pacer_.ShouldPresent(now)) return false;
  app.Draw(*screen_);
  pacer_.Presented(now);
  return true;
}

Result<> HeadlessRunner::Tick(App& app, const InputState& input, bool draw) {
  auto result = UpdateOnly(app, input);
  if (draw) (void)Present(app);
  AdvanceClock();
  return result;
}

void HeadlessRunner::AdvanceClock() {
  clock_->AdvanceTick();
  ++ticks_;
}

}  // namespace velmora::platform
