#include "game/state/read_history.h"

#include <md5.h>

#include <memory>

#include <fmt/format.h>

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
  if (auto loaded = LoadReadHistory(); !loaded) {
    log::Printf("Read history file not found or invalid, creating new: {}", loaded.error());
    if (auto saved = SaveReadHistory(); !saved) log::Printf("Failed to create read history file: {}", saved.error());
  }
}

Result<> LoadReadHistory() {
  if (!Current()) Current() = std::make_unique<ReadHistory>();
  const std::string path = SavePath(kFileName);
  auto bytes = ReadWholeFile(path);
  if (!bytes) return std::unexpected(bytes.error());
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
    return read;
  }
  for (auto& [key, value] : entries) Current()->ReadMessages[key] = value;
  log::Printf("Read history loaded: {} messages", Current()->ReadMessages.size());
  return {};
}

Result<> SaveReadHistory() {
  if (!Current()) return Fail("no read history");
  nlohmann::ordered_json json;
  json["read_messages"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : Current()->ReadMessages) json["read_messages"][key] = value;
  return WriteFileAtomic(SavePath(kFileName), json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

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

void ResetReadHistory() { Current().reset(); }

}  // namespace velmora::state
