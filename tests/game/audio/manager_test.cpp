/*
 * Checks the audio manager's fades, volume factors, looping, replacement, failure handling and
 * effect cache without playing a sound. The fixture connects a manager to a FakeBackend and to a
 * loader that serves a small table of named sounds. A test starts sounds through the manager,
 * moves time on with Update, and reads the result from the records the backend keeps of its
 * players. Sounds do not end by themselves here: a test sets finished on a record, and the manager
 * can notice it at a later call.
 */
#include "game/audio/manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

#include "fake_backend.h"
#include "test_support.h"

namespace velmora::audio {
namespace {

using testing::FakeBackend;
using testing::FakePlayerRecord;
using velmora::testing::LogCapture;

// Each test gets its own sounds, backend and manager. The loader captures this, and manager_ is
// declared last so that the fixture lets go of it before the table the loader reads.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is the sound's data for FakeBackend: a number becomes the stream's length in bytes,
    // and "bad" fails to decode.
    sounds_ = {{"town", "1003"}, {"rain", "800"}, {"click", "400"}, {"broken", "bad"}};
    manager_ = NewAudioManager(backend_, [this](const std::string& name) -> std::shared_ptr<const platform::Bytes> {
      const auto it = sounds_.find(name);
      // An unknown name gives an empty buffer, not a null pointer; the failure test below expects
      // this to be logged as "not found".
      if (it == sounds_.end()) return std::make_shared<const platform::Bytes>();
      return std::make_shared<const platform::Bytes>(it->second.begin(), it->second.end());
    });
  }
  // The fades below are timed at 60 updates a second, so Updates(60) stands for one second.
  void Updates(int n) {
    for (int i = 0; i < n; ++i) manager_->Update();
  }

  std::map<std::string, std::string> sounds_;
  // Shared with the manager, so a test can read the calls and player records while the manager
  // uses the same backend.
  std::shared_ptr<FakeBackend> backend_ = std::make_shared<FakeBackend>();
  std::shared_ptr<AudioManager> manager_;
};

// Follows a fade through its start, middle, last tick and the time after it, with a master volume
// other than 1 so that both factors show in the result.
TEST_F(AudioManagerTest, TwoSecondFadeInIsHalfWayAfter60UpdatesAndCompleteAfter120) {
  manager_->SetMasterVolume(0.5);
  manager_->FadeInBGM("town", 0.8, true, 2.0);
  // The reference stays good after the player is closed or replaced, because the backend's list
  // keeps each record alive.
  FakePlayerRecord& bgm = backend_->Last();
  EXPECT_EQ(bgm.volumes.front(), 0.0) << "starts silent";
  EXPECT_EQ(bgm.plays, 1);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::FadingIn);

  Updates(60);
  // Two seconds are 120 updates, so 60 of them reach half of 0.8, which is 0.4; the master volume
  // of 0.5 makes it 0.2 at the player.
  EXPECT_NEAR(bgm.Volume(), 0.4 * 0.5, 1e-12);
  Updates(59);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::FadingIn) << "one tick short";
  Updates(1);
  EXPECT_DOUBLE_EQ(bgm.Volume(), 0.8 * 0.5);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::None);
  // The record holds one entry for each SetVolume call, so an unchanged size proves that no call
  // was made, not just that the value stayed the same.
  const std::size_t settled = bgm.volumes.size();
  Updates(10);
  EXPECT_EQ(bgm.volumes.size(), settled) << "no volume changes once the fade is over";

  manager_->SetMasterVolume(1);
  EXPECT_DOUBLE_EQ(bgm.Volume(), 0.8) << "the fade's target became the base volume";
}

