// Cost of starting a piece of music on the game thread: decoding the whole file up front (as
// sound effects are) against opening it as a stream that decodes as the device reads.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/audio.h"
#include "platform/file_tree.h"

namespace {

namespace platform = velmora::platform;

std::shared_ptr<const platform::Bytes> Piece() {
  static const auto bytes = std::make_shared<const platform::Bytes>(
      platform::BuiltInTree().Read("audio/bgm_credits.ogg").value_or(platform::Bytes{}));
  return bytes;
}

void BM_MusicStartWholeDecode(benchmark::State& state) {
  const auto bytes = Piece();
  for (auto _ : state) {
    auto stream = platform::DecodeVorbis(*bytes);
    benchmark::DoNotOptimize(stream);
  }
}
BENCHMARK(BM_MusicStartWholeDecode)->Unit(benchmark::kMillisecond);

// Opening the stream and reading the first device block (1024 frames, about 23 ms of sound).
void BM_MusicStartStream(benchmark::State& state) {
  const auto bytes = Piece();
  std::vector<std::int16_t> block(2 * 1024);
  for (auto _ : state) {
    auto stream = platform::StreamVorbis(bytes);
    if (stream) benchmark::DoNotOptimize((*stream)->Read(block));
  }
}
BENCHMARK(BM_MusicStartStream)->Unit(benchmark::kMillisecond);

}  // namespace
