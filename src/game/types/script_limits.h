#pragma once
// Bounds on what a script may ask of the story scene. The scene keeps to them at run time and
// the content check reports scripts that pass them, so both read these constants.
#include <cstddef>

namespace velmora::types {

// A script's pause (`wait`) is for short beats of the story; anything longer, or a value that
// is no number, is a mistake in the script.
inline constexpr double kMaxWaitSeconds = 3600.0;

// Characters (code points, tags removed) of one message: the message window shows four lines,
// and laying out a text far beyond that costs time on every typed character.
inline constexpr std::size_t kMaxMessageCharacters = 4000;

}  // namespace velmora::types
