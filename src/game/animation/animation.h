#pragma once
// Sprite-sheet animations. The manager holds a table of named layers, each cut from one sheet
// into equal frames, and advances the playing ones once per tick: sound and picture triggers
// fire as frames are reached, cycles loop, stop or hand over to a follow-on layer, and layers
// synchronised to a master show the master's frame.
//
// The manager plays no sound, loads no file and reads no game state: four callbacks set by its
// owner do that, and an unset callback switches its feature off.
//
// Visiting order: every pass over the table (both passes of Update, DrawOverlays) goes in
// ascending byte order of the names, so a run is reproducible. An animation started by a
// hand-over during the first pass of Update is not advanced again in that tick, whatever its
// name: its first step, with its frame-0 triggers, comes at the next Update.
//
// Callbacks run inside Update and must not add or remove animations of the manager that calls
// them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/types/types.h"
#include "platform/error.h"
#include "platform/graphics.h"
#include "platform/packed_sheet.h"
#include "platform/random.h"

namespace velmora::animation {

// The scenario records are used as they are: a trigger of a layer is a trigger of its set.
using SETrigger = types::SETrigger;
using ImageTrigger = types::ImageTrigger;
using Weights = std::map<std::string, double>;

// Sheet name -> sheet, or nullptr.
using ImageLoader = std::function<platform::ImagePtr(const std::string& imageName)>;
// Sheet name and frame size -> the sheet kept packed frame by frame, or nullptr to load it as
// one picture through the image loader instead (the owner decides which sheets are worth it).
using PackedLoader = std::function<std::shared_ptr<platform::PackedSheet>(const std::string& imageName, int frameWidth,
                                                                          int frameHeight)>;
using SETriggerCallback = std::function<void(const std::string& se, double volume)>;
// Folder and weights -> a picture of the folder, or nullptr.
using ImageTriggerCallback = std::function<platform::ImagePtr(const std::string& folder, const Weights& weights)>;
// Is command-panel switch n (counted from 1) on?
using SwitchCheckCallback = std::function<bool(std::int64_t switchNumber)>;

// The configuration file next to a sheet; a missing key gives 0 or false.
struct AnimationConfig {
  std::int64_t FrameWidth = 0;
  std::int64_t FrameHeight = 0;
  std::int64_t FrameCount = 0;
  double FPS = 0;
  bool Loop = false;
  std::int64_t OffsetX = 0;
  std::int64_t OffsetY = 0;
};

[[nodiscard]] Result<AnimationConfig> ParseAnimationConfig(std::span<const std::uint8_t> bytes);

// A picture placed by an image trigger, shown until the frame passes endFrame.
struct activeOverlay {
  platform::ImagePtr image;  // nullptr when the folder had no picture: the slot draws nothing
  std::int64_t endFrame = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::vector<std::int64_t> switchNums{};  // tested at every draw
};

struct SpriteAnimation {
  platform::ImagePtr Spritesheet;  // nullptr until first needed, and after the store unloads it
  // In place of Spritesheet for a sheet the packed loader keeps packed.
  std::shared_ptr<platform::PackedSheet> PackedSpritesheet;
  std::string ImageName{};
  std::int64_t FrameWidth = 0;
  std::int64_t FrameHeight = 0;
  std::int64_t FrameCount = 0;
  double FPS = 0;      // BaseFPS times the speed multiplier
  double BaseFPS = 0;  // frames per second at speed 1
  bool Loop = false;
  double CurrentFrame = 0;  // the frame shown is its integer part
  bool IsPlaying = false;
  std::int64_t X = 0;
  std::int64_t Y = 0;
  double Scale = 1;
  std::string SyncWith{};  // master followed; empty when free-running
  std::vector<SETrigger> SETriggers{};
  // Integer frame reached at the previous update; empty right after a start or restart.
  std::optional<std::int64_t> prevFrameInt{};
  std::vector<ImageTrigger> ImageTriggers{};
  std::vector<activeOverlay> overlays{};
  std::string TransitionTo{};  // takes over at the end of this one's cycles; empty for none
  std::int64_t TransitionLoopCount = 0;
  std::int64_t LoopCount = 0;       // cycles still to play before the hand-over
  std::int64_t LoopResetCount = 0;  // LoopCount after a hand-over
  std::int64_t OffsetX = 0;
  std::int64_t OffsetY = 0;
  // Update serial of the hand-over that last started it (keeps it still for the rest of that tick).
  std::uint64_t startedByHandOverAt = 0;
};

class Manager {
 public:
  Manager() = default;
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  void SetLoader(ImageLoader loader) { imageLoader = std::move(loader); }
  void SetPackedLoader(PackedLoader loader) { packedLoader = std::move(loader); }
  void SetSETriggerCallback(SETriggerCallback callback) { onSETrigger = std::move(callback); }
  void SetImageTriggerCallback(ImageTriggerCallback callback) { onImageTrigger = std::move(callback); }
  void SetSwitchCheckCallback(SwitchCheckCallback callback) { onSwitchCheck = std::move(callback); }
  // The source of image-trigger chances; the shared generator when never set. Not owned.
  void SetRandom(platform::Random& random) { randomSource = &random; }

