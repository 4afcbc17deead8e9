/*
 * Advances named sprite-sheet animations, fires their sound and picture triggers, passes play from
 * one to the next and draws the current frame. A configuration becomes an entry in the manager's
 * map, and Update moves the entries in two passes: first those keeping their own time, then the
 * followers, which copy their master's frame. At the end of a cycle an entry restarts, stops on
 * its last frame or starts its successor. Sheets are loaded when drawing or an explicit request
 * needs them. Loaders and callbacks are optional.
 */
#include "game/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "game/types/json_read.h"
#include "platform/log.h"

namespace velmora::animation {

[[nodiscard]] Result<> ReadJson(const types::Json& json, AnimationConfig& out, const types::JsonPath& path) {
  return types::ReadObject(json, path, types::Field("frame_width", out.FrameWidth),
                           types::Field("frame_height", out.FrameHeight), types::Field("frame_count", out.FrameCount),
                           types::Field("fps", out.FPS), types::Field("loop", out.Loop),
                           types::Field("offset_x", out.OffsetX), types::Field("offset_y", out.OffsetY));
}

namespace {

// The engine runs 60 updates a second.
constexpr double kTicksPerSecond = 60;

// A start or a new cycle: frame 0, frame-0 triggers due, overlays gone.
void RestartCycle(SpriteAnimation& animation) {
  animation.CurrentFrame = 0;
  // An empty prevFrameInt marks the next updateOne as a start. Frame-0 triggers depend on it,
  // because the test from < frame <= to can never match 0 when counting from 0.
  animation.prevFrameInt.reset();
  animation.overlays.clear();
}

void Start(SpriteAnimation& animation) {
  animation.IsPlaying = true;
  RestartCycle(animation);
}

// With 12 frames the position becomes 11. A frame count of 0 gives -1, which
// DrawAtPositionWithScale refuses to draw.
void StopOnLastFrame(SpriteAnimation& animation) {
  animation.IsPlaying = false;
  // In floating point, so that no frame count can overflow.
  animation.CurrentFrame = static_cast<double>(animation.FrameCount) - 1;
}

bool SheetUsable(const platform::ImagePtr& sheet) { return sheet != nullptr && !sheet->IsDisposed(); }

}  // namespace

Result<AnimationConfig> ParseAnimationConfig(std::span<const std::uint8_t> bytes) {
  auto json = types::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!json) return std::unexpected(json.error());
  return types::Decode<AnimationConfig>(*json);
}

// Truncates toward zero, so 2.9 gives 2. The bounds are tested first because converting a double
// outside the int64 range is undefined; 2^63 is already outside it, while -2^63 still fits.
std::int64_t FrameIndex(double position) {
  if (position != position) return 0;  // NaN
  if (position >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  if (position < -0x1p63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(position);
}

std::unique_ptr<Manager> NewManager() { return std::make_unique<Manager>(); }

Result<> Manager::LoadAnimationFromJSON(const std::string& name, platform::ImagePtr sheet,
                                        std::span<const std::uint8_t> config) {
  // Parsing comes before any change to the map, so a bad configuration leaves an existing entry of
  // this name as it was.
  auto parsed = ParseAnimationConfig(config);
  if (!parsed) return std::unexpected(parsed.error());
  SpriteAnimation animation;
  animation.Spritesheet = std::move(sheet);
  animation.ImageName = name;
  animation.FrameWidth = parsed->FrameWidth;
  animation.FrameHeight = parsed->FrameHeight;
  animation.FrameCount = parsed->FrameCount;
  animation.FPS = parsed->FPS;
  // BaseFPS keeps the configured rate, from which SetFPSMultiplier and ResetAnimation work out FPS
  // again.
  animation.BaseFPS = parsed->FPS;
  animation.Loop = parsed->Loop;
  animation.OffsetX = parsed->OffsetX;
  animation.OffsetY = parsed->OffsetY;
  // An entry already under this name is replaced whole; its triggers, sync and transition do not
  // carry over.
  animations.insert_or_assign(name, std::move(animation));
  return {};
}

void Manager::AddAnimation(const std::string& name, SpriteAnimation animation) {
  animation.startedByHandOverAt = 0;  // a copy's stamp belongs to the manager it came from
  animations.insert_or_assign(name, std::move(animation));
}

// The pointer leads into the map, so it must not be used after the entry is removed.
SpriteAnimation* Manager::GetAnimation(std::string_view name) {
  const auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

const SpriteAnimation* Manager::GetAnimation(std::string_view name) const {
  const auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

bool Manager::HasAnimation(std::string_view name) const { return animations.contains(name); }

bool Manager::IsAnimationPlaying(std::string_view name) const {
  const SpriteAnimation* animation = GetAnimation(name);
  return animation != nullptr && animation->IsPlaying;
}

bool Manager::loadSheet(SpriteAnimation& animation) {
  if (SheetUsable(animation.Spritesheet) || animation.PackedSpritesheet != nullptr) return true;
  // A disposed sheet counts as unloaded, so it is fetched again rather than drawn as nothing.
  animation.Spritesheet = nullptr;
  if (animation.ImageName.empty()) return false;
  // The packed form is tried first, for frame sides from 1 to kMaxPngSide. Other sizes, or a null
  // result, fall through to the ordinary image loader.
  if (packedLoader && animation.FrameWidth > 0 && animation.FrameHeight > 0 &&
      animation.FrameWidth <= platform::kMaxPngSide && animation.FrameHeight <= platform::kMaxPngSide) {
    animation.PackedSpritesheet = packedLoader(animation.ImageName, static_cast<int>(animation.FrameWidth),
                                               static_cast<int>(animation.FrameHeight));
    if (animation.PackedSpritesheet != nullptr) return true;
  }
  if (!imageLoader) return false;
  // A failure is not remembered, so the next draw asks the loader again.
  animation.Spritesheet = imageLoader(animation.ImageName);
  return SheetUsable(animation.Spritesheet);
}

bool Manager::EnsureSpritesheetLoaded(std::string_view name) {
  SpriteAnimation* animation = GetAnimation(name);
  return animation != nullptr && loadSheet(*animation);
}

// Does nothing while the animation plays, so repeated calls do not rewind it. After a stop it
// begins again at frame 0 rather than resuming.
void Manager::PlayAnimation(std::string_view name) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr || animation->IsPlaying) return;
  Start(*animation);
}

void Manager::RestartAnimation(std::string_view name) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr) return;
  Start(*animation);
  log::Printf("Restarted animation: {}", name);
}