// A fade-out has to begin at the volume heard at that moment; beginning at the fade-in's target
// would make a sudden jump up.
TEST_F(AudioManagerTest, FadeOutInterruptingAFadeInStartsFromTheLevelReached) {
  manager_->FadeInBGM("town", 1.0, true, 2.0);
  FakePlayerRecord& bgm = backend_->Last();
  Updates(30);
  // 30 of 120 updates give a quarter of the target 1.0.
  EXPECT_NEAR(bgm.Volume(), 0.25, 1e-12);
  manager_->FadeOutBGM(1.0);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::FadingOut);
  Updates(30);
  EXPECT_NEAR(bgm.Volume(), 0.125, 1e-12) << "half-way from 0.25, not from the target 1";
  manager_->FadeOutBGM(10.0);  // a running fade-out is neither restarted nor lengthened
  // 30 of the fade-out's 60 updates have passed. 29 more stop one short of the end, and the next
  // one closes the player, which shows that the 10 second request changed nothing.
  Updates(29);
  EXPECT_FALSE(bgm.closed);
  Updates(1);
  EXPECT_EQ(bgm.Volume(), 0.0);
  EXPECT_TRUE(bgm.closed);
  EXPECT_FALSE(manager_->HasBGM());
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::None);
}

// Covers both ways of having nothing to fade: no track was started, or the track has already run
// out.
TEST_F(AudioManagerTest, FadeOutWithoutAPlayingTrackDoesNothing) {
  manager_->FadeOutBGM(1.0);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::None);
  EXPECT_TRUE(backend_->calls.empty());

  manager_->PlayBGM("town", 0.6, false);
  FakePlayerRecord& bgm = backend_->Last();
  bgm.finished = true;  // a track without loop has run out
  manager_->FadeOutBGM(1.0);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::None);
  Updates(120);
  // The single entry is the starting volume. A fade begun by mistake would have added more entries
  // during the 120 updates and closed the player.
  EXPECT_EQ(bgm.volumes, (std::vector<double>{0.6}));
  EXPECT_FALSE(bgm.closed);
}

// NaN is tried too, since it fails every ordered comparison and could slip past a plain test for
// zero or less. The player is still open right after FadeOutBGM; closing it is left to Update.
TEST_F(AudioManagerTest, FadeOutOfZeroOrNegativeLengthStopsOnTheNextUpdate) {
  for (const double duration : {0.0, -3.0, std::nan("")}) {
    SCOPED_TRACE(duration);
    manager_->PlayBGM("town", 0.6, true);
    FakePlayerRecord& bgm = backend_->Last();
    manager_->FadeOutBGM(duration);
    EXPECT_FALSE(bgm.closed);
    Updates(1);
    EXPECT_TRUE(bgm.closed);
    EXPECT_FALSE(manager_->HasBGM());
  }
}

// The master volume scales the fade's level without altering its progress: 30, 60 and 120 updates
// reach levels of 0.25, 0.5 and 1, heard at half of that.
TEST_F(AudioManagerTest, MasterVolumeDuringAFadeInAppliesAtOnceAndTheFadeGoesOn) {
  manager_->FadeInBGM("town", 1.0, true, 2.0);
  FakePlayerRecord& bgm = backend_->Last();
  Updates(30);
  manager_->SetMasterVolume(0.5);
  EXPECT_NEAR(bgm.Volume(), 0.25 * 0.5, 1e-12);
  Updates(30);
  EXPECT_NEAR(bgm.Volume(), 0.5 * 0.5, 1e-12);
  Updates(60);
  EXPECT_DOUBLE_EQ(bgm.Volume(), 0.5);
}

