#pragma once
// An audio backend that plays nothing and records everything: decodes, loop wrapping, players
// with every volume they were given. A test ends a sound by marking its player finished.
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/audio.h"

namespace velmora::audio::testing {

struct FakePlayerRecord {
  std::vector<double> volumes;  // every SetVolume, in order
  int plays = 0;
  bool finished = false;  // set by the test: the sound has run out
  bool closed = false;
  std::int64_t streamLength = 0;
  bool looping = false;

  [[nodiscard]] double Volume() const { return volumes.empty() ? 1.0 : volumes.back(); }
  [[nodiscard]] bool IsPlaying() const { return plays > 0 && !finished && !closed; }
};

class FakeStream final : public platform::AudioStream {
 public:
  FakeStream(std::int64_t length, bool looping, bool repeatable = true)
      : length_(length), looping_(looping), repeatable_(repeatable) {}
  std::size_t Read(std::span<std::int16_t>) override { return 0; }
  void Seek(std::int64_t) override {}
  [[nodiscard]] std::int64_t LengthBytes() const override { return looping_ ? -1 : length_; }
  [[nodiscard]] std::unique_ptr<platform::AudioStream> Clone() const override {
    return repeatable_ ? std::make_unique<FakeStream>(length_, looping_) : nullptr;
  }
  [[nodiscard]] std::int64_t SourceLength() const { return length_; }
  [[nodiscard]] bool Looping() const { return looping_; }

 private:
  std::int64_t length_;
  bool looping_;
  bool repeatable_;
};

class FakePlayer final : public platform::AudioPlayer {
 public:
  explicit FakePlayer(std::shared_ptr<FakePlayerRecord> record) : record_(std::move(record)) {}
  void SetVolume(double volume) override {
    if (!record_->closed) record_->volumes.push_back(volume);
  }
  [[nodiscard]] double Volume() const override { return record_->Volume(); }
  void Play() override {
    if (!record_->closed) ++record_->plays;
  }
  [[nodiscard]] bool IsPlaying() const override { return record_->IsPlaying(); }
  void Close() override { record_->closed = true; }

 private:
  std::shared_ptr<FakePlayerRecord> record_;
};

// Bytes are the sound: "bad" fails to decode, anything else decodes to a stream whose length in
// bytes is the number written in it ("1003"), or 4000 when it holds no number.
class FakeBackend final : public platform::AudioBackend {
 public:
  Result<std::unique_ptr<platform::AudioStream>> Decode(std::span<const std::uint8_t> bytes) override {
    const std::string text(bytes.begin(), bytes.end());
    calls.push_back("decode " + text);
    if (text == "bad") return Fail("not Vorbis data");
    std::int64_t length = 4000;
    try {
      length = std::stoll(text);
    } catch (...) {
    }
    return std::make_unique<FakeStream>(length, false, repeatableStreams);
  }
  std::unique_ptr<platform::AudioStream> InfiniteLoop(std::unique_ptr<platform::AudioStream> source,
                                                      std::int64_t loopStartBytes,
                                                      std::int64_t loopLengthBytes) override {
    calls.push_back(fmt::format("loop {} {}", loopStartBytes, loopLengthBytes));
    const auto* fake = static_cast<const FakeStream*>(source.get());
    return std::make_unique<FakeStream>(fake->SourceLength(), true);
  }
  Result<std::unique_ptr<platform::AudioPlayer>> NewPlayer(std::unique_ptr<platform::AudioStream> stream) override {
    if (failPlayers) {
      calls.push_back("player refused");
      return Fail("device lost");
    }
    calls.push_back("player");
    auto record = std::make_shared<FakePlayerRecord>();
    const auto* fake = static_cast<const FakeStream*>(stream.get());
    record->streamLength = fake->SourceLength();
    record->looping = fake->Looping();
    players.push_back(record);
    return std::make_unique<FakePlayer>(std::move(record));
  }

  // The newest player.
  [[nodiscard]] FakePlayerRecord& Last() { return *players.back(); }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<FakePlayerRecord>> players;  // every player made, oldest first
  bool failPlayers = false;
  // Off: decoded streams cannot be copied, so every sound is looked up and decoded anew (tests
  // that follow each request through the loader).
  bool repeatableStreams = true;
};

}  // namespace velmora::audio::testing
