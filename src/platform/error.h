#pragma once
// Errors are values: an operation that can fail returns Result<T>; the caller logs and falls back.
#include <expected>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace velmora {

struct Error {
  std::string message;
  int code = 0;  // the errno of the failed system call behind it, 0 when there is none
};

template <typename T = void>
using Result = std::expected<T, Error>;

template <typename... Args>
[[nodiscard]] std::unexpected<Error> Fail(fmt::format_string<Args...> format, Args&&... args) {
  return std::unexpected(Error{fmt::format(format, std::forward<Args>(args)...)});
}

// Prefixes an error with context, keeping its message ("prefix: message") and its code.
[[nodiscard]] inline std::unexpected<Error> Wrap(std::string_view prefix, const Error& error) {
  return std::unexpected(Error{fmt::format("{}: {}", prefix, error.message), error.code});
}

}  // namespace velmora

template <>
struct fmt::formatter<velmora::Error> : fmt::formatter<std::string_view> {
  auto format(const velmora::Error& error, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(error.message, ctx);
  }
};
