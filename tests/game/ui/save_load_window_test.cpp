// The save/load window: scrolling by wheel, swipe and scroll bar, the overwrite question, which
// rows act in which mode, the close button's side, the keys, a failed save's message, damaged
// slots and names too long for their row.
#include "game/ui/save_load_window.h"

#include <gtest/gtest.h>

#include "game/scenes/story_harness.h"
#include "game/state/save_slots.h"
#include "platform/font.h"
#include "platform/input.h"

namespace velmora::ui {
namespace {

using testing::LogCapture;
using testing::StoryTest;

// The screen's pixels in a rectangle, row by row.
std::vector<std::uint8_t> Pixels(const platform::Image& image, int x, int y, int width, int height) {
  const auto all = image.ReadPixels();
  std::vector<std::uint8_t> out;
  if (!all) return out;
  for (int row = y; row < y + height; ++row) {
    const auto start =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.Width()) + static_cast<std::size_t>(x)) * 4;
    out.insert(out.end(), all->begin() + static_cast<std::ptrdiff_t>(start),
               all->begin() + static_cast<std::ptrdiff_t>(start + static_cast<std::size_t>(width) * 4));
  }
  return out;
}

class SaveLoadWindowTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    Files files;
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    for (const char* picture : {"ui/close.png", "ui/heart.png", "ui/aya_save.png"}) {
      files.emplace_back(picture, content->Read(picture).value());
    }
    LoadContent(std::move(files), 0);
    window_ = std::make_unique<SaveLoadWindow>();
  }

  void Show(SaveLoadMode mode) {
    window_->Show(
        mode,
        [this](int slot) {
          saved_.push_back(slot);
          ASSERT_TRUE(state::SaveSlot(slot, state::NewGameVariables(), "map.json", "").has_value());
        },
        [this](int slot) { loaded_.push_back(slot); }, [this] { ++closed_; });
  }
  // One tick of the window with what the collector gathered.
  void Step() {
    platform::SetCurrentInput(collector_.NextTick());
    window_->Update();
  }
  void Press(int x, int y) {
    collector_.MouseButton(true, x, y);
    Step();
  }
  void Move(int x, int y) {
    collector_.MouseMove(x, y);
    Step();
  }
  void Release(int x, int y) {
    collector_.MouseButton(false, x, y);
    Step();
  }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  // The centre of shown row k.
  static std::pair<int, int> Row(int k) {
    return {400, SaveLoadWindow::kListTop + SaveLoadWindow::kRowHeight * k + 30};
  }

  std::unique_ptr<SaveLoadWindow> window_;
  platform::InputCollector collector_;
  std::vector<int> saved_, loaded_;
  int closed_ = 0;
};

TEST_F(SaveLoadWindowTest, TheWheelScrollsOneRowATickWithinTheList) {
  Show(SaveLoadMode::Load);
  ASSERT_EQ(window_->Slots().size(), 32u);
  for (int i = 0; i < 30; ++i) {
    collector_.Wheel(0, -1);
    Step();
  }
  EXPECT_EQ(window_->ScrollOffset(), 27);  // the last five: manual slots 26 ... 30
  EXPECT_EQ(window_->Slots()[27].SlotNumber, 26);
  collector_.Wheel(0, 2);
  Step();
  EXPECT_EQ(window_->ScrollOffset(), 26);
}

TEST_F(SaveLoadWindowTest, AUsedSlotIsWrittenOverOnlyAfterYes) {
  ASSERT_TRUE(state::SaveSlot(1, state::NewGameVariables(), "map.json", "").has_value());
  Show(SaveLoadMode::Save);
  const auto [x, y] = Row(2);  // autosave 91, autosave 92, then slot 1
  Click(x, y);
  ASSERT_TRUE(window_->IsDialogVisible());
  EXPECT_TRUE(saved_.empty());
  Click(580, 310);  // no
  EXPECT_FALSE(window_->IsDialogVisible());
  EXPECT_TRUE(saved_.empty());
  Click(x, y);
  Click(380, 310);  // yes
  EXPECT_EQ(saved_, std::vector<int>{1});
  EXPECT_TRUE(window_->IsVisible()) << "the window stays open after a save";

  // The keys answer too.
  Click(x, y);
  collector_.KeyDown(platform::Key::Enter);
  Step();
  collector_.KeyUp(platform::Key::Enter);
  EXPECT_EQ(saved_, (std::vector<int>{1, 1}));
}