// The player's volume divided by the master factor gives the fade-out's start level; with a
// master volume of 0 the manager's own record of the level is used instead.
TEST_F(AudioManagerTest, FadeOutAtMasterVolumeZeroStartsFromTheLevelTheManagerKnows) {
  struct Case {
    const char* what;
    bool fadeInFirst;
    // The track's level before the master factor, from which the fade-out has to start.
    double expectedStart;
  };
  const Case cases[] = {
      {"steady track", false, 0.6},
      {"half-way through a fade-in to 1", true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_->SetMasterVolume(1);
    if (c.fadeInFirst) {
      manager_->FadeInBGM("town", 1.0, true, 2.0);
      // 60 of 120 updates bring the fade-in to 0.5, the start level this case expects.
      Updates(60);
    } else {
      manager_->PlayBGM("town", 0.6, true);
    }
    FakePlayerRecord& bgm = backend_->Last();
    manager_->SetMasterVolume(0);
    EXPECT_EQ(bgm.Volume(), 0.0);
    manager_->FadeOutBGM(1.0);
    Updates(30);
    EXPECT_EQ(bgm.Volume(), 0.0) << "silent while the master volume is 0";
    // Raising the master volume again makes the hidden level visible. After 30 of 60 updates it is
    // 0.3 for the steady track and 0.25 for the interrupted fade-in.
    manager_->SetMasterVolume(1);
    EXPECT_NEAR(bgm.Volume(), c.expectedStart / 2, 1e-12) << "half-way down from the level before";
    Updates(30);
    EXPECT_TRUE(bgm.closed);
    // Working out the level as 0 / 0 would give NaN, so every volume the player was given is
    // checked, not just the last.
    for (const double volume : bgm.volumes) EXPECT_TRUE(std::isfinite(volume));
  }
}

// Ambient sounds take the master volume and effects take the SE volume, each at the moment the
// sound starts. Later changes to a factor reach new sounds and leave those already playing alone.
TEST_F(AudioManagerTest, AmbientAndEffectsFollowTheirOwnFactors) {
  manager_->SetMasterVolume(0.5);
  manager_->PlayAmbient("rain", 0.8, true);
  FakePlayerRecord& ambient = backend_->Last();
  EXPECT_DOUBLE_EQ(ambient.Volume(), 0.4);
  manager_->SetMasterVolume(1);
  EXPECT_DOUBLE_EQ(ambient.Volume(), 0.4) << "a playing ambient sound keeps its volume";

  // With the master volume at 0 any use of it for effects would silence the click, so hearing 0.7
  // shows that it plays no part.
  manager_->SetMasterVolume(0);
  manager_->SetSEVolume(1);
  manager_->PlaySE("click", 0.7);
  FakePlayerRecord& heard = backend_->Last();
  EXPECT_DOUBLE_EQ(heard.Volume(), 0.7) << "effects ignore the master volume";
  manager_->SetSEVolume(0.5);
  EXPECT_DOUBLE_EQ(heard.Volume(), 0.7) << "a playing effect keeps its volume";
  manager_->PlaySE("click", 0.8);
  // 0.8 times the SE volume of 0.5.
  EXPECT_DOUBLE_EQ(backend_->Last().Volume(), 0.4);

  manager_->PlayAmbient("rain", 1.0, true);
  EXPECT_EQ(backend_->Last().Volume(), 0.0) << "the next ambient sound takes the new master volume";
}

// Effects may overlap, even two of the same name, and each keeps its own player until that player
// has finished.
TEST_F(AudioManagerTest, OverlappingEffectsAreClosedOnceEachHasFinished) {
  manager_->PlaySE("click", 1);
  manager_->PlaySE("click", 1);
  ASSERT_EQ(backend_->players.size(), 2u);
  // Decoded once; the second plays from a copy sharing the samples.
  EXPECT_EQ(std::count(backend_->calls.begin(), backend_->calls.end(), "decode 400"), 1);
  FakePlayerRecord& first = *backend_->players[0];
  FakePlayerRecord& second = *backend_->players[1];
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FALSE(first.looping);
  EXPECT_EQ(manager_->SEPlayerCount(), 2u);

  Updates(5);
  EXPECT_EQ(manager_->SEPlayerCount(), 2u) << "never stopped early";
  // The later effect ends first, so the test also shows that players are released by their own
  // state and not in the order they were started.
  second.finished = true;
  Updates(1);
  EXPECT_TRUE(second.closed);
  EXPECT_FALSE(first.closed);
  EXPECT_EQ(manager_->SEPlayerCount(), 1u);
  first.finished = true;
  Updates(1);
  EXPECT_TRUE(first.closed);
  EXPECT_EQ(manager_->SEPlayerCount(), 0u);
}

// Compares the exact order of backend calls for each way of starting a sound. 1003 bytes do not
// make a whole number of frames, so the loop covers 1000; the 800 bytes of "rain" are kept whole.
TEST_F(AudioManagerTest, LoopingWrapsTheWholeTrackInWholeFrames) {
  struct Case {
    const char* what;
    std::function<void(AudioManager&)> start;
    // The backend calls expected from this start alone, in order.
    std::vector<std::string> calls;
    bool looping;
  };
  const Case cases[] = {
      {"looping BGM",
       [](AudioManager& m) { m.PlayBGM("town", 1, true); },
       {"decode 1003", "loop 0 1000", "player"},
       true},
      {"BGM once", [](AudioManager& m) { m.PlayBGM("town", 1, false); }, {"decode 1003", "player"}, false},
      {"fade-in loop",
       [](AudioManager& m) { m.FadeInBGM("town", 1, true, 1); },
       {"decode 1003", "loop 0 1000", "player"},
       true},
      {"looping ambient",
       [](AudioManager& m) { m.PlayAmbient("rain", 1, true); },
       {"decode 800", "loop 0 800", "player"},
       true},
      {"ambient once", [](AudioManager& m) { m.PlayAmbient("rain", 1, false); }, {"decode 800", "player"}, false},
      {"effect", [](AudioManager& m) { m.PlaySE("click", 1); }, {"decode 400", "player"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one manager and backend, so the calls of the case before are dropped first.
    backend_->calls.clear();
    c.start(*manager_);
    EXPECT_EQ(backend_->calls, c.calls);
    EXPECT_EQ(backend_->Last().looping, c.looping);
  }
}

// Starting or stopping music must also end a fade in progress, or its remaining updates would act
// on the wrong track.
TEST_F(AudioManagerTest, PlayBGMReplacesTheTrackAndCancelsItsFade) {
  manager_->FadeInBGM("town", 1.0, true, 2.0);
  FakePlayerRecord& old = backend_->Last();
  Updates(10);
  manager_->PlayBGM("town", 0.3, true);
  FakePlayerRecord& fresh = backend_->Last();
  EXPECT_TRUE(old.closed);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::None);
  // The old fade had 110 updates left. Running 200 gives it time to show itself, and the lone 0.3
  // proves that it no longer touches the volume.
  Updates(200);
  EXPECT_EQ(fresh.volumes, (std::vector<double>{0.3}));

  manager_->FadeOutBGM(1);
  // Stopping in the middle of a fade-out closes the track at once and clears the fade, without
  // waiting for an update.
  manager_->StopBGM();
  EXPECT_TRUE(fresh.closed);
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::None);
  EXPECT_FALSE(manager_->HasBGM());
}

// There is one ambient sound at a time. PlayingAmbient gives back the name, volume and loop flag
// it was started with, and nothing once the sound has finished or been stopped.
TEST_F(AudioManagerTest, AmbientIsReplacedAndStopped) {
  using Ambient = AudioManager::AmbientSound;
  manager_->PlayAmbient("rain", 1, true);
  FakePlayerRecord& first = backend_->Last();
  manager_->PlayAmbient("rain", 0.5, true);
  FakePlayerRecord& second = backend_->Last();
  EXPECT_TRUE(first.closed) << "a playing ambient sound is closed when replaced";
  EXPECT_EQ(manager_->PlayingAmbient(), (Ambient{"rain", 0.5, true})) << "as it was started";
  second.finished = true;
  EXPECT_EQ(manager_->PlayingAmbient(), std::nullopt) << "a finished one plays no more";
  // The finished sound is still held by the manager at this point, so replacing it has to close
  // its player as well.
  manager_->PlayAmbient("rain", 1, false);
  EXPECT_TRUE(second.closed) << "a finished one is released too";
  EXPECT_TRUE(backend_->Last().IsPlaying());
  EXPECT_EQ(manager_->PlayingAmbient(), (Ambient{"rain", 1, false}));
  manager_->StopAmbient();
  EXPECT_TRUE(backend_->Last().closed);
  EXPECT_FALSE(manager_->HasAmbient());
  EXPECT_EQ(manager_->PlayingAmbient(), std::nullopt);
  manager_->StopAmbient();  // nothing to stop
}

// For each kind of sound, tries the three places a start can fail: finding the data, decoding it
// and making the player. Each must log exactly one line, with the backend's reason where there is
// one.
TEST_F(AudioManagerTest, EveryFailureIsLoggedAndStartsNothing) {
  struct Case {
    const char* what;
    std::function<void(AudioManager&)> call;
    // Makes the backend refuse new players, so that a sound which loads and decodes well still
    // fails at the last step.
    bool failPlayers;
    const char* line;
  };
  const Case cases[] = {
      {"BGM missing", [](AudioManager& m) { m.PlayBGM("nothing", 1, true); }, false, "BGM not found: nothing"},
      {"BGM undecodable", [](AudioManager& m) { m.FadeInBGM("broken", 1, true, 1); }, false,
       "Failed to decode BGM broken: not Vorbis data"},
      {"BGM no player", [](AudioManager& m) { m.PlayBGM("town", 1, true); }, true,
       "Failed to create BGM player: device lost"},
      {"SE missing", [](AudioManager& m) { m.PlaySE("decision", 1); }, false, "SE not found: decision"},
      {"SE undecodable", [](AudioManager& m) { m.PlaySE("broken", 1); }, false,
       "Failed to decode SE broken: not Vorbis data"},
      {"SE no player", [](AudioManager& m) { m.PlaySE("click", 1); }, true, "Failed to create SE player: device lost"},
      {"ambient missing", [](AudioManager& m) { m.PlayAmbient("nothing", 1, true); }, false,
       "Ambient sound not found: nothing"},
      {"ambient undecodable", [](AudioManager& m) { m.PlayAmbient("broken", 1, true); }, false,
       "Failed to decode ambient sound broken: not Vorbis data"},
      {"ambient no player", [](AudioManager& m) { m.PlayAmbient("rain", 1, true); }, true,
       "Failed to create ambient player: device lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend_->failPlayers = c.failPlayers;
    const std::size_t before = backend_->players.size();
    // A new capture for each case, so that the comparison sees the lines of one call.
    LogCapture log;
    c.call(*manager_);
    EXPECT_EQ(log.lines, (std::vector<std::string>{c.line}));
    // The backend records a player only when it hands one out, so an equal count means that
    // nothing was started.
    EXPECT_EQ(backend_->players.size(), before);
  }
  EXPECT_FALSE(manager_->HasBGM());
  EXPECT_FALSE(manager_->HasAmbient());
  EXPECT_EQ(manager_->SEPlayerCount(), 0u);
}

// Uses a manager of its own with a null loader. The missing loader is reported before any work is
// done, so the backend receives no call.
TEST_F(AudioManagerTest, WithoutALoaderEveryKindSaysSo) {
  const auto manager = NewAudioManager(backend_, nullptr);
  LogCapture log;
  manager->PlayBGM("town", 1, true);
  manager->FadeInBGM("town", 1, true, 2);
  manager->PlaySE("click", 1);
  manager->PlayAmbient("rain", 1, true);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "AudioLoader not set, cannot play BGM: town",
                           "AudioLoader not set, cannot play BGM: town",
                           "AudioLoader not set, cannot play SE: click",
                           "AudioLoader not set, cannot play ambient: rain",
                       }));
  EXPECT_TRUE(backend_->calls.empty());
}

