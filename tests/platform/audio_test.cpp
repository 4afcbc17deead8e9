/*
 * Tests Vorbis decoding, endless loops and the mixer by comparing 16-bit stereo samples, mostly
 * one for one. Encoded bytes become a stream, which a test reads directly, wraps in a loop or
 * hands to a player that a context mixes. Lengths and loop bounds count bytes, Read counts frames,
 * and buffers count samples, so factors of two and four recur throughout. Streams keep a read
 * position and are moved into loops and players, so lengths are taken first and reference samples
 * come from a second decode. Mixer tests pull frames by hand, while device tests wait for a driver
 * to pull them.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/file_tree.h"
#include "test_support.h"

// The fixtures in tests/fixtures/audio are sine tones made with SoX, e.g.
//   sox -R -n -r 22050 -c 1 tone_22050_mono.ogg synth 0.5 sine 441 vol 0.5

namespace velmora::platform {
namespace {

using Samples = std::vector<std::int16_t>;

// EXPECT is used because ASSERT cannot return from a function with a result: a missing file marks
// the test failed and yields empty bytes, which the decoder then refuses.
Bytes Shipped(const std::string& name) {
  auto bytes = BuiltInTree().Read("audio/" + name);
  EXPECT_TRUE(bytes.has_value()) << name;
  return bytes.value_or(Bytes{});
}

Bytes Fixture(const std::string& name) {
  auto bytes = OpenDirectoryTree(VELMORA_FIXTURES_DIR)->Read("audio/" + name);
  EXPECT_TRUE(bytes.has_value()) << name;
  return bytes.value_or(Bytes{});
}

// Everything a finite stream holds.
Samples ReadAll(AudioStream& stream) {
  // Two bytes make a sample and two samples a frame. The stream must stand at its start: after a
  // partial read, fewer frames would come back than its length promises and the next check would
  // fail.
  Samples all(static_cast<std::size_t>(stream.LengthBytes() / 2));
  EXPECT_EQ(stream.Read(all), all.size() / 2);
  Samples more(8);
  EXPECT_EQ(stream.Read(more), 0u) << "nothing after the end";
  return all;
}

// `frames` frames read in chunks of an awkward size, as a device would pull them.
Samples ReadFrames(AudioStream& stream, std::size_t frames, std::size_t chunk) {
  Samples out(frames * 2);
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t n = std::min(chunk, frames - done);
    // The span is measured in samples, hence the doubling, while the result is in frames. A short
    // read is fine, since the next one continues from what really arrived.
    const std::size_t got = stream.Read(std::span(out).subspan(done * 2, n * 2));
    // Without this, a stream that has ended would keep the loop going forever.
    if (got == 0) break;
    done += got;
  }
  out.resize(done * 2);
  return out;
}

// Frame i holds 10i on the left and -10i on the right, so a left sample tells which frame it came
// from. That holds up to frame 3276; 3277 gives 32770, which wraps to -32766, so longer ramps
// serve only for their duration.
Samples Ramp(int frames) {
  Samples samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<std::int16_t>(i * 10));
    samples.push_back(static_cast<std::int16_t>(-i * 10));
  }
  return samples;
}

TEST(AudioDecodeTest, ShippedSoundsDecodeToTheirFullLength) {
  struct Case {
    const char* file;
    std::int64_t frames;  // as the encoder wrote them (soxi -s)
  };
  const Case cases[] = {
      {"bgm_town.ogg", 3663692}, {"amb_rain.ogg", 352800},       {"decision.ogg", 9966},
      {"cancel.ogg", 9966},      {"parts1_switch_on.ogg", 2469},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto stream = DecodeVorbis(Shipped(c.file));
    ASSERT_TRUE(stream.has_value()) << stream.error().message;
    // The length is that of the decoded sound: 9966 frames at 4 bytes each make 39864 bytes.
    EXPECT_EQ((*stream)->LengthBytes(), c.frames * kAudioBytesPerFrame);
    const Samples all = ReadAll(**stream);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](std::int16_t s) { return std::abs(s) > 1000; }))
        << "audible, not silence";
  }
}

TEST(AudioDecodeTest, ACloneReadsTheSameSoundFromItsStart) {
  auto original = DecodeVorbis(Shipped("decision.ogg"));
  ASSERT_TRUE(original.has_value());
  // For 9966 frames this is 9966 samples, or 4983 frames, so the original stands midway when it is
  // cloned and a clone that inherited the position would be noticed.
  Samples half(static_cast<std::size_t>((*original)->LengthBytes() / kAudioBytesPerFrame));  // half the samples
  (void)(*original)->Read(half);
  auto copy = (*original)->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->LengthBytes(), (*original)->LengthBytes());
  const Samples fromCopy = ReadAll(*copy);
  (*original)->Seek(0);
  // ReadAll needs the whole sound, so the original has to be back at its start, whereas the clone
  // was read without any seek.
  EXPECT_EQ(fromCopy, ReadAll(**original));
}

// Music is decoded as it plays: the same samples as a whole decode, from any point a loop seeks
// to, and a copy from the start; mono files are spread as the whole decode spreads them.
TEST(AudioStreamTest, DecodesAsItReadsTheSameSamplesAsAWholeDecode) {
  for (const char* file : {"bgm_town.ogg", "decision.ogg"}) {
    SCOPED_TRACE(file);
    const auto bytes = std::make_shared<const Bytes>(Shipped(file));
    auto whole = DecodeVorbis(*bytes);
    auto streamed = StreamVorbis(bytes);
    ASSERT_TRUE(whole.has_value() && streamed.has_value());
    EXPECT_EQ((*streamed)->LengthBytes(), (*whole)->LengthBytes());
    // Read in uneven blocks, as a device callback and a loop's wrap would.
    Samples got, block(2 * 1000);
    std::size_t frames = 0;
    // Sizes run 37, 112, 337, 15, 46 and so on. The remainder plus one stays between 1 and 997
    // frames, so a request always fits the block of 1000 and is never empty, which means a result
    // of 0 can only be the end.
    for (std::size_t size = 37; (frames = (*streamed)->Read(std::span(block).first(size * 2))) > 0;
         size = size * 3 % 997 + 1) {
      got.insert(got.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    }
    const Samples all = ReadAll(**whole);
    ASSERT_EQ(got.size(), all.size());
    EXPECT_EQ(got, all);
    // A seek lands on the sample a whole decode has there.
    const std::int64_t at = (*whole)->LengthBytes() / kAudioBytesPerFrame / 3;
    (*streamed)->Seek(at * kAudioBytesPerFrame);
    // The seek starts from an exhausted stream. For 9966 frames it goes to frame 3322, so these
    // 256 frames are compared from sample 6644 of the whole decode.
    Samples after(2 * 256);
    ASSERT_EQ((*streamed)->Read(after), 256U);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), all.begin() + at * 2));
    // The stream now stands 256 frames past the seek point, and its clone must still begin at
    // frame 0.
    auto copy = (*streamed)->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ReadAll(*copy), all);
  }
}

TEST(AudioStreamTest, RefusesWhatIsNotVorbisAndLoopsWithoutAGap) {
  // These bytes open with the Ogg page marker but hold no complete page, so recognising the marker
  // alone is not enough to accept them.
  EXPECT_FALSE(StreamVorbis(std::make_shared<const Bytes>(Bytes{'O', 'g', 'g', 'S', 0, 1, 2})).has_value());
  EXPECT_FALSE(StreamVorbis(nullptr).has_value());
  const auto bytes = std::make_shared<const Bytes>(Shipped("bgm_town.ogg"));
  auto streamed = StreamVorbis(bytes);
  ASSERT_TRUE(streamed.has_value());
  const std::int64_t length = (*streamed)->LengthBytes();
  auto whole = DecodeVorbis(*bytes);
  ASSERT_TRUE(whole.has_value());
  const Samples all = ReadAll(**whole);
  // The loop takes over the stream, so the length had to be read before this move and the
  // reference samples come from a separate decode.
  auto loop = NewInfiniteLoop(std::move(*streamed), 0, length);
  (void)ReadFrames(*loop, static_cast<std::size_t>(length / kAudioBytesPerFrame) - 100, 1024);
  // The read before stopped 100 frames short of the end. In blocks of 64 the seam at frame 100
  // falls inside the second block, not between two reads.
  const Samples across = ReadFrames(*loop, 200, 64);
  // The last 100 frames, then the first 100 again.
  EXPECT_TRUE(std::equal(across.begin(), across.begin() + 200, all.end() - 200));
  EXPECT_TRUE(std::equal(across.begin() + 200, across.end(), all.begin()));
}

TEST(AudioDecodeTest, MonoIsSpreadToBothChannelsAndStereoKeepsThem) {
  auto mono = DecodeVorbis(Shipped("decision.ogg"));
  ASSERT_TRUE(mono.has_value());
  const Samples m = ReadAll(**mono);
  // ASSERT stops at the first unequal pair; EXPECT would report thousands of them.
  for (std::size_t i = 0; i < m.size(); i += 2) ASSERT_EQ(m[i], m[i + 1]) << "frame " << i / 2;

  auto stereo = DecodeVorbis(Shipped("amb_rain.ogg"));
  ASSERT_TRUE(stereo.has_value());
  const Samples s = ReadAll(**stereo);
  int differing = 0;
  for (std::size_t i = 0; i < s.size(); i += 2) differing += s[i] != s[i + 1] ? 1 : 0;
  // A quarter of the samples is half of the frames: 176400 of 352800 here. Channels mixed together
  // would differ in none.
  EXPECT_GT(differing, static_cast<int>(s.size() / 4)) << "independent rain in each ear";
}

TEST(AudioDecodeTest, OtherRatesAreResampledToTheContextRate) {
  struct Case {
    const char* file;
    double seconds;
    double hertz;  // of the left channel's tone
  };
  const Case cases[] = {
      {"tone_22050_mono.ogg", 0.5, 441},
      {"tone_48000_stereo.ogg", 0.25, 440},
      {"tone_44100_mono.ogg", 0.1, 440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto stream = DecodeVorbis(Fixture(c.file));
    ASSERT_TRUE(stream.has_value()) << stream.error().message;
    // The frame count follows from the duration, not from the file's own rate. Adding 0.5 rounds
    // to the nearest frame, and the check below allows one frame either way.
    const auto frames = static_cast<std::int64_t>(c.seconds * kAudioSampleRate + 0.5);
    EXPECT_NEAR(static_cast<double>((*stream)->LengthBytes() / kAudioBytesPerFrame), static_cast<double>(frames), 1);
    // The pitch survives: count rising zero crossings of the left channel.
    const Samples all = ReadAll(**stream);
    int crossings = 0;
    // Stepping by two stays on the left channel, and a tone rises through zero once per period.
    // 441 Hz for 0.5 s gives 220.5 periods, so 219 to 222 crossings pass.
    for (std::size_t i = 2; i < all.size(); i += 2) crossings += all[i - 2] < 0 && all[i] >= 0 ? 1 : 0;
    EXPECT_NEAR(crossings, c.hertz * c.seconds, 2);
  }
}

TEST(AudioDecodeTest, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const Bytes rain = Shipped("amb_rain.ogg");
  const Case cases[] = {
      {"empty", Bytes{}, "ogg vorbis: "},
      {"not ogg", testing::ToBytes("RIFF....WAVEfmt "), "ogg vorbis: "},
      {"headers cut", Bytes(rain.begin(), rain.begin() + 200), "ogg vorbis: "},
      {"three channels", Fixture("tone_3ch.ogg"), "ogg vorbis: 3 channels (mono or stereo expected)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stream = DecodeVorbis(c.bytes);
    ASSERT_FALSE(stream.has_value());
    // Only the start of the message is compared, so the first three cases leave the decoder's own
    // wording open.
    EXPECT_TRUE(stream.error().message.starts_with(c.message)) << stream.error().message;
  }
}

TEST(AudioLoopTest, ShippedMusicWrapsFromItsLastSampleToItsFirstWithNoGap) {
  auto decoded = DecodeVorbis(Shipped("bgm_town.ogg"));
  ASSERT_TRUE(decoded.has_value());
  const std::int64_t length = (*decoded)->LengthBytes();
  const Samples once = ReadAll(**decoded);
  auto again = DecodeVorbis(Shipped("bgm_town.ogg"));
  ASSERT_TRUE(again.has_value());
  const auto loop = NewInfiniteLoop(std::move(*again), 0, length);
  // An endless stream reports -1, so ReadAll, which sizes its buffer from the length, cannot be
  // used on it.
  EXPECT_EQ(loop->LengthBytes(), -1);

  const std::size_t frames = once.size() / 2;
  // Two full passes and 5000 frames cross the seam twice. 3663692 leaves 344 over when divided by
  // 1021, so the first seam lies inside a requested block.
  const Samples played = ReadFrames(*loop, frames * 2 + 5000, 1021);
  ASSERT_EQ(played.size(), (frames * 2 + 5000) * 2) << "an endless loop never runs dry";
  for (std::size_t i = 0; i < played.size(); ++i) {
    ASSERT_EQ(played[i], once[i % once.size()]) << "sample " << i;
  }
  // The music itself is made to loop: the step across the seam is no larger than the steps inside.
  const int seam = std::abs(once[0] - once[once.size() - 2]);
  int largestStep = 0;
  for (std::size_t i = 2; i < once.size(); i += 2) largestStep = std::max(largestStep, std::abs(once[i] - once[i - 2]));
  // Only left samples are compared, and the limit is strict: the seam may be at most a quarter of
  // the largest step within the music.
  EXPECT_LE(seam, largestStep / 4);
}

TEST(AudioLoopTest, LoopBoundsInBytes) {
  struct Case {
    const char* what;
    std::int64_t startBytes, lengthBytes;
    std::vector<int> frames;  // ramp frame indices read, in order
  };
  // At 4 bytes a frame, start 24 and length 16 loop frames 6 to 9 after the head 0 to 5. Start and
  // length round down separately: 5 becomes frame 1 and 11 becomes 2 frames, giving 1, 2. Rounding
  // the end, byte 16, would wrongly include frame 3.
  const Case cases[] = {
      {"whole", 0, 40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
      {"a tail loop plays the head once", 24, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 6, 7, 8, 9, 6, 7}},
      {"partial frames round down", 5, 11, {0, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}},
      {"a loop past the end wraps at the end", 32, 400, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9}},
  };
  const Samples ramp = Ramp(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto loop = NewInfiniteLoop(NewPcmStream(ramp), c.startBytes, c.lengthBytes);
    const Samples played = ReadFrames(*loop, c.frames.size(), 3);
    ASSERT_EQ(played.size(), c.frames.size() * 2);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(played[i * 2], ramp[static_cast<std::size_t>(c.frames[i]) * 2]) << "frame " << i;
    }
  }
}

TEST(AudioLoopTest, LoopsThatCannotPlayEndInsteadOfSpinning) {
  struct Case {
    const char* what;
    int frames;
    std::int64_t startBytes, lengthBytes;
    std::size_t expected;
  };
  // Three bytes round down to no frames, so nothing plays. With the start at frame 100 of a
  // 10-frame sound, the head still plays once, and then the stream ends because there is nothing
  // to repeat.
  const Case cases[] = {
      {"empty sound", 0, 0, 0, 0},
      {"zero length", 10, 0, 0, 0},
      {"less than a frame", 10, 0, 3, 0},
      {"start beyond the sound", 10, 400, 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto loop = NewInfiniteLoop(NewPcmStream(Ramp(c.frames)), c.startBytes, c.lengthBytes);
    // There is room for 100 frames, so a count of 10 or 0 shows a real end. The second read checks
    // that the end is lasting.
    Samples out(200);
    EXPECT_EQ(loop->Read(out), c.expected);
    EXPECT_EQ(loop->Read(out), 0u);
  }
}

// With the manual driver, frames are consumed only when a test calls Mix, so each test knows
// exactly how far its players have got.
class MixerTest : public ::testing::Test {
 protected:
  std::unique_ptr<AudioContext> context_ = AudioContext::Create(kAudioSampleRate, {AudioDriver::Manual, {}});

  std::unique_ptr<AudioPlayer> Player(Samples samples) {
    auto player = context_->NewPlayer(NewPcmStream(std::move(samples)));
    EXPECT_TRUE(player.has_value());
    return player ? std::move(*player) : nullptr;
  }
  Samples Mix(std::size_t frames) {
    // The filler value exposes a mixer that adds to the buffer or leaves part of it untouched.
    Samples out(frames * 2, 12345);  // whatever was there before is replaced
    context_->Mix(out);
    return out;
  }
};

TEST_F(MixerTest, PlayersAreScaledSummedAndClipped) {
  ASSERT_TRUE(context_->IsOpen());
  EXPECT_EQ(Mix(2), (Samples{0, 0, 0, 0})) << "silence before anything plays";

  auto a = Player({1000, -1000, 30000, -30000, 7, 8});
  auto b = Player({500, 500, 10000, -10000, 9, 10});
  a->SetVolume(0.5);
  EXPECT_EQ(a->Volume(), 0.5);
  EXPECT_FALSE(a->IsPlaying()) << "not before Play";
  a->Play();
  b->Play();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(context_->ActivePlayers(), 2u);
  // Left is 1000 * 0.5 + 500 = 1000, right is -500 + 500 = 0. The next frame gives 15000 + 10000 =
  // 25000.
  EXPECT_EQ(Mix(1), (Samples{1000, 0}));
  EXPECT_EQ(Mix(1), (Samples{25000, -25000}));
  b->SetVolume(2);
  // The new volume applies from the next mix: 7 * 0.5 + 9 * 2 = 21.5, which must come out as 22,
  // so fractions are not simply cut off. One frame was left, hence the two zeros.
  EXPECT_EQ(Mix(2), (Samples{22, 24, 0, 0})) << "the rest after the end is silence";
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(context_->ActivePlayers(), 0u);

  auto loud = Player({32000, -32000});
  loud->SetVolume(3);
  loud->Play();
  // Volumes above 1 do amplify: 32000 * 3 = 96000, which is held at the 16-bit limit on either
  // side.
  EXPECT_EQ(Mix(1), (Samples{32767, -32768})) << "clipped, not wrapped";
}

TEST_F(MixerTest, UnusableVolumesAreSilent) {
  // Comparisons with NaN are false, so it can slip through a plain range check.
  for (const double volume : {-1.0, std::nan(""), 0.0}) {
    SCOPED_TRACE(volume);
    auto player = Player({1000, 1000});
    player->SetVolume(volume);
    player->Play();
    EXPECT_EQ(Mix(1), (Samples{0, 0}));
  }
}

TEST_F(MixerTest, CloseStopsAtOnceAndPlayAfterCloseDoesNothing) {
  auto player = Player(Ramp(100));
  player->Play();
  (void)Mix(10);
  // Only 10 of 100 frames have been mixed, so it is Close, not the end of the sound, that stops
  // the player.
  player->Close();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(context_->ActivePlayers(), 0u);
  player->Play();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(Mix(1), (Samples{0, 0}));
  player.reset();  // a second close, by the destructor, is harmless
}

TEST_F(MixerTest, ALoopingPlayerIsMixedWithoutAGap) {
  auto decoded = context_->Decode(Shipped("parts1_switch_on.ogg"));
  ASSERT_TRUE(decoded.has_value());
  const std::int64_t length = (*decoded)->LengthBytes();
  auto copy = context_->Decode(Shipped("parts1_switch_on.ogg"));
  const Samples once = ReadAll(**copy);
  auto player = context_->NewPlayer(context_->InfiniteLoop(std::move(*decoded), 0, length));
  ASSERT_TRUE(player.has_value());
  (*player)->Play();
  const std::size_t frames = once.size() / 2;
  Samples mixed;
  // Three passes of 2469 frames are 7407, which takes 8 chunks of 1024. The seams at 2469, 4938
  // and 7407 all fall inside a chunk.
  while (mixed.size() < frames * 2 * 3) {
    const Samples chunk = Mix(1024);
    mixed.insert(mixed.end(), chunk.begin(), chunk.end());
  }
  for (std::size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], once[i % once.size()]) << "sample " << i;
  EXPECT_TRUE((*player)->IsPlaying());
}

TEST_F(MixerTest, APlayerMayOutliveItsContext) {
  auto player = Player(Ramp(10));
  player->Play();
  // The player must own or share whatever it needs, as its state is asked for and it is closed
  // after the context is gone.
  context_.reset();
  EXPECT_TRUE(player->IsPlaying()) << "nothing consumes it any more";
  player->Close();
  EXPECT_FALSE(player->IsPlaying());
}

// The real device path on SDL's dummy driver: the device's own thread pulls the mixer while this
// thread starts, asks and closes players.
TEST(AudioDeviceTest, DummyDriverPlaysASoundToItsEnd) {
  auto context = AudioContext::Create(kAudioSampleRate, {AudioDriver::Dummy, {}});
  ASSERT_TRUE(context->IsOpen()) << context->OpenError();
  EXPECT_EQ(context->DriverName(), "dummy");
  auto stream = context->Decode(Shipped("parts1_switch_on.ogg"));
  ASSERT_TRUE(stream.has_value());
  auto player = context->NewPlayer(std::move(*stream));
  ASSERT_TRUE(player.has_value());
  // About forty times as long as the first sound, so the Close below is meant to remove a player
  // that is still running, from a thread other than the device's.
  auto other = context->NewPlayer(NewPcmStream(Ramp(100000)));
  ASSERT_TRUE(other.has_value());
  (*player)->Play();
  (*other)->Play();
  (*other)->SetVolume(0.25);
  // The deadline turns a device that never pulls into a failed check instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((*player)->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE((*player)->IsPlaying()) << "the device consumed the sound";
  (*other)->Close();
  EXPECT_EQ(context->ActivePlayers(), 0u);
}

// SDL's disk driver writes what the device plays to a file: the sound arrives there unchanged.
TEST(AudioDeviceTest, DiskDriverReceivesTheMixedSamples) {
  // The process id keeps test processes running at the same time from writing to one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("velmora-audio-" + std::to_string(::getpid()) + ".raw");
  Samples expected;
  {
    auto context = AudioContext::Create(kAudioSampleRate, {AudioDriver::Disk, file.string()});
    ASSERT_TRUE(context->IsOpen()) << context->OpenError();
    auto stream = context->Decode(Shipped("decision.ogg"));
    ASSERT_TRUE(stream.has_value());
    auto copy = context->Decode(Shipped("decision.ogg"));
    expected = ReadAll(**copy);
    auto player = context->NewPlayer(std::move(*stream));
    ASSERT_TRUE(player.has_value());
    (*player)->Play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((*player)->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE((*player)->IsPlaying());
  }  // closing the device flushes the file
  std::ifstream in(file, std::ios::binary);
  Samples written;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) written.push_back(sample);
  std::filesystem::remove(file);
  // The device may write silence before the player starts, so both sides are lined up at their
  // first non-zero sample; the sound may itself open with zeros.
  const auto first = std::find_if(written.begin(), written.end(), [](std::int16_t s) { return s != 0; });
  ASSERT_NE(first, written.end()) << "the sound reached the device";
  const auto lead = std::find_if(expected.begin(), expected.end(), [](std::int16_t s) { return s != 0; });
  const auto offset = lead - expected.begin();
  // This keeps the comparison below within the written samples. With 19932 expected samples of
  // which 10 lead in as zeros, 19922 must follow; trailing silence may make it more.
  ASSERT_GE(written.end() - first, static_cast<std::ptrdiff_t>(expected.size()) - offset);
  EXPECT_TRUE(std::equal(lead, expected.end(), first)) << "written sample for sample";
}

TEST(AudioDeviceTest, WithoutOutputPlayersAreRefusedWithTheReason) {
  // The capture has to exist before Create, which logs the warning. Create still returns a
  // context, and NewPlayer repeats the same reason as its error.
  testing::LogCapture log;
  auto context = AudioContext::Create(0, {AudioDriver::Dummy, {}});
  EXPECT_FALSE(context->IsOpen());
  EXPECT_TRUE(log.Contains("Warning: No audio output: invalid sample rate 0"));
  auto player = context->NewPlayer(NewPcmStream(Ramp(4)));
  ASSERT_FALSE(player.has_value());
  EXPECT_EQ(player.error().message, "no audio output: invalid sample rate 0");
}

}  // namespace
}  // namespace velmora::platform
