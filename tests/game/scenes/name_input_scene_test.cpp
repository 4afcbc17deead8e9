// The name input: typing into the two fields (limit, refused characters, malformed text, key
// repeat, caret placement), the input method's composition and the keys it owns, the
// confirmation dialog, and the three ways into the opening with the chosen names.
#include "game/scenes/name_input_scene.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/animation/allocation_counter.h"
#include "game/assets/assets.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/story_harness.h"
#include "game/ui/keyboard_bridge.h"
#include "platform/font.h"
#include "platform/input.h"

namespace velmora::scenes {
namespace {

using platform::Key;

constexpr const char* kDefaultLast = "海野";
constexpr const char* kDefaultFirst = "湊";

class NameInputTest : public testing::StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    // The opening shows the two names, so a started game can be read off its first message.
    LoadContent({testing::Script("scenarios/opening.json",
                                 R"([{"command": "text", "message": "{player_last_name}|{player_first_name}"}])")});
    vars_ = std::make_shared<state::GameVariables>(state::NewGameVariables());
    name_ = NameInputScene::NewNameInputScene(vars_);
    SetScene(name_);
  }
  void TearDown() override {
    name_.reset();
    vars_.reset();
    StoryTest::TearDown();
  }

  // One tick with whatever the collector gathered.
  void Step() { ASSERT_TRUE(runner_->Tick(game_, input_.NextTick()).has_value()); }
  void Type(const std::string& text) {
    input_.Text(text);
    Step();
  }
  // Down for one tick, up before the next.
  void Press(Key key) {
    input_.KeyDown(key);
    Step();
    input_.KeyUp(key);
  }
  void TapAt(const NameInputRect& rect) { Tap(rect.x + rect.w / 2, rect.y + rect.h / 2); }

  [[nodiscard]] nlohmann::ordered_json Dump() const {
    nlohmann::ordered_json out;
    name_->DumpState(out);
    return out["name_input"];
  }
  [[nodiscard]] bool Started() const { return GetScene() != name_; }
  // The story scene that followed, or null.
  [[nodiscard]] MainScene* Story() const { return dynamic_cast<MainScene*>(GetScene().get()); }
  void ExpectStartedWith(const std::string& last, const std::string& first) {
    ASSERT_TRUE(Started());
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(&Story()->Variables(), vars_.get());
    EXPECT_EQ(vars_->PlayerLastName, last);
    EXPECT_EQ(vars_->PlayerFirstName, first);
    EXPECT_EQ(Story()->Message(), last + "|" + first);
    EXPECT_TRUE(name_->HasLeft());
    EXPECT_FALSE(name_->IsTextInputActive());
  }

  std::shared_ptr<state::GameVariables> vars_;
  std::shared_ptr<NameInputScene> name_;
};

TEST_F(NameInputTest, StartsOnTheFamilyNameWithEmptyFields) {
  Tick();
  const auto dump = Dump();
  EXPECT_EQ(dump["active_field"], 0);
  EXPECT_EQ(dump["last_name"], "");
  EXPECT_EQ(dump["first_name"], "");
  EXPECT_EQ(dump["caret"], 0);
  EXPECT_EQ(dump["composing"], "");
  EXPECT_EQ(dump["confirming"], false);
  EXPECT_EQ(name_->Kind(), "name_input");
}

TEST_F(NameInputTest, AnEleventhCharacterIsRefusedWhereverTheCaretIs) {
  Type("abcdefghij");
  Type("k");
  EXPECT_EQ(name_->LastName(), "abcdefghij");
  EXPECT_EQ(name_->Caret(), 10U);
  // At the front of a full field the typed character is refused; the last one is not pushed out.
  for (int i = 0; i < 10; ++i) Press(Key::Left);
  Type("Z");
  EXPECT_EQ(name_->LastName(), "abcdefghij");
  EXPECT_EQ(name_->Caret(), 0U);
  // Counted in code points: ten kana fill the field.
  Press(Key::Tab);
  Type("あいうえおかきくけこさし");
  EXPECT_EQ(name_->FirstName(), "あいうえおかきくけこ");
}

