#include "tools/sim/monkey.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmora::sim {

namespace {

constexpr int kWidth = 960, kHeight = 540;

// What a player (or a cat on the keyboard) might type.
constexpr std::array<std::string_view, 14> kTexts{
    "a",
    "Sato",
    "海野",
    "湊",
    "凑",
    "{wait:999}",
    "}",
    "\x01\x7f",
    "\xc2\x85",
    "😀",
    "\xe2\x80\x8b\xe2\x80\xae",
    "\xff\xfe\xc3",
    "ABCDEFGHIJKLMNOP",
    " ",
};
constexpr std::array<std::string_view, 4> kCompositions{"かい", "うみの", "zhong", "ㄓ"};

}  // namespace

int Monkey::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

bool Monkey::chance(double p) { return std::bernoulli_distribution(p)(rng_); }

void Monkey::Apply(platform::InputCollector& collector) {
  if (heldKeyTicks_ > 0 && --heldKeyTicks_ == 0) collector.KeyUp(heldKey_);
  if (dragTicks_ > 0) {
    x_ = std::clamp(x_ + uniform(-40, 40), 0, kWidth - 1);
    y_ = std::clamp(y_ + uniform(-40, 40), 0, kHeight - 1);
    if (touchDrag_) {
      collector.TouchMove(nextTouchId_, x_, y_);
    } else {
      collector.MouseMove(x_, y_);
    }
    if (--dragTicks_ == 0) {
      if (touchDrag_) {
        collector.TouchUp(nextTouchId_++);
      } else {
        collector.MouseButton(false, x_, y_);
      }
    }
    return;
  }
  // About seven actions a second: quick enough to get anywhere, slow enough for timers to run.
  if (chance(1.0 / 8.0)) startAction(collector);
}

void Monkey::startAction(platform::InputCollector& collector) {
  const int kind = uniform(0, 99);
  x_ = uniform(0, kWidth - 1);
  y_ = uniform(0, kHeight - 1);
  if (kind < 50) {  // a click
    collector.MouseMove(x_, y_);
    collector.MouseButton(true, x_, y_);
    collector.MouseButton(false, x_, y_);
  } else if (kind < 56) {  // a touch tap
    collector.TouchDown(nextTouchId_, x_, y_);
    collector.TouchUp(nextTouchId_++);
  } else if (kind < 64) {  // a drag, by mouse or finger
    dragTicks_ = uniform(2, 40);
    touchDrag_ = chance(0.3);
    if (touchDrag_) {
      collector.TouchDown(nextTouchId_, x_, y_);
    } else {
      collector.MouseMove(x_, y_);
      collector.MouseButton(true, x_, y_);
    }
  } else if (kind < 70) {  // the wheel
    collector.MouseMove(x_, y_);
    collector.Wheel(0, static_cast<double>(uniform(-3, 3)));
  } else if (kind < 86) {  // a key, sometimes held long enough to repeat
    // Half of them read on (Space, Enter), as a player's mostly do; the rest are any key, so
    // that Escape, Ctrl and the rest open and close their windows now and then without keeping
    // the play from ever getting far.
    const auto key = chance(0.5) ? (chance(0.5) ? platform::Key::Space : platform::Key::Enter)
                                 : static_cast<platform::Key>(uniform(0, static_cast<int>(platform::Key::Count) - 1));
    if (heldKeyTicks_ == 0 && chance(0.2)) {
      heldKey_ = key;
      heldKeyTicks_ = uniform(2, 60);
      collector.KeyDown(key);
    } else {
      collector.KeyDown(key);
      collector.KeyUp(key);
    }
  } else if (kind < 95) {  // typed text
    collector.Text(std::string(kTexts[static_cast<std::size_t>(uniform(0, static_cast<int>(kTexts.size()) - 1))]));
  } else if (!composing_) {  // an input method composition begins
    const auto text = kCompositions[static_cast<std::size_t>(uniform(0, static_cast<int>(kCompositions.size()) - 1))];
    collector.Composition(std::string(text), uniform(0, 3));
    composing_ = true;
  } else {  // and ends, committed or abandoned
    collector.Composition("", 0);
    if (chance(0.7)) collector.Text("海");
    composing_ = false;
  }
}

}  // namespace velmora::sim
