#pragma once
// Whole-file writes made on a thread of their own, so that the update thread never waits for the
// disk. Each write is atomic (WriteFileAtomic). Of several writes queued for one file, only the
// latest is made: a queued snapshot is replaced, never appended to. A failed write is logged
// (once per distinct failure of a file, until it succeeds again).
//
// The thread starts with the first queued write and ends at StopBackgroundWriter or at process
// exit, after finishing what was queued.
#include <functional>
#include <string>

#include "platform/error.h"

namespace velmora::state {

// Queues a write of contents to path (taken as it stands now: a relative path is resolved against
// the current working directory at this call). Cheap: moves the strings, no disk access.
void WriteFileInBackground(std::string path, std::string contents);
// The same, with the contents made on the writer thread just before the write, for callers whose
// snapshot is too costly to make on the update thread. produce must be safe to call from that
// thread (and, at process exit, after the caller's static objects are gone: it should own or
// share what it reads).
void WriteFileInBackground(std::string path, std::function<std::string()> produce);

// Blocks until every write queued before the call is on disk or has failed. Returns the last
// failure among the writes finished since the previous flush (each was logged already).
[[nodiscard]] Result<> FlushPendingWrites();

// Flushes, then ends the writer thread; the next queued write starts a new one. For program exit
// paths that want the thread gone, and for tests, which must leave no thread running.
void StopBackgroundWriter();
// Starts the writer's thread now rather than at the first write.
void StartBackgroundWriter();

}  // namespace velmora::state
