// Scripts that never wait: loads that come back to themselves run in one loop (no stack grows),
// and a loop without a waiting command ends within one update, leaving for the title. Costly
// commands in such a loop run only a bounded number of times; honest chains play on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/scenes/story_harness.h"
#include "game/ui/backlog_window.h"
#include "platform/font.h"

namespace velmora::scenes {
namespace {

using testing::LogCapture;
using testing::Script;
using testing::SolidPng;
using testing::StoryTest;

// The tree the assets read, counting how often each file is read whole.
class CountingTree final : public platform::FileTree {
 public:
  explicit CountingTree(const platform::FileTree& inner) : inner_(inner) {}
  [[nodiscard]] Result<platform::Bytes> Read(std::string_view path) const override {
    const std::lock_guard lock(mutex_);
    ++reads_[std::string(path)];
    return inner_.Read(path);
  }
  [[nodiscard]] Result<std::vector<platform::DirEntry>> List(std::string_view dir) const override {
    return inner_.List(dir);
  }
  [[nodiscard]] int Reads(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto it = reads_.find(path);
    return it == reads_.end() ? 0 : it->second;
  }

 private:
  const platform::FileTree& inner_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, int> reads_;
};

int CountStartingWith(const LogCapture& log, std::string_view prefix) {
  return static_cast<int>(
      std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

std::vector<std::string> BudgetLines(const LogCapture& log) {
  static const std::regex line(R"(Error: script \S+ ran \d+ commands without waiting; leaving it)");
  std::vector<std::string> found;
  for (const std::string& l : log.lines) {
    if (std::regex_match(l, line)) found.push_back(l);
  }
  return found;
}

class StoryLoopTest : public StoryTest {};

TEST_F(StoryLoopTest, ScriptsThatNeverWaitAreLeftForTheTitle) {
  struct Case {
    const char* what;
    Files files;
    const char* line;  // the one error line; nullptr: any script of the cycle may be named
  };
  const Case cases[] = {
      {"a file that loads itself",
       {Script("scenarios/s.json", R"([{"command":"load_scenario","file":"s.json"}])")},
       "Error: script scenarios/s.json ran 100 commands without waiting; leaving it"},
      {"two files that load each other",
       {Script("scenarios/s.json", R"([{"command":"load_scenario","file":"t.json","label":"in"}])"),
        Script("scenarios/t.json", R"([{"command":"text","message":"never"},{"command":"label","name":"in"},
                                      {"command":"load_scenario","file":"s.json"}])")},
       nullptr},
      {"a label and a jump back",
       {Script("scenarios/s.json", R"([{"command":"text","message":"first"},{"command":"label","name":"top"},
                                      {"command":"jump","target":"top"}])")},
       "Error: script scenarios/s.json ran 100000 commands without waiting; leaving it"},
      {"a flag test pointing back",
       {Script("scenarios/s.json", R"([{"command":"label","name":"top"},
                                      {"command":"if_flag","name":"f","bool_value":false,"true_target":"top"},
                                      {"command":"text","message":"never"}])")},
       "Error: script scenarios/s.json ran 100000 commands without waiting; leaving it"},
      {"a flag set, time advanced and a jump",
       {Script("scenarios/s.json", R"([{"command":"label","name":"top"},
                                      {"command":"set_flag","name":"f","bool_value":true},
                                      {"command":"advance_time"},{"command":"jump","target":"top"}])")},
       "Error: script scenarios/s.json ran 100000 commands without waiting; leaving it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadContent(c.files, 0);
    LogCapture log;
    Start("scenarios/s.json");
    // The first message of a script (if any) waits for a tap; the loop runs after it.
    if (GetScene() == scene_ && scene_->Message() == "first") {
      Tick();
      Tap();
    }
    ASSERT_NE(GetScene(), nullptr);
    EXPECT_EQ(GetScene()->Kind(), "title");
    const std::vector<std::string> lines = BudgetLines(log);
    ASSERT_EQ(lines.size(), 1u);
    if (c.line != nullptr) {
      EXPECT_EQ(lines[0], c.line);
    }
    EXPECT_FALSE(log.Contains("End of scenario."));
    Tick(3);  // the game goes on at the title
    EXPECT_EQ(GetScene()->Kind(), "title");
    TearDown();
    SetUp();
  }
}

TEST_F(StoryLoopTest, ALoopOfLoadsReadsEachScriptOnceAnAdvance) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"load_scenario","file":"t.json"}])"),
               Script("scenarios/t.json", R"([{"command":"load_scenario","file":"s.json"}])")},
              0);
  const CountingTree counting(*tree_);
  assets::SetFileTree(&counting);
  LogCapture log;
  Start("scenarios/s.json");
  EXPECT_EQ(GetScene()->Kind(), "title");
  EXPECT_EQ(BudgetLines(log).size(), 1u);
  // Once to start the scene: the loop plays the copies read.
  EXPECT_EQ(counting.Reads("scenarios/s.json"), 1);
  EXPECT_EQ(counting.Reads("scenarios/t.json"), 1);
}