// Music and ambient stop the old sound before trying the new one, so a failure leaves that channel
// silent. Effects replace nothing, and a failed one leaves all the others playing.
TEST_F(AudioManagerTest, AFailedStartLeavesSilenceForMusicAndAmbientButNotForEffects) {
  manager_->PlayBGM("town", 1, true);
  FakePlayerRecord& music = backend_->Last();
  manager_->PlayAmbient("rain", 1, true);
  FakePlayerRecord& ambient = backend_->Last();
  manager_->PlaySE("click", 1);
  FakePlayerRecord& effect = backend_->Last();

  LogCapture log;
  manager_->PlaySE("nothing", 1);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(ambient.IsPlaying());

  manager_->PlayBGM("nothing", 1, true);
  EXPECT_TRUE(music.closed) << "the old track was stopped before the new one failed";
  EXPECT_FALSE(manager_->HasBGM());
  manager_->FadeInBGM("town", 1, true, 2);
  // Stays on for the rest of the test. The ambient start below fails earlier, at the lookup, so
  // its log line is "not found" and not a refused player.
  backend_->failPlayers = true;
  manager_->FadeInBGM("town", 1, true, 2);
  // Index 3 is the track faded in just above: 0 to 2 are the first music, ambient and effect
  // players, and the failed starts between them added none.
  EXPECT_TRUE(backend_->players[3]->closed);
  EXPECT_FALSE(manager_->HasBGM());
  EXPECT_EQ(manager_->CurrentFadeState(), FadeState::None) << "no fade without a track";

  manager_->PlayAmbient("nothing", 1, true);
  EXPECT_TRUE(ambient.closed);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"SE not found: nothing", "BGM not found: nothing",
                                      "Failed to create BGM player: device lost", "Ambient sound not found: nothing"}));
}

