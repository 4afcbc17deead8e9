#pragma once
// The game's log: one line per event on standard error, prefixed with the local date and time
// ("YYYY/MM/DD HH:MM:SS "). Tests capture lines by installing a sink.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace velmora::log {

enum class Stream { Error, Output };

// Receives each finished line (without prefix or newline) and the stream it was meant for.
using Sink = std::function<void(Stream, std::string_view)>;

// Replaces the sink; an empty function restores the default (prefixed lines on stderr, bare
// lines on stdout).
void SetSink(Sink sink);

void Write(Stream stream, std::string_view line);

template <typename... Args>
void Printf(fmt::format_string<Args...> format, Args&&... args) {
  Write(Stream::Error, fmt::format(format, std::forward<Args>(args)...));
}

// A few warnings of the minigames go to standard output instead, without the date.
template <typename... Args>
void Stdout(fmt::format_string<Args...> format, Args&&... args) {
  Write(Stream::Output, fmt::format(format, std::forward<Args>(args)...));
}

// The prefix for a given local time, e.g. "2026/12/15 04:52:42 ".
[[nodiscard]] std::string TimePrefix();

}  // namespace velmora::log