TEST_F(StoryLoopTest, FiniteChainsOfLoadsPlayOn) {
  // Ninety loads of one file, counted in a number, then a message; and three files in a ring
  // that stops in the second after thirty rounds.
  LoadContent({Script("scenarios/s.json", R"([{"command":"add_number","name":"n","delta":1},
                 {"command":"if_number","name":"n","operator":"<","value":90,"true_target":"again"},
                 {"command":"text","message":"loaded {n} times"},
                 {"command":"load_scenario","file":"a.json"},
                 {"command":"label","name":"again"},{"command":"load_scenario","file":"s.json"}])"),
               Script("scenarios/a.json", R"([{"command":"load_scenario","file":"b.json"}])"),
               Script("scenarios/b.json", R"([{"command":"add_number","name":"r","delta":1},
                 {"command":"if_number","name":"r","operator":">=","value":30,"true_target":"stop"},
                 {"command":"load_scenario","file":"c.json"},
                 {"command":"label","name":"stop"},{"command":"text","message":"ring stopped"}])"),
               Script("scenarios/c.json", R"([{"command":"load_scenario","file":"a.json"}])")},
              0);
  LogCapture log;
  Start("scenarios/s.json");
  ASSERT_EQ(GetScene(), scene_);
  EXPECT_EQ(scene_->Message(), "loaded {n} times");
  EXPECT_EQ(scene_->Variables().GetNumber("n"), 90);
  Tick();
  Tap();
  ASSERT_EQ(GetScene(), scene_);
  EXPECT_EQ(scene_->Message(), "ring stopped");
  EXPECT_EQ(scene_->Variables().GetNumber("r"), 30);
  EXPECT_EQ(scene_->CurrentScenarioFile(), "b.json");
  // The store names the script played, though the ring's last read was another.
  EXPECT_EQ(assets::CurrentScenarioFile(), "b.json");
  EXPECT_TRUE(BudgetLines(log).empty());
}

TEST_F(StoryLoopTest, EachAdvanceHasABudgetOfItsOwn) {
  // Two runs of 60,000 commands each, a message between them: more than one advance may run,
  // but neither alone passes the budget.
  LoadContent({Script("scenarios/s.json", R"([{"command":"label","name":"a"},
                 {"command":"add_number","name":"a","delta":1},
                 {"command":"if_number","name":"a","operator":"<","value":20000,"true_target":"a"},
                 {"command":"text","message":"half"},
                 {"command":"label","name":"b"},
                 {"command":"add_number","name":"b","delta":1},
                 {"command":"if_number","name":"b","operator":"<","value":20000,"true_target":"b"},
                 {"command":"text","message":"whole"}])")},
              0);
  LogCapture log;
  Start("scenarios/s.json");
  EXPECT_EQ(scene_->Message(), "half");
  Tick();
  Tap();
  ASSERT_EQ(GetScene(), scene_);
  EXPECT_EQ(scene_->Message(), "whole");
  EXPECT_TRUE(BudgetLines(log).empty());
}

TEST_F(StoryLoopTest, CostlyCommandsInALoopRunAFewTimesOnly) {
  // A picture that fails to decode is tried again each time, and music is decoded at each start
  // (here a sound that is missing, which each start logs): a loop of them ends far sooner.
  platform::Bytes broken = SolidPng(64, 64, {1, 2, 3, 255});
  broken.resize(broken.size() / 2);
  struct Case {
    const char* what;
    const char* body;
    const char* each;  // the line each run of the costly command logs
    int most;
  };
  const Case cases[] = {
      {"a picture", R"({"command":"bg","image":"broken"})", "Failed to load image backgrounds/broken.png", 100},
      {"music", R"({"command":"play_bgm","file":"tune"})", "BGM not found: tune", 10},
      {"an ambient sound", R"({"command":"play_ambient","file":"rain"})", "Ambient sound not found: rain", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadContent({Script("scenarios/s.json", std::string(R"([{"command":"label","name":"top"},)") + c.body +
                                                R"(,{"command":"jump","target":"top"}])"),
                 {"backgrounds/broken.png", broken}},
                0);
    LogCapture log;
    Start("scenarios/s.json");
    EXPECT_EQ(GetScene()->Kind(), "title");
    EXPECT_EQ(BudgetLines(log).size(), 1u);
    const int runs = CountStartingWith(log, c.each);
    EXPECT_GT(runs, 0);
    EXPECT_LE(runs, c.most);
    TearDown();
    SetUp();
  }
}

TEST_F(StoryLoopTest, AChoiceThatLoadsALoopLeadsToTheTitle) {
  LoadContent(
      {Script("scenarios/s.json", R"([{"command":"show_choices","choices":[{"text":"go","destination":"loop.json"}]},
                                             {"command":"text","message":"never"}])"),
       Script("scenarios/loop.json", R"([{"command":"label","name":"top"},{"command":"jump","target":"top"}])")},
      0);
  Start("scenarios/s.json");
  ASSERT_TRUE(scene_->Choices().IsActive());
  LogCapture log;
  Tap(300, 420);
  EXPECT_EQ(GetScene()->Kind(), "title");
  EXPECT_EQ(BudgetLines(log), std::vector<std::string>{
                                  "Error: script scenarios/loop.json ran 100000 commands without waiting; leaving it"});
}

