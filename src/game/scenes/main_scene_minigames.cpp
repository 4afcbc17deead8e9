// The story scene as host of the three minigames: starting one from its command, running it alone
// each tick, paying what it earned through the game's variables of the moment, and the message
// that follows it.
#include <limits>

#include <nlohmann/json.hpp>

#include "game/animation/animation.h"
#include "game/localization/localization.h"
#include "game/scenes/kintora_minigame.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/massage_minigame.h"
#include "game/scenes/work_minigame.h"
#include "game/state/saturate.h"

namespace velmora::scenes {

namespace {

constexpr std::int64_t kPayPerPress = 10000;

std::int64_t WorkPay(std::int64_t presses) {
  if (presses <= 0) return 0;
  if (presses > std::numeric_limits<std::int64_t>::max() / kPayPerPress)
    return std::numeric_limits<std::int64_t>::max();
  return presses * kPayPerPress;
}

}  // namespace

void MainScene::StartWorkMinigame(const std::string& mode) {
  const WorkMinigameMode workMode = WorkModeFromText(mode);
  // The game reports only its presses; what they pay is decided here, at the moment it ends.
  auto game = NewWorkMinigame(
      [this, workMode](std::int64_t presses) {
        if (workMode == WorkMinigameMode::Progress) {
          // The game calling back is still the current one here.
          if (const auto work = std::dynamic_pointer_cast<WorkMinigame>(minigame_)) {
            gameVars_->WorkProgress = work->ProgressRate();
          }
        } else {
          gameVars_->Money = state::SaturatingAdd(gameVars_->Money, WorkPay(presses));
        }
        endMinigame("work_complete");
      },
      workMode, gameVars_->WorkProgress);
  startMinigame(std::move(game), StateWorkMinigame);
}

void MainScene::StartKintoraMinigame(const std::string& mode) {
  auto game = NewKintoraMinigame(
      [this](std::int64_t points) {
        const state::LevelUpResult result = gameVars_->AddMusclePoints(points);
        const auto training = std::dynamic_pointer_cast<KintoraMinigame>(minigame_);
        if (!training) return;
        const std::int64_t toNext = state::SaturatingSub(gameVars_->GetRequiredMusclePoints(), gameVars_->MusclePoints);
        training->SetLevelUpInfo(result.leveledUp, result.level, toNext,
                                 gameVars_->FightingLevel >= gameVars_->MaxFightingLevel);
      },
      [this] { endMinigame("kintora_complete"); }, mode);
  startMinigame(std::move(game), StateKintoraMinigame);
}

void MainScene::StartMassageMinigame(const std::string& mode) {
  auto game = NewMassageMinigame(
      [this](std::int64_t experience) {
        const state::LevelUpResult result = gameVars_->AddMassageExp(experience);
        const auto massage = std::dynamic_pointer_cast<MassageMinigame>(minigame_);
        if (!massage) return;
        const std::int64_t toNext = state::SaturatingSub(gameVars_->GetRequiredMassageExp(), gameVars_->MassageExp);
        massage->SetLevelUpInfo(result.leveledUp, result.level, toNext,
                                gameVars_->MassageLevel >= gameVars_->MaxMassageLevel);
      },
      [this] { endMinigame("massage_complete"); }, mode);
  startMinigame(std::move(game), StateMassageMinigame);
}

void MainScene::startMinigame(std::shared_ptr<Minigame> game, GameState state) {
  minigame_ = std::move(game);
  SetGameState(state);
  dirty_ = true;
}

void MainScene::endMinigame(const char* completeKey) {
  // Called from inside the game's own Update: the tick holds its own reference, so letting go
  // here never destroys the game while it runs.
  minigame_.reset();
  // The game's sprite sheets are large; the picture cache keeps them only while it has room.
  if (const auto animations = animation::GlobalManager()) animations->ReleaseSheetsNotPlaying();
  SetGameState(StateMessage);
  SetMessage(localization::UI(completeKey), "");
  dirty_ = true;
}

void MainScene::updateMinigame() {
  const std::shared_ptr<Minigame> game = minigame_;
  dirty_ = true;
  if (game) game->Update();
}

void MainScene::drawMinigame(platform::Image& screen) {
  if (minigame_) minigame_->Draw(screen);
}

void MainScene::dumpMinigame(nlohmann::ordered_json& out) const {
  if (minigame_) minigame_->DumpState(out["minigame"]);
}

}  // namespace velmora::scenes
