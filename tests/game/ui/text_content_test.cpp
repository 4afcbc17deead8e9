// Every shipped message and choice, in every language, wrapped as the story scene and the
// choice list wrap them with the real fonts: no Latin word cut that would fit a line, no line
// of Japanese or Chinese that starts with closing punctuation or ends with an opening bracket,
// no two-em ellipsis or dash split, nothing lost.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/scenario/processor.h"
#include "game/state/variables.h"
#include "game/ui/choice_handler.h"
#include "game/ui/text.h"
#include "platform/font.h"
#include "test_support.h"

namespace velmora::ui {
namespace {

// Letters, digits and apostrophes: a break between two of them cuts a word.
bool IsWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'\'' || c == U'’' ||
         (c >= U'À' && c <= U'ÿ');
}

constexpr std::u32string_view kNoLineStart = U"、。，．？！」』）〉》】〕］｝〙〗〛”’：；…‥・,.!?;:)]}";
constexpr std::u32string_view kNoLineEnd = U"「『（〈《【〔［｛〘〖〚“‘([{";

char32_t FirstCodePoint(std::string_view s) {
  std::size_t i = 0;
  return platform::DecodeUtf8(s, i);
}

char32_t LastCodePoint(std::string_view s) {
  std::size_t start = s.size();
  while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
  if (start > 0) --start;
  std::size_t i = start;
  return platform::DecodeUtf8(s, i);
}

struct Counts {
  int texts = 0;
  int wrapBreaks = 0;
};

class ShippedTextWrapTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    tree_ = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    assets::SetFileTree(tree_.get());
    testing::LogCapture quiet;
    ASSERT_TRUE(assets::Load().has_value());
  }
  void TearDown() override {
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    localization::ResetLocalization();
    HeadlessTest::TearDown();
  }

  // Wraps one segment and checks every break; `where` names the text in failures.
  void CheckSegment(const std::string& language, const std::string& where, const TextSegment& segment, int maxWidth,
                    platform::FontSource& font, Counts& counts) {
    auto face = font.Face(static_cast<int>(std::lround(segment.FontSize))).value();
    const std::string& text = segment.Text;
    const std::vector<std::string> lines = WrapText(text, maxWidth, *face);
    const bool latin = language == "en";
    std::size_t cursor = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      const std::string context = where + " line " + std::to_string(n) + " \"" + line + "\" of \"" + text + "\"";
      bool wrapped = false, spaceBefore = false;
      if (n > 0) {
        if (cursor < text.size() && text[cursor] == '\n') {
          ++cursor;
        } else {
          wrapped = true;
          while (cursor < text.size() && text[cursor] == ' ' && text.compare(cursor, line.size(), line) != 0) {
            ++cursor;
            spaceBefore = true;
          }
        }
      }
      ASSERT_EQ(text.compare(cursor, line.size(), line), 0) << "text lost or changed at " << context;
      cursor += line.size();
      EXPECT_TRUE(face->Advance(line) <= maxWidth || platform::CountCodePoints(line) == 1)
          << "wider than " << maxWidth << ": " << context;
      if (!wrapped) continue;
      ++counts.wrapBreaks;
      const std::string& previous = lines[n - 1];
      ASSERT_FALSE(line.empty()) << context;
      ASSERT_FALSE(previous.empty()) << context;
      const char32_t before = LastCodePoint(previous), after = FirstCodePoint(line);
      EXPECT_EQ(kNoLineStart.find(after), std::u32string_view::npos) << "starts with closing punctuation: " << context;
      EXPECT_EQ(kNoLineEnd.find(before), std::u32string_view::npos)
          << "previous line ends with an opening bracket: " << context;
      EXPECT_FALSE(before == U'—' && after == U'—') << "dash pair split: " << context;
      if (!latin) continue;
      if (!spaceBefore && IsWordChar(before) && IsWordChar(after)) {
        // Inside a word: allowed only when the whole word is wider than a line.
        std::size_t wordStart = cursor - line.size(), wordEnd = wordStart;
        while (wordStart > 0 && text[wordStart - 1] != ' ' && text[wordStart - 1] != '\n') --wordStart;
        while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != '\n') ++wordEnd;
        EXPECT_GT(face->Advance(std::string_view(text).substr(wordStart, wordEnd - wordStart)), maxWidth)
            << "breaks inside a word that fits a line: " << context;
      }
      if (spaceBefore) {
        // Greedy filling: the next word would not have fitted on the previous line.
        // The next line's first piece runs to a space before a word (no break is allowed
        // before punctuation, as in "year. ...Just").
        std::size_t end = 0;
        while ((end = line.find(' ', end)) != std::string::npos) {
          const char32_t following = FirstCodePoint(std::string_view(line).substr(end + 1));
          if (IsWordChar(following) || kNoLineEnd.find(following) != std::u32string_view::npos) break;
          ++end;
        }
        const std::string firstPiece = line.substr(0, end);
        EXPECT_GT(face->Advance(previous + " " + firstPiece), maxWidth) << "broke too early: " << context;
      }
    }
    EXPECT_EQ(cursor, text.size()) << "text lost at the end of " << where;
  }

  void CheckText(const std::string& language, const std::string& where, const std::string& text, int maxWidth,
                 platform::FontSource& font, Counts& counts) {
    ++counts.texts;
    for (const TextSegment& segment : ParseTextTags(text, 24).Segments) {
      if (!segment.IsWait) CheckSegment(language, where, segment, maxWidth, font, counts);
    }
  }

  std::unique_ptr<platform::FileTree> tree_;
};

