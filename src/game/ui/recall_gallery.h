#pragma once
// The recall gallery: the scenes already unlocked in one pane, a playlist of up to fourteen
// of them in the other, and a row of buttons (play, clear, close). A tap on an unlocked scene
// appends it to the playlist (repeats allowed), a tap on a playlist entry removes it; both
// panes scroll by the wheel and by dragging. The gallery only records what was asked: the
// story scene reads the pending action each tick and plays or closes.
//
// Entry names are resolved, measured and laid out once, when the gallery opens; a tick only
// walks the cached heights and draws the cached lines.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/types/types.h"
#include "game/ui/nineslice.h"
#include "game/ui/text.h"
#include "platform/font.h"
#include "platform/graphics.h"

namespace velmora::ui {

class RecallGallery {
 public:
  // replaceVars fills the variable placeholders of entry names; it may be empty.
  explicit RecallGallery(std::function<std::string(const std::string&)> replaceVars);

  // Starts afresh with every definition whose conditions pass the check (all of them when
  // the check is empty), in the given order. Mirrored puts the unlocked scenes on the right
  // and the buttons on the left, reading close, clear, play.
  void Open(const std::vector<types::RecallSceneDefinition>& defs,
            const std::function<bool(const std::vector<types::MapCondition>&)>& check, bool mirrored);
  // Empties both lists and forgets scrolling, the pending action and any press being followed.
  void Close();

  [[nodiscard]] bool QueueEmpty() const;
  // Removes and returns the first playlist entry, if any.
  std::optional<types::RecallSceneDefinition> PopNextQueuedScene();
  // "play", "close" or ""; the action is cleared.
  std::string ConsumeAction();

  void Update();
  void Draw(platform::Image& screen);

  // available_ids, queue_ids, available_scroll, queue_scroll, pending_action, mirrored.
  void DumpState(nlohmann::ordered_json& out) const;

 private:
  // Half-open: left and top inside, right and bottom outside.
  struct Rect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    [[nodiscard]] bool Contains(int x, int y) const {
      return x >= X && y >= Y && static_cast<long long>(x) < static_cast<long long>(X) + Width &&
             static_cast<long long>(y) < static_cast<long long>(Y) + Height;
    }
  };
  // One unlocked scene with its name laid out at the list width.
  struct ListItem {
    types::RecallSceneDefinition scene;
    int height = 0;
    TextLayout layout;
  };

  void layoutButtons();
  void resetInteraction();
  [[nodiscard]] Rect availablePane() const;
  [[nodiscard]] Rect queuePane() const;
  [[nodiscard]] Rect buttonRow() const;
  [[nodiscard]] int availableLimit() const;
  [[nodiscard]] int queueLimit() const;
  void clampQueueScroll();
  void tapInPane(bool inAvailablePane, int x, int y);
  void drawList(platform::Image& screen, const Rect& pane, int scroll, bool isQueue) const;
  // Views of the screen inside each pane's frame, where the entries are drawn.
  static constexpr int kClipInset = 8;
  mutable platform::ImagePtr availableClip, queueClip;
  mutable const platform::Image* clipScreen = nullptr;
  mutable bool clipMirrored = false;
  void drawButton(platform::Image& screen, const platform::ImagePtr& image, const Rect& rect) const;

  std::optional<NineSlice> windowNine;
  bool mirrored = false;
  std::vector<ListItem> available;
  // The playlist, in play order, as indices into `available` (which stays as it is while
  // the gallery is open).
  std::vector<std::size_t> queue;
  int availableScrollY = 0, queueScrollY = 0;
  std::function<std::string(const std::string&)> replaceVars;
  Rect playButtonRect, clearButtonRect, closeButtonRect;
  bool dragging = false, dragMoved = false;
  int dragStartX = 0, dragStartY = 0;
  int dragStartScrollAvail = 0, dragStartScrollQueue = 0;
  bool dragInAvailablePane = false;
  std::string pendingAction;

  platform::ImagePtr playImage, clearImage, closeImage;
  // The font the names and headers were laid out with; kept for drawing them.
  std::shared_ptr<platform::FontSource> font;
  TextLayout availableHeader, queueHeader;
};

}  // namespace velmora::ui
