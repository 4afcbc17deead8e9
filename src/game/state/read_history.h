#pragma once
// Every message the player has read, across play-throughs and save files, keyed by a digest of
// where the message stands and what it says; and every recall scene the player has unlocked, so
// that the gallery keeps them in a new game. Lives in savedata/read_history.json.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/error.h"

namespace velmora::state {

struct ReadHistory {
  std::map<std::string, bool> ReadMessages;  // message key -> read
  std::set<std::string> UnlockedScenes;      // recall scene ids ("unlocked_scenes", after the marks)
  // Keys of the file this version does not know, in the order read; written back after
  // "read_messages". Null when there are none.
  nlohmann::ordered_json UnknownKeys{};
};

// Lower-case hex MD5 of "<file>:<index>:<text>".
[[nodiscard]] std::string generateMessageHash(std::string_view scenarioFile, std::int64_t index, std::string_view text);

// The entries of a history file's text; null reads as no entries.
[[nodiscard]] Result<std::map<std::string, bool>> ParseReadHistory(std::string_view text);
// The same with the keys it does not know.
[[nodiscard]] Result<ReadHistory> ParseReadHistoryFile(std::string_view text);

// The current history, or nullptr before InitReadHistory. Changed only through the operations
// below, which keep the copy the background writer works from in step.
[[nodiscard]] const ReadHistory* CurrentReadHistory();

// An empty history, then the file's entries; a missing or broken file is replaced by an empty
// one (a broken file is kept beside as read_history.json.corrupt first). Something at the path
// that cannot be read (a folder, a pipe, a file without read permission, a huge file) is left
// as it is, and the history of this run is then kept in memory only.
void InitReadHistory();
[[nodiscard]] Result<> LoadReadHistory();
// Has the background writer replace the file with the history as it stands (and any later
// marks), and returns at once without touching the disk; a failed write is logged by the
// writer. The error is only for a history that is absent or must not be written this run.
[[nodiscard]] Result<> SaveReadHistory();
// Blocks until the latest snapshot handed over is on disk; returns the failure of the last
// write, if any. Call before the program ends.
[[nodiscard]] Result<> FlushReadHistory();
// The file's text: {"read_messages": {...}} indented by two spaces, keys in ascending order,
// then "unlocked_scenes" (a sorted list, only when not empty), then the unknown keys.
[[nodiscard]] std::string ReadHistoryToJSON(const ReadHistory& history);
void MarkAsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text);
[[nodiscard]] bool IsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text);
// Clears the read marks; the unlocked scenes stay.
void ClearReadHistory();
// Records a recall scene as unlocked for every later play-through; true when it was not yet.
// The caller saves (SaveReadHistory) when it has recorded what it had.
bool MarkSceneUnlocked(std::string_view sceneId);
[[nodiscard]] bool IsSceneUnlocked(std::string_view sceneId);

// Finishes the queued writes, ends the writer thread and forgets the history (tests).
void ResetReadHistory();

}  // namespace velmora::state
