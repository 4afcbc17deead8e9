#pragma once
// The content check: proves that a content tree is whole before anyone plays it. Every JSON file
// must load under the game's strict rules, every label, picture, sound, sprite sheet, lettering
// folder and novel text that content names must exist, every UI key and every localized text
// must be there in all four languages, pictures the game draws at fixed sizes must have them,
// and every shown character must have a glyph in its language's font. Every picture must decode
// whole, no script may run round a loop with nothing on it that waits, and pauses and messages
// must stay within the bounds the story scene keeps to, and every message and choice list must
// fit the message window in every language.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_tree.h"

namespace velmora::lint {

struct Finding {
  std::string file;                  // path in the tree; empty when no one file is at fault
  std::optional<std::size_t> index;  // command index in a script, when the fault sits in one
  std::string message;

  bool operator==(const Finding&) const = default;
};

// All findings, in a stable order (by check, then by file and position).
[[nodiscard]] std::vector<Finding> CheckContent(const platform::FileTree& tree);

// "scenarios/aya.json [12]: message", "ui/heart.png: message" or just the message.
[[nodiscard]] std::string FormatFinding(const Finding& finding);

}  // namespace velmora::lint
