/*
 * Loads UI texts from in-memory trees and from the shipped content, then checks lookup, fallback,
 * formatting and the lines logged on the way. Language and texts are global state: InitUITexts
 * fills the texts, SetLanguage picks the language, and UI, UIF and Novel read from both. Each test
 * that changes this state therefore ends with ResetLocalization, through the fixture or by its own
 * call.
 */
#include "game/localization/localization.h"

#include <gtest/gtest.h>

#include "game/types/types.h"
#include "test_support.h"

namespace velmora::localization {
namespace {

using testing::LogCapture;
using testing::ToBytes;

// The tree covers three outcomes: ja and en load, zh-CN fails because its value is a number and
// not a string, and zh-TW has no file.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_ = platform::MakeMemoryTree({
        {"locales/ja/ui.json",
         ToBytes(R"({"menu_new_game":"はじめから","only_ja":"日本語だけ","shop_price_format":"%d円"})")},
        {"locales/en/ui.json",
         ToBytes(
             R"({"menu_new_game":"New Game","shop_price_format":"%d coins","pct":"%d%% of %d","pad":"%02d:%02d"})")},
        {"locales/zh-CN/ui.json", ToBytes(R"({"menu_new_game": 5})")},
    });
    // Swallows the loading messages and warnings, which the tests don't expect in their own
    // captures.
    LogCapture quiet;
    ASSERT_TRUE(InitUITexts(tree_.get()).has_value());
  }
  void TearDown() override { ResetLocalization(); }
  std::unique_ptr<platform::FileTree> tree_;
};

TEST_F(LocalizationTest, LoadsEachLanguageAndLogsFailures) {
  LogCapture log;
  // Loading again over the texts from SetUp reports the same counts, 3 and 4. One language that
  // loads is enough for success; the broken and the absent one only cause warnings.
  ASSERT_TRUE(InitUITexts(tree_.get()).has_value());
  EXPECT_EQ(log.lines[0], "Loaded 3 UI texts for ja");
  EXPECT_EQ(log.lines[1], "Loaded 4 UI texts for en");
  EXPECT_TRUE(log.lines[2].starts_with("Warning: Failed to parse UI texts for zh-CN: ")) << log.lines[2];
  EXPECT_EQ(log.lines[3],
            "Warning: Failed to load UI texts for zh-TW: open locales/zh-TW/ui.json: file does not exist");

  const auto empty = platform::MakeMemoryTree({});
  // Only when not a single language can be loaded does the call return an error.
  const auto none = InitUITexts(empty.get());
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error().message, "no UI texts loaded for any language");
  EXPECT_EQ(InitUITexts(nullptr).error().message, "invalid file system interface");
}

TEST_F(LocalizationTest, LooksUpWithJapaneseFallback) {
  const struct {
    const char* language;
    const char* key;
    const char* text;
    const char* logLine;  // nullptr: nothing logged
  } cases[] = {
      {"en", "menu_new_game", "New Game", nullptr},
      {"en", "only_ja", "日本語だけ", "Using Japanese fallback for key: only_ja"},
      {"", "menu_new_game", "はじめから", "Using Japanese fallback for key: menu_new_game"},
      {"zh-CN", "menu_new_game", "はじめから", "Using Japanese fallback for key: menu_new_game"},
      {"ja", "missing", "missing", "UI text not found: missing"},
      {"en", "missing", "missing", "UI text not found: missing"},
      {"xx", "only_ja", "日本語だけ", "Using Japanese fallback for key: only_ja"},
  };
  // The order is the current language, then Japanese, then the key itself. For zh-CN the whole
  // file was rejected, so it acts like the unknown code xx.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + "/" + c.key);
    // Set before the capture starts, since SetLanguage logs a line of its own.
    SetLanguage(c.language);
    LogCapture log;
    EXPECT_EQ(UI(c.key), c.text);
    if (c.logLine == nullptr) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_EQ(log.lines, std::vector<std::string>{c.logLine});
    }
    // A text drawn every frame is reported once.
    LogCapture again;
    // The second lookup gives the same text without logging. The rows also show that a language
    // switch ends this silence: "missing" is reported under ja and once more under en.
    EXPECT_EQ(UI(c.key), c.text);
    EXPECT_TRUE(again.lines.empty());
  }
}

