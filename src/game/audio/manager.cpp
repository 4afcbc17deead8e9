/*
 * Turns sound names into playing sounds. Music, effects and ambient sounds share one path: the
 * loader supplies the file's bytes, the audio context decodes them into a stream, and the stream
 * is wrapped in a player whose volume is set before it is started. Decoded effects are also kept
 * by name, so later plays skip the loader and the decoder until ReleaseIdleEffects drops them.
 * Public methods take the lock, while the private helpers expect it to be held already. Fades only
 * record their start, target and length when requested; Update then moves the volume tick by tick
 * and finishes the fade.
 */
#include "game/audio/manager.h"

#include <cmath>
#include <utility>

#include "platform/app.h"
#include "platform/log.h"

namespace velmora::audio {

namespace {

// A function-local static is built on first use, so the slot is ready however early it is asked
// for. It stays empty until SetGlobalManager fills it.
std::shared_ptr<AudioManager>& GlobalSlot() {
  static std::shared_ptr<AudioManager> manager;
  return manager;
}

}  // namespace

AudioManager::AudioManager(std::shared_ptr<platform::AudioBackend> backend, AudioLoader loader)
    : audioContext(std::move(backend)), audioLoader(std::move(loader)) {}

// Members are destroyed in reverse order of declaration, so the players and decoded streams go
// before this object's reference to the audio context.
AudioManager::~AudioManager() = default;

// Returns a player that has not been started, or nullptr after logging the reason; the caller sets
// the volume and calls Play. The loader runs while the lock is held, so it must not call back into
// this manager: the mutex is not recursive.
std::unique_ptr<platform::AudioPlayer> AudioManager::startSound(Kind kind, const std::string& name, bool loop) {
  if (!audioLoader) {
    switch (kind) {
      case Kind::BGM: log::Printf("AudioLoader not set, cannot play BGM: {}", name); break;
      case Kind::SE: log::Printf("AudioLoader not set, cannot play SE: {}", name); break;
      case Kind::Ambient: log::Printf("AudioLoader not set, cannot play ambient: {}", name); break;
    }
    return nullptr;
  }
  // Sound effects repeat (animation triggers fire one every cycle): each is decoded once and
  // played from copies that share its samples, so a trigger costs no decoding on the game thread.
  if (kind == Kind::SE) {
    if (const auto cached = seStreams.find(name); cached != seStreams.end()) {
      // Marks the effect as in use, so the next ReleaseIdleEffects call renews its time instead of
      // dropping it.
      cached->second.playedSinceLook = true;
      // If no copy can be made, control falls through and the effect is loaded and decoded afresh.
      if (auto copy = cached->second.stream->Clone()) return newPlayer(kind, std::move(copy));
    }
  }
  const std::shared_ptr<const platform::Bytes> bytes = audioLoader(name);
  if (!bytes || bytes->empty()) {
    switch (kind) {
      case Kind::BGM: log::Printf("BGM not found: {}", name); break;
      case Kind::SE: log::Printf("SE not found: {}", name); break;
      case Kind::Ambient: log::Printf("Ambient sound not found: {}", name); break;
    }
    return nullptr;
  }
  // A manager made without a context behaves like one whose device never opened. Music is
  // decoded as it plays (a piece lasts minutes); effects and ambient loops are decoded whole.
  Result<std::unique_ptr<platform::AudioStream>> decoded = !audioContext       ? Fail("no audio context")
                                                           : kind == Kind::BGM ? audioContext->Stream(bytes)
                                                                               : audioContext->Decode(*bytes);
  if (!decoded) {
    switch (kind) {
      case Kind::BGM: log::Printf("Failed to decode BGM {}: {}", name, decoded.error()); break;
      case Kind::SE: log::Printf("Failed to decode SE {}: {}", name, decoded.error()); break;
      case Kind::Ambient: log::Printf("Failed to decode ambient sound {}: {}", name, decoded.error()); break;
    }
    return nullptr;
  }
  std::unique_ptr<platform::AudioStream> stream = std::move(*decoded);
  if (kind == Kind::SE) {
    // The decoded stream goes into the cache and a copy is played. When cloning fails nothing is
    // cached and the decoded stream itself is played.
    if (auto copy = stream->Clone()) {
      seStreams.insert_or_assign(name, DecodedEffect{std::move(stream)});
      stream = std::move(copy);
    }
  }
  // Effects never loop, even when asked to.
  if (loop && kind != Kind::SE) {
    // The whole track repeats: loop from the first sample over the length in whole frames.
    const std::int64_t length = stream->LengthBytes() / platform::kAudioBytesPerFrame * platform::kAudioBytesPerFrame;
    stream = audioContext->InfiniteLoop(std::move(stream), 0, length);
  }
  return newPlayer(kind, std::move(stream));
}

// Uses the context without a null check: a stream exists only after a successful decode, which
// needs a context.
std::unique_ptr<platform::AudioPlayer> AudioManager::newPlayer(Kind kind,
                                                               std::unique_ptr<platform::AudioStream> stream) {
  auto player = audioContext->NewPlayer(std::move(stream));
  if (!player) {
    switch (kind) {
      case Kind::BGM: log::Printf("Failed to create BGM player: {}", player.error()); break;
      case Kind::SE: log::Printf("Failed to create SE player: {}", player.error()); break;
      case Kind::Ambient: log::Printf("Failed to create ambient player: {}", player.error()); break;
    }
    return nullptr;
  }
  return std::move(*player);
}

// Leaves the music fields untouched when the sound cannot be started. On success it clears the
// fade state, so a caller that wants a fade must set it up afterwards.
void AudioManager::playBGMInternal(const std::string& name, bool loop, double volume) {
  auto player = startSound(Kind::BGM, name, loop);
  if (!player) return;
  bgmPlayer = std::move(player);
  bgmName = name;
  bgmBaseVolume = volume;
  bgmPlayer->SetVolume(volume * masterVolume);
  bgmPlayer->Play();
  fadeState = FadeState::None;
}

// Leaves fadeState alone; each caller resets it to None.
void AudioManager::stopBGMInternal() {
  if (!bgmPlayer) return;
  bgmPlayer->Close();
  bgmPlayer.reset();
  bgmName.clear();
}

double AudioManager::fadeLevel() const {
  if (fadeState == FadeState::None) return bgmBaseVolume;
  // Written as a negation so that a zero or NaN duration also yields the target and the division
  // below is never by zero.
  if (!(fadeTimer < fadeDuration)) return fadeTargetVolume;
  return fadeStartVolume + fadeTimer / fadeDuration * (fadeTargetVolume - fadeStartVolume);
}

void AudioManager::PlayBGM(const std::string& name, double volume, bool loop) {
  const std::lock_guard lock(mu);
  // The old music stops before the new is loaded, so a failed start leaves silence.
  stopBGMInternal();
  fadeState = FadeState::None;
  playBGMInternal(name, loop, volume);
}

void AudioManager::FadeInBGM(const std::string& name, double volume, bool loop, double duration) {
  const std::lock_guard lock(mu);
  stopBGMInternal();
  fadeState = FadeState::None;
  playBGMInternal(name, loop, 0);
  if (!bgmPlayer) return;
  // The base volume is already the final one while the fade still runs, so the current level must
  // be read through fadeLevel.
  bgmBaseVolume = volume;
  fadeState = FadeState::FadingIn;
  fadeDuration = duration;
  fadeTicks = 0;
  fadeTimer = 0;
  fadeStartVolume = 0;
  fadeTargetVolume = volume;
}

void AudioManager::FadeOutBGM(double duration) {
  const std::lock_guard lock(mu);
  if (!bgmPlayer || !bgmPlayer->IsPlaying() || fadeState == FadeState::FadingOut) return;
  // The level reached so far, taken from the player so that a fade-out interrupting a fade-in
  // starts where the fade-in stands. With a master volume of 0 the player's volume says nothing
  // about the level; the manager's own record of it stands in.
  double start = bgmPlayer->Volume() / masterVolume;
  // fadeLevel depends on the old fade's fields, so it has to be read before they are overwritten
  // below.
  if (masterVolume == 0 || !std::isfinite(start)) start = fadeLevel();
  fadeState = FadeState::FadingOut;
  fadeDuration = duration;
  fadeTicks = 0;
  fadeTimer = 0;
  fadeStartVolume = start;
  fadeTargetVolume = 0;
}

void AudioManager::StopBGM() {
  const std::lock_guard lock(mu);
  stopBGMInternal();
  fadeState = FadeState::None;
}

void AudioManager::PlaySE(const std::string& name, double volume) {
  const std::lock_guard lock(mu);
  auto player = startSound(Kind::SE, name, false);
  if (!player) return;
  player->SetVolume(volume * seVolume);
  player->Play();
  sePlayers.push_back(std::move(player));
}

void AudioManager::PlayAmbient(const std::string& name, double volume, bool loop) {
  const std::lock_guard lock(mu);
  // A playing sound is closed before the new one is loaded, so a failed start leaves silence. A
  // finished one stays held until a replacement succeeds.
  if (ambientPlayer && ambientPlayer->IsPlaying()) {
    ambientPlayer->Close();
    ambientPlayer.reset();
  }
  auto player = startSound(Kind::Ambient, name, loop);
  if (!player) return;
  if (ambientPlayer) ambientPlayer->Close();  // a finished one, replaced
  ambientPlayer = std::move(player);
  ambientName = name;
  ambientVolume = volume;
  ambientLoop = loop;
  ambientPlayer->SetVolume(volume * masterVolume);
  ambientPlayer->Play();
}

void AudioManager::StopAmbient() {
  const std::lock_guard lock(mu);
  if (!ambientPlayer) return;
  ambientPlayer->Close();
  ambientPlayer.reset();
  ambientName.clear();
}

void AudioManager::SetMasterVolume(double volume) {
  const std::lock_guard lock(mu);
  masterVolume = volume;
  // Uses the level the fade has reached, so a change of master volume in mid-fade does not make
  // the music jump to its target.
  if (bgmPlayer && bgmPlayer->IsPlaying()) bgmPlayer->SetVolume(fadeLevel() * masterVolume);
}

void AudioManager::SetSEVolume(double volume) {
  const std::lock_guard lock(mu);
  seVolume = volume;
}

void AudioManager::Update() {
  const std::lock_guard lock(mu);
  std::erase_if(sePlayers, [](const std::unique_ptr<platform::AudioPlayer>& player) {
    if (player->IsPlaying()) return false;
    player->Close();
    return true;
  });
  if (fadeState == FadeState::None || !bgmPlayer) return;
  // Whole ticks are counted and divided, rather than 1/60 added up, so that a fade of a whole
  // number of ticks ends exactly on its last tick (120 additions of 1/60 fall short of 2).
  ++fadeTicks;
  fadeTimer = static_cast<double>(fadeTicks) / platform::kTicksPerSecond;
  // A duration of zero or less completes the fade on its first tick.
  double progress = fadeDuration > 0 ? fadeTimer / fadeDuration : 1;
  if (progress >= 1) progress = 1;
  // Example: fading out from 0.4 over 2 seconds, tick 30 gives a progress of 0.25 and a level of
  // 0.3 before the master factor.
  bgmPlayer->SetVolume((fadeStartVolume + (fadeTargetVolume - fadeStartVolume) * progress) * masterVolume);
  if (progress < 1) return;
  if (fadeState == FadeState::FadingOut) {
    stopBGMInternal();
  } else {
    bgmBaseVolume = fadeTargetVolume;
  }
  fadeState = FadeState::None;
}

// Idle time counts from the call that noticed the last play, not from the play itself. With an
// idle limit of 30, an effect played at 10.4 and noticed at 11 is released by a call at 41.
std::int64_t AudioManager::ReleaseIdleEffects(double now, double idleSeconds) {
  const std::lock_guard lock(mu);
  std::int64_t released = 0;
  for (auto it = seStreams.begin(); it != seStreams.end();) {
    DecodedEffect& effect = it->second;
    if (effect.playedSinceLook) {
      effect.playedSinceLook = false;
      effect.playedAt = now;
      ++it;
    } else if (now - effect.playedAt < idleSeconds) {
      ++it;
    } else {
      // A player still sounding shares the samples and keeps them until it ends.
      released += effect.stream->LengthBytes();
      it = seStreams.erase(it);
    }
  }
  return released;
}

std::size_t AudioManager::DecodedEffectCount() const {
  const std::lock_guard lock(mu);
  return seStreams.size();
}

double AudioManager::MasterVolume() const {
  const std::lock_guard lock(mu);
  return masterVolume;
}

double AudioManager::SEVolume() const {
  const std::lock_guard lock(mu);
  return seVolume;
}

bool AudioManager::HasBGM() const {
  const std::lock_guard lock(mu);
  return bgmPlayer != nullptr;
}

bool AudioManager::IsBGMPlaying() const {
  const std::lock_guard lock(mu);
  return bgmPlayer && bgmPlayer->IsPlaying();
}

std::string AudioManager::BGMName() const {
  const std::lock_guard lock(mu);
  return bgmPlayer ? bgmName : std::string();
}

std::string AudioManager::AmbientName() const {
  const std::lock_guard lock(mu);
  // The stored name can outlast its player when a replacement fails to start, so the player
  // decides whether there is a name to report.
  return ambientPlayer ? ambientName : std::string();
}

std::optional<AudioManager::AmbientSound> AudioManager::PlayingAmbient() const {
  const std::lock_guard lock(mu);
  if (!ambientPlayer || !ambientPlayer->IsPlaying()) return std::nullopt;
  return AmbientSound{ambientName, ambientVolume, ambientLoop};
}

bool AudioManager::HasAmbient() const {
  const std::lock_guard lock(mu);
  return ambientPlayer != nullptr;
}

FadeState AudioManager::CurrentFadeState() const {
  const std::lock_guard lock(mu);
  return fadeState;
}

std::size_t AudioManager::SEPlayerCount() const {
  const std::lock_guard lock(mu);
  return sePlayers.size();
}

std::shared_ptr<AudioManager> NewAudioManager(std::shared_ptr<platform::AudioBackend> audioContext,
                                              AudioLoader audioLoader) {
  return std::make_shared<AudioManager>(std::move(audioContext), std::move(audioLoader));
}

// Hands out a shared copy, so a manager in use stays alive even if the slot is replaced or reset
// meanwhile.
std::shared_ptr<AudioManager> GlobalManager() { return GlobalSlot(); }
void SetGlobalManager(std::shared_ptr<AudioManager> manager) { GlobalSlot() = std::move(manager); }
void ResetGlobalManager() { GlobalSlot().reset(); }

}  // namespace velmora::audio
