// The checks of texts: localized strings, UI keys, novel texts and the glyphs of every font.
#include <algorithm>
#include <map>
#include <memory>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/assets/assets.h"
#include "platform/font.h"
#include "tools/lint/lint_context.h"

namespace velmora::lint::detail {
namespace {

// Every key the game's screens look up, with the formatting directives it fills in order.
const std::vector<std::pair<std::string, std::vector<std::string>>>& UIKeys() {
  // Built on the first call and kept for the whole run, so the reference handed out stays valid.
  // The order of the list is the order in which CheckUITexts reports faults within one language.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> keys = [] {
    std::vector<std::pair<std::string, std::vector<std::string>>> list;
    for (const char* key : {"menu_new_game",
                            "menu_continue",
                            "name_input_title",
                            "name_input_last_name_label",
                            "name_input_first_name_label",
                            "name_input_confirm",
                            "name_input_default",
                            "default_player_last_name",
                            "default_player_first_name",
                            "name_confirm_title",
                            "name_confirm_yes",
                            "name_confirm_no",
                            "name_input_hint",
                            "default_name_shizuka",
                            "default_name_aya",
                            "default_name_yuiko",
                            "default_call_shizuka",
                            "default_call_aya",
                            "default_call_yuiko",
                            "default_player_name",
                            "status_money",
                            "status_fighting_lv",
                            "status_massage_lv",
                            "status_screen",
                            "switches",
                            "config_title",
                            "config_text_speed",
                            "config_auto_speed",
                            "config_speed_slow",
                            "config_speed_normal",
                            "config_speed_fast",
                            "config_speed_instant",
                            "config_bgm_volume",
                            "config_se_volume",
                            "config_command_position",
                            "config_position_left",
                            "config_position_right",
                            "config_return_to_title",
                            "language",
                            "message_speed",
                            "speed_slow",
                            "speed_normal",
                            "speed_fast",
                            "speed_instant",
                            "bgm_volume",
                            "screen_layout",
                            "layout_left",
                            "layout_right",
                            "return_to_title",
                            "language_japanese",
                            "language_english",
                            "language_chinese_simplified",
                            "language_chinese_traditional",
                            "save_title",
                            "load_title",
                            "save_overwrite_confirm",
                            "save_failed_disk_full",
                            "save_failed_read_only",
                            "save_failed_permission",
                            "save_failed_other",
                            "autosave",
                            "player_name_label",
                            "empty_slot",
                            "save_slot_damaged",
                            "yes_button",
                            "no_button",
                            "ok_button",
                            "shop_leave",
                            "shop_buy",
                            "shop_cancel",
                            "shop_insufficient",
                            "shop_nothing_for_sale",
                            "work_booting",
                            "work_start_1",
                            "work_start_2",
                            "work_start_3",
                            "work_status_booting",
                            "work_instruction",
                            "work_complete",
                            "kintora_preparing",
                            "kintora_instruction",
                            "kintora_finish",
                            "kintora_complete",
                            "massage_pattern",
                            "massage_ready",
                            "massage_drawing",
                            "massage_review",
                            "massage_complete",
                            "massage_draw_command",
                            "recall_available_scenes",
                            "recall_reservation_list",
                            "backlog_title"}) {
      // An empty directive list marks a plain lookup. CheckUITexts judges those more loosely than
      // the format keys below, so a key that gets values filled in must go into formats, not into
      // the list above.
      list.push_back({key, {}});
    }
    // The directives are compared as a sequence, so their order and number count: "%d of %d" fits
    // {"%d", "%d"}, but a text with "%d" before "%02d" fails for work_status_playing. "%%" is
    // listed like the others, so a progress text must hold its percent sign in the right place.
    const std::vector<std::pair<const char*, std::vector<std::string>>> formats = {
        {"shop_price_format", {"%d"}},
        {"work_status_playing", {"%02d", "%d"}},
        {"work_status_finished", {"%d"}},
        {"work_status_unlimited", {"%d"}},
        {"work_status_progress", {"%d", "%d", "%%"}},
        {"work_status_finished_progress", {"%d", "%%"}},
        {"kintora_playing", {"%02d", "%d", "%d"}},
        {"kintora_unlimited", {"%d"}},
        {"kintora_result", {"%d", "%d"}},
        {"kintora_result_levelup", {"%d"}},
        {"kintora_levelup", {"%d"}},
        {"kintora_result_max", {"%d"}},
        {"massage_result", {"%d", "%d"}},
        {"massage_time_remaining", {"%d"}},
        {"massage_result_levelup", {"%d"}},
        {"massage_levelup", {"%d"}},
        {"massage_result_max", {"%d"}},
        {"massage_result_patterns", {"%d", "%d"}},
    };
    for (const auto& [key, directives] : formats) list.push_back({key, directives});
    return list;
  }();
  return keys;
}

// None of these is the start of another, so the search in Directives finds the same one whatever
// their order.
constexpr std::string_view kFilled[] = {"%%", "%d", "%02d"};

// The directives of a text in order; a '%' that starts none of them is listed with the
// character after it ("%s"), as a printf-style formatter would read it.
std::vector<std::string> Directives(std::string_view text) {
  std::vector<std::string> found;
  // Traced on "%d/%d %%": the '%' at 0 gives "%d", the one at 3 gives "%d", the one at 6 gives
  // "%%", and the list is {"%d", "%d", "%%"}.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    const std::string_view rest = text.substr(i);
    const auto* filled = std::ranges::find_if(kFilled, [&](std::string_view d) { return rest.starts_with(d); });
    // A '%' at the very end has nothing after it; substr stops at the end of the text, so it is
    // listed as "%" alone.
    found.emplace_back(filled != std::end(kFilled) ? *filled : rest.substr(0, 2));
    // Steps to the directive's last character, and the loop's ++i goes past it. Without this the
    // second '%' of "%%" would be read as the start of another directive.
    i += found.back().size() - 1;
  }
  return found;
}

