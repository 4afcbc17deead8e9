#include "platform/audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/log.h"

namespace velmora::platform {

namespace {

// Longer decoded sounds are refused rather than filling memory (a broken or hostile file).
constexpr std::int64_t kMaxDecodedSeconds = 20 * 60;
// Rates above this are no sound anyone made; a file claiming one is refused, so that the length
// limit (seconds times the rate) stays a limit on memory.
constexpr long kMaxSampleRate = 192'000;
// Frames per device callback: about 23 ms at 44100 Hz.
constexpr int kDeviceFrames = 1024;

// ---------------------------------------------------------------------------------------------
// Decoded PCM in memory.

class PcmStream final : public AudioStream {
 public:
  explicit PcmStream(std::vector<std::int16_t> samples)
      : samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))) {}
  explicit PcmStream(std::shared_ptr<const std::vector<std::int16_t>> samples) : samples_(std::move(samples)) {}

  std::size_t Read(std::span<std::int16_t> out) override {
    const std::size_t frames = std::min(out.size() / 2, Frames() - position_);
    std::copy_n(samples_->begin() + static_cast<std::ptrdiff_t>(position_ * 2), frames * 2, out.begin());
    position_ += frames;
    return frames;
  }

  void Seek(std::int64_t byteOffset) override {
    const std::int64_t frame = std::max<std::int64_t>(byteOffset, 0) / kAudioBytesPerFrame;
    position_ = static_cast<std::size_t>(std::min<std::int64_t>(frame, static_cast<std::int64_t>(Frames())));
  }

  [[nodiscard]] std::int64_t LengthBytes() const override {
    return static_cast<std::int64_t>(Frames()) * kAudioBytesPerFrame;
  }

  // The samples are shared, never copied: a sound effect decoded once plays from many streams.
  [[nodiscard]] std::unique_ptr<AudioStream> Clone() const override { return std::make_unique<PcmStream>(samples_); }

 private:
  [[nodiscard]] std::size_t Frames() const { return samples_->size() / 2; }
  std::shared_ptr<const std::vector<std::int16_t>> samples_;
  std::size_t position_ = 0;
};

class LoopStream final : public AudioStream {
 public:
  LoopStream(std::unique_ptr<AudioStream> source, std::int64_t loopStartBytes, std::int64_t loopLengthBytes)
      : source_(std::move(source)),
        loopStart_(std::max<std::int64_t>(loopStartBytes, 0) / kAudioBytesPerFrame),
        loopEnd_(loopStart_ + std::max<std::int64_t>(loopLengthBytes, 0) / kAudioBytesPerFrame) {
    source_->Seek(0);
  }

  std::size_t Read(std::span<std::int16_t> out) override {
    const std::size_t wanted = out.size() / 2;
    std::size_t filled = 0;
    bool readSinceWrap = true;
    while (filled < wanted && loopEnd_ > loopStart_) {
      if (position_ >= loopEnd_) {
        // A whole pass that yielded nothing: the source is shorter than the loop start.
        if (!readSinceWrap) break;
        Rewind();
        readSinceWrap = false;
        continue;
      }
      const auto chunk = static_cast<std::size_t>(
          std::min<std::int64_t>(static_cast<std::int64_t>(wanted - filled), loopEnd_ - position_));
      const std::size_t got = source_->Read(out.subspan(filled * 2, chunk * 2));
      if (got == 0) {
        position_ = loopEnd_;  // the source ended before the loop did: wrap early
        continue;
      }
      readSinceWrap = true;
      filled += got;
      position_ += static_cast<std::int64_t>(got);
    }
    return filled;
  }

  void Seek(std::int64_t byteOffset) override {
    position_ = std::clamp<std::int64_t>(byteOffset / kAudioBytesPerFrame, 0, loopEnd_);
    source_->Seek(position_ * kAudioBytesPerFrame);
  }

  [[nodiscard]] std::int64_t LengthBytes() const override { return -1; }

 private:
  void Rewind() {
    position_ = loopStart_;
    source_->Seek(loopStart_ * kAudioBytesPerFrame);
  }

  std::unique_ptr<AudioStream> source_;
  std::int64_t loopStart_, loopEnd_;  // frames
  std::int64_t position_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Ogg Vorbis from memory.

struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

std::size_t MemoryRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (file->bytes.size() - file->position) / size);
  if (items == 0) return 0;  // an empty span may have no data pointer at all
  std::memcpy(out, file->bytes.data() + file->position, items * size);
  file->position += items * size;
  return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(file->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->position);
  if (whence == SEEK_END) base = size;
  if (offset > size || offset < -size) return -1;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  file->position = static_cast<std::size_t>(target);
  return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