// An effect is decoded once and played again from memory; one not played for a minute is let
// go and decoded afresh when next played.
TEST_F(AudioManagerTest, EffectsNotPlayedForAMinuteAreLetGo) {
  // Counts the decodes of "click", whose data is "400"; "rain" is left out of the count.
  const auto decodes = [this] { return std::count(backend_->calls.begin(), backend_->calls.end(), "decode 400"); };
  manager_->PlaySE("click", 1);
  manager_->PlaySE("rain", 1);
  manager_->PlaySE("click", 1);
  EXPECT_EQ(decodes(), 1);
  EXPECT_EQ(manager_->DecodedEffectCount(), 2u);
  // The first argument is the current time and the second the allowed idle time, both in seconds;
  // the result is the number of bytes let go. An effect played since the last call counts as used
  // at the time of this one.
  EXPECT_EQ(manager_->ReleaseIdleEffects(100, 60), 0) << "both played since the last look";
  manager_->PlaySE("click", 1);
  EXPECT_EQ(manager_->ReleaseIdleEffects(130, 60), 0) << "rain idle for 30 s only";
  manager_->PlaySE("click", 1);
  // "rain" was last counted as used at 100 and has now been idle for the full 60 seconds, so the
  // limit itself is enough. "click" was played again before each call and stays.
  EXPECT_EQ(manager_->ReleaseIdleEffects(160, 60), 800) << "rain's samples go";
  EXPECT_EQ(manager_->DecodedEffectCount(), 1u);
  // "click" was counted as used at 160 and has not been played since, so its 400 bytes go at 220.
  EXPECT_EQ(manager_->ReleaseIdleEffects(220, 60), 400);
  EXPECT_EQ(manager_->DecodedEffectCount(), 0u);
  manager_->PlaySE("click", 1);
  EXPECT_EQ(decodes(), 2) << "decoded again when next played";
  EXPECT_TRUE(backend_->Last().IsPlaying());
}