// Keeps the frame and overlays. A follower stopped here is set playing again by the next Update if
// its master is playing.
void Manager::StopAnimation(std::string_view name) {
  if (SpriteAnimation* animation = GetAnimation(name)) animation->IsPlaying = false;
}

// Returns the entry to a stopped, unlinked state at its configured speed, but keeps its sheet,
// frame sizes, Loop and Scale.
void Manager::ResetAnimation(std::string_view name) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr) return;
  animation->IsPlaying = false;
  animation->CurrentFrame = 0;
  animation->prevFrameInt.reset();
  animation->FPS = animation->BaseFPS;
  animation->SyncWith.clear();
  animation->SETriggers.clear();
  animation->ImageTriggers.clear();
  animation->overlays.clear();
  animation->TransitionTo.clear();
  animation->TransitionLoopCount = 0;
  animation->LoopCount = 0;
  animation->LoopResetCount = 0;
  animation->startedByHandOverAt = 0;
}

void Manager::RemoveAnimation(std::string_view name) {
  if (const auto it = animations.find(name); it != animations.end()) animations.erase(it);
}

// Moves one whole frame whatever the FPS, without firing triggers or counting towards a
// transition. With 12 frames, position 11.4 passes the end and becomes 0 when looping, else 11 and
// stopped.
void Manager::AdvanceFrame(std::string_view name) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr) return;
  animation->IsPlaying = true;
  animation->CurrentFrame += 1;
  if (animation->CurrentFrame < static_cast<double>(animation->FrameCount)) return;
  if (animation->Loop) {
    animation->CurrentFrame = 0;
  } else {
    StopOnLastFrame(*animation);
  }
}

// The master need not exist yet, as it is looked up by name in Update. Until it is found, the
// follower keeps its frame and playing state.
void Manager::SetSync(std::string_view name, std::string_view master) {
  if (SpriteAnimation* animation = GetAnimation(name)) animation->SyncWith = master;
}

// LoopCount is counted down by endCycle, and LoopResetCount is the value it is refilled with after
// the hand-over.
void Manager::SetTransition(std::string_view name, std::string_view next, std::int64_t cycles) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr) return;
  animation->TransitionTo = next;
  animation->TransitionLoopCount = cycles;
  animation->LoopCount = cycles;
  animation->LoopResetCount = cycles;
}

void Manager::SetSETriggers(std::string_view name, std::vector<SETrigger> triggers) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr) return;
  animation->SETriggers = std::move(triggers);
  // The next step then counts as a start, so new frame-0 sounds can fire even in mid-cycle.
  animation->prevFrameInt.reset();
}

void Manager::ClearSETriggers(std::string_view name) { SetSETriggers(name, {}); }

