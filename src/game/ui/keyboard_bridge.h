#pragma once
// Bridge to an on-screen keyboard of a platform that has one. A platform layer installs the
// request hook and delivers results, possibly from its own thread; the name input polls
// ConsumeInput once per tick. On the desktop nothing is installed and no result ever arrives.
#include <functional>
#include <optional>
#include <string>

namespace velmora::ui {

using KeyboardRequestHook = std::function<void(const std::string& label, const std::string& text, int field)>;

void SetKeyboardRequestHook(KeyboardRequestHook hook);
void RequestKeyboard(const std::string& label, const std::string& text, int field);

struct KeyboardResult {
  std::string text;
  int field = 0;  // 0 family name, 1 given name
};

// Stores a result for the next ConsumeInput (called by the platform side).
void DeliverKeyboardResult(std::string text, int field);
// The pending result, handed out exactly once.
[[nodiscard]] std::optional<KeyboardResult> ConsumeInput();

}  // namespace velmora::ui
