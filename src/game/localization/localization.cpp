/*
 * Holds the current language and the text tables in one process-wide state and answers lookups
 * from it by reference. InitUITexts fills the interface table from JSON, while InitNovelTexts
 * takes a table that is already built; SetLanguage only changes which table is searched first, so
 * a switch needs no reload. UI and Novel try the current language, then "ja", and last hand back
 * the key itself through KeyAsText. Loading again or resetting destroys the texts in those tables,
 * so references taken earlier must not be kept across it.
 */
#include "game/localization/localization.h"

#include <fmt/format.h>

#include <set>

#include "game/types/json_read.h"
#include "game/types/types.h"
#include "platform/log.h"

namespace velmora::localization {

namespace {

using TextTable = std::map<std::string, std::string, std::less<>>;

struct State {
  std::string language = "ja";
  // Language code to key to text. The transparent std::less<> lets Find search with a string_view
  // without building a string for each lookup.
  std::map<std::string, TextTable, std::less<>> uiTexts;
  NovelTexts novelTexts;
  // Keys that were missing everywhere are returned as text; they must outlive the call.
  std::map<std::string, std::string, std::less<>> missingKeys;
  // Fallbacks and misses already logged, by language: a text drawn every frame logs once.
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> reported;
};

// Built on the first call, so a lookup made while other statics are still being initialised finds
// it ready.
State& Shared() {
  static State state;
  return state;
}

const std::map<std::string, std::string, std::less<>>& GameTitles() {
  static const std::map<std::string, std::string, std::less<>> titles = {
      {"ja", "Velmora"}, {"en", "Velmora"}, {"zh-CN", "Velmora"}, {"zh-TW", "Velmora"}};
  return titles;
}

// Returns a pointer into the table, or nullptr when either the language or the key is absent, so
// the caller can tell a missing text from an empty one.
template <typename Table>
const std::string* Find(const Table& tables, std::string_view language, std::string_view key) {
  const auto table = tables.find(language);
  if (table == tables.end()) return nullptr;
  const auto text = table->second.find(key);
  return text == table->second.end() ? nullptr : &text->second;
}

// Gives a missing key an owner, since the caller's view may end before the returned reference
// does. Map nodes do not move, so references handed out earlier survive later insertions.
const std::string& KeyAsText(std::string_view key) {
  auto& missing = Shared().missingKeys;
  const auto it = missing.find(key);
  if (it != missing.end()) return it->second;
  return missing.emplace(std::string(key), std::string(key)).first->second;
}

// True the first time a key is reported for the current language.
bool FirstReport(std::string_view key) {
  State& s = Shared();
  auto language = s.reported.find(s.language);
  if (language == s.reported.end())
    language = s.reported.emplace(s.language, std::set<std::string, std::less<>>{}).first;
  if (language->second.contains(key)) return false;
  language->second.emplace(key);
  return true;
}

}  // namespace

void SetLanguage(std::string_view code) {
  Shared().language = std::string(code);
  log::Printf("Language changed to: {}", code);
}

const std::string& GetLanguage() { return Shared().language; }

Result<> InitUITexts(const platform::FileTree* tree) {
  State& s = Shared();
  // Both are cleared before the tree is checked, so even a failed call drops the old texts; with
  // the reports gone, a key still missing after a reload is logged again.
  s.uiTexts.clear();
  s.reported.clear();
  if (tree == nullptr) return Fail("invalid file system interface");
  for (const char* code : kLanguages) {
    auto bytes = tree->Read(fmt::format("locales/{}/ui.json", code));
    if (!bytes) {
      log::Printf("Warning: Failed to load UI texts for {}: {}", code, bytes.error());
      continue;
    }
    auto json = types::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    std::map<std::string, std::string> table;
    // A parse error and a read error end up in the same Result, so one check below handles both
    // and the remaining languages still load.
    Result<> read = json ? types::ReadJson(*json, table, types::JsonPath{}) : Result<>(std::unexpected(json.error()));
    if (!read) {
      log::Printf("Warning: Failed to parse UI texts for {}: {}", code, read.error());
      continue;
    }
    const std::size_t count = table.size();
    // Copied entry by entry because the table read from JSON has a different comparator type from
    // TextTable.
    s.uiTexts[code] = TextTable(table.begin(), table.end());
    log::Printf("Loaded {} UI texts for {}", count, code);
  }
  if (s.uiTexts.empty()) return Fail("no UI texts loaded for any language");
  return {};
}

const std::string& UI(std::string_view key) {
  const State& s = Shared();
  if (const std::string* text = Find(s.uiTexts, s.language, key)) return *text;
  if (s.language != "ja") {
    if (const std::string* text = Find(s.uiTexts, "ja", key)) {
      if (FirstReport(key)) log::Printf("Using Japanese fallback for key: {}", key);
      return *text;
    }
  }
  if (FirstReport(key)) log::Printf("UI text not found: {}", key);
  return KeyAsText(key);
}

// Scans once from left to right, taking an argument only when a number directive matches.
// "%02d:%d" with 7 and 5 gives "07:5"; "%5d" is not known here, so its '%' is copied and "5d"
// follows as plain text.
std::string FormatText(std::string_view format, std::initializer_list<std::int64_t> args) {
  std::string out;
  out.reserve(format.size() + 8);
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    const std::string_view rest = format.substr(i);
    if (rest.starts_with("%%")) {
      out += '%';
      ++i;
    } else if (rest.starts_with("%d") && next != args.end()) {
      out += fmt::format("{}", *next++);
      ++i;
    } else if (rest.starts_with("%02d") && next != args.end()) {
      out += fmt::format("{:02}", *next++);
      // Three here and one from the loop step over the four characters of "%02d".
      i += 3;
    } else {
      out += '%';  // not a directive we fill (or no argument left): keep it as written
    }
  }
  return out;
}