TEST_F(NameInputTest, TextAndEnterInOneTickStartWithTenCharacters) {
  input_.Text("abcdefghijKLM");
  input_.KeyDown(Key::Enter);
  Step();
  ExpectStartedWith("abcdefghij", kDefaultFirst);
}

// Typing faster than the game runs: the whole sequence arrives between two ticks.
TEST_F(NameInputTest, KeysTypedWithinOneTickKeepTheirOrder) {
  input_.Text("Sato");
  input_.KeyDown(Key::Tab);
  input_.KeyUp(Key::Tab);
  input_.Text("K");
  input_.Text("ai");
  input_.KeyDown(Key::Backspace);
  input_.KeyUp(Key::Backspace);
  input_.Text("i");
  input_.KeyDown(Key::Enter);
  for (int tick = 0; tick < 6 && !Started(); ++tick) Step();
  ExpectStartedWith("Sato", "Kai");
}

TEST_F(NameInputTest, BothFieldsEmptyConfirmAndYesTakeTheDefaultNames) {
  TapAt(NameInputScene::kConfirmButton);
  ASSERT_TRUE(name_->IsConfirming());
  EXPECT_EQ(Dump()["pending_last_name"], kDefaultLast);
  EXPECT_EQ(Dump()["pending_first_name"], kDefaultFirst);
  TapAt(NameInputScene::kYesButton);
  ExpectStartedWith(kDefaultLast, kDefaultFirst);
}

TEST_F(NameInputTest, EnterWithOnlyAGivenNameStartsAtOnceWithTheDefaultFamilyName) {
  Press(Key::Tab);
  Type("Taro");
  Press(Key::Enter);
  ExpectStartedWith(kDefaultLast, "Taro");
}

// Every way out reaches the opening with the chosen names in its placeholders.
TEST_F(NameInputTest, EveryWayOutStartsTheOpeningWithTheChosenNames) {
  struct Way {
    const char* name;
    std::function<void()> leave;
    std::string last, first;
  };
  const std::vector<Way> ways = {
      {"enter", [this] { Press(Key::Enter); }, "Yamada", "Taro"},
      {"confirm then yes",
       [this] {
         TapAt(NameInputScene::kConfirmButton);
         TapAt(NameInputScene::kYesButton);
       },
       "Yamada", "Taro"},
      {"confirm then enter",
       [this] {
         TapAt(NameInputScene::kConfirmButton);
         Press(Key::Enter);
       },
       "Yamada", "Taro"},
      {"default then yes",
       [this] {
         TapAt(NameInputScene::kDefaultButton);
         TapAt(NameInputScene::kYesButton);
       },
       kDefaultLast, kDefaultFirst},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    vars_ = std::make_shared<state::GameVariables>(state::NewGameVariables());
    name_ = NameInputScene::NewNameInputScene(vars_);
    SetScene(name_);
    Type("Yamada");
    Press(Key::Tab);
    Type("Taro");
    way.leave();
    ExpectStartedWith(way.last, way.first);
  }
}

TEST_F(NameInputTest, EscapeInTheDialogReturnsToTheUnchangedFields) {
  Type("Yamada");
  Press(Key::Tab);
  Type("Taro");
  Press(Key::Left);
  TapAt(NameInputScene::kConfirmButton);
  ASSERT_TRUE(name_->IsConfirming());
  // Typing and keys other than Enter and Escape do nothing while the dialog is open.
  Type("x");
  Press(Key::Backspace);
  Press(Key::Escape);
  EXPECT_FALSE(name_->IsConfirming());
  EXPECT_FALSE(Started());
  EXPECT_EQ(name_->LastName(), "Yamada");
  EXPECT_EQ(name_->FirstName(), "Taro");
  EXPECT_EQ(name_->ActiveField(), InputField::FieldFirstName);
  EXPECT_EQ(name_->Caret(), 3U);
  // No closes it the same way.
  TapAt(NameInputScene::kDefaultButton);
  TapAt(NameInputScene::kNoButton);
  EXPECT_FALSE(name_->IsConfirming());
  EXPECT_EQ(name_->LastName(), "Yamada");
  EXPECT_FALSE(Started());
}

