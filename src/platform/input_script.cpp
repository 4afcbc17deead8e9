/*
 * Turns script text into events grouped by tick and plays them into an InputCollector.
 * ParseInputScript reads a file and passes its text to ParseInputScriptText, which checks one line
 * at a time and adds an InputEvent for it; the first bad line ends the parse with its number and
 * the reason, so no partial script comes out. Apply then feeds one tick's events to the collector
 * and has to run before NextTick closes that tick. Lines may come in any tick order because a map
 * sorts them, while events sharing a tick keep their file order.
 */
#include "platform/input_script.h"

#include "platform/font.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace velmora::platform {

namespace {

// Names match exactly, case included: "enter" finds nothing. Key::Fullscreen goes by the name
// "F11".
std::optional<Key> KeyByName(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kKeys[] = {
      {"Enter", Key::Enter},   {"Escape", Key::Escape}, {"Tab", Key::Tab},     {"Backspace", Key::Backspace},
      {"Delete", Key::Delete}, {"Left", Key::Left},     {"Right", Key::Right}, {"Up", Key::Up},
      {"Down", Key::Down},     {"Space", Key::Space},   {"Home", Key::Home},   {"End", Key::End},
      {"Ctrl", Key::Ctrl},     {"A", Key::A},           {"H", Key::H},         {"F11", Key::Fullscreen},
      {"PageUp", Key::PageUp},
  };
  for (const auto& [keyName, key] : kKeys) {
    if (keyName == name) return key;
  }
  return std::nullopt;
}

// Accepts a word only if the number fills it to the end: "12" passes, "12x" stops early and fails,
// as does a value too large for T.
template <typename T>
bool ParseValue(std::string_view word, T& out) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

// The words are views into line's characters, so they must not outlive the text behind them.
std::vector<std::string_view> SplitWords(std::string_view line, std::size_t maxWords) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    // With maxWords 3, "7 text big  red" gives "7", "text" and "big  red": inner blanks survive,
    // trailing ones are dropped.
    if (words.size() + 1 == maxWords) {  // the last word takes the rest of the line
      std::size_t end = line.find_last_not_of(" \t\r");
      words.push_back(line.substr(i, end + 1 - i));
      break;
    }
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

}  // namespace

void InputScript::Apply(long long tick, InputCollector& collector) const {
  const auto it = events_.find(tick);
  if (it == events_.end()) return;
  const InputState& current = collector.Current();
  for (const InputEvent& event : it->second) {
    switch (event.kind) {
      case InputEvent::Kind::Tap:
        // Both halves go in during one tick, which the collector reports as a press and a release
        // in the same snapshot.
        collector.MouseButton(true, event.x, event.y);
        collector.MouseButton(false, event.x, event.y);
        break;
      case InputEvent::Kind::Press: collector.MouseButton(true, event.x, event.y); break;
      case InputEvent::Kind::RightClick: collector.RightButton(event.x, event.y); break;
      case InputEvent::Kind::Move: collector.MouseMove(event.x, event.y); break;
      // The script gives a release no position, so it happens where the collector's current
      // snapshot has the cursor.
      case InputEvent::Kind::Release: collector.MouseButton(false, current.cursorX, current.cursorY); break;
      case InputEvent::Kind::Wheel: collector.Wheel(0, event.delta); break;
      case InputEvent::Kind::Key:
        collector.KeyDown(event.key);
        collector.KeyUp(event.key);
        break;
      case InputEvent::Kind::KeyDown: collector.KeyDown(event.key); break;
      case InputEvent::Kind::KeyUp: collector.KeyUp(event.key); break;
      case InputEvent::Kind::Text: collector.Text(event.text); break;
      case InputEvent::Kind::Compose:
        // The composing cursor is put at the end of the text, counted in code points and not in
        // UTF-8 bytes.
        collector.Composition(event.text, static_cast<int>(CountCodePoints(event.text)));
        break;
    }
  }
}

