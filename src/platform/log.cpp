/*
 * Sends a finished log line to the installed sink or, when there is none, to a standard stream,
 * with one mutex guarding both the sink and the writing.
 */
#include "platform/log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace velmora::log {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

}  // namespace

void SetSink(Sink sink) {
  const std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

std::string TimePrefix() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S ", &local);
  return std::string(buffer, length);
}

void Write(Stream stream, std::string_view line) {
  const std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    // The sink runs with the lock held and the mutex is not recursive, so a sink must not itself
    // log or call SetSink.
    CurrentSink()(stream, line);
    return;
  }
  // The log's lines carry the date; the few lines for standard output stand exactly as worded.
  std::FILE* out = stream == Stream::Error ? stderr : stdout;
  const std::string text =
      stream == Stream::Error ? fmt::format("{}{}\n", TimePrefix(), line) : fmt::format("{}\n", line);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

}  // namespace velmora::log
