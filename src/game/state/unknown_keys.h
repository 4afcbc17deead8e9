#pragma once
// Keys of a file that this version does not know. They are kept in document order when a file is
// read and written back after the known keys when it is rewritten, so that what a newer version
// stored survives a write by this one.
#include <algorithm>
#include <string>
#include <vector>

#include "game/types/json_read.h"

namespace velmora::state {

// Keeps a member the reader did not know; `unknown` is null until the first one.
inline void KeepUnknownKey(types::Json& unknown, const std::string& key, const types::Json& value) {
  if (!unknown.is_object()) unknown = types::Json::object();
  unknown[key] = value;
}

// Keeps every member of `from` (an object, or null for none) in `unknown`, in their order.
inline void MergeUnknownKeys(types::Json& unknown, const types::Json& from) {
  if (!from.is_object()) return;
  for (auto member = from.begin(); member != from.end(); ++member)
    KeepUnknownKey(unknown, member.key(), member.value());
}

// Appends the members of `unknown` (an object, or null for none) after those of `object`. A key
// that matches one already written (letter case aside, as reading matches keys) is left out:
// read back it would replace the known value.
inline void AppendUnknownKeys(types::Json& object, const types::Json& unknown) {
  if (!unknown.is_object()) return;
  std::vector<std::string> known;  // taken first: two unknown keys may differ only in case
  for (auto written = object.begin(); written != object.end(); ++written) known.push_back(written.key());
  for (auto member = unknown.begin(); member != unknown.end(); ++member) {
    const bool clashes = std::any_of(known.begin(), known.end(),
                                     [&](const std::string& key) { return types::KeyMatches(key, member.key()); });
    if (!clashes) object[member.key()] = member.value();
  }
}

}  // namespace velmora::state