std::string VorbisError(long code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_EFAULT: return "internal decoder fault";
    case OV_EIMPL: return "unsupported feature";
    case OV_EINVAL: return "invalid argument";
    case OV_ENOTVORBIS: return "not Vorbis data";
    case OV_EBADHEADER: return "invalid Vorbis header";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADLINK: return "invalid stream section";
    case OV_ENOSEEK: return "stream not seekable";
    default: return fmt::format("error {}", code);
  }
}

std::int16_t ToSample(float value) {
  if (!(value == value)) return 0;  // NaN
  return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Interleaved stereo floats at `rate` to 16-bit stereo at `targetRate`, by linear interpolation.
std::vector<std::int16_t> Resample(const std::vector<float>& stereo, std::int64_t rate, std::int64_t targetRate) {
  const auto frames = static_cast<std::int64_t>(stereo.size() / 2);
  std::vector<std::int16_t> out;
  if (rate == targetRate) {
    out.resize(stereo.size());
    std::transform(stereo.begin(), stereo.end(), out.begin(), ToSample);
    return out;
  }
  const std::int64_t outFrames = frames * targetRate / rate;
  out.resize(static_cast<std::size_t>(outFrames) * 2);
  for (std::int64_t i = 0; i < outFrames; ++i) {
    const std::int64_t scaled = i * rate;
    const std::int64_t index = scaled / targetRate;
    const float frac = static_cast<float>(scaled % targetRate) / static_cast<float>(targetRate);
    const std::int64_t next = std::min(index + 1, frames - 1);
    for (int c = 0; c < 2; ++c) {
      const float a = stereo[static_cast<std::size_t>(index * 2 + c)];
      const float b = stereo[static_cast<std::size_t>(next * 2 + c)];
      out[static_cast<std::size_t>(i * 2 + c)] = ToSample(a + (b - a) * frac);
    }
  }
  return out;
}

}  // namespace

Result<std::unique_ptr<AudioStream>> DecodeVorbis(std::span<const std::uint8_t> bytes, int sampleRate) {
  if (sampleRate <= 0) return Fail("invalid sample rate {}", sampleRate);
  MemoryFile file{bytes, 0};
  OggVorbis_File vorbis;
  const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
  if (const int opened = ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks); opened != 0) {
    return Fail("ogg vorbis: {}", VorbisError(opened));
  }
  struct Closer {
    OggVorbis_File* file;
    ~Closer() { ov_clear(file); }
  } closer{&vorbis};

  const vorbis_info* info = ov_info(&vorbis, -1);
  if (info == nullptr) return Fail("ogg vorbis: no stream information");
  const int channels = info->channels;
  const long rate = info->rate;
  if (channels < 1 || channels > 2) return Fail("ogg vorbis: {} channels (mono or stereo expected)", channels);
  if (rate <= 0 || rate > kMaxSampleRate) return Fail("ogg vorbis: invalid sample rate {}", rate);
  const std::int64_t maxFrames = kMaxDecodedSeconds * rate;

  std::vector<float> stereo;
  if (const ogg_int64_t total = ov_pcm_total(&vorbis, -1); total > 0 && total <= maxFrames) {
    stereo.reserve(static_cast<std::size_t>(total) * 2);
  }
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long got = ov_read_float(&vorbis, &pcm, 4096, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (got < 0) return Fail("ogg vorbis: {}", VorbisError(got));
    const vorbis_info* part = ov_info(&vorbis, section);
    if (part == nullptr || part->channels != channels || part->rate != rate) {
      return Fail("ogg vorbis: a chained section changes the channel count or rate");
    }
    if (static_cast<std::int64_t>(stereo.size() / 2) + got > maxFrames) {
      return Fail("ogg vorbis: longer than {} seconds", kMaxDecodedSeconds);
    }
    for (long i = 0; i < got; ++i) {
      stereo.push_back(pcm[0][i]);
      stereo.push_back(pcm[channels - 1][i]);
    }
  }
  return std::make_unique<PcmStream>(Resample(stereo, rate, sampleRate));
}