TEST_F(SaveLoadWindowTest, RowsActByModeAndKind) {
  ASSERT_TRUE(state::AutoSave(state::NewGameVariables(), "map.json", "").has_value());
  Show(SaveLoadMode::Save);
  Click(Row(0).first, Row(0).second);  // a used autosave cannot be written by hand
  EXPECT_FALSE(window_->IsDialogVisible());
  Click(Row(3).first, Row(3).second);  // empty slot 2: saved at once
  EXPECT_EQ(saved_, std::vector<int>{2});
  EXPECT_FALSE(window_->Slots()[3].IsEmpty) << "the list shows the new save";

  Show(SaveLoadMode::Load);
  Click(Row(4).first, Row(4).second);  // empty slot 3: nothing
  EXPECT_TRUE(loaded_.empty());
  Click(Row(0).first, Row(0).second);  // a used autosave loads
  EXPECT_EQ(loaded_, std::vector<int>{91});
}

TEST_F(SaveLoadWindowTest, APressThatMovesScrollsAndOneThatBarelyMovesActivates) {
  ASSERT_TRUE(state::SaveSlot(4, state::NewGameVariables(), "map.json", "").has_value());
  Show(SaveLoadMode::Load);
  const auto [x, y] = Row(4);  // slot 3
  Press(x, y);
  Move(x, y - 25);
  Move(x, y - 85);
  Release(x, y - 85);
  EXPECT_EQ(window_->ScrollOffset(), 1) << "85 pixels up: one row";
  EXPECT_TRUE(loaded_.empty()) << "a swipe activates nothing";
  // Slot 4 now stands in row 4; a press moving 15 pixels is still a tap on it.
  Press(x, y);
  Move(x, y - 15);
  Release(x, y - 15);
  EXPECT_EQ(loaded_, std::vector<int>{4});
}

TEST_F(SaveLoadWindowTest, TheScrollBarJumpsAndDrags) {
  Show(SaveLoadMode::Load);
  EXPECT_EQ(window_->Thumb().Height, 61);
  Click(930, 450);  // low in the track: as far as the range allows
  EXPECT_EQ(window_->ScrollOffset(), 27);
  Click(930, 60);
  EXPECT_EQ(window_->ScrollOffset(), 0);
  const int free = window_->Track().Height - window_->Thumb().Height;
  Press(930, 70);
  ASSERT_TRUE(window_->IsDragging());
  Move(930, 70 + free);
  EXPECT_EQ(window_->ScrollOffset(), 27);
  Release(930, 70 + free);
  EXPECT_FALSE(window_->IsDragging());
}

TEST_F(SaveLoadWindowTest, TheCloseButtonStandsOnThePanelsSideAndEscapeCloses) {
  Show(SaveLoadMode::Load);
  EXPECT_EQ(window_->CloseButton().X, 940 - window_->CloseButton().Width);
  state::SetCommandPanelPosition(false);
  Show(SaveLoadMode::Load);
  EXPECT_EQ(window_->CloseButton().X, 20);
  const WindowRect close = window_->CloseButton();
  Click(close.X + 5, close.Y + 5);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(closed_, 1);
  Show(SaveLoadMode::Save);
  collector_.KeyDown(platform::Key::Escape);
  Step();
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(closed_, 2);
}

