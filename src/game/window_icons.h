#pragma once
#include <cstdint>
#include <span>

namespace velmora::game {
// PNG bytes of the window icons, index 0..3 for 16, 32, 48 and 64 pixels.
std::span<const std::uint8_t> WindowIconPng(int index);
inline constexpr int kWindowIconCount = 4;
}  // namespace velmora::game
