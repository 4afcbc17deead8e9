// The story scene's messages: setting a message, the typewriter with inline pauses, completing
// on a tap, auto-play and skipping, read marks, advancing the script and loading scripts.
#include <limits>
#include <utility>
#include "config/layout.h"

#include "game/assets/assets.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/router.h"
#include "game/state/read_history.h"
#include "game/state/settings.h"
#include "game/types/script_limits.h"
#include "game/types/vocabulary.h"
#include "game/ui/command_panel.h"
#include "game/ui/input.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/log.h"

namespace velmora::scenes {

namespace {

std::int64_t Now() { return platform::GetClock().NowNanos(); }

// Ticks per typed character from the settings. A negative speed (hand-edited settings) types
// like its magnitude rather than never.
std::int64_t TicksPerCharacter() {
  const state::Settings* settings = state::CurrentSettings();
  const std::int64_t speed = settings != nullptr ? settings->TextSpeed : 3;
  if (speed >= 0) return speed;
  return speed == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -speed;
}

// Commands one advance may run before one of them waits. The shipped scripts run a few dozen
// at most between two waits (a menu's tests, a scene's set-up); a hundred thousand is far past
// any script written by hand, and a loop that never waits still ends within a fraction of a
// second.
constexpr std::int64_t kCommandBudget = 100'000;

// What a command costs against the budget, about in proportion to its time, so that a loop of
// costly commands ends as soon as a loop of flag tests: starting music or an ambient sound
// decodes the whole track; reading a script, showing a character or a background may read and
// decode files (a picture that fails to decode is tried again each time); a sound effect is
// decoded once, and a condition list is as long as the script makes it.
std::int64_t CommandCost(const assets::ScenarioCommand& command) {
  const types::CommandWord* word = types::FindCommand(command.Command);
  if (word == nullptr) return 1;
  using Op = types::CommandId;
  switch (word->id) {
    case Op::PlayBgm:
    case Op::FadeinBgm:
    case Op::PlayAmbient: return 10'000;
    case Op::LoadScenario:
    case Op::RecallSceneEnd:
    case Op::ShowChar:
    case Op::Bg: return 1000;
    case Op::PlaySe:
    case Op::HideChar: return 100;
    case Op::IfFlags: return 1 + static_cast<std::int64_t>(command.Conditions.size());
    default: return 1;
  }
}

// The bytes of a message's tagged text that are read: room for the characters kept and many
// tags between them.
constexpr std::size_t kMaxMessageBytes = 64 * 1024;

// The text up to at most maxBytes, never ending inside a character.
std::string_view HeadOfText(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

void MainScene::advanceScenario() {
  if (!isMessageFinished_) return;
  // Asked for by a command the loop below is running (a load, the next recall scene): the loop
  // goes on in the new script once that command returns.
  if (advancing_) {
    advanceAgain_ = true;
    return;
  }
  advancing_ = true;
  // The script playing is one a load may come back to.
  if (!script_->path.empty()) advanceScripts_.emplace(script_->path, script_);
  runCommands();
  advancing_ = false;
  advanceAgain_ = false;
  advanceScripts_.clear();
}

void MainScene::runCommands() {
  // Held for the whole step: a load_scenario swaps script_ while its command still runs.
  assets::ScriptPtr script = script_;
  std::uint64_t generation = scriptGeneration_;
  // True when a command that replaced the script asked to go on in the new one.
  const auto goOnInNewScript = [&] {
    if (!std::exchange(advanceAgain_, false)) return false;
    script = script_;
    generation = scriptGeneration_;
    return true;
  };
  std::int64_t spent = 0;
  std::int64_t ran = 0;
  while (true) {
    ++scenarioIndex_;
    const auto& commands = script->commands;
    if (scenarioIndex_ < 0 || static_cast<std::size_t>(scenarioIndex_) >= commands.size()) {
      // A replayed scene that runs off its end has ended like one that says so.
      if (inRecallMode_ && currentState_ != StateRecallGallery) {
        log::Printf("End of recall scene {}.", currentScenarioFile_);
        startNextRecallScene();
        if (goOnInNewScript()) continue;
        return;
      }
      // Stay on the end so that every later advance reports it again.
      scenarioIndex_ = static_cast<std::int64_t>(commands.size());
      isMessageFinished_ = true;
      log::Printf("End of scenario.");
      return;
    }
    const assets::ScenarioCommand& command = commands[static_cast<std::size_t>(scenarioIndex_)];
    spent += CommandCost(command);
    if (spent > kCommandBudget) {
      // A loop that never waits would hold the game in this update for ever: it is left like a
      // script that does not load.
      log::Printf("Error: script {} ran {} commands without waiting; leaving it", script->path, ran);
      GoToTitle();
      return;
    }
    ++ran;
    dirty_ = true;  // any command may change what is shown
    const scenario::StepResult step = scenarioProcessor_->Process(command, scenarioIndex_);
    if (step == scenario::kScenarioReplaced || generation != scriptGeneration_) {
      if (goOnInNewScript()) continue;
      return;
    }
    scenarioIndex_ = step.next - 1;
    if (step.wait) return;
  }
}

void MainScene::SetMessage(const std::string& fullText, const std::string& faceImage) {
  // Only a bounded head of a message is kept: the window shows a few lines of it, and typing,
  // wrapping, drawing and the read mark then cost the same for any script's text.
  const std::string_view text = HeadOfText(fullText, kMaxMessageBytes);
  bool cut = text.size() < fullText.size();
  parsedMessage_ = ui::ParseTextTags(text, 24);
  message_.clear();
  inlineWaits_.clear();
  std::size_t characters = 0;
  for (const ui::TextSegment& segment : parsedMessage_->Segments) {
    if (segment.IsWait) {
      inlineWaits_.push_back({characters, segment.WaitTime});
      continue;
    }
    const std::size_t count = platform::CountCodePoints(segment.Text);
    if (characters + count > types::kMaxMessageCharacters) {
      const std::size_t kept = types::kMaxMessageCharacters - characters;
      message_.append(segment.Text, 0, platform::CodePointPrefixBytes(segment.Text, kept));
      characters += kept;
      cut = true;
      break;
    }
    message_ += segment.Text;
    characters += count;
  }
  messageLength_ = characters;
  // A cut message goes to the backlog as the window shows it.
  if (!message_.empty()) ui::RecordInBacklog(cut ? message_ : fullText, faceImage);
  inlineWaitIdx_ = 0;
  inMidWait_ = false;
  charCounter_ = 0;
  displayedText_.clear();
  isMessageFinished_ = false;
  currentFaceImage_ = faceImage.empty() ? nullptr : assets::GetImage(faceImage);
  isMessageRead_ = state::IsRead(currentScenarioFile_, scenarioIndex_, message_);
  autoPlayTimer_ = Now();
}

void MainScene::LoadScenario(const std::string& pathArgument, const std::string& labelArgument) {
  // The arguments live in the command being run, which belongs to the script being replaced.
  const std::string path = pathArgument;
  const std::string label = labelArgument;
  // A script read earlier in this advance is played again from its copy (scripts never change).
  assets::ScriptPtr next;
  if (const auto kept = advanceScripts_.find(path); kept != advanceScripts_.end()) {
    next = kept->second;
    assets::SetCurrentScenarioFile(path);
  } else {
    auto loaded = assets::LoadScript(path);
    if (!loaded) {
      log::Printf("Error loading new scenario: {}", loaded.error());
      GoToTitle();
      return;
    }
    next = std::move(*loaded);
    if (advancing_) advanceScripts_.emplace(path, next);
  }
  script_ = std::move(next);
  ++scriptGeneration_;
  currentScenarioFile_ = std::string(platform::BaseName(path));
  scenarioIndex_ = -1;
  // The script's own map, shared: it lives as long as the script.
  scenarioProcessor_->ShareLabelMap(std::shared_ptr<const scenario::LabelMap>(script_, &script_->labels));
  message_.clear();
  displayedText_.clear();
  charCounter_ = 0;
  updateCounter_ = 0;
  isMessageFinished_ = true;
  if (!label.empty()) {
    if (const auto it = script_->labels.find(label); it != script_->labels.end()) {
      scenarioIndex_ = static_cast<std::int64_t>(it->second) - 1;
      log::Printf("LoadScenario: jumping to label '{}' (index {})", label, it->second);
    } else {
      log::Printf("LoadScenario: label '{}' not found in {}, starting from beginning", label, path);
    }
  }
  advanceScenario();
}

bool MainScene::isSkipping() const {
  return (commandPanel_->IsKiSkip() && isMessageRead_) || commandPanel_->IsMiSkip();
}

void MainScene::completeMessage() {
  inMidWait_ = false;
  inlineWaitIdx_ = inlineWaits_.size();
  charCounter_ = messageLength_;
  isMessageFinished_ = true;
}

void MainScene::markRead(bool saveFile) {
  if (state::CurrentReadHistory() == nullptr) return;
  state::MarkAsRead(currentScenarioFile_, scenarioIndex_, message_);
  // A failed write keeps the marks in memory until the next successful one.
  if (saveFile) (void)state::SaveReadHistory();
}

void MainScene::updateMessage() {
  const std::int64_t textSpeed = TicksPerCharacter();
  // Space and Enter read on like a tap.
  const platform::InputState& input = platform::CurrentInput();
  const bool advanceKey = input.IsKeyJustPressed(platform::Key::Space) || input.IsKeyJustPressed(platform::Key::Enter);
  if (tapCooldown_ == 0 && (ui::IsJustTapped() || advanceKey)) {
    if (isMessageFinished_) {
      advanceScenario();
    } else {
      completeMessage();
      markRead(true);
    }
  } else if (isMessageFinished_) {
    if (commandPanel_->IsAutoPlay()) {
      if (platform::HasElapsed(autoPlayTimer_, state::GetAutoPlayWaitSeconds())) {
        advanceScenario();
        autoPlayTimer_ = Now();
      }
    } else if (isSkipping()) {
      advanceScenario();
    }
  } else if (isSkipping()) {
    completeMessage();
    if (!isMessageRead_) markRead(false);
  } else if (inMidWait_) {
    if (platform::HasElapsed(midWaitStartTime_, midWaitDuration_)) {
      inMidWait_ = false;
      ++inlineWaitIdx_;
    }
  } else {
    if (inlineWaitIdx_ < inlineWaits_.size() && charCounter_ >= inlineWaits_[inlineWaitIdx_].runeIndex) {
      inMidWait_ = true;
      midWaitStartTime_ = Now();
      midWaitDuration_ = inlineWaits_[inlineWaitIdx_].duration;
      charCounter_ = inlineWaits_[inlineWaitIdx_].runeIndex;
    }
    if (!inMidWait_) {
      ++updateCounter_;
      if (textSpeed == 0) {
        charCounter_ = messageLength_;
      } else if (textSpeed > 0 && updateCounter_ % textSpeed == 0) {
        ++charCounter_;
      }
      if (charCounter_ >= messageLength_) {
        isMessageFinished_ = true;
        markRead(true);
      }
    }
  }
  charCounter_ = std::min(charCounter_, messageLength_);
  displayedText_.assign(message_, 0, platform::CodePointPrefixBytes(message_, charCounter_));
}

int MainScene::messageTextX() const {
  const int P = config::GetMainWindowX();
  if (currentFaceImage_) return P + config::kMessageTextXWithFace + currentFaceImage_->Width();
  return P + config::kMessageTextX;
}

int MainScene::messageTextWidth() const {
  if (currentFaceImage_) return config::kMessageTextWidthWithFace - currentFaceImage_->Width();
  return config::kMessageTextWidth;
}

void MainScene::layoutMessageText() const {
  const auto face = assets::GetFontFace();
  const auto source = face ? face->Source() : nullptr;
  if (!source || displayedText_.empty() || !parsedMessage_) {
    textLayout_.Lines.clear();
    textLinesChars_ = static_cast<std::size_t>(-1);
    return;
  }
  const int width = messageTextWidth();
  // Lay the shown text out again only when it (or the face, width or language font) changed.
  if (textLinesChars_ == charCounter_ && textLinesWidth_ == width && textLinesFor_ == message_ &&
      textLinesFace_ == source.get()) {
    return;
  }
  // The shown characters stand on the lines of the whole message, so a word being typed at the
  // end of a line does not jump to the next one when it grows past the edge.
  textLayout_ =
      ui::LayoutParsedText(ui::ParseTextTags(message_, config::kMessageFontSize), width, *source, charCounter_);
  textLinesChars_ = charCounter_;
  textLinesWidth_ = width;
  textLinesFor_ = message_;
  textLinesFace_ = source.get();
}

std::vector<std::string> MainScene::MessageLines() const {
  layoutMessageText();
  std::vector<std::string> lines;
  if (choiceHandler_->IsActive()) return lines;
  for (const ui::TextLine& line : textLayout_.Lines) {
    if (!line.Text.empty()) lines.push_back(line.Text);
  }
  return lines;
}

void MainScene::drawMessageText(platform::Image& screen) {
  layoutMessageText();
  if (textLayout_.Lines.empty()) return;
  const auto source = assets::GetFontFace()->Source();
  (void)ui::DrawTextLayout(screen, textLayout_, messageTextX(), config::kMessageTextY, *source, platform::ColorScale{});
  if (WaitsForPlayer()) drawContinueMark(screen, *source);
}

bool MainScene::WaitsForPlayer() const {
  return currentState_ == StateMessage && isMessageFinished_ && !message_.empty() && !choiceHandler_->IsActive() &&
         !commandPanel_->IsAutoPlay() && !isSkipping();
}

// A small still light-blue triangle after the last character: the message is whole and waits
// for a tap.
void MainScene::drawContinueMark(platform::Image& screen, platform::FontSource& source) const {
  const ui::TextLine& last = textLayout_.Lines.back();
  const auto face = source.Face(last.FontSize);
  if (!face) return;
  const platform::FontMetrics& metrics = (*face)->Metrics();
  const int size = std::max(8, last.FontSize / 2);
  const int right = messageTextX() + messageTextWidth() + size;
  const int x = std::min(messageTextX() + (*face)->Advance(last.Text) + size / 2, right - size);
  const int top = config::kMessageTextY + static_cast<int>(last.Top) + metrics.ascent - size / 2 - 3;
  for (int row = 0; row < size / 2 + 1; ++row) {
    screen.FillRect(static_cast<float>(x + row), static_cast<float>(top + row), static_cast<float>(size - 2 * row), 1,
                    platform::Color{120, 200, 255, 255});
  }
}

}  // namespace velmora::scenes
