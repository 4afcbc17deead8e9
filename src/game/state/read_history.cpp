#include "game/state/read_history.h"

#include <md5.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "game/state/background_writer.h"
#include "game/state/files.h"
#include "game/state/unknown_keys.h"
#include "game/types/json_read.h"
#include "platform/log.h"

namespace velmora::state {

namespace {

constexpr std::string_view kFileName = "read_history.json";

std::unique_ptr<ReadHistory>& Current() {
  static std::unique_ptr<ReadHistory> history;
  return history;
}

// Set when the file could not be read at start: writing this run's marks over it would destroy
// the marks it holds.
bool& LeaveFileAlone() {
  static bool leave = false;
  return leave;
}

// What the file is to hold, kept apart for the writer thread. The update thread only queues its
// changes (a key and a flag: cheap); the writer applies them and makes the text just before it
// writes, so no snapshot of the whole history is made on the update thread. Queued writes share
// it, so it outlives this file's statics at process exit.
class FileCopy {
 public:
  void Set(const std::string& key, bool value) {
    const std::lock_guard lock(mutex_);
    changes_.push_back({Change::Kind::Set, key, value, {}, {}});
  }
  void Merge(const std::map<std::string, bool>& entries) {
    const std::lock_guard lock(mutex_);
    changes_.push_back({Change::Kind::Merge, {}, false, entries, {}});
  }
  void KeepUnknownKeys(const types::Json& unknown) {
    const std::lock_guard lock(mutex_);
    changes_.push_back({Change::Kind::Unknown, {}, false, {}, unknown});
  }
  void Unlock(const std::string& sceneId) {
    const std::lock_guard lock(mutex_);
    changes_.push_back({Change::Kind::Unlock, sceneId, true, {}, {}});
  }
  void Clear() {
    const std::lock_guard lock(mutex_);
    // Marks queued before the clear are dropped with it; unlocked scenes are not cleared.
    std::erase_if(changes_, [](const Change& change) {
      return change.kind == Change::Kind::Set || change.kind == Change::Kind::Merge;
    });
    changes_.push_back({Change::Kind::Clear, {}, false, {}, {}});
  }

  // On the writer thread (one at a time): the file's text with every change queued so far.
  std::string Text() {
    std::vector<Change> changes;
    {
      const std::lock_guard lock(mutex_);
      changes.swap(changes_);
    }
    for (auto& change : changes) {
      switch (change.kind) {
        case Change::Kind::Set: history_.ReadMessages[std::move(change.key)] = change.value; break;
        case Change::Kind::Merge:
          for (auto& [key, value] : change.entries) history_.ReadMessages[key] = value;
          break;
        case Change::Kind::Clear: history_.ReadMessages.clear(); break;
        case Change::Kind::Unlock: history_.UnlockedScenes.insert(std::move(change.key)); break;
        case Change::Kind::Unknown: MergeUnknownKeys(history_.UnknownKeys, change.unknown); break;
      }
    }
    return ReadHistoryToJSON(history_);
  }

 private:
  struct Change {
    enum class Kind { Set, Merge, Clear, Unknown, Unlock } kind;
    std::string key;
    bool value;
    std::map<std::string, bool> entries;
    types::Json unknown;
  };

