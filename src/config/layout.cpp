/*
 * Holds the command panel's side in one atomic flag and works out the windows' x positions from it
 * at the moment of asking, so a changed side needs no other update.
 */
#include "config/layout.h"

#include <atomic>

namespace velmora::config {

namespace {
std::atomic<bool> g_panelOnRight{true};
bool PanelOnLeft() { return !g_panelOnRight.load(std::memory_order_relaxed); }
}  // namespace

void SetCommandPanelRight(bool onRight) { g_panelOnRight.store(onRight, std::memory_order_relaxed); }
bool CommandPanelRight() { return g_panelOnRight.load(std::memory_order_relaxed); }

int GetMainWindowX() { return PanelOnLeft() ? kCommandPanelWidth : 0; }
int GetMessageWindowX() { return GetMainWindowX(); }
int GetCommandWindowX() { return PanelOnLeft() ? 0 : kMainWindowWidth; }

}  // namespace velmora::config