// The owner tells the window why a save failed: the window shows it in the dialog's frame,
// stays open on the unchanged list, answers with the cancel sound, and a tap or key closes it.
TEST_F(SaveLoadWindowTest, AFailedSaveIsShownUntilATapAndTheWindowStaysOpen) {
  struct Case {
    state::SaveFailure reason;
    const char* key;
  };
  const Case cases[] = {{state::SaveFailure::DiskFull, "save_failed_disk_full"},
                        {state::SaveFailure::ReadOnly, "save_failed_read_only"},
                        {state::SaveFailure::NoPermission, "save_failed_permission"},
                        {state::SaveFailure::Other, "save_failed_other"}};
  ASSERT_TRUE(state::SaveSlot(2, state::NewGameVariables(), "map.json", "").has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    window_->Show(
        SaveLoadMode::Save,
        [&](int slot) {
          saved_.push_back(slot);
          window_->ShowSaveFailure(c.reason);
        },
        nullptr, [this] { ++closed_; });
    const auto before = window_->Slots();
    LogCapture log;
    Click(Row(2).first, Row(2).second);  // empty slot 1: saved at once, and it fails
    ASSERT_TRUE(window_->Notice().Visible);
    EXPECT_NE(localization::UI(c.key), c.key) << "a text of the game";
    EXPECT_EQ(window_->Notice().Message, localization::UI(c.key));
    EXPECT_TRUE(window_->IsVisible());
    EXPECT_EQ(window_->Slots(), before);
    EXPECT_EQ(log.Count("Audio not found in registry: cancel"), 1);
    EXPECT_EQ(log.Count("Audio not found in registry: decision"), 0);
    // Drawn in the dialog's frame over the list.
    Screen().Fill({0, 0, 0, 255});
    window_->Draw(Screen());
    const auto shown = Pixels(Screen(), 280, 190, 400, 160);
    // The wheel does not scroll while it is shown; Escape closes it, not the window.
    collector_.Wheel(0, -1);
    Step();
    EXPECT_EQ(window_->ScrollOffset(), 0);
    collector_.KeyDown(platform::Key::Escape);
    Step();
    collector_.KeyUp(platform::Key::Escape);
    EXPECT_FALSE(window_->Notice().Visible);
    EXPECT_TRUE(window_->IsVisible());
    EXPECT_EQ(closed_, 0);
    Screen().Fill({0, 0, 0, 255});
    window_->Draw(Screen());
    EXPECT_NE(Pixels(Screen(), 280, 190, 400, 160), shown);

    // Over a used slot: the question, yes, and the message; a tap anywhere closes it.
    Click(Row(3).first, Row(3).second);
    ASSERT_TRUE(window_->IsDialogVisible());
    log.lines.clear();
    Click(380, 310);
    EXPECT_FALSE(window_->IsDialogVisible());
    ASSERT_TRUE(window_->Notice().Visible);
    EXPECT_EQ(log.Count("Audio not found in registry: cancel"), 1);
    EXPECT_EQ(log.Count("Audio not found in registry: decision"), 0);
    Click(50, 500);
    EXPECT_FALSE(window_->Notice().Visible);
    EXPECT_TRUE(window_->IsVisible());
  }
  EXPECT_EQ(saved_, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
}

// Every failure reads in every language in at most two lines of the dialog, above its OK button,
// and the OK button is drawn.
TEST_F(StoryTest, AFailedSavesMessageFitsAboveItsButtonInEveryLanguage) {
  Files files;
  const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
  for (const char* path :
       {"fonts/fusion-pixel-12px-monospaced-zh_hans.ttf", "fonts/fusion-pixel-12px-monospaced-zh_hant.ttf",
        "locales/en/ui.json", "locales/zh-CN/ui.json", "locales/zh-TW/ui.json"}) {
    files.emplace_back(path, content->Read(path).value());
  }
  LoadContent(std::move(files), 0);
  SaveLoadWindow window;
  const std::pair<state::SaveFailure, const char*> failures[] = {
      {state::SaveFailure::DiskFull, "save_failed_disk_full"},
      {state::SaveFailure::ReadOnly, "save_failed_read_only"},
      {state::SaveFailure::NoPermission, "save_failed_permission"},
      {state::SaveFailure::Other, "save_failed_other"}};
  for (const char* language : {"ja", "en", "zh-CN", "zh-TW"}) {
    localization::SetLanguage(language);
    window.Show(SaveLoadMode::Save, nullptr, nullptr, nullptr);
    for (const auto& [reason, key] : failures) {
      SCOPED_TRACE(::testing::Message() << language << " " << key);
      window.ShowSaveFailure(reason);
      EXPECT_NE(window.Notice().Message, key);
      EXPECT_GE(window.Notice().Lines.size(), 1u);
      EXPECT_LE(window.Notice().Lines.size(), 2u);
      Screen().Fill({0, 0, 0, 255});
      window.Draw(Screen());
      // The button's green, left of its label.
      const auto pixel = Pixels(Screen(), 435, 295, 1, 1);
      EXPECT_EQ(pixel, (std::vector<std::uint8_t>{80, 120, 80, 255}));
    }
    window.Hide();
  }
  localization::SetLanguage("ja");
}

// A file that stands in a slot but cannot be used is listed as damaged: it does not load, and
// saving over it asks first and keeps the file aside.
TEST_F(SaveLoadWindowTest, ADamagedSlotIsListedAsSuchAndNeverLoads) {
  ASSERT_TRUE(state::WriteFileAtomic(state::GetSaveFilePath(1), "{\"slot_number\": 1, oops").has_value());
  std::filesystem::create_directory(state::GetSaveFilePath(2));
  LogCapture log;
  Show(SaveLoadMode::Load);
  EXPECT_EQ(log.Count("Warning: save slot 1 (savedata/save01.json) is damaged: "), 0) << "the reason follows";
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
    return line.starts_with("Warning: save slot 1 (savedata/save01.json) is damaged: ");
  }));
  EXPECT_TRUE(log.Contains(
      "Warning: save slot 2 (savedata/save02.json) is damaged: read savedata/save02.json: not a regular file"));
  ASSERT_TRUE(window_->Slots()[2].IsDamaged);
  ASSERT_TRUE(window_->Slots()[3].IsDamaged);
  EXPECT_FALSE(window_->Slots()[4].IsDamaged);
  nlohmann::ordered_json dump;
  window_->DumpState(dump);
  EXPECT_EQ(dump["slots"][2]["damaged"], true);

  // Drawn with its own text, not as an empty slot.
  const auto row = [&](int k) {
    Screen().Fill({0, 0, 0, 255});
    window_->Draw(Screen());
    // Right of the slot's label ("[01]"), which differs from row to row.
    return Pixels(Screen(), 100, SaveLoadWindow::kListTop + SaveLoadWindow::kRowHeight * k, 800, 75);
  };
  EXPECT_EQ(row(2), row(3)) << "both damaged rows look alike";
  EXPECT_NE(row(2), row(4)) << "and unlike an empty one";

  log.lines.clear();
  Click(Row(2).first, Row(2).second);
  Click(Row(3).first, Row(3).second);
  EXPECT_TRUE(loaded_.empty());
  EXPECT_TRUE(window_->IsVisible());
  EXPECT_EQ(log.Count("Audio not found in registry: cancel"), 2);

  Show(SaveLoadMode::Save);
  Click(Row(2).first, Row(2).second);
  ASSERT_TRUE(window_->IsDialogVisible()) << "asked like a used slot";
  EXPECT_TRUE(saved_.empty());
  Click(380, 310);  // yes
  EXPECT_EQ(saved_, std::vector<int>{1});
  EXPECT_EQ(testing::ReadText("savedata/save01.json.corrupt"), "{\"slot_number\": 1, oops");
  EXPECT_FALSE(window_->Slots()[2].IsDamaged);
  EXPECT_FALSE(window_->Slots()[2].IsEmpty);
}