TEST_F(ShippedTextWrapTest, EveryMessageAndChoiceWrapsAtWordsAndKeepsPunctuationAttached) {
  const auto scripts = tree_->List("scenarios");
  ASSERT_TRUE(scripts.has_value());
  for (const char* language : localization::kLanguages) {
    SCOPED_TRACE(language);
    localization::SetLanguage(language);
    const auto face = assets::GetFontFace();
    ASSERT_NE(face, nullptr);
    auto font = face->Source();
    ASSERT_NE(font, nullptr);
    state::GameVariables vars = state::NewGameVariables();
    vars.PlayerLastName = std::string(language) == "en" ? "Umino" : "海野";
    vars.PlayerFirstName = std::string(language) == "en" ? "Minato" : "湊";
    const scenario::Processor processor(&vars, {}, nullptr);
    Counts counts;
    for (const platform::DirEntry& entry : *scripts) {
      // The map and the recall list are not scripts.
      if (entry.isDir || entry.name == "map.json" || entry.name == "recall_scenes.json") continue;
      const std::string path = "scenarios/" + entry.name;
      const auto bytes = tree_->Read(path);
      ASSERT_TRUE(bytes.has_value()) << path;
      const auto commands = assets::ParseScenario(*bytes);
      ASSERT_TRUE(commands.has_value()) << path << ": " << commands.error().message;
      for (std::size_t i = 0; i < commands->size(); ++i) {
        const assets::ScenarioCommand& command = (*commands)[i];
        const std::string where = path + " #" + std::to_string(i);
        if (command.Command == "text") {
          // The story scene shows the message without its tags, at the width beside its face picture.
          std::string message;
          const std::string text = processor.ReplaceVariables(command.Message.Get());
          for (const TextSegment& segment : ParseTextTags(text, 24).Segments) message += segment.Text;
          int width = 672;
          if (!command.FaceImage.empty()) {
            if (const auto picture = assets::GetImage(command.FaceImage)) width = 656 - picture->Width();
          }
          CheckText(language, where, message, width, *font, counts);
        }
        for (const types::Choice& choice : command.Choices) {
          CheckText(language, where + " choice", processor.ReplaceVariables(choice.Text.Get()), ChoiceHandler::kWidth,
                    *font, counts);
        }
      }
    }
    // The walk really covered the shipped texts, and many of them need more than one line.
    EXPECT_GT(counts.texts, 200);
    EXPECT_GT(counts.wrapBreaks, 50);
  }
}

}  // namespace
}  // namespace velmora::ui
