#include "config/layout.h"

#include "game/state/settings.h"

namespace velmora::config {

namespace {
bool PanelOnLeft() {
  const state::Settings* settings = state::CurrentSettings();
  return settings != nullptr && !settings->CommandPanelOnRight;
}
}  // namespace

int GetMainWindowX() { return PanelOnLeft() ? kCommandPanelWidth : 0; }
int GetMessageWindowX() { return GetMainWindowX(); }
int GetCommandWindowX() { return PanelOnLeft() ? 0 : kMainWindowWidth; }

}  // namespace velmora::config