TEST_F(NameInputTest, HeldBackspaceRepeatsFromTheTwentyFourthTickEveryFourTicks) {
  Type("abcdefghij");
  input_.KeyDown(Key::Backspace);
  std::vector<int> deletedOnTick;
  for (int tick = 1; tick <= 40; ++tick) {
    const std::size_t before = platform::CountCodePoints(name_->LastName());
    Step();
    if (platform::CountCodePoints(name_->LastName()) < before) deletedOnTick.push_back(tick);
  }
  EXPECT_EQ(deletedOnTick, (std::vector<int>{1, 24, 28, 32, 36, 40}));
  EXPECT_EQ(name_->LastName(), "abcd");
}

TEST_F(NameInputTest, AClickPlacesTheCaretByCharacterWidths) {
  Type("abc");
  ASSERT_EQ(name_->Caret(), 3U);
  const auto face = assets::GetFontFace();
  ASSERT_NE(face, nullptr);
  const int a = face->AdvanceOf(U'a'), b = face->AdvanceOf(U'b');
  const int y = NameInputScene::kLastNameBox.y + 20;
  struct Case {
    int x;
    std::size_t caret;
  };
  for (const Case& c : {Case{205, 0}, Case{200, 0}, Case{210 + a + b / 2, 1}, Case{210 + a + b, 2}, Case{209, 0},
                        Case{700, 3}, Case{210, 0}}) {
    SCOPED_TRACE(c.x);
    Tap(c.x, y);
    EXPECT_EQ(name_->Caret(), c.caret);
  }
  // A click in the other box makes it active and leaves its caret alone.
  Tap(205, NameInputScene::kFirstNameBox.y + 20);
  EXPECT_EQ(name_->ActiveField(), InputField::FieldFirstName);
}

TEST_F(NameInputTest, EditingKeysWorkAtTheCaret) {
  Type("abcd");
  Press(Key::Left);
  Press(Key::Left);
  Press(Key::Backspace);  // before the caret
  EXPECT_EQ(name_->LastName(), "acd");
  Press(Key::Delete);  // at the caret
  EXPECT_EQ(name_->LastName(), "ad");
  EXPECT_EQ(name_->Caret(), 1U);
  Type("XY");
  EXPECT_EQ(name_->LastName(), "aXYd");
  EXPECT_EQ(name_->Caret(), 3U);
  Press(Key::Right);
  Press(Key::Right);  // already at the end
  EXPECT_EQ(name_->Caret(), 4U);
}

TEST_F(NameInputTest, MarkupControlFormatAndUndrawableCharactersAreRefused) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> refused = {
      {"open brace", "{"},
      {"close brace", "}"},
      {"tab", "\t"},
      {"line feed", "\n"},
      {"escape", "\x1b"},
      {"delete", "\x7f"},
      {"next line (C1)", "\u0085"},
      {"line separator", "\u2028"},
      {"paragraph separator", "\u2029"},
      {"left-to-right mark", "\u200e"},
      {"right-to-left mark", "\u200f"},
      {"right-to-left override", "\u202e"},
      {"first strong isolate", "\u2068"},
      {"byte order mark", "\ufeff"},
      {"zero width space", "\u200b"},
      {"zero width joiner", "\u200d"},
      {"soft hyphen", "\u00ad"},
      {"replacement character", "\ufffd"},
      {"emoji", "\U0001F600"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    Type("x" + c.text + "y");
    EXPECT_EQ(name_->LastName(), "xy");
    for (int i = 0; i < 2; ++i) Press(Key::Backspace);
    ASSERT_EQ(name_->LastName(), "");
  }
  // What a font draws is taken: letters, kana, kanji, accented letters, spaces.
  Type("Aé あ漢　");
  EXPECT_EQ(name_->LastName(), "Aé あ漢　");
  // A placeholder typed into a name never becomes one.
  Press(Key::Tab);
  Type("{wait:1}");
  EXPECT_EQ(name_->FirstName(), "wait:1");
}