void Manager::SetImageTriggers(std::string_view name, std::vector<ImageTrigger> triggers) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr) return;
  animation->ImageTriggers = std::move(triggers);
  animation->overlays.clear();
}

void Manager::ClearImageTriggers(std::string_view name) { SetImageTriggers(name, {}); }

void Manager::SetImageName(std::string_view name, std::string_view imageName) {
  if (SpriteAnimation* animation = GetAnimation(name)) animation->ImageName = imageName;
}

// Several entries may show the same picture, so the whole map is searched. An entry drawn later
// loads its sheet again.
void Manager::ClearSpritesheetReference(std::string_view imageName) {
  for (auto& [name, animation] : animations) {
    if (animation.ImageName != imageName) continue;
    animation.Spritesheet = nullptr;
    animation.PackedSpritesheet = nullptr;
  }
}

void Manager::ReleaseSheetsNotPlaying() {
  for (auto& [name, animation] : animations) {
    if (animation.IsPlaying) continue;
    animation.Spritesheet = nullptr;
    animation.PackedSpritesheet = nullptr;
  }
}

// Works from BaseFPS, so calls do not compound: base 10 with 2 and then 3 gives 30, not 60.
// Entries added later are not affected.
void Manager::SetFPSMultiplier(double multiplier) {
  for (auto& [name, animation] : animations) {
    if (animation.BaseFPS > 0) animation.FPS = animation.BaseFPS * multiplier;
  }
}

// A positive number needs that switch on, a negative one needs it off, and 0 is ignored: {1, -2}
// passes with 1 on and 2 off. Without a callback everything passes.
bool Manager::isSwitchAllowed(const std::vector<std::int64_t>& switches) const {
  if (switches.empty() || !onSwitchCheck) return true;
  for (const std::int64_t n : switches) {
    if (n > 0 && !onSwitchCheck(n)) return false;
    // The lowest int64 has no positive counterpart; no such switch exists, so it is off.
    if (n < 0 && n != std::numeric_limits<std::int64_t>::min() && onSwitchCheck(-n)) return false;
  }
  return true;
}

void Manager::Update() {
  ++updateSerial;
  for (auto& [name, animation] : animations) {
    // A successor started during this pass may come later in the map. Its stamp equals the current
    // serial, so it is skipped and takes its first step on the next tick, wherever it stands in
    // the order.
    if (!animation.SyncWith.empty() || animation.startedByHandOverAt == updateSerial) continue;
    updateOne(name, animation);
  }
  // Followers wait until the first pass is over, so that they copy the frame a self-timed master
  // reached on this tick.
  for (auto& [name, animation] : animations) {
    if (animation.SyncWith.empty()) continue;
    if (const auto master = animations.find(animation.SyncWith); master != animations.end()) {
      if (master->second.IsPlaying) {
        animation.CurrentFrame = master->second.CurrentFrame;
        animation.IsPlaying = true;
      } else {
        // The stopped follower keeps the frame it last copied, and updateOne then returns at once.
        animation.IsPlaying = false;
      }
    }
    updateOne(name, animation);
  }
}

void Manager::updateOne(const std::string& name, SpriteAnimation& animation) {
  if (!animation.IsPlaying) return;
  // Followers only mirror their master: no stepping and no triggers of their own.
  if (animation.SyncWith.empty()) {
    const double old = animation.CurrentFrame;
    // Accumulated tick by tick, never recomputed from a tick count: the rounding of each
    // addition decides the tick on which a frame is first shown.
    animation.CurrentFrame = old + animation.FPS / kTicksPerSecond;
    const std::int64_t from = FrameIndex(old);
    const std::int64_t to = FrameIndex(animation.CurrentFrame);
    const bool started = !animation.prevFrameInt.has_value();
    // Triggers run before the end-of-cycle test, so those passed in the cycle's last step are not
    // lost to the rewind. Their callbacks run while Update walks the map and must not remove the
    // entry being updated.
    fireSETriggers(animation, started, from, to);
    fireImageTriggers(animation, started, from, to);
    // Must be stored before endCycle, which clears it on a restart; stored afterwards, it would
    // suppress the new cycle's frame-0 triggers.
    animation.prevFrameInt = to;
  }
  // A follower can get here too: when its master has more frames, the copied position may pass the
  // follower's own count and end its cycle.
  if (animation.CurrentFrame >= static_cast<double>(animation.FrameCount)) endCycle(name, animation);
}

