#include "game/state/background_writer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "game/state/files.h"
#include "platform/log.h"

namespace velmora::state {

namespace {

class Writer {
 public:
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Static destruction at exit: the log's own statics may be gone already, so failures of the
  // last writes go straight to standard error in the log's format.
  ~Writer() {
    exiting_.store(true);
    Stop();
  }

  void Submit(std::string path, std::function<std::string()> produce) {
    std::unique_lock lock(mutex_);
    pending_.insert_or_assign(std::move(path), std::move(produce));
    ++submitted_;
    if (!startLocked()) {
      // No thread to be had: write here rather than lose the snapshot.
      runBatch(lock);
      return;
    }
    lock.unlock();
    wake_.notify_one();
  }

  // Starts the thread ahead of the first write, so that the first write costs no thread start.
  void Start() {
    const std::lock_guard lock(mutex_);
    (void)startLocked();
  }

  Result<> Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = submitted_;
    done_.wait(lock, [&] { return finished_ >= target; });
    std::optional<Error> failure = std::exchange(failure_, std::nullopt);
    if (failure) return std::unexpected(std::move(*failure));
    return {};
  }

  void Stop() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;
    stopping_ = true;
    lock.unlock();
    wake_.notify_one();
    thread_.join();
  }

 private:
  using Batch = std::map<std::string, std::function<std::string()>>;  // path -> contents

  // With the lock held: true when the thread runs (started now if needed).
  bool startLocked() {
    if (thread_.joinable()) return true;
    stopping_ = false;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& error) {
      Report(fmt::format("Warning: Failed to start the file writer thread: {}", error.what()));
      return false;
    }
    return true;
  }

  // With the lock held: writes everything queued (the lock is let go meanwhile) and records it.
  void runBatch(std::unique_lock<std::mutex>& lock) {
    Batch batch = std::exchange(pending_, {});
    const std::uint64_t upTo = submitted_;
    lock.unlock();
    const auto failure = WriteBatch(batch);
    lock.lock();
    Finish(upTo, failure);
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
      if (pending_.empty()) return;  // stopping, and everything queued is written
      runBatch(lock);
    }
  }

  // Called with the lock held.
  void Finish(std::uint64_t upTo, const std::optional<Error>& failure) {
    finished_ = upTo;
    if (failure) failure_ = failure;
    done_.notify_all();
  }

  // Runs on one thread at a time (the writer thread, or the submitter when there is none), so
  // lastFailure_ needs no lock.
  std::optional<Error> WriteBatch(const Batch& batch) {
    std::optional<Error> failure;
    for (const auto& [path, produce] : batch) {
      auto written = WriteFileAtomic(path, produce());
      if (written) {
        lastFailure_.erase(path);
        continue;
      }
      failure = written.error();
      // A full disk fails every write the same way; one line says it until a write succeeds.
      auto [it, inserted] = lastFailure_.try_emplace(path, written.error().message);
      if (inserted || it->second != written.error().message) {
        it->second = written.error().message;
        Report(fmt::format("Warning: Failed to write file: {}", written.error()));
      }
    }
    return failure;
  }

  void Report(const std::string& line) {
    if (exiting_.load()) {
      std::fprintf(stderr, "%s%s\n", log::TimePrefix().c_str(), line.c_str());
      std::fflush(stderr);
      return;
    }
    log::Printf("{}", line);
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // pending writes or stop, for the thread
  std::condition_variable done_;  // a batch finished, for Flush
  Batch pending_;
  std::uint64_t submitted_ = 0;
  std::uint64_t finished_ = 0;
  std::optional<Error> failure_;
  bool stopping_ = false;
  std::thread thread_;
  std::atomic<bool> exiting_{false};
  std::map<std::string, std::string> lastFailure_;  // path -> message last logged
};

Writer& Instance() {
  static Writer writer;
  return writer;
}

}  // namespace

void WriteFileInBackground(std::string path, std::string contents) {
  WriteFileInBackground(std::move(path), [contents = std::move(contents)]() mutable { return std::move(contents); });
}

void WriteFileInBackground(std::string path, std::function<std::string()> produce) {
  std::error_code ec;
  // The thread writes later; a later change of working directory must not move the file.
  if (std::filesystem::path(path).is_relative()) {
    auto absolute = std::filesystem::absolute(path, ec);
    if (!ec) path = absolute.string();
  }
  Instance().Submit(std::move(path), std::move(produce));
}

Result<> FlushPendingWrites() { return Instance().Flush(); }

void StartBackgroundWriter() { Instance().Start(); }

void StopBackgroundWriter() { Instance().Stop(); }

}  // namespace velmora::state