TEST_F(NameInputTest, MalformedUtf8NeverEntersAName) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"truncated kana",
       "a\xE3\x81"
       "b"},
      {"lone continuation",
       "a\x80\xBF"
       "b"},
      {"overlong slash",
       "a\xC0\xAF"
       "b"},
      {"invalid byte",
       "a\xFF\xFE"
       "b"},
      {"surrogate",
       "a\xED\xA0\x80"
       "b"},
      {"truncated at the end", "ab\xF0\x9F\x98"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type(c.text);
    EXPECT_EQ(name_->LastName(), "ab");
    Press(Key::Backspace);
    Press(Key::Backspace);
    ASSERT_EQ(name_->LastName(), "");
  }
}

TEST_F(NameInputTest, NamesAreTrimmedAndABlankFieldTakesTheDefault) {
  Type("\u3000 ");
  Press(Key::Tab);
  Type(" Mary Ann\u3000");
  TapAt(NameInputScene::kConfirmButton);
  EXPECT_EQ(name_->PendingLastName(), kDefaultLast);
  EXPECT_EQ(name_->PendingFirstName(), "Mary Ann");
  Press(Key::Escape);
  Press(Key::Enter);
  ExpectStartedWith(kDefaultLast, "Mary Ann");
}

TEST_F(NameInputTest, TheCompositionIsShownButCountsOnlyOnceCommitted) {
  Type("ab");
  Press(Key::Left);
  input_.Composition("かんじ", 3);
  Step();
  EXPECT_EQ(Dump()["composing"], "かんじ");
  EXPECT_EQ(name_->LastName(), "ab");
  EXPECT_EQ(name_->Caret(), 1U);
  input_.Composition("", 0);
  input_.Text("漢字");
  Step();
  EXPECT_EQ(Dump()["composing"], "");
  EXPECT_EQ(name_->LastName(), "a漢字b");
  EXPECT_EQ(name_->Caret(), 3U);
}

// The key that commits or cancels a conversion arrives in the tick the composition ends; it
// belongs to the input method, whichever key it is.
TEST_F(NameInputTest, KeysThatEndACompositionDoNotActOnTheScene) {
  for (const Key key : {Key::Enter, Key::Backspace, Key::Tab, Key::Left, Key::Delete}) {
    SCOPED_TRACE(static_cast<int>(key));
    name_ = NameInputScene::NewNameInputScene(vars_);
    SetScene(name_);
    Type("ab");
    Press(Key::Left);
    input_.Composition("かんじ", 3);
    Step();
    input_.KeyDown(key);
    Step();  // still composing: the key goes to the input method
    input_.KeyUp(key);
    input_.Composition("", 0);
    input_.Text("漢字");
    input_.KeyDown(key);
    Step();  // the commit
    input_.KeyUp(key);
    EXPECT_FALSE(Started());
    EXPECT_EQ(name_->LastName(), "a漢字b");
    EXPECT_EQ(name_->Caret(), 3U);
    EXPECT_EQ(name_->ActiveField(), InputField::FieldLastName);
  }
  // The next Enter, with nothing composed, starts the game.
  Press(Key::Enter);
  ExpectStartedWith("a漢字b", kDefaultFirst);
}

TEST_F(NameInputTest, ACompositionBegunAndEndedWithinOneTickStillOwnsItsEnter) {
  input_.Composition("あ", 1);
  input_.Composition("", 0);
  input_.Text("あ");
  input_.KeyDown(Key::Enter);
  Step();
  input_.KeyUp(Key::Enter);
  EXPECT_FALSE(Started());
  EXPECT_EQ(name_->LastName(), "あ");
}