void Manager::fireSETriggers(const SpriteAnimation& animation, bool started, std::int64_t from, std::int64_t to) {
  if (!onSETrigger) return;
  // Right after a (re)start only frame 0 sounds, even if this first step passes further frames.
  if (!started && from == to) return;
  for (const SETrigger& trigger : animation.SETriggers) {
    // The range leaves out the old frame and includes the new one: a step from 2 to 4 sounds
    // frames 3 and 4, so a fast animation skips none and a frame sounds once on entry.
    const bool due = started ? trigger.Frame == 0 : from < trigger.Frame && trigger.Frame <= to;
    if (!due || !isSwitchAllowed(trigger.Switch)) continue;
    // A volume of zero or less means full volume, not silence.
    onSETrigger(trigger.SE, trigger.Volume > 0 ? trigger.Volume : 1.0);
  }
}

void Manager::fireImageTriggers(SpriteAnimation& animation, bool started, std::int64_t from, std::int64_t to) {
  if (!onImageTrigger || animation.ImageTriggers.empty()) return;
  platform::Random& random = randomSource != nullptr ? *randomSource : platform::GetRandom();
  for (const ImageTrigger& trigger : animation.ImageTriggers) {
    // Unlike sounds, pictures on later frames are also due on a starting step: a first step from 0
    // to 2 places an overlay whose StartFrame is 2.
    const bool due =
        (started && trigger.StartFrame == 0) || (from != to && from < trigger.StartFrame && trigger.StartFrame <= to);
    if (!due) continue;
    // A probability of zero or less counts as certain. With 0.3 the overlay is placed when the
    // random number is below 0.3.
    const double chance = trigger.Probability > 0 ? trigger.Probability : 1.0;
    if (!(chance > random.Float64())) continue;
    // The switches are tested when the overlay is drawn, so a switch can hide it and bring it back.
    animation.overlays.push_back(activeOverlay{
        .image = onImageTrigger(trigger.Folder, trigger.Weights),
        .endFrame = trigger.EndFrame,
        .x = trigger.X,
        .y = trigger.Y,
        .switchNums = trigger.Switch,
    });
  }
  // The end frame is still shown: an overlay with endFrame 6 stays at frame 6 and goes at 7.
  std::erase_if(animation.overlays, [to](const activeOverlay& overlay) { return overlay.endFrame < to; });
}

void Manager::endCycle(const std::string& name, SpriteAnimation& animation) {
  if (animation.TransitionTo.empty()) {
    if (animation.Loop) {
      RestartCycle(animation);
    } else {
      StopOnLastFrame(animation);  // the overlays stay, undrawn while stopped
    }
    return;
  }
  // A count of 3 goes to 2 and 1, restarting both times, then to 0 and hands over, so three cycles
  // play. Counts of 1 or less hand over after one cycle. The guard keeps the lowest value from
  // overflowing.
  if (animation.LoopCount > std::numeric_limits<std::int64_t>::min()) --animation.LoopCount;
  if (animation.LoopCount > 0) {
    RestartCycle(animation);
    return;
  }
  StopOnLastFrame(animation);
  // Refilled so that the next play runs the same number of cycles. This and the stop happen even
  // when the successor does not exist.
  animation.LoopCount = animation.LoopResetCount;
  const auto next = animations.find(animation.TransitionTo);
  if (next == animations.end()) return;
  SpriteAnimation& successor = next->second;
  if (!animation.SyncWith.empty()) {
    // A follower's successor inherits the master, whose frame will replace the frame 0 set by the
    // restart.
    successor.SyncWith = animation.SyncWith;
    RestartAnimation(next->first);
    return;
  }
  // A successor already playing is not rewound. An animation may name itself: it was stopped just
  // above, so it passes this test and starts afresh.
  if (!successor.IsPlaying) {
    Start(successor);
    successor.startedByHandOverAt = updateSerial;
  }
  // The successors of this one's followers follow this one's successor; the followers
  // themselves stop with this one at the second pass.
  for (auto& [otherName, other] : animations) {
    if (other.SyncWith != name || other.TransitionTo.empty()) continue;
    if (const auto follower = animations.find(other.TransitionTo); follower != animations.end()) {
      // Say body hands over to body2, and face, which follows body, has face2 as its successor:
      // face2 now follows body2. The second pass of this same Update then sets face2 playing along
      // with it.
      follower->second.SyncWith = animation.TransitionTo;
    }
  }
}

void Manager::DrawAtPosition(platform::Image& target, std::string_view name, int x, int y) {
  const SpriteAnimation* animation = GetAnimation(name);
  if (animation != nullptr) DrawAtPositionWithScale(target, name, x, y, animation->Scale);
}

