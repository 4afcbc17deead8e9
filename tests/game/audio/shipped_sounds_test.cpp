// The shipped sounds as a player hears them: enough music, all of it equally loud and without
// clipping, loops that join without a click, effects that start at once without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/file_tree.h"

namespace velmora {
namespace {

constexpr double kFullScale = 32768.0;
constexpr double kTargetRmsDb = -20.0;

struct Sound {
  std::string name;
  std::vector<std::int16_t> samples;  // interleaved left/right

  [[nodiscard]] std::size_t Frames() const { return samples.size() / 2; }
  [[nodiscard]] double Seconds() const { return static_cast<double>(Frames()) / platform::kAudioSampleRate; }
};

std::vector<Sound> ShippedSounds() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_CONTENT_DIR) / "audio")) {
    if (entry.path().extension() == ".ogg") names.push_back(entry.path().stem().string());
  }
  std::ranges::sort(names);
  std::vector<Sound> out;
  auto tree = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
  for (const std::string& name : names) {
    auto bytes = tree->Read("audio/" + name + ".ogg");
    EXPECT_TRUE(bytes.has_value()) << name;
    if (!bytes) continue;
    auto stream = platform::DecodeVorbis(*bytes);
    EXPECT_TRUE(stream.has_value()) << name << ": " << (stream ? "" : stream.error().message);
    if (!stream) continue;
    Sound sound{name, {}};
    std::vector<std::int16_t> block(8192);
    while (const std::size_t frames = (*stream)->Read(block)) {
      sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    }
    out.push_back(std::move(sound));
  }
  return out;
}

const std::vector<Sound>& Sounds() {
  static const std::vector<Sound> sounds = ShippedSounds();
  return sounds;
}

bool IsMusic(const Sound& s) { return s.name.starts_with("bgm_"); }
bool IsLoop(const Sound& s) { return IsMusic(s) || s.name.starts_with("amb_"); }

double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

double RmsDb(const Sound& s) {
  double sum = 0;
  for (const std::int16_t v : s.samples) sum += static_cast<double>(v) * v;
  return Db(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.samples.size()))) / kFullScale);
}

// The highest level between the samples as well as at them (the true peak a converter can
// produce): near every loud sample, the signal is interpolated at quarter steps with a windowed
// sinc over 16 neighbours.
double TruePeakDb(const Sound& s) {
  double peak = 0;
  const auto frames = static_cast<std::ptrdiff_t>(s.Frames());
  for (int channel = 0; channel < 2; ++channel) {
    auto at = [&](std::ptrdiff_t i) {
      return i < 0 || i >= frames ? 0.0 : s.samples[static_cast<std::size_t>(i * 2 + channel)] / kFullScale;
    };
    for (std::ptrdiff_t i = 0; i < frames; ++i) {
      const double v = std::abs(at(i));
      peak = std::max(peak, v);
      if (v < 0.6) continue;  // far below the limit: what lies between cannot reach it
      for (const double frac : {0.25, 0.5, 0.75}) {
        double sum = 0;
        for (std::ptrdiff_t k = -7; k <= 8; ++k) {
          const double x = static_cast<double>(k) - frac;
          const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / 9.0);
          sum += at(i + k) * std::sin(std::numbers::pi * x) / (std::numbers::pi * x) * window;
        }
        peak = std::max(peak, std::abs(sum));
      }
    }
  }
  return Db(peak);
}

TEST(ShippedSoundsTest, MusicCoversTheYearAtOneLevelWithoutClipping) {
  int pieces = 0;
  double total = 0;
  for (const Sound& s : Sounds()) {
    if (!IsMusic(s)) continue;
    ++pieces;
    total += s.Seconds();
    EXPECT_GE(s.Seconds(), 60.0) << s.name;
    EXPECT_LE(s.Seconds(), 150.0) << s.name;
    EXPECT_NEAR(RmsDb(s), kTargetRmsDb, 1.5) << s.name << ": loudness (RMS, dBFS)";
    EXPECT_LT(TruePeakDb(s), -1.0) << s.name << ": true peak (dBFS)";
  }
  EXPECT_GE(pieces, 12);
  EXPECT_GE(total, 15 * 60.0) << "seconds of music in all";
}

// A loop joins its last frame to its first: that step must look like any other step of the
// sound (a click is a step far beyond what the sound does from one sample to the next; three
// times the typical step is rare within a sound, the sea's old loop jumped by nearly four).
TEST(ShippedSoundsTest, LoopsJoinWithoutAStep) {
  for (const Sound& s : Sounds()) {
    if (!IsLoop(s) || s.Frames() < 2) continue;
    for (int channel = 0; channel < 2; ++channel) {
      auto at = [&](std::size_t frame) {
        return static_cast<double>(s.samples[frame * 2 + static_cast<std::size_t>(channel)]);
      };
      double sumSquares = 0;
      for (std::size_t i = 1; i < s.Frames(); ++i) sumSquares += (at(i) - at(i - 1)) * (at(i) - at(i - 1));
      const double typical = std::sqrt(sumSquares / static_cast<double>(s.Frames() - 1));
      const double join = std::abs(at(0) - at(s.Frames() - 1));
      EXPECT_LE(join, std::max(3.0 * typical, 0.002 * kFullScale))
          << s.name << " channel " << channel << ": the loop's join steps by " << join << ", a typical step is "
          << typical;
    }
  }
}

TEST(ShippedSoundsTest, EffectsStartAtOnceFromSilence) {
  constexpr double kQuiet = 0.001 * kFullScale;                         // -60 dBFS
  constexpr std::size_t kLeadFrames = platform::kAudioSampleRate / 50;  // 20 ms
  int effects = 0;
  for (const Sound& s : Sounds()) {
    if (IsLoop(s)) continue;
    ++effects;
    ASSERT_GT(s.Frames(), 0U) << s.name;
    std::size_t first = 0;
    while (first < s.Frames() && std::abs(s.samples[first * 2]) <= kQuiet &&
           std::abs(s.samples[first * 2 + 1]) <= kQuiet) {
      ++first;
    }
    EXPECT_LE(first, kLeadFrames) << s.name << ": " << first * 1000 / platform::kAudioSampleRate
                                  << " ms of silence before the sound";
    // The encoder's ringing leaves a few levels before a sound that fades in from zero; a sound cut
    // in mid-wave starts hundreds or thousands of levels away from it.
    constexpr double kStart = 0.005 * kFullScale;
    EXPECT_LE(std::abs(s.samples[0]), kStart) << s.name << ": starts on a non-zero sample";
    EXPECT_LE(std::abs(s.samples[1]), kStart) << s.name << ": starts on a non-zero sample";
  }
  EXPECT_GT(effects, 0);
}

}  // namespace
}  // namespace velmora