// Input made without the collector (the simulator's) carries only the composing text: the
// scene remembers that the last tick ended composing.
TEST_F(NameInputTest, TheSceneRemembersACompositionOpenAtItsLastTick) {
  platform::InputState composing;
  composing.composingText = "か";
  platform::SetCurrentInput(composing);
  ASSERT_TRUE(name_->Update().has_value());
  platform::InputState commit;
  commit.typedText = "可";
  commit.keyJustPressed[static_cast<std::size_t>(Key::Enter)] = true;
  commit.keyHeldTicks[static_cast<std::size_t>(Key::Enter)] = 1;
  platform::SetCurrentInput(commit);
  ASSERT_TRUE(name_->Update().has_value());
  EXPECT_FALSE(Started());
  EXPECT_EQ(name_->LastName(), "可");
  platform::InputState enter;
  enter.keyJustPressed[static_cast<std::size_t>(Key::Enter)] = true;
  enter.keyHeldTicks[static_cast<std::size_t>(Key::Enter)] = 1;
  platform::SetCurrentInput(enter);
  ASSERT_TRUE(name_->Update().has_value());
  ExpectStartedWith("可", kDefaultFirst);
}

TEST_F(NameInputTest, TheEnterThatCommitsAConversionDoesNotAnswerTheDialog) {
  TapAt(NameInputScene::kConfirmButton);
  input_.Composition("はい", 2);
  Step();
  input_.Composition("", 0);
  input_.Text("はい");
  input_.KeyDown(Key::Enter);
  Step();
  input_.KeyUp(Key::Enter);
  EXPECT_TRUE(name_->IsConfirming());
  EXPECT_FALSE(Started());
  EXPECT_EQ(name_->LastName(), "");  // text typed at the dialog goes nowhere
  Press(Key::Enter);
  ExpectStartedWith(kDefaultLast, kDefaultFirst);
}

TEST_F(NameInputTest, OneDialogActionPerTick) {
  // Yes tapped and Enter pressed together: the game starts once.
  {
    testing::LogCapture log;
    Type("Yamada");
    TapAt(NameInputScene::kConfirmButton);
    input_.KeyDown(Key::Enter);
    TapAt(NameInputScene::kYesButton);
    input_.KeyUp(Key::Enter);
    EXPECT_EQ(log.Count("Player name set to: Yamada " + std::string(kDefaultFirst)), 1);
    ExpectStartedWith("Yamada", kDefaultFirst);
  }
  // No tapped and Enter pressed together: the dialog closes and nothing else happens.
  vars_ = std::make_shared<state::GameVariables>(state::NewGameVariables());
  name_ = NameInputScene::NewNameInputScene(vars_);
  SetScene(name_);
  TapAt(NameInputScene::kDefaultButton);
  input_.KeyDown(Key::Enter);
  TapAt(NameInputScene::kNoButton);
  input_.KeyUp(Key::Enter);
  EXPECT_FALSE(name_->IsConfirming());
  EXPECT_FALSE(Started());
  // Enter and a tap on Confirm together while editing: the game starts, no dialog opens.
  testing::LogCapture log;
  input_.KeyDown(Key::Enter);
  TapAt(NameInputScene::kConfirmButton);
  EXPECT_FALSE(name_->IsConfirming());
  EXPECT_EQ(log.Count("Player name set to: " + std::string(kDefaultLast) + " " + kDefaultFirst), 1);
  ExpectStartedWith(kDefaultLast, kDefaultFirst);
}

TEST_F(NameInputTest, AKeyboardResultFillsItsFieldThroughTheSameRules) {
  ui::DeliverKeyboardResult("{Sato}\u202eHanako-san", 1);
  Step();
  EXPECT_EQ(name_->FirstName(), "SatoHanako");
  EXPECT_EQ(name_->LastName(), "");
  Press(Key::Tab);
  EXPECT_EQ(name_->Caret(), 10U);     // at the end of the delivered text
  ui::DeliverKeyboardResult("x", 7);  // no such field: dropped
  Step();
  EXPECT_EQ(name_->FirstName(), "SatoHanako");
  EXPECT_EQ(name_->LastName(), "");
}