void Manager::DrawAtPositionWithScale(platform::Image& target, std::string_view name, int x, int y, double scale) {
  SpriteAnimation* animation = GetAnimation(name);
  if (animation == nullptr || !loadSheet(*animation)) return;
  const std::int64_t frameWidth = animation->FrameWidth;
  const std::int64_t frameHeight = animation->FrameHeight;
  if (frameWidth <= 0 || frameHeight <= 0) return;
  platform::PackedSheet* packed = animation->PackedSpritesheet.get();
  const std::int64_t sheetWidth = packed != nullptr ? packed->Width() : animation->Spritesheet->Width();
  const std::int64_t sheetHeight = packed != nullptr ? packed->Height() : animation->Spritesheet->Height();
  // A frame wider than the sheet still counts as one column, which also keeps the divisions below
  // from dividing by zero. With a sheet 940 wide and frames of 94 x 94 there are 10 columns, so
  // frame 13 is row 1, column 3, at (282, 94).
  const std::int64_t columns = std::max<std::int64_t>(sheetWidth / frameWidth, 1);
  const std::int64_t frame = FrameIndex(animation->CurrentFrame);
  if (frame < 0) return;
  const std::int64_t row = frame / columns;
  // Rows below the sheet draw nothing; checking first keeps row * frameHeight from overflowing.
  if (row > sheetHeight / frameHeight) return;
  const std::int64_t left = (frame % columns) * frameWidth;
  const std::int64_t top = row * frameHeight;
  if (left >= sheetWidth || top >= sheetHeight) return;
  // Holds the cut-out until the draw is done, since picture is only a plain pointer to it.
  platform::ImagePtr part;
  const platform::Image* picture = nullptr;
  if (packed != nullptr) {
    picture = packed->Frame(static_cast<int>(frame % columns), static_cast<int>(row));
  } else {
    // A frame cut off by the sheet's right or bottom edge is drawn with the part that exists.
    const auto width = static_cast<int>(std::min(frameWidth, sheetWidth - left));
    const auto height = static_cast<int>(std::min(frameHeight, sheetHeight - top));
    part = animation->Spritesheet->SubImage(static_cast<int>(left), static_cast<int>(top), width, height);
    picture = part.get();
  }
  if (picture == nullptr) return;
  // Scales and offsets come from scripts and sheet files: a picture placed beyond any screen (or a
  // value that is no number) is not drawn, and nothing out of range is converted to float.
  const double tx = x + static_cast<double>(animation->OffsetX) * scale;
  const double ty = y + static_cast<double>(animation->OffsetY) * scale;
  constexpr double kMaxScale = 1e4;
  constexpr double kMaxPosition = 1e7;
  // The comparisons are negated because any comparison with NaN is false, so NaN is rejected along
  // with values too large.
  if (!(std::abs(scale) <= kMaxScale) || !(std::abs(tx) <= kMaxPosition) || !(std::abs(ty) <= kMaxPosition)) return;
  platform::DrawOptions options;
  options.filter = platform::Filter::Nearest;
  options.Scale(static_cast<float>(scale), static_cast<float>(scale));
  options.Translate(static_cast<float>(tx), static_cast<float>(ty));
  target.DrawImage(*picture, options);
}

void Manager::DrawOverlays(platform::Image& target, int offsetX, int offsetY) const {
  for (const auto& [name, animation] : animations) {
    if (!animation.IsPlaying) continue;
    for (const activeOverlay& overlay : animation.overlays) {
      // A trigger callback may have returned no picture; such an overlay stays in the list
      // undrawn. Overlay positions ignore the animation's own offset and scale.
      if (overlay.image == nullptr || !isSwitchAllowed(overlay.switchNums)) continue;
      platform::DrawOptions options;
      options.filter = platform::Filter::Nearest;
      options.Translate(static_cast<float>(static_cast<double>(offsetX) + static_cast<double>(overlay.x)),
                        static_cast<float>(static_cast<double>(offsetY) + static_cast<double>(overlay.y)));
      target.DrawImage(*overlay.image, options);
    }
  }
}

namespace {
// A static inside a function is built on first use, so the slot does not depend on the order in
// which other globals are initialised.
std::shared_ptr<Manager>& GlobalSlot() {
  static std::shared_ptr<Manager> manager;
  return manager;
}
}  // namespace

// Null until a manager is set. The caller shares ownership, so a manager it holds outlives a reset
// or replacement.
std::shared_ptr<Manager> GlobalManager() { return GlobalSlot(); }
void SetGlobalManager(std::shared_ptr<Manager> manager) { GlobalSlot() = std::move(manager); }
void ResetGlobalManager() { GlobalSlot().reset(); }

}  // namespace velmora::animation