// A name of a hundred thousand characters is cut with an ellipsis at the end of its row: the
// row's right edge and what lies beyond look as with a short name.
TEST_F(SaveLoadWindowTest, ANameIsCutToItsRow) {
  const auto face = assets::GetFontFace();
  ASSERT_NE(face, nullptr);
  const auto drawWithName = [&](const std::string& name) {
    state::GameVariables vars = state::NewGameVariables();
    vars.PlayerFirstName = name;
    EXPECT_TRUE(state::SaveSlot(1, vars, "map.json", "").has_value());
    Show(SaveLoadMode::Load);
    Screen().Fill({0, 0, 0, 255});
    window_->Draw(Screen());
    return Pixels(Screen(), SaveLoadWindow::kNameRight, SaveLoadWindow::kListTop + SaveLoadWindow::kRowHeight * 2 + 30,
                  960 - SaveLoadWindow::kNameRight, 30);
  };
  const auto shortName = drawWithName("Ken");
  EXPECT_EQ(window_->NameLine(2).find("Ken"), window_->NameLine(2).size() - 4) << window_->NameLine(2);
  for (const char* unit : {"W", "\u540d", "i"}) {
    SCOPED_TRACE(unit);
    std::string huge;
    for (int i = 0; i < 100'000; ++i) huge += unit;
    EXPECT_EQ(drawWithName(huge), shortName);
    const std::string& line = window_->NameLine(2);
    EXPECT_LE(face->Advance(line), SaveLoadWindow::kNameRight - SaveLoadWindow::kNameLeft);
    EXPECT_LE(platform::CountCodePoints(line), state::kMaxListedNameCodePoints);
    EXPECT_TRUE(line.ends_with("\u2026") || line.ends_with("...")) << line.substr(line.size() - 6);
  }
}

}  // namespace
}  // namespace velmora::ui