// Walks the text character by character: the lead byte gives the length and the top bits, and each
// following byte adds six more. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The number of leading one bits is the length. For the bytes E3 81 82 the lead leaves 3, then
    // 3 * 64 + 1 = 193, then 193 * 64 + 2 = 12354, which is U+3042.
    if ((lead & 0xE0) == 0xC0) {
      length = 2, point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, point = lead & 0x07;
    } else {
      // A byte from 0x80 to 0xBF can only follow a lead, and 0xF8 and above start nothing.
      return false;
    }
    // Must come before the loop below, which reads length - 1 bytes past the lead; a character cut
    // off at the end of the file is refused here.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points beyond Unicode are not UTF-8.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by length. The bytes C0 80 decode to 0 with length 2, which is below
    // 0x80, so they are refused as overlong. The upper bound is needed because a four-byte lead
    // can carry values above 0x10FFFF.
    if (point < kSmallest[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

// A novel text as the game loads it: line ends become '#', and '#' runs at both ends go.
std::string LoadedNovelText(std::string_view raw) {
  // "a\r\n\r\nb\n" becomes "a##b#" and then "a##b": marks inside the text stay, so an empty line
  // between two lines survives as a double '#'.
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;  // the '\n' adds the '#'
    // A '\r' that has no '\n' after it gets here and counts as a line end of its own.
    text += raw[i] == '\r' || raw[i] == '\n' ? '#' : raw[i];
  }
  const auto first = text.find_first_not_of('#');
  // A text of nothing but line ends has no first character to keep, and substr from npos would
  // throw. The caller reports the empty result.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of('#') - first + 1);
}

// A font file together with the languages whose texts are drawn with it; CheckGlyphs tests the
// file against those languages alone.
struct FontFile {
  const char* path;
  std::vector<std::string> languages;
};

const std::vector<FontFile>& Fonts() {
  static const std::vector<FontFile> fonts = {
      {assets::kDefaultFontPath, {"ja", "en"}},
      {assets::kSimplifiedChineseFontPath, {"zh-CN"}},
      {assets::kTraditionalChineseFontPath, {"zh-TW"}},
  };
  return fonts;
}

}  // namespace

