// Sounds: an Ogg Vorbis file decoded whole as the game decodes its music and effects, read to its
// end, then played as a loop with the start and length the first two bytes give (in frames of
// 1024), as music loops play, for a few buffers past the loop's end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "platform/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  if (size < 2) return 0;
  const std::int64_t loopStart = std::int64_t{data[0]} * 1024 * platform::kAudioBytesPerFrame;
  const std::int64_t loopLength = std::int64_t{data[1]} * 1024 * platform::kAudioBytesPerFrame;
  const std::span<const std::uint8_t> ogg(data + 2, size - 2);
  auto decoded = platform::DecodeVorbis(ogg);
  if (!decoded) return 0;
  static std::array<std::int16_t, 4096> buffer;
  std::int64_t frames = 0;
  while (const std::size_t got = (*decoded)->Read(buffer)) frames += static_cast<std::int64_t>(got);
  if (frames * platform::kAudioBytesPerFrame != (*decoded)->LengthBytes()) __builtin_trap();
  (*decoded)->Seek(0);
  auto loop = platform::NewInfiniteLoop(std::move(*decoded), loopStart, loopLength);
  for (int i = 0; i < 64; ++i) (void)loop->Read(buffer);
  return 0;
}