// Starts effects on one thread while another runs updates, so both work on the manager's list of
// effect players at once. No sound is finished during the run, so no update may drop one.
TEST_F(AudioManagerTest, TheLockKeepsCallsFromTwoThreadsApart) {
  constexpr int kEffects = 300;
  std::thread player([&] {
    for (int i = 0; i < kEffects; ++i) manager_->PlaySE("click", 1);
  });
  std::thread ticker([&] {
    for (int i = 0; i < kEffects; ++i) manager_->Update();
  });
  // Both threads must end before the backend's list is read, because the test reads it directly
  // and not through the manager.
  player.join();
  ticker.join();
  EXPECT_EQ(backend_->players.size(), static_cast<std::size_t>(kEffects));
  for (const auto& record : backend_->players) record->finished = true;
  // One update is enough to release all 300 finished players.
  manager_->Update();
  EXPECT_EQ(manager_->SEPlayerCount(), 0u);
  for (const auto& record : backend_->players) EXPECT_TRUE(record->closed);
}

// The global manager outlives a single test, so it is reset first to get a known start and again
// at the end to leave none behind for other tests. A new manager has both volumes at 1.
TEST(AudioManagerGlobalTest, OneGlobalManagerUntilReset) {
  ResetGlobalManager();
  EXPECT_EQ(GlobalManager(), nullptr);
  const auto manager = NewAudioManager(std::make_shared<FakeBackend>(), nullptr);
  EXPECT_EQ(manager->MasterVolume(), 1.0);
  EXPECT_EQ(manager->SEVolume(), 1.0);
  SetGlobalManager(manager);
  EXPECT_EQ(GlobalManager(), manager);
  ResetGlobalManager();
  EXPECT_EQ(GlobalManager(), nullptr);
}

}  // namespace
}  // namespace velmora::audio