TEST_F(NameInputTest, TextInputFollowsTheCaretAndStopsOnLeaving) {
  EXPECT_FALSE(name_->IsTextInputActive());
  Tick();
  ASSERT_TRUE(name_->IsTextInputActive());
  EXPECT_EQ(name_->TextInputRect(), (NameInputRect{210, 195, 550, 50}));
  const auto face = assets::GetFontFace();
  ASSERT_NE(face, nullptr);
  Type("ab");
  const int ab = face->Advance("ab");
  EXPECT_EQ(name_->TextInputRect(), (NameInputRect{210 + ab, 195, 550 - ab, 50}));
  Press(Key::Tab);
  EXPECT_EQ(name_->TextInputRect(), (NameInputRect{210, 275, 550, 50}));
  const auto dump = Dump();
  EXPECT_EQ(dump["text_input"]["active"], true);
  EXPECT_EQ(dump["text_input"]["rect"], (nlohmann::ordered_json{210, 275, 550, 50}));
  Press(Key::Enter);
  ASSERT_TRUE(Started());
  EXPECT_FALSE(name_->IsTextInputActive());
  // A scene that has left stays out of the way if it is updated again.
  platform::SetCurrentInput({});
  ASSERT_TRUE(name_->Update().has_value());
  EXPECT_FALSE(name_->IsTextInputActive());
}

TEST_F(NameInputTest, RedrawsOnlyOnChangeOrWhenTheCaretBlinks) {
  platform::SetCurrentInput({});
  const auto tick = [&] {
    EXPECT_TRUE(name_->Update().has_value());
    const bool redraw = name_->NeedsRedraw();
    name_->Draw(Screen());
    return redraw;
  };
  EXPECT_TRUE(tick());  // the first picture
  for (int i = 2; i < 30; ++i) EXPECT_FALSE(tick()) << i;
  EXPECT_TRUE(tick());  // tick 30: the caret's blink phase flips
  EXPECT_FALSE(tick());
  platform::InputState typed;
  typed.typedText = "a";
  platform::SetCurrentInput(typed);
  EXPECT_TRUE(tick());
}

TEST_F(NameInputTest, IdleTicksDoNotAllocate) {
  Type("山田");
  input_.Composition("かな", 2);
  Step();
  Step();  // the composition is now an unchanged part of the input
  const platform::InputState idle = platform::CurrentInput();
  ASSERT_EQ(idle.composingText, "かな");
  ASSERT_TRUE(idle.typedText.empty());
  for (int i = 0; i < 2; ++i) {  // glyphs drawn once, both blink phases seen
    for (int t = 0; t < 60; ++t) {
      ASSERT_TRUE(name_->Update().has_value());
      name_->Draw(Screen());
    }
    if (i == 0) TapAt(NameInputScene::kConfirmButton);  // and the dialog
    platform::SetCurrentInput(idle);
  }
  ASSERT_TRUE(name_->IsConfirming());
  testing::AllocationCounter counter;
  for (int t = 0; t < 120; ++t) {
    ASSERT_TRUE(name_->Update().has_value());
    name_->Draw(Screen());
  }
  EXPECT_EQ(counter.Count(), 0);
}

TEST(NameInputCollector, MarksEveryTickAnyCompositionWasOpenIn) {
  platform::InputCollector input;
  EXPECT_FALSE(input.NextTick().composingDuringTick);
  input.Composition("a", 1);  // begun and ended between two ticks
  input.Composition("", 0);
  input.Text("a");
  EXPECT_TRUE(input.NextTick().composingDuringTick);
  EXPECT_FALSE(input.NextTick().composingDuringTick);
  input.Composition("か", 1);
  EXPECT_TRUE(input.NextTick().composingDuringTick);
  EXPECT_TRUE(input.NextTick().composingDuringTick);  // still open
  input.Composition("", 0);                           // committed: open at the end of the last tick
  EXPECT_TRUE(input.NextTick().composingDuringTick);
  EXPECT_FALSE(input.NextTick().composingDuringTick);
}

TEST(NameInputRules, TakeNameTrimsSpacesAtBothEnds) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c :
       {Case{"  Taro  ", "Taro"}, Case{"\u3000山田\u3000", "山田"}, Case{"", "fallback"},
        Case{" \u3000 \u00a0", "fallback"}, Case{"Mary Ann", "Mary Ann"}, Case{"a\u3000b", "a\u3000b"}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NameInputScene::TakeName(c.in, "fallback"), c.out);
  }
}

}  // namespace
}  // namespace velmora::scenes
