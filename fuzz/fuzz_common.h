#pragma once
// Shared by the fuzz targets: the game's log is silenced once (parsers report odd input through
// it, and a fuzzer feeds little else), and the raw input is viewed as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log.h"

namespace velmora::fuzz {

inline void SilenceLog() {
  static const bool silenced = [] {
    log::SetSink([](log::Stream, std::string_view) {});
    return true;
  }();
  (void)silenced;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace velmora::fuzz