  // Parses the configuration and enters a stopped animation under name, replacing any entry of
  // that name; a parse error changes nothing.
  [[nodiscard]] Result<> LoadAnimationFromJSON(const std::string& name, platform::ImagePtr sheet,
                                               std::span<const std::uint8_t> config);
  // Enters a ready-made animation (a layer copy), replacing any entry of that name.
  void AddAnimation(const std::string& name, SpriteAnimation animation);

  [[nodiscard]] SpriteAnimation* GetAnimation(std::string_view name);
  [[nodiscard]] const SpriteAnimation* GetAnimation(std::string_view name) const;
  [[nodiscard]] bool HasAnimation(std::string_view name) const;
  [[nodiscard]] bool IsAnimationPlaying(std::string_view name) const;
  [[nodiscard]] std::size_t AnimationCount() const { return animations.size(); }
  // Every registered animation by name (dumps and tools).
  [[nodiscard]] const std::map<std::string, SpriteAnimation, std::less<>>& All() const { return animations; }

  // Loads the sheet through the image loader unless it is in memory; false when it cannot be.
  [[nodiscard]] bool EnsureSpritesheetLoaded(std::string_view name);

  // Starts from frame 0 unless already playing.
  void PlayAnimation(std::string_view name);
  // Starts from frame 0 even when playing, and logs it.
  void RestartAnimation(std::string_view name);
  // Stops; the frame and the overlays stay.
  void StopAnimation(std::string_view name);
  // Back to how it was registered: stopped at frame 0 at its base rate, with no sync, triggers,
  // overlays or hand-over. The sheet stays.
  void ResetAnimation(std::string_view name);
  void RemoveAnimation(std::string_view name);
  // One frame by hand, without triggers.
  void AdvanceFrame(std::string_view name);

  void SetSync(std::string_view name, std::string_view master);
  void SetTransition(std::string_view name, std::string_view next, std::int64_t cycles);
  void SetSETriggers(std::string_view name, std::vector<SETrigger> triggers);
  void ClearSETriggers(std::string_view name);
  void SetImageTriggers(std::string_view name, std::vector<ImageTrigger> triggers);
  void ClearImageTriggers(std::string_view name);
  void SetImageName(std::string_view name, std::string_view imageName);
  // Every animation drawing from imageName forgets its sheet (the store is about to dispose of it).
  void ClearSpritesheetReference(std::string_view imageName);
  // Lets go of the sheets of animations not playing; one drawn or played again fetches its sheet
  // anew (from the picture cache while it still holds it). For when a scene or minigame ends.
  void ReleaseSheetsNotPlaying();
  // FPS <- BaseFPS * multiplier for every animation with BaseFPS > 0. Not remembered for
  // animations entered later.
  void SetFPSMultiplier(double multiplier);

  // One tick: free-running animations first, then followers. Allocates nothing unless an image
  // trigger fires or a hand-over happens.
  void Update();

  // Draws the current frame, playing or not, scaled by scale around (x, y) plus the scaled offset.
  void DrawAtPositionWithScale(platform::Image& target, std::string_view name, int x, int y, double scale);
  void DrawAtPosition(platform::Image& target, std::string_view name, int x, int y);
  // The overlays of every playing animation, unscaled, at (offset + overlay position).
  void DrawOverlays(platform::Image& target, int offsetX, int offsetY) const;

 private:
  using Table = std::map<std::string, SpriteAnimation, std::less<>>;

  void updateOne(const std::string& name, SpriteAnimation& animation);
  void fireSETriggers(const SpriteAnimation& animation, bool started, std::int64_t from, std::int64_t to);
  void fireImageTriggers(SpriteAnimation& animation, bool started, std::int64_t from, std::int64_t to);
  void endCycle(const std::string& name, SpriteAnimation& animation);
  [[nodiscard]] bool isSwitchAllowed(const std::vector<std::int64_t>& switches) const;
  [[nodiscard]] bool loadSheet(SpriteAnimation& animation);

  Table animations;
  ImageLoader imageLoader;
  PackedLoader packedLoader;
  SETriggerCallback onSETrigger;
  ImageTriggerCallback onImageTrigger;
  SwitchCheckCallback onSwitchCheck;
  platform::Random* randomSource = nullptr;
  std::uint64_t updateSerial = 0;  // counts Update calls
};

[[nodiscard]] std::unique_ptr<Manager> NewManager();

// The integer frame of a playback position: truncation toward zero, saturated to the int64
// range (0 for NaN) so that absurd frame rates cannot overflow.
[[nodiscard]] std::int64_t FrameIndex(double position);

// The one global manager, or nullptr when none exists. Callers keep the returned pointer for the
// duration of their call, so a replacement never frees a manager in use.
[[nodiscard]] std::shared_ptr<Manager> GlobalManager();
void SetGlobalManager(std::shared_ptr<Manager> manager);
// No global manager (tests).
void ResetGlobalManager();

}  // namespace velmora::animation
