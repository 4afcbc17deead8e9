/*
 * Draws fractions, bounded integers and permutations from one Mersenne Twister, so a seed and the
 * order of calls decide every result.
 */
#include "platform/random.h"

#include <numeric>

namespace velmora::platform {

double Random::Float64() {
  // 53 random bits make every double in [0, 1) with equal spacing.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::int64_t Random::IntN(std::int64_t n) {
  if (n <= 0) return 0;
  std::uniform_int_distribution<std::int64_t> dist(0, n - 1);
  return dist(engine_);
}

std::vector<int> Random::Perm(int n) {
  std::vector<int> out(static_cast<std::size_t>(n > 0 ? n : 0));
  std::iota(out.begin(), out.end(), 0);
  // Fisher-Yates shuffle from the back; j may equal i - 1, without which not every order could
  // occur.
  for (std::size_t i = out.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(IntN(static_cast<std::int64_t>(i)));
    std::swap(out[i - 1], out[j]);
  }
  return out;
}

Random& GetRandom() {
  static Random random;
  return random;
}

}  // namespace velmora::platform
