/*
 * Turns a TestConfig into JSON bytes for the manager and records what the manager reports back
 * while a test steps it. Update raises the counter before it steps the manager, so a sound fired
 * inside is stored with the number of that update. Tests write switchesOn directly, and the switch
 * check reads it at the moment of each query. Calling manager.Update() directly would leave the
 * counter behind.
 */
#pragma once
// A manager with recorded callbacks and a counter of updates, for the animation tests.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/animation/animation.h"
#include "test_support.h"

namespace velmora::animation::test {

struct FiredSound {
  std::string se;
  double volume = 0;
  int update = 0;  // 1-based number of the Update call that fired it
};

// Tests name just the fields they change; designated initialisers must keep this declaration
// order.
struct TestConfig {
  std::int64_t frames = 6;
  double fps = 10;
  bool loop = true;
  std::int64_t frameWidth = 4;
  std::int64_t frameHeight = 4;
  std::int64_t offsetX = 0;
  std::int64_t offsetY = 0;
};

inline platform::Bytes ConfigBytes(const TestConfig& config) {
  return testing::ToBytes(fmt::format(
      R"({{"frame_width":{},"frame_height":{},"frame_count":{},"fps":{},"loop":{},"offset_x":{},"offset_y":{}}})",
      config.frameWidth, config.frameHeight, config.frames, config.fps, config.loop, config.offsetX, config.offsetY));
}

// The callbacks capture this, so a Recorder must stay where it was constructed. The fixed seed
// makes chance-based triggers repeatable.
class Recorder {
 public:
  Recorder() {
    manager.SetSETriggerCallback([this](const std::string& se, double volume) {
      sounds.push_back({se, volume, updates});
    });
    manager.SetSwitchCheckCallback([this](std::int64_t n) { return switchesOn.contains(n); });
    manager.SetRandom(random);
  }

  void Add(const std::string& name, const TestConfig& config = {}) {
    const auto loaded = manager.LoadAnimationFromJSON(name, nullptr, ConfigBytes(config));
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
  }

  void Update(int times = 1) {
    for (int i = 0; i < times; ++i) {
      ++updates;
      manager.Update();
    }
  }

  SpriteAnimation& Get(const std::string& name) {
    SpriteAnimation* animation = manager.GetAnimation(name);
    EXPECT_NE(animation, nullptr) << name;
    // Lets a wrong name fail the expectation without dereferencing null.
    static SpriteAnimation missing;
    return animation != nullptr ? *animation : missing;
  }

  std::int64_t Frame(const std::string& name) { return FrameIndex(Get(name).CurrentFrame); }

  std::vector<int> SoundUpdates(const std::string& se) const {
    std::vector<int> at;
    for (const auto& sound : sounds) {
      if (sound.se == se) at.push_back(sound.update);
    }
    return at;
  }

  Manager manager;
  platform::Random random{7};
  std::vector<FiredSound> sounds;
  std::set<std::int64_t> switchesOn;
  int updates = 0;
};

}  // namespace velmora::animation::test