TEST_F(StoryLoopTest, AReplayedSceneThatLoopsLeadsToTheTitle) {
  Files files = {
      Script("scenarios/s.json", R"([{"command":"enter_recall_mode"}])"),
      Script("scenarios/loop.json", R"([{"command":"label","name":"go"},{"command":"jump","target":"go"}])"),
      Script("scenarios/gallery.json",
             R"([{"id":"r","name":"Loop","file":"loop.json","start_target":"go","conditions":[]}])"),
  };
  // The gallery's buttons.
  const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
  const std::vector<platform::DirEntry> pictures = content->List("ui").value();
  for (const auto& entry : pictures) {
    if (entry.name.ends_with(".png")) files.emplace_back("ui/" + entry.name, content->Read("ui/" + entry.name).value());
  }
  LoadContent(std::move(files), 0);
  ASSERT_TRUE(assets::LoadRecallScenes("scenarios/gallery.json").has_value());
  Start("scenarios/s.json");
  ASSERT_EQ(scene_->CurrentState(), StateRecallGallery);
  LogCapture log;
  Tap(100, 78);   // the entry
  Tap(588, 508);  // play
  EXPECT_EQ(GetScene()->Kind(), "title");
  EXPECT_EQ(BudgetLines(log), std::vector<std::string>{
                                  "Error: script scenarios/loop.json ran 100000 commands without waiting; leaving it"});
}

class StoryMessageLimitTest : public StoryTest {};

// A message far longer than the window can show is kept to its first characters: typing,
// wrapping, drawing and the backlog then cost what a long message costs, and the story goes on.
TEST_F(StoryMessageLimitTest, AHugeMessageIsKeptToItsHead) {
  const std::string line = "The tide comes in, the tide goes out. ";  // 38 characters
  std::string huge;
  while (huge.size() < 10'000'000) huge += line;
  std::string pauses;
  while (pauses.size() < 10'000'000) pauses += "{wait:0}";
  const std::string exact(4000, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::size_t kept;  // characters of the message kept
    bool cut;          // the backlog then keeps what the window shows
  };
  const Case cases[] = {
      {"10 MB of text", huge, 4000, true},
      {"10 MB of pauses, then a word", pauses + "word", 0, true},
      {"as long as may be", exact, 4000, false},
      {"one character more", exact + "y", 4000, true},
      {"a short one with a pause", "short{wait:0.1} one", 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json script = nlohmann::json::array();
    script.push_back({{"command", "text"}, {"message", c.text}});
    script.push_back({{"command", "text"}, {"message", "after"}});
    LoadContent({Script("scenarios/s.json", script.dump())}, 3);
    Start("scenarios/s.json");
    EXPECT_EQ(platform::CountCodePoints(scene_->Message()), c.kept);
    if (c.kept > 0 && c.kept < 4000) {
      EXPECT_EQ(scene_->Message(), "short one");
    }
    if (c.kept == 4000) {
      EXPECT_TRUE(std::string_view(c.text).starts_with(scene_->Message()));
    }
    Tick(2);
    Tap();  // shown whole, and drawn
    EXPECT_TRUE(scene_->IsMessageFinished());
    EXPECT_EQ(scene_->DisplayedText(), scene_->Message());
    const std::vector<std::string> lines = scene_->MessageLines();
    std::size_t laidOut = 0;
    for (const std::string& l : lines) laidOut += l.size();
    EXPECT_LE(laidOut, scene_->Message().size());
    EXPECT_EQ(lines.empty(), c.kept == 0);
    if (c.kept > 0) {
      ASSERT_FALSE(ui::BacklogEntries().empty());
      EXPECT_EQ(ui::BacklogEntries().back().text, c.cut ? scene_->Message() : c.text);
    }
    Tap();
    EXPECT_EQ(scene_->Message(), "after");
    ui::ClearBacklog();
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace velmora::scenes
