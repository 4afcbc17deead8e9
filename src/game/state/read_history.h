#pragma once
// Every message the player has read, across play-throughs and save files, keyed by a digest of
// where the message stands and what it says. Lives in savedata/read_history.json.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace velmora::state {

struct ReadHistory {
  std::map<std::string, bool> ReadMessages;  // message key -> read
};

// Lower-case hex MD5 of "<file>:<index>:<text>".
[[nodiscard]] std::string generateMessageHash(std::string_view scenarioFile, std::int64_t index, std::string_view text);

// The current history, or nullptr before InitReadHistory.
[[nodiscard]] ReadHistory* CurrentReadHistory();

// An empty history, then the file's entries; a missing or broken file is replaced by an empty
// one (a broken file is kept beside as read_history.json.corrupt first).
void InitReadHistory();
Result<> LoadReadHistory();
Result<> SaveReadHistory();
void MarkAsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text);
[[nodiscard]] bool IsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text);
void ClearReadHistory();

// Forgets the history (tests).
void ResetReadHistory();

}  // namespace velmora::state
