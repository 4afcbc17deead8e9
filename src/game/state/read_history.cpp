#include "game/state/read_history.h"

#include <md5.h>

#include <memory>

#include <fmt/format.h>

#include "game/state/background_writer.h"
#include "game/state/files.h"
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

bool IsPlainKey(std::string_view key) {
  for (const char c : key) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

LoadResult<> LoadHistoryFile() {
  if (!Current()) Current() = std::make_unique<ReadHistory>();
  const std::string path = SavePath(kFileName);
  auto bytes = ReadSaveFile(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  auto json = types::ParseJson(text);
  std::map<std::string, bool> entries;
  Result<> read = json ? Result<>{} : Result<>(std::unexpected(json.error()));
  if (read && !json->is_null()) {
    read = json->is_object() ? Result<>{} : types::TypeMismatch(*json, types::JsonPath{}, "object");
    if (read) {
      for (auto member = json->begin(); member != json->end(); ++member) {
        if (!types::KeyMatches(member.key(), "read_messages")) continue;
        read = types::ReadOrZero(member.value(), entries, types::JsonPath{}.Key(member.key()));
        if (!read) break;
      }
    }
  }
  if (!read) {
    // The player's read marks are worth a copy before the fresh file replaces them.
    KeepCorruptCopy(path);
    return std::unexpected(LoadError{LoadError::Kind::Invalid, read.error()});
  }
  for (auto& [key, value] : entries) Current()->ReadMessages[key] = value;
  log::Printf("Read history loaded: {} messages", Current()->ReadMessages.size());
  return {};
}

}  // namespace

std::string generateMessageHash(std::string_view scenarioFile, std::int64_t index, std::string_view text) {
  const std::string source = fmt::format("{}:{}:{}", scenarioFile, index, text);
  char hex[MD5_DIGEST_STRING_LENGTH];
  MD5Data(reinterpret_cast<const std::uint8_t*>(source.data()), source.size(), hex);
  return std::string(hex);
}

ReadHistory* CurrentReadHistory() { return Current().get(); }

void InitReadHistory() {
  Current() = std::make_unique<ReadHistory>();
  LeaveFileAlone() = false;
  auto loaded = LoadHistoryFile();
  if (loaded) return;
  if (loaded.error().kind == LoadError::Kind::Unreadable) {
    LeaveFileAlone() = true;
    log::Printf("Warning: Read history file could not be read and is left as it is; read marks are kept "
                "for this session only: {}",
                loaded.error().error);
    return;
  }
  log::Printf("Read history file not found or invalid, creating new: {}", loaded.error().error);
  // Once, at the first story scene of a run: written at once so that its failure can be told.
  (void)FlushPendingWrites();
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
  if (history.ReadMessages.empty()) return "{\n  \"read_messages\": {}\n}";
  // Written by hand: this runs on the update thread at every read message, and the keys are
  // nearly always digests that need no escaping.
  std::string out;
  out.reserve(32 + history.ReadMessages.size() * 52);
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
  out += "\n  }\n}";
  return out;
}

Result<> SaveReadHistory() {
  if (!Current()) return Fail("no read history");
  if (LeaveFileAlone()) return Fail("read history not saved: its file could not be read at start");
  WriteFileInBackground(SavePath(kFileName), ReadHistoryToJSON(*Current()));
  return {};
}

Result<> FlushReadHistory() { return FlushPendingWrites(); }

void MarkAsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text) {
  if (!Current()) return;
  Current()->ReadMessages[generateMessageHash(scenarioFile, index, text)] = true;
}

bool IsRead(std::string_view scenarioFile, std::int64_t index, std::string_view text) {
  if (!Current()) return false;
  const auto it = Current()->ReadMessages.find(generateMessageHash(scenarioFile, index, text));
  return it != Current()->ReadMessages.end() && it->second;
}

void ClearReadHistory() {
  if (!Current()) Current() = std::make_unique<ReadHistory>();
  Current()->ReadMessages.clear();
  (void)SaveReadHistory();
  log::Printf("Read history cleared");
}

void ResetReadHistory() {
  StopBackgroundWriter();
  Current().reset();
  LeaveFileAlone() = false;
}

}  // namespace velmora::state