std::string UIF(std::string_view key, std::initializer_list<std::int64_t> args) { return FormatText(UI(key), args); }

void InitNovelTexts(NovelTexts texts) { Shared().novelTexts = std::move(texts); }

const NovelTexts& GetNovelTexts() { return Shared().novelTexts; }

const std::string& Novel(std::string_view key) {
  const State& s = Shared();
  // NovelTexts has the default comparator, which takes only std::string keys, so Find cannot
  // search it with views.
  const auto find = [&](std::string_view language) -> const std::string* {
    const auto table = s.novelTexts.find(std::string(language));
    if (table == s.novelTexts.end()) return nullptr;
    const auto text = table->second.find(std::string(key));
    return text == table->second.end() ? nullptr : &text->second;
  };
  if (const std::string* text = find(s.language)) return *text;
  if (s.language != "ja") {
    if (const std::string* text = find("ja")) return *text;
  }
  log::Printf("Novel text not found: {}", key);
  return KeyAsText(key);
}

const std::string& GetWindowTitle(std::string_view code) {
  const auto& titles = GameTitles();
  const auto it = titles.find(code);
  // The "ja" entry is dereferenced unchecked and must stay in the titles table.
  return it != titles.end() ? it->second : titles.find("ja")->second;
}

void ResetLocalization() {
  State& s = Shared();
  s.language = "ja";
  s.uiTexts.clear();
  s.novelTexts.clear();
}

}  // namespace velmora::localization

namespace velmora::types {

const std::string& LocalizedString::Get() const { return Get(localization::GetLanguage()); }

// Tries the asked language, then "ja", then whichever entry comes first. The empty string is
// static so that the reference stays valid when there are no texts at all.
const std::string& LocalizedString::Get(const std::string& language) const {
  static const std::string kEmpty;
  if (const auto it = texts.find(language); it != texts.end()) return it->second;
  if (const auto it = texts.find("ja"); it != texts.end()) return it->second;
  return texts.empty() ? kEmpty : texts.begin()->second;
}

}  // namespace velmora::types