TEST_F(LocalizationTest, FormatsDirectivesSafely) {
  SetLanguage("en");
  EXPECT_EQ(UIF("shop_price_format", {500}), "500 coins");
  // The doubled percent sign takes no argument, so 7 goes to the second %d.
  EXPECT_EQ(UIF("pct", {40, 7}), "40% of 7");
  EXPECT_EQ(UIF("pad", {5, 12}), "05:12");
  const struct {
    const char* format;
    std::initializer_list<std::int64_t> args;
    const char* out;
  } cases[] = {
      {"%d and %d", {1}, "1 and %d"},  // a missing argument keeps the directive
      {"%d", {1, 2, 3}, "1"},          // surplus arguments are dropped
      {"%s %x %", {1}, "%s %x %"},     // directives we do not fill stay as written
      {"%02d", {-3}, "-3"},           {"%02d", {123}, "123"}, {"%d", {INT64_MIN}, "-9223372036854775808"},
      {"100%%", {}, "100%"},
  };
  // The width in %02d is a minimum that counts the minus sign: -3 is already two characters and
  // gets no zero, and 123 is not cut.
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.out) << c.format;
}

TEST_F(LocalizationTest, NovelTextsFallBackQuietlyToJapanese) {
  // Each language has a key that the other lacks, so one lookup is direct and one has to fall
  // back.
  InitNovelTexts({{"ja", {{"work_novel_1", "ja text"}}}, {"en", {{"work_novel_2", "en text"}}}});
  SetLanguage("en");
  LogCapture log;
  EXPECT_EQ(Novel("work_novel_2"), "en text");
  EXPECT_EQ(Novel("work_novel_1"), "ja text");
  EXPECT_TRUE(log.lines.empty());
  // Unlike UI, Novel stays silent on a Japanese fallback; only a key found in neither language is
  // logged, and then the key is returned.
  EXPECT_EQ(Novel("work_novel_3"), "work_novel_3");
  EXPECT_EQ(log.lines, std::vector<std::string>{"Novel text not found: work_novel_3"});
}

TEST_F(LocalizationTest, LocalizedStringPicksLanguageThenJapaneseThenAny) {
  const types::LocalizedString plain{{{"ja", "abc"}}};
  const types::LocalizedString onlyEnglish{{{"en", "hello"}}};
  const types::LocalizedString both{{{"en", "hello"}, {"ja", "こんにちは"}}};
  const types::LocalizedString none{};
  // The result must not depend on the language when there is a single text or none: the one text
  // is used, or an empty string.
  for (const char* language : kLanguages) {
    SetLanguage(language);
    EXPECT_EQ(plain.Get(), "abc");
    EXPECT_EQ(onlyEnglish.Get(), "hello");
    EXPECT_EQ(none.Get(), "");
  }
  // There is no zh-TW text here, so Japanese wins over English although English is listed first.
  SetLanguage("zh-TW");
  EXPECT_EQ(both.Get(), "こんにちは");
  SetLanguage("en");
  EXPECT_EQ(both.Get(), "hello");
}

TEST(ShippedUITextsTest, ShopPricesAreThePriceFollowedByTheCurrencyWord) {
  const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
  {
    LogCapture quiet;
    ASSERT_TRUE(InitUITexts(content.get()).has_value());
  }
  const struct {
    const char* language;
    const char* price;
  } cases[] = {{"ja", "500円"}, {"en", "500 yen"}, {"zh-CN", "500日元"}, {"zh-TW", "500日圓"}};
  for (const auto& c : cases) {
    SetLanguage(c.language);
    LogCapture log;
    EXPECT_EQ(UIF("shop_price_format", {500}), c.price) << c.language;
    // A fallback to Japanese would have logged a line, so an empty log shows that the text is the
    // language's own.
    EXPECT_TRUE(log.lines.empty()) << c.language << " has its own text";
  }
  // No fixture is used here, so the global texts and language have to be reset by hand.
  ResetLocalization();
}

TEST(WindowTitleTest, EveryLanguageHasTheGameTitle) {
  for (const char* language : {"ja", "en", "zh-CN", "zh-TW", "", "xx"}) EXPECT_EQ(GetWindowTitle(language), "Velmora");
}

TEST(LanguageTest, SetLanguageLogsAndAcceptsAnyCode) {
  LogCapture log;
  SetLanguage("zh-CN");
  EXPECT_EQ(GetLanguage(), "zh-CN");
  // The empty code is stored as it is, not replaced by a default.
  SetLanguage("");
  EXPECT_EQ(GetLanguage(), "");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Language changed to: zh-CN", "Language changed to: "}));
  ResetLocalization();
}

}  // namespace
}  // namespace velmora::localization
