/*
 * Passes keyboard requests to an installed hook and keeps one result, behind a mutex, until the
 * tick that consumes it.
 */
#include "game/ui/keyboard_bridge.h"

#include <mutex>

namespace velmora::ui {

namespace {
struct Bridge {
  KeyboardRequestHook hook;
  std::mutex mutex;
  KeyboardResult pending;
  bool hasPending = false;
};
Bridge& Shared() {
  static Bridge bridge;
  return bridge;
}
}  // namespace

void SetKeyboardRequestHook(KeyboardRequestHook hook) { Shared().hook = std::move(hook); }

void RequestKeyboard(const std::string& label, const std::string& text, int field) {
  if (Shared().hook) Shared().hook(label, text, field);
}

void DeliverKeyboardResult(std::string text, int field) {
  Bridge& b = Shared();
  const std::lock_guard lock(b.mutex);
  // There is one place only: a result delivered before the previous one was consumed replaces it.
  b.pending = {std::move(text), field};
  b.hasPending = true;
}

std::optional<KeyboardResult> ConsumeInput() {
  Bridge& b = Shared();
  const std::lock_guard lock(b.mutex);
  // The flag marks a result, not its text, so an empty text is handed out too.
  if (!b.hasPending) return std::nullopt;
  b.hasPending = false;
  return std::move(b.pending);
}

}  // namespace velmora::ui
