#pragma once
// Shared helpers for the tests: captured log lines, a headless renderer, small content trees.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/file_tree.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"

namespace velmora::testing {

// Collects log lines (without the time prefix) while alive.
class LogCapture {
 public:
  LogCapture() {
    log::SetSink([this](log::Stream, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { log::SetSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] bool Contains(std::string_view line) const {
    for (const auto& l : lines) {
      if (l == line) return true;
    }
    return false;
  }
  [[nodiscard]] int Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }

  std::vector<std::string> lines;
};

inline platform::Bytes ToBytes(std::string_view text) { return platform::Bytes(text.begin(), text.end()); }

// A PNG of a solid colour, for content trees made in tests.
platform::Bytes SolidPng(int width, int height, platform::Color color);
// A sprite sheet of one row: frame i is frameWidth x height of colors[i].
platform::Bytes StripPng(int frameWidth, int height, const std::vector<platform::Color>& colors);
// A PNG written by libpng from 8-bit samples in a libpng layout (PNG_FORMAT_...), with a colour
// map when one is given (then pixels are indexes).
platform::Bytes WritePng(int width, int height, std::uint32_t format, const std::vector<std::uint8_t>& pixels,
                         const std::vector<std::uint8_t>& colormap = {});

// A renderer and 960x540 screen without a window, with a virtual clock.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto runner = platform::HeadlessRunner::Create();
    ASSERT_TRUE(runner.has_value()) << runner.error().message;
    runner_ = std::move(*runner);
  }
  void TearDown() override { runner_.reset(); }

  platform::Image& Screen() { return runner_->Screen(); }
  std::unique_ptr<platform::HeadlessRunner> runner_;
};

// The asset store on a memory tree of the given files, with an empty opening and recall list
// beside them: settings made and the assets loaded without their log lines. Returns the tree,
// which must outlive its use, or nullptr when the assets did not load.
[[nodiscard]] std::unique_ptr<platform::FileTree> LoadAssetsFrom(
    std::vector<std::pair<std::string, platform::Bytes>> files);

// RGBA of one pixel of a picture.
platform::Color PixelAt(const platform::Image& image, int x, int y);

// Mouse input for a screen under test, a tick at a time: each call gathers its events, makes
// them the tick's input and runs RunTick, the fixture's tick of the screen.
class PointerTicks {
 protected:
  virtual ~PointerTicks() = default;
  virtual void RunTick() = 0;
  void Step() {
    platform::SetCurrentInput(pointer_.NextTick());
    RunTick();
  }
  void Press(int x, int y) {
    pointer_.MouseButton(true, x, y);
    Step();
  }
  void Move(int x, int y) {
    pointer_.MouseMove(x, y);
    Step();
  }
  void Release(int x, int y) {
    pointer_.MouseButton(false, x, y);
    Step();
  }
  // Pressed and released within one tick.
  void Tap(int x, int y) {
    pointer_.MouseButton(true, x, y);
    pointer_.MouseButton(false, x, y);
    Step();
  }

  platform::InputCollector pointer_;
};

}  // namespace velmora::testing
