#pragma once
// Sound output: Ogg Vorbis decoding into 16-bit stereo PCM, endless loop streams, and players
// mixed by our own mixer on one SDL audio device. Players are driven from the game thread; the
// device callback mixes them on SDL's audio thread, and the two meet only under the mixer's lock.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"

namespace velmora::platform {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;
// One frame: a 16-bit left and a 16-bit right sample.
inline constexpr int kAudioBytesPerFrame = 4;

// 16-bit stereo PCM at the rate it was made for, read front to back.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // Fills out with interleaved left/right samples (an odd last sample is left alone) and returns
  // the frames written; fewer than fit only at the end of the stream.
  [[nodiscard]] virtual std::size_t Read(std::span<std::int16_t> out) = 0;
  // Moves the read position to a byte offset (whole frames; clamped to the stream).
  virtual void Seek(std::int64_t byteOffset) = 0;
  // Length in bytes; -1 for an endless stream.
  [[nodiscard]] virtual std::int64_t LengthBytes() const = 0;
  // A new stream over the same sound, read from its start; nullptr when the stream cannot be
  // repeated that way.
  [[nodiscard]] virtual std::unique_ptr<AudioStream> Clone() const { return nullptr; }
};

// A stream over PCM already in memory (interleaved left/right; an odd last sample is dropped).
[[nodiscard]] std::unique_ptr<AudioStream> NewPcmStream(std::vector<std::int16_t> samples);

// Decodes a whole Ogg Vorbis file. Mono is spread to both channels, other rates are resampled
// (linear interpolation); more than two channels are refused.
[[nodiscard]] Result<std::unique_ptr<AudioStream>> DecodeVorbis(std::span<const std::uint8_t> bytes,
                                                                int sampleRate = kAudioSampleRate);

// An Ogg Vorbis file decoded as it is read (a block at a time, on the side that reads: the audio
// thread), sharing the bytes: a long piece of music starts without decoding it first. A file that
// is not one stream at sampleRate, mono or stereo, is decoded whole as DecodeVorbis does; a file
// damaged later ends where the damage is.
[[nodiscard]] Result<std::unique_ptr<AudioStream>> StreamVorbis(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                                int sampleRate = kAudioSampleRate);

// A stream that plays source up to loopStart + loopLength (bytes), then from loopStart again,
// forever, with no gap. Offsets are rounded down to whole frames; an empty loop ends at once.
[[nodiscard]] std::unique_ptr<AudioStream> NewInfiniteLoop(std::unique_ptr<AudioStream> source,
                                                           std::int64_t loopStartBytes, std::int64_t loopLengthBytes);

// One sound on the output. Volume is a linear factor (1 full); NaN or negative is silent.
class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  virtual void SetVolume(double volume) = 0;
  // The volume last set (as given).
  [[nodiscard]] virtual double Volume() const = 0;
  virtual void Play() = 0;
  // True from Play until the stream has ended or the player is closed.
  [[nodiscard]] virtual bool IsPlaying() const = 0;
  // Stops the sound and releases the stream; the player does nothing afterwards.
  virtual void Close() = 0;
};

// What the audio manager needs from the platform; the real one is AudioContext, tests use fakes.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  [[nodiscard]] virtual Result<std::unique_ptr<AudioStream>> Decode(std::span<const std::uint8_t> oggVorbis) = 0;
  // A stream decoded as it plays (music); by default decoded whole like Decode.
  [[nodiscard]] virtual Result<std::unique_ptr<AudioStream>> Stream(
      std::shared_ptr<const std::vector<std::uint8_t>> oggVorbis) {
    return Decode(*oggVorbis);
  }
  [[nodiscard]] virtual std::unique_ptr<AudioStream> InfiniteLoop(std::unique_ptr<AudioStream> source,
                                                                  std::int64_t loopStartBytes,
                                                                  std::int64_t loopLengthBytes) = 0;
  [[nodiscard]] virtual Result<std::unique_ptr<AudioPlayer>> NewPlayer(std::unique_ptr<AudioStream> stream) = 0;
};

enum class AudioDriver {
  System,  // SDL's choice for this machine, falling back to Dummy when no device opens
  Dummy,   // SDL's "dummy" driver: the sound is consumed in real time and discarded
  Disk,    // SDL's "disk" driver: raw output written to AudioOptions::diskFile
  Manual,  // no device: nothing plays until the owner calls Mix (tests)
};

struct AudioOptions {
  AudioDriver driver = AudioDriver::System;
  std::string diskFile;  // for AudioDriver::Disk
};

// The driver contexts use when not told otherwise; headless tools (the simulator) should choose
// Dummy before the asset store loads, so no machine sound device is tried.
void SetDefaultAudioDriver(AudioDriver driver);
[[nodiscard]] AudioDriver DefaultAudioDriver();

class Mixer;

// The output device and its mixer. Creating one never fails: without a device it stays silent,
// refuses new players with an error and says why in OpenError.
class AudioContext final : public AudioBackend {
 public:
  [[nodiscard]] static std::unique_ptr<AudioContext> Create(int sampleRate);
  [[nodiscard]] static std::unique_ptr<AudioContext> Create(int sampleRate, const AudioOptions& options);
  ~AudioContext() override;
  AudioContext(const AudioContext&) = delete;
  AudioContext& operator=(const AudioContext&) = delete;

  [[nodiscard]] int SampleRate() const { return sampleRate_; }
  // True when players can be made: a device is open, or the driver is Manual.
  [[nodiscard]] bool IsOpen() const;
  // Why no device opened (empty when one did).
  [[nodiscard]] const std::string& OpenError() const { return openError_; }
  // The SDL driver in use ("dummy", "pulseaudio", ...), empty without a device.
  [[nodiscard]] const std::string& DriverName() const { return driverName_; }

  // Mixes the next frames of every playing player into out, replacing its contents. The device
  // calls this on its own thread; with the Manual driver the owner calls it.
  void Mix(std::span<std::int16_t> out);
  // Players started and not yet finished or closed.
  [[nodiscard]] std::size_t ActivePlayers() const;

  [[nodiscard]] Result<std::unique_ptr<AudioStream>> Decode(std::span<const std::uint8_t> oggVorbis) override;
  [[nodiscard]] Result<std::unique_ptr<AudioStream>> Stream(
      std::shared_ptr<const std::vector<std::uint8_t>> oggVorbis) override;
  [[nodiscard]] std::unique_ptr<AudioStream> InfiniteLoop(std::unique_ptr<AudioStream> source,
                                                          std::int64_t loopStartBytes,
                                                          std::int64_t loopLengthBytes) override;
  [[nodiscard]] Result<std::unique_ptr<AudioPlayer>> NewPlayer(std::unique_ptr<AudioStream> stream) override;

 private:
  AudioContext(int sampleRate, std::shared_ptr<Mixer> mixer);
  [[nodiscard]] bool OpenDevice(const AudioOptions& options);

  int sampleRate_;
  std::shared_ptr<Mixer> mixer_;  // shared with the players, which may outlive the context
  std::uint32_t device_ = 0;
  bool manual_ = false;
  std::string openError_;
  std::string driverName_;
};

}  // namespace velmora::platform