namespace {

// Ogg Vorbis decoded as it is read, a block at a time, from bytes it shares: starting a long piece
// of music decodes nothing up front. Only files at the output rate are read this way.
class VorbisStream final : public AudioStream {
 public:
  // Opens the stream; nullptr (with the reason in `error`) when the file is not a stream this
  // class reads: then the caller decodes it whole.
  static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int sampleRate,
                                            std::string& error) {
    auto stream = std::unique_ptr<VorbisStream>(new VorbisStream(std::move(bytes)));
    const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    if (const int opened = ov_open_callbacks(&stream->file_, &stream->vorbis_, nullptr, 0, callbacks); opened != 0) {
      error = fmt::format("ogg vorbis: {}", VorbisError(opened));
      return nullptr;
    }
    stream->open_ = true;
    const vorbis_info* info = ov_info(&stream->vorbis_, -1);
    const ogg_int64_t total = ov_pcm_total(&stream->vorbis_, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate != sampleRate || total <= 0 ||
        ov_streams(&stream->vorbis_) != 1) {
      error = "not a single stream at the output rate";
      return nullptr;
    }
    stream->channels_ = info->channels;
    stream->sampleRate_ = sampleRate;
    stream->frames_ = total;
    return stream;
  }

  ~VorbisStream() override {
    if (open_) ov_clear(&vorbis_);
  }
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  std::size_t Read(std::span<std::int16_t> out) override {
    const std::size_t wanted = out.size() / 2;
    std::size_t filled = 0;
    while (filled < wanted && !failed_) {
      float** pcm = nullptr;
      int section = 0;
      const int ask = static_cast<int>(std::min<std::size_t>(wanted - filled, 4096));
      const long got = ov_read_float(&vorbis_, &pcm, ask, &section);
      if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
      if (got <= 0) {
        failed_ = got < 0;  // a damaged file ends where the damage is
        break;
      }
      for (long i = 0; i < got; ++i) {
        out[(filled + static_cast<std::size_t>(i)) * 2] = ToSample(pcm[0][i]);
        out[(filled + static_cast<std::size_t>(i)) * 2 + 1] = ToSample(pcm[channels_ - 1][i]);
      }
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  }

  void Seek(std::int64_t byteOffset) override {
    const std::int64_t frame = std::clamp<std::int64_t>(byteOffset / kAudioBytesPerFrame, 0, frames_);
    failed_ = ov_pcm_seek(&vorbis_, frame) != 0;
  }

  [[nodiscard]] std::int64_t LengthBytes() const override { return frames_ * kAudioBytesPerFrame; }

  [[nodiscard]] std::unique_ptr<AudioStream> Clone() const override {
    std::string error;
    return Open(bytes_, sampleRate_, error);
  }

 private:
  explicit VorbisStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
      : bytes_(std::move(bytes)), file_{std::span<const std::uint8_t>(*bytes_), 0} {}

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  MemoryFile file_;  // the decoder reads through it, so the stream never moves (always on the heap)
  OggVorbis_File vorbis_{};
  bool open_ = false;
  bool failed_ = false;
  int channels_ = 2;
  int sampleRate_ = kAudioSampleRate;
  std::int64_t frames_ = 0;
};

}  // namespace

Result<std::unique_ptr<AudioStream>> StreamVorbis(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                  int sampleRate) {
  if (!bytes) return Fail("ogg vorbis: no data");
  std::string error;
  if (auto stream = VorbisStream::Open(bytes, sampleRate, error))
    return std::unique_ptr<AudioStream>(std::move(stream));
  return DecodeVorbis(*bytes, sampleRate);
}

std::unique_ptr<AudioStream> NewPcmStream(std::vector<std::int16_t> samples) {
  samples.resize(samples.size() & ~std::size_t{1});
  return std::make_unique<PcmStream>(std::move(samples));
}

std::unique_ptr<AudioStream> NewInfiniteLoop(std::unique_ptr<AudioStream> source, std::int64_t loopStartBytes,
                                             std::int64_t loopLengthBytes) {
  return std::make_unique<LoopStream>(std::move(source), loopStartBytes, loopLengthBytes);
}

// ---------------------------------------------------------------------------------------------
// Mixer and players.

// A player's sound as the mixer sees it. Every field is guarded by the mixer's lock.
struct Voice {
  std::unique_ptr<AudioStream> stream;
  float gain = 1;
  bool playing = false;
};

