#pragma once
// Seedable random numbers. The game reads one shared generator; tests and the simulator seed it.
#include <cstdint>
#include <random>
#include <vector>

namespace velmora::platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // Uniform in [0, 1).
  [[nodiscard]] double Float64();
  // Uniform in [0, n); 0 when n <= 0.
  [[nodiscard]] std::int64_t IntN(std::int64_t n);
  // A random permutation of 0..n-1.
  [[nodiscard]] std::vector<int> Perm(int n);

 private:
  std::mt19937_64 engine_;
};

[[nodiscard]] Random& GetRandom();

}  // namespace velmora::platform