void CheckLocalized(Context& context, const Place& place, std::string_view field, const types::LocalizedString& text,
                    bool required) {
  // An entry that is present but empty counts as missing, the same as no entry at all.
  std::vector<std::string> missing;
  bool anyText = false;
  for (const char* language : kLanguages) {
    const auto entry = text.texts.find(language);
    if (entry == text.texts.end() || entry->second.empty()) {
      missing.emplace_back(language);
    } else {
      anyText = true;
      // Recorded even when other languages are lacking, so that the glyph check covers whatever
      // text there is.
      context.Show(language, entry->second, place.file, place.index, Context::Markup::Script);
    }
  }
  // The loop above looks only for the known languages, so an entry under a misspelt language code
  // would go unnoticed without this pass.
  for (const auto& [language, value] : text.texts) {
    if (std::ranges::find(kLanguages, language) == std::end(kLanguages)) {
      context.Add(place, fmt::format("{} has text in unknown language '{}'", field, language));
    }
  }
  // Wholly empty text is a fault only where it is required. Once one language has text the others
  // must have it too, even in an optional field, so a half-translated optional field is reported.
  if (!anyText) {
    if (required) context.Add(place, fmt::format("{} is empty", field));
  } else if (!missing.empty()) {
    context.Add(place, fmt::format("{} lacks {}", field, fmt::join(missing, ", ")));
  }
}

// Compares each language's ui.json with UIKeys() both ways: first every key the game needs, with
// its emptiness and directives, then every key in the file that the game does not use.
void CheckUITexts(Context& context) {
  for (const char* language : kLanguages) {
    const std::string path = fmt::format("locales/{}/ui.json", language);
    auto bytes = context.Tree().Read(path);
    if (!bytes) {
      // One finding stands for the whole file; going on would add one for each key.
      context.Add(path, std::nullopt, "missing: the game reads the interface texts from it");
      continue;
    }
    std::map<std::string, std::string> table;
    // The view points into bytes, which therefore has to stay alive while the JSON is parsed.
    auto json = types::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // Carries a parse error over into the same result type, so broken JSON and JSON of the wrong
    // shape are reported by the one test below.
    Result<> read = json ? types::ReadJson(*json, table, types::JsonPath{}) : Result<>(std::unexpected(json.error()));
    if (!read) {
      context.Add(path, std::nullopt, fmt::format("does not load: {}", read.error()));
      continue;
    }
    std::set<std::string, std::less<>> known;
    for (const auto& [key, expected] : UIKeys()) {
      // Noted before the lookup, so that the second pass knows the key whether or not this file
      // has it.
      known.insert(key);
      const auto entry = table.find(key);
      if (entry == table.end()) {
        context.Add(path, std::nullopt, fmt::format("key '{}' is missing", key));
        continue;
      }
      const std::string& text = entry->second;
      // The rule is turned round for this key: text in it is the fault, and emptiness is expected.
      if (key == "work_booting") {
        if (!text.empty()) context.Add(path, std::nullopt, "key 'work_booting' must be empty");
      } else if (text.empty()) {
        context.Add(path, std::nullopt, fmt::format("key '{}' is empty", key));
      }
      // An empty text goes on to this check as well, so an empty shop_price_format gives two
      // findings: that it is empty, and that its directives [] are not [%d].
      std::vector<std::string> directives = Directives(text);
      // A plain lookup shows a lone '%' as written; only real directives would show wrongly.
      if (expected.empty()) {
        // For a plain key "100%" yields "%", which is dropped here and passes, while "%d" stays
        // and is reported. Keys with values keep their odd directives, because a formatter would
        // act on them.
        std::erase_if(directives,
                      [](const std::string& d) { return std::ranges::find(kFilled, d) == std::end(kFilled); });
      }
      if (directives != expected) {
        context.Add(path, std::nullopt,
                    fmt::format("key '{}' has formatting directives [{}], but the game fills [{}]", key,
                                fmt::join(directives, ", "), fmt::join(expected, ", ")));
      }
      context.Show(language, text, path, std::nullopt, Context::Markup::None);
    }
    // The reverse direction: a key left over after a rename, or spelt wrongly, shows up here.
    for (const auto& [key, text] : table) {
      if (!known.contains(key))
        context.Add(path, std::nullopt, fmt::format("key '{}' is not one the game looks up", key));
    }
  }
}