class Mixer {
 public:
  void Mix(std::span<std::int16_t> out) {
    const std::size_t samples = out.size() & ~std::size_t{1};
    std::fill(out.begin(), out.end(), std::int16_t{0});
    const std::lock_guard lock(mu_);
    // Grows only when asked for more than ever before; the device always asks the same amount.
    if (accumulator_.size() < samples) {
      accumulator_.resize(samples);
      scratch_.resize(samples);
    }
    std::fill_n(accumulator_.begin(), samples, 0.0f);
    for (Voice* voice : active_) {
      const std::size_t frames = voice->stream->Read(std::span(scratch_).first(samples));
      for (std::size_t i = 0; i < frames * 2; ++i) accumulator_[i] += static_cast<float>(scratch_[i]) * voice->gain;
      if (frames * 2 < samples) voice->playing = false;  // the stream has ended
    }
    std::erase_if(active_, [](const Voice* voice) { return !voice->playing; });
    for (std::size_t i = 0; i < samples; ++i) {
      out[i] = static_cast<std::int16_t>(std::lround(std::clamp(accumulator_[i], -32768.0f, 32767.0f)));
    }
  }

  void Play(Voice& voice) {
    const std::lock_guard lock(mu_);
    if (voice.playing || !voice.stream) return;
    voice.playing = true;
    active_.push_back(&voice);
  }

  void SetGain(Voice& voice, float gain) {
    const std::lock_guard lock(mu_);
    voice.gain = gain;
  }

  bool IsPlaying(const Voice& voice) const {
    const std::lock_guard lock(mu_);
    return voice.playing;
  }

  // Takes the voice off the output; its stream is returned so it is freed outside the lock.
  std::unique_ptr<AudioStream> Stop(Voice& voice) {
    const std::lock_guard lock(mu_);
    std::erase(active_, &voice);
    voice.playing = false;
    return std::move(voice.stream);
  }

  std::size_t ActiveCount() const {
    const std::lock_guard lock(mu_);
    return active_.size();
  }

  void Reserve(std::size_t samples) {
    const std::lock_guard lock(mu_);
    accumulator_.resize(std::max(accumulator_.size(), samples));
    scratch_.resize(accumulator_.size());
  }

 private:
  mutable std::mutex mu_;
  std::vector<Voice*> active_;  // owned by their players, which remove them before they go
  std::vector<float> accumulator_;
  std::vector<std::int16_t> scratch_;
};

namespace {

class MixerPlayer final : public AudioPlayer {
 public:
  MixerPlayer(std::shared_ptr<Mixer> mixer, std::unique_ptr<AudioStream> stream) : mixer_(std::move(mixer)) {
    voice_.stream = std::move(stream);
  }
  ~MixerPlayer() override { Close(); }
  MixerPlayer(const MixerPlayer&) = delete;
  MixerPlayer& operator=(const MixerPlayer&) = delete;

  void SetVolume(double volume) override {
    volume_ = volume;
    // Volumes are not clamped above (the caller may boost), but NaN, negatives and absurd
    // factors must not reach the samples.
    const double safe = volume > 0 ? std::min(volume, 64.0) : 0.0;
    mixer_->SetGain(voice_, static_cast<float>(safe));
  }
  [[nodiscard]] double Volume() const override { return volume_; }
  void Play() override { mixer_->Play(voice_); }
  [[nodiscard]] bool IsPlaying() const override { return mixer_->IsPlaying(voice_); }
  void Close() override { (void)mixer_->Stop(voice_); }

 private:
  std::shared_ptr<Mixer> mixer_;
  Voice voice_;
  double volume_ = 1;
};

// SDL's audio subsystem is process-wide: which driver it was started with, and how many of our
// devices are open on it. Touched only from the game thread.
struct SdlAudio {
  bool initialised = false;
  std::string requested;  // the driver asked for at initialisation; empty for SDL's choice
  int openDevices = 0;
};

SdlAudio& Sdl() {
  static SdlAudio sdl;
  return sdl;
}

AudioDriver& DefaultDriverSlot() {
  static AudioDriver driver = AudioDriver::System;
  return driver;
}

// Starts SDL's audio subsystem on the driver (empty: SDL's choice). SDL runs one driver at a time:
// another one is started only while none of our devices is open.
[[nodiscard]] Result<> StartSdlAudio(const std::string& driver) {
  SdlAudio& sdl = Sdl();
  if (sdl.initialised) {
    const char* current = SDL_GetCurrentAudioDriver();
    const bool fits = driver.empty() ? sdl.requested.empty() : current != nullptr && driver == current;
    if (fits) return {};
    if (sdl.openDevices > 0) {
      // SDL's own choice may be any driver; a named one must be the one running.
      if (driver.empty()) return {};
      return Fail("audio driver {} is in use by {} open device(s)", current != nullptr ? current : "?",
                  sdl.openDevices);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdl.initialised = false;
  }
  // A hint set here, at override priority, so no environment variable decides for us.
  if (driver.empty()) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  } else {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail("init audio: {}", SDL_GetError());
  sdl.initialised = true;
  sdl.requested = driver;
  return {};
}

void DeviceCallback(void* userdata, Uint8* stream, int length) {
  static_cast<Mixer*>(userdata)->Mix(
      std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(std::max(length, 0)) / 2));
}

}  // namespace