std::size_t InputScript::Size() const {
  std::size_t count = 0;
  for (const auto& [tick, events] : events_) count += events.size();
  return count;
}

Result<InputScript> ParseInputScriptText(std::string_view text) {
  // Left in place, the byte order mark would become part of the first tick number and make it fail
  // to parse.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  InputScript script;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  // The <= gives a text ending in a newline one last empty line, which is skipped; start then
  // becomes size + 1 and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    // Blank and comment lines count too, so the number in an error matches the one an editor
    // shows.
    ++lineNumber;
    // A comment starts at '#', except inside the text of a `text` event.
    const auto firstWords = SplitWords(line, 3);
    // The kind has to be known before anything is cut at '#': "20 text C# minor" must keep its
    // '#'.
    const bool isText = firstWords.size() >= 2 && (firstWords[1] == "text" || firstWords[1] == "compose");
    if (!isText) {
      if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    }
    // Text takes the rest of the line as one word. Other kinds get room for surplus words, so that
    // "5 tap 1 2 3" is seen to have five and is refused, not cut short.
    const auto words = SplitWords(line, isText ? 3 : 8);
    if (words.empty()) continue;
    const auto bad = [&](std::string_view why) { return Fail("input line {}: {}: {}", lineNumber, why, line); };
    long long tick = 0;
    if (!ParseValue(words[0], tick) || tick < 0) return bad("bad tick");
    if (words.size() < 2) return bad("missing event");
    const std::string_view kind = words[1];
    InputEvent event;
    // Counts the arguments after the tick and the kind. It is tested before words[2] or words[3]
    // is read, since those exist only when the count is right.
    const auto needs = [&](std::size_t count) { return words.size() == count + 2; };
    if (kind == "tap" || kind == "press" || kind == "move" || kind == "rightclick") {
      if (!needs(2) || !ParseValue(words[2], event.x) || !ParseValue(words[3], event.y)) return bad("expected X Y");
      event.kind = kind == "tap"          ? InputEvent::Kind::Tap
                   : kind == "press"      ? InputEvent::Kind::Press
                   : kind == "rightclick" ? InputEvent::Kind::RightClick
                                          : InputEvent::Kind::Move;
    } else if (kind == "release") {
      if (!needs(0)) return bad("release takes no arguments");
      event.kind = InputEvent::Kind::Release;
    } else if (kind == "wheel") {
      if (!needs(1) || !ParseValue(words[2], event.delta)) return bad("expected DY");
      event.kind = InputEvent::Kind::Wheel;
    } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
      const auto key = needs(1) ? KeyByName(words[2]) : std::nullopt;
      if (!key) return bad("unknown key");
      event.kind = kind == "key"       ? InputEvent::Kind::Key
                   : kind == "keydown" ? InputEvent::Kind::KeyDown
                                       : InputEvent::Kind::KeyUp;
      event.key = *key;
    } else if (kind == "text" || kind == "compose") {
      // An empty composition ends one; text needs something to type.
      if (kind == "text" && !needs(1)) return bad("expected text");
      if (words.size() > 3) return bad("expected text");
      event.kind = kind == "text" ? InputEvent::Kind::Text : InputEvent::Kind::Compose;
      // The text is copied because words only points into the caller's buffer, while the script
      // lives on.
      event.text = words.size() == 3 ? std::string(words[2]) : std::string();
    } else {
      return bad("unknown event");
    }
    script.Add(tick, std::move(event));
  }
  return script;
}

Result<InputScript> ParseInputScript(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports failure through its result and does not throw. Directories are
  // turned away here, before a stream is opened on them.
  if (!std::filesystem::is_regular_file(path, ec)) return Fail("input file {} is not a readable file", path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read input file {}", path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The temporary string lives until the parse returns, and the script keeps no views into it.
  return ParseInputScriptText(buffer.str());
}

}  // namespace velmora::platform