  std::mutex mutex_;
  std::vector<Change> changes_;  // guarded by mutex_
  ReadHistory history_;          // the writer's side only
};

// Made together with the current history, dropped with it.
std::shared_ptr<FileCopy>& CurrentFileCopy() {
  static std::shared_ptr<FileCopy> copy;
  return copy;
}

void EnsureHistory() {
  if (!Current()) Current() = std::make_unique<ReadHistory>();
  if (!CurrentFileCopy()) {
    CurrentFileCopy() = std::make_shared<FileCopy>();
    CurrentFileCopy()->Merge(Current()->ReadMessages);
  }
}

bool IsPlainKey(std::string_view key) {
  for (const char c : key) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

// The file's absolute path, found once: the update thread saves at every read message and must
// not ask the file system where the folder is each time.
std::string& HistoryPath() {
  static std::string path;
  return path;
}

const std::string& ResolvedHistoryPath() {
  if (HistoryPath().empty()) {
    std::error_code ec;
    const std::string relative = SavePath(kFileName);
    const auto absolute = std::filesystem::absolute(relative, ec);
    HistoryPath() = ec ? relative : absolute.string();
  }
  return HistoryPath();
}

LoadResult<> LoadHistoryFile() {
  EnsureHistory();
  HistoryPath().clear();  // the working folder may have changed since the last history
  (void)ResolvedHistoryPath();
  const std::string path = SavePath(kFileName);
  auto bytes = ReadSaveFile(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  auto parsed = ParseReadHistoryFile(text);
  if (!parsed) {
    // The player's read marks are worth a copy before the fresh file replaces them.
    KeepCorruptCopy(path);
    return std::unexpected(LoadError{LoadError::Kind::Invalid, std::move(parsed.error())});
  }
  for (auto& [key, value] : parsed->ReadMessages) Current()->ReadMessages[key] = value;
  CurrentFileCopy()->Merge(parsed->ReadMessages);
  for (const auto& scene : parsed->UnlockedScenes) {
    Current()->UnlockedScenes.insert(scene);
    CurrentFileCopy()->Unlock(scene);
  }
  if (parsed->UnknownKeys.is_object()) {
    MergeUnknownKeys(Current()->UnknownKeys, parsed->UnknownKeys);
    CurrentFileCopy()->KeepUnknownKeys(parsed->UnknownKeys);
  }
  log::Printf("Read history loaded: {} messages", Current()->ReadMessages.size());
  return {};
}

}  // namespace

Result<ReadHistory> ParseReadHistoryFile(std::string_view text) {
  auto json = types::ParseJson(text);
  if (!json) return std::unexpected(json.error());
  ReadHistory history;
  if (json->is_null()) return history;
  if (!json->is_object()) return types::TypeMismatch(*json, types::JsonPath{}, "object");
  for (auto member = json->begin(); member != json->end(); ++member) {
    if (types::KeyMatches(member.key(), "unlocked_scenes")) {
      // Written by this program only; anything but a list of names is left out rather than
      // costing the read marks beside it.
      if (member.value().is_array()) {
        for (const auto& scene : member.value()) {
          if (scene.is_string()) history.UnlockedScenes.insert(scene.get<std::string>());
        }
      }
      continue;
    }
    if (!types::KeyMatches(member.key(), "read_messages")) {
      KeepUnknownKey(history.UnknownKeys, member.key(), member.value());
      continue;
    }
    const types::JsonPath root;
    if (auto read = types::ReadOrZero(member.value(), history.ReadMessages, root.Key(member.key())); !read) {
      return std::unexpected(read.error());
    }
  }
  return history;
}

Result<std::map<std::string, bool>> ParseReadHistory(std::string_view text) {
  auto history = ParseReadHistoryFile(text);
  if (!history) return std::unexpected(std::move(history.error()));
  return std::move(history->ReadMessages);
}

std::string generateMessageHash(std::string_view scenarioFile, std::int64_t index, std::string_view text) {
  const std::string source = fmt::format("{}:{}:{}", scenarioFile, index, text);
  char hex[MD5_DIGEST_STRING_LENGTH];
  MD5Data(reinterpret_cast<const std::uint8_t*>(source.data()), source.size(), hex);
  return std::string(hex);
}

const ReadHistory* CurrentReadHistory() { return Current().get(); }

void InitReadHistory() {
  // A write still queued from before must not mix with the new history.
  (void)FlushPendingWrites();
  Current() = std::make_unique<ReadHistory>();
  CurrentFileCopy() = std::make_shared<FileCopy>();
  LeaveFileAlone() = false;
  StartBackgroundWriter();  // the first read mark then queues its write like every other one
  auto loaded = LoadHistoryFile();
  if (loaded) return;
  if (loaded.error().kind == LoadError::Kind::Unreadable) {
    LeaveFileAlone() = true;
    log::Printf(
        "Warning: Read history file could not be read and is left as it is; read marks are kept "
        "for this session only: {}",
        loaded.error().error);
    return;
  }
  log::Printf("Read history file not found or invalid, creating new: {}", loaded.error().error);
  // Once, at the first story scene of a run: written at once so that its failure can be told.
  if (auto saved = WriteFileAtomic(SavePath(kFileName), ReadHistoryToJSON(*Current())); !saved) {
    log::Printf("Failed to create read history file: {}", saved.error());
  }
}

Result<> LoadReadHistory() {
  auto loaded = LoadHistoryFile();
  if (!loaded) return std::unexpected(std::move(loaded.error().error));
  return {};
}

std::string ReadHistoryToJSON(const ReadHistory& history) {
  // The unlocked scenes, then the unknown keys, as members of the two-space indented object.
  std::string unknown;
  if (!history.UnlockedScenes.empty()) {
    unknown += ",\n  \"unlocked_scenes\": [";
    bool first = true;
    for (const auto& scene : history.UnlockedScenes) {
      unknown += first ? "\n    " : ",\n    ";
      first = false;
      unknown += nlohmann::json(scene).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    unknown += "\n  ]";
  }
  if (history.UnknownKeys.is_object()) {
    for (auto member = history.UnknownKeys.begin(); member != history.UnknownKeys.end(); ++member) {
      if (types::KeyMatches(member.key(), "read_messages") || types::KeyMatches(member.key(), "unlocked_scenes")) {
        continue;
      }
      unknown += ",\n  ";
      unknown += nlohmann::json(member.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      unknown += ": ";
      for (const char c : member.value().dump(2, ' ', false, types::Json::error_handler_t::replace)) {
        unknown += c;
        if (c == '\n') unknown += "  ";
      }
    }
  }
  if (history.ReadMessages.empty()) return "{\n  \"read_messages\": {}" + unknown + "\n}";
  // Written by hand: this runs on the update thread at every read message, and the keys are
  // nearly always digests that need no escaping.
  std::string out;
  out.reserve(32 + history.ReadMessages.size() * 52 + unknown.size());
  out += "{\n  \"read_messages\": {";
  bool first = true;
  for (const auto& [key, value] : history.ReadMessages) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    if (IsPlainKey(key)) {
      out += '"';
      out += key;
      out += '"';
    } else {
      out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    out += value ? ": true" : ": false";
  }
  out += "\n  }";
  out += unknown;
  out += "\n}";
  return out;
}

Result<> SaveReadHistory() {
  if (!Current()) return Fail("no read history");
  if (LeaveFileAlone()) return Fail("read history not saved: its file could not be read at start");
  // The folder is made (when missing) on the writer's side, with the text.
  WriteFileInBackground(ResolvedHistoryPath(), [copy = CurrentFileCopy()] {
    (void)SaveDir();
    return copy->Text();
  });
  return {};
}

Result<> FlushReadHistory() { return FlushPendingWrites(); }

void MarkAsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text) {
  if (!Current()) return;
  std::string key = generateMessageHash(scenarioFile, index, text);
  bool& read = Current()->ReadMessages[key];
  if (read) return;  // skipping over read text marks it again and again
  read = true;
  if (!LeaveFileAlone()) CurrentFileCopy()->Set(key, true);
}

bool IsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text) {
  if (!Current()) return false;
  const auto it = Current()->ReadMessages.find(generateMessageHash(scenarioFile, index, text));
  return it != Current()->ReadMessages.end() && it->second;
}

void ClearReadHistory() {
  EnsureHistory();
  Current()->ReadMessages.clear();
  CurrentFileCopy()->Clear();
  (void)SaveReadHistory();
  log::Printf("Read history cleared");
}

bool MarkSceneUnlocked(std::string_view sceneId) {
  EnsureHistory();
  if (!Current()->UnlockedScenes.emplace(sceneId).second) return false;
  if (!LeaveFileAlone()) CurrentFileCopy()->Unlock(std::string(sceneId));
  return true;
}

bool IsSceneUnlocked(std::string_view sceneId) {
  if (!Current()) return false;
  return Current()->UnlockedScenes.contains(std::string(sceneId));
}

void ResetReadHistory() {
  StopBackgroundWriter();
  Current().reset();
  CurrentFileCopy().reset();
  LeaveFileAlone() = false;
  HistoryPath().clear();
}

}  // namespace velmora::state