void SetDefaultAudioDriver(AudioDriver driver) { DefaultDriverSlot() = driver; }
AudioDriver DefaultAudioDriver() { return DefaultDriverSlot(); }

AudioContext::AudioContext(int sampleRate, std::shared_ptr<Mixer> mixer)
    : sampleRate_(sampleRate), mixer_(std::move(mixer)) {}

std::unique_ptr<AudioContext> AudioContext::Create(int sampleRate) {
  return Create(sampleRate, AudioOptions{DefaultAudioDriver(), {}});
}

std::unique_ptr<AudioContext> AudioContext::Create(int sampleRate, const AudioOptions& options) {
  std::unique_ptr<AudioContext> context(new AudioContext(sampleRate, std::make_shared<Mixer>()));
  if (sampleRate <= 0) {
    context->openError_ = fmt::format("invalid sample rate {}", sampleRate);
    log::Printf("Warning: No audio output: {}", context->openError_);
    return context;
  }
  if (options.driver == AudioDriver::Manual) {
    context->manual_ = true;
    return context;
  }
  if (context->OpenDevice(options)) return context;
  if (options.driver == AudioDriver::System) {
    // No sound card (or no sound server): the game goes on with sound consumed silently.
    log::Printf("Warning: No audio device ({}), sound is silent", context->openError_);
    if (context->OpenDevice(AudioOptions{AudioDriver::Dummy, {}})) return context;
  }
  log::Printf("Warning: No audio output: {}", context->openError_);
  return context;
}

bool AudioContext::OpenDevice(const AudioOptions& options) {
  std::string driver;
  if (options.driver == AudioDriver::Dummy) driver = "dummy";
  if (options.driver == AudioDriver::Disk) driver = "disk";
  if (auto started = StartSdlAudio(driver); !started) {
    openError_ = started.error().message;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_S16SYS;
  want.channels = kAudioChannels;
  want.samples = kDeviceFrames;
  want.callback = DeviceCallback;
  want.userdata = mixer_.get();
  SDL_AudioSpec have{};
  // The disk driver takes the device name as the file it writes.
  const char* device = options.driver == AudioDriver::Disk ? options.diskFile.c_str() : nullptr;
  // No format changes allowed: SDL converts when the hardware differs, the mixer always sees
  // 16-bit stereo at our rate.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(device, 0, &want, &have, 0);
  if (id == 0) {
    openError_ = fmt::format("open audio device: {}", SDL_GetError());
    return false;
  }
  mixer_->Reserve(static_cast<std::size_t>(have.samples) * kAudioChannels);
  device_ = id;
  openError_.clear();
  const char* name = SDL_GetCurrentAudioDriver();
  driverName_ = name != nullptr ? name : "";
  ++Sdl().openDevices;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

AudioContext::~AudioContext() {
  if (device_ != 0) {
    // Waits for the audio thread, so the mixer is no longer called after this.
    SDL_CloseAudioDevice(device_);
    --Sdl().openDevices;
  }
}

bool AudioContext::IsOpen() const { return device_ != 0 || manual_; }

void AudioContext::Mix(std::span<std::int16_t> out) { mixer_->Mix(out); }

std::size_t AudioContext::ActivePlayers() const { return mixer_->ActiveCount(); }

Result<std::unique_ptr<AudioStream>> AudioContext::Decode(std::span<const std::uint8_t> oggVorbis) {
  return DecodeVorbis(oggVorbis, sampleRate_);
}

Result<std::unique_ptr<AudioStream>> AudioContext::Stream(std::shared_ptr<const std::vector<std::uint8_t>> oggVorbis) {
  return StreamVorbis(std::move(oggVorbis), sampleRate_);
}

std::unique_ptr<AudioStream> AudioContext::InfiniteLoop(std::unique_ptr<AudioStream> source,
                                                        std::int64_t loopStartBytes, std::int64_t loopLengthBytes) {
  return NewInfiniteLoop(std::move(source), loopStartBytes, loopLengthBytes);
}

Result<std::unique_ptr<AudioPlayer>> AudioContext::NewPlayer(std::unique_ptr<AudioStream> stream) {
  if (!stream) return Fail("no stream");
  if (!IsOpen()) return Fail("no audio output: {}", openError_);
  return std::make_unique<MixerPlayer>(mixer_, std::move(stream));
}

}  // namespace velmora::platform
