#pragma once
// The game's sound: one music track (BGM) that can fade in and out, one ambient loop, and any
// number of overlapping sound effects (SE). Sounds are asked for by name from a loader and
// decoded at every playback. One global instance lives for the whole run.
//
// Every public operation holds the manager's lock for its whole duration; none calls another,
// so the lock is never taken twice by one caller. Fades advance only in Update, a fixed 1/60 s
// per call, which the active scene calls once per tick.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/file_tree.h"

namespace velmora::audio {

// Sound name -> the whole Ogg Vorbis file; null or empty means "not found".
using AudioLoader = std::function<std::shared_ptr<const platform::Bytes>(const std::string& name)>;

enum class FadeState { None = 0, FadingIn = 1, FadingOut = 2 };

class AudioManager {
 public:
  // The loader may be empty: every sound then fails with the loader-not-set message.
  AudioManager(std::shared_ptr<platform::AudioBackend> audioContext, AudioLoader audioLoader);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Stops the current BGM and cancels any fade, then starts name at volume.
  void PlayBGM(const std::string& name, double volume, bool loop);
  // Stops the current BGM, starts name silent and fades it up to volume over duration seconds.
  void FadeInBGM(const std::string& name, double volume, bool loop, double duration);
  // Fades the playing BGM to silence over duration seconds, then stops it. A running fade-out is
  // left as it is.
  void FadeOutBGM(double duration);
  void StopBGM();
  // An independent effect, played once; Update closes it after it ends.
  void PlaySE(const std::string& name, double volume);
  // Replaces the ambient sound.
  void PlayAmbient(const std::string& name, double volume, bool loop);
  void StopAmbient();
  // Scales BGM and ambient sounds started later; a playing BGM follows at once.
  void SetMasterVolume(double volume);
  // Scales effects started later.
  void SetSEVolume(double volume);
  // Per tick: closes finished effects and advances a BGM fade by 1/60 s.
  void Update();
  // Lets go of the decoded effects not played in the last `idleSeconds` (they are decoded again
  // when next played). `now` is the caller's clock in seconds; effects are seen played only by
  // these calls, so they should come often (every second). Returns the bytes released.
  std::int64_t ReleaseIdleEffects(double now, double idleSeconds);
  // Decoded effects kept for playing again.
  [[nodiscard]] std::size_t DecodedEffectCount() const;

  // Views for the scenes' state dumps and for tests.
  [[nodiscard]] double MasterVolume() const;
  [[nodiscard]] double SEVolume() const;
  [[nodiscard]] bool HasBGM() const;
  [[nodiscard]] bool IsBGMPlaying() const;
  [[nodiscard]] bool HasAmbient() const;
  // The names of the sounds held (empty when none).
  [[nodiscard]] std::string BGMName() const;
  [[nodiscard]] std::string AmbientName() const;
  // The ambient sound playing now as it was started (its volume before the master factor), so
  // that it can be started again as it was; nothing when none plays.
  struct AmbientSound {
    std::string name;
    double volume = 0;
    bool loop = false;
    bool operator==(const AmbientSound&) const = default;
  };
  [[nodiscard]] std::optional<AmbientSound> PlayingAmbient() const;
  [[nodiscard]] FadeState CurrentFadeState() const;
  [[nodiscard]] std::size_t SEPlayerCount() const;

 private:
  enum class Kind { BGM, SE, Ambient };
  // The common start of a sound: loader, decoding, loop wrapping, player; logs every failure.
  [[nodiscard]] std::unique_ptr<platform::AudioPlayer> startSound(Kind kind, const std::string& name, bool loop);
  [[nodiscard]] std::unique_ptr<platform::AudioPlayer> newPlayer(Kind kind,
                                                                 std::unique_ptr<platform::AudioStream> stream);
  void playBGMInternal(const std::string& name, bool loop, double volume);
  void stopBGMInternal();
  // The BGM level before the master factor that the fade has reached.
  [[nodiscard]] double fadeLevel() const;

  std::shared_ptr<platform::AudioBackend> audioContext;
  std::vector<std::unique_ptr<platform::AudioPlayer>> sePlayers;
  // Decoded sound effects by name; players read copies sharing the samples.
  struct DecodedEffect {
    std::unique_ptr<platform::AudioStream> stream;
    bool playedSinceLook = true;  // played since ReleaseIdleEffects last looked
    double playedAt = 0;          // that call's `now` when it last saw the effect had been played
  };
  std::map<std::string, DecodedEffect, std::less<>> seStreams;
  AudioLoader audioLoader;
  mutable std::mutex mu;
  double masterVolume = 1;
  std::unique_ptr<platform::AudioPlayer> bgmPlayer;
  double bgmBaseVolume = 0;
  double seVolume = 1;
  FadeState fadeState = FadeState::None;
  double fadeDuration = 0;
  double fadeTimer = 0;
  std::int64_t fadeTicks = 0;  // Update calls into the running fade; fadeTimer is derived from it
  double fadeStartVolume = 0;
  double fadeTargetVolume = 0;
  std::unique_ptr<platform::AudioPlayer> ambientPlayer;
  std::string bgmName, ambientName;
  double ambientVolume = 0;
  bool ambientLoop = false;
};

[[nodiscard]] std::shared_ptr<AudioManager> NewAudioManager(std::shared_ptr<platform::AudioBackend> audioContext,
                                                            AudioLoader audioLoader);

// The one global manager, or nullptr before the asset store made it. Callers test it first and
// keep the returned pointer for the duration of their call.
[[nodiscard]] std::shared_ptr<AudioManager> GlobalManager();
void SetGlobalManager(std::shared_ptr<AudioManager> manager);
// No global manager (tests).
void ResetGlobalManager();

}  // namespace velmora::audio