// Works on what the folder holds, not on a fixed list: the three stories of the work minigame must
// be there, and any other .txt beside them is checked in the same way.
void CheckNovelTexts(Context& context) {
  for (const char* language : kLanguages) {
    const std::string folder = fmt::format("locales/{}/novel", language);
    // A sorted set, so the findings come out in the same order whatever order the folder is listed
    // in.
    std::set<std::string> present;
    // If the folder cannot be listed, present stays empty and the loop below reports all three
    // stories as missing.
    if (auto entries = context.Tree().List(folder)) {
      for (const platform::DirEntry& entry : *entries) {
        if (!entry.isDir && platform::Extension(entry.name) == ".txt") present.insert(entry.name);
      }
    }
    for (int n = 1; n <= 3; ++n) {
      const std::string name = fmt::format("work_novel_{}.txt", n);
      if (!present.contains(name)) {
        context.Add(platform::JoinPath(folder, name), std::nullopt, "missing: the work minigame tells this story");
      }
    }
    for (const std::string& name : present) {
      const std::string path = platform::JoinPath(folder, name);
      auto bytes = context.Tree().Read(path);
      // A view into bytes without a copy; LoadedNovelText makes its own string, which can then be
      // changed.
      const std::string_view raw =
          bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string_view();
      // The text has to be valid before it is recorded, since CheckGlyphs decodes recorded texts
      // character by character.
      if (!bytes || !IsValidUtf8(raw)) {
        context.Add(path, std::nullopt, "is not UTF-8 text");
        continue;
      }
      std::string text = LoadedNovelText(raw);
      if (text.empty()) context.Add(path, std::nullopt, "is empty");
      // Segment and line marks are never drawn.
      std::erase_if(text, [](char c) { return c == '#' || c == '|'; });
      context.Show(language, text, path, std::nullopt, Context::Markup::None);
    }
  }
}

// Run this after the other checks: it tests the texts collected in the context up to now, and a
// text recorded later is not looked at.
void CheckGlyphs(Context& context) {
  // Texts the game draws itself: numbers and signs, the language names and their heading.
  for (const char* language : kLanguages) {
    // Each language gets the names of all of them, so every font is tested for the names of the
    // other languages too. The empty file name marks these texts as the game's own, which the
    // message below looks for.
    for (const char* text : {"0123456789+-:[]/ ", "\u25B6 ", "\u65E5\u672C\u8A9E", "English",
                             "\u7C21\u4F53\u4E2D\u6587", "\u7E41\u4F53\u4E2D\u6587"}) {
      context.Show(language, text, "", std::nullopt, Context::Markup::None);
    }
  }
  // Recorded for "ja" alone, so only the font that serves Japanese has to have these characters.
  context.Show("ja", "Select Language / \u8A00\u8A9E\u3092\u9078\u629E", "", std::nullopt, Context::Markup::None);

  for (const FontFile& font : Fonts()) {
    auto bytes = context.Tree().Read(font.path);
    if (!bytes) {
      context.Add(font.path, std::nullopt,
                  fmt::format("missing: the game draws {} text with it", fmt::join(font.languages, " and ")));
      continue;
    }
    // The font data is moved into the source, so bytes must not be used after this.
    auto source = platform::FontSource::Parse(std::move(*bytes));
    // A parse error is passed on as a failed face, so one test covers both steps. The face is only
    // asked which glyphs it has; nothing is drawn with it.
    auto face =
        source ? (*source)->Face(24) : Result<std::shared_ptr<platform::FontFace>>(std::unexpected(source.error()));
    if (!face) {
      context.Add(font.path, std::nullopt, fmt::format("does not load: {}", face.error()));
      continue;
    }
    for (const std::string& language : font.languages) {
      // Keyed by character, so one that is missing from fifty texts gives one finding, at its
      // first use. The pointers refer to entries of context.shown, so nothing may be recorded for
      // this language until the findings are written.
      std::map<char32_t, const ShownText*> missing;  // first use of each missing character
      for (const ShownText& shown : context.shown[language]) {
        // There is no step in the loop header because DecodeUtf8 moves i past the character it
        // reads.
        for (std::size_t i = 0; i < shown.text.size();) {
          const char32_t point = platform::DecodeUtf8(shown.text, i);
          // Control characters such as tabs and line ends have no glyph to look for. A character
          // already noted is skipped before the font is asked again.
          if (point < 0x20 || point == 0x7F || missing.contains(point) || (*face)->HasGlyph(point)) continue;
          missing.emplace(point, &shown);
        }
      }
      // The map is ordered by code point, so the findings come in that order and not in the order
      // of the texts.
      for (const auto& [point, shown] : missing) {
        std::string character;
        platform::AppendUtf8(character, point);
        context.Add(
            shown->file, shown->index,
            fmt::format("{} text: no glyph for U+{:04X} '{}' in {}{}", language, static_cast<std::uint32_t>(point),
                        character, font.path, shown->file.empty() ? " (a text the game draws itself)" : ""));
      }
    }
  }
}

}  // namespace velmora::lint::detail
