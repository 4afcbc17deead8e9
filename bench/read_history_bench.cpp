// Cost on the update thread of marking a message read and saving the read history, against the
// cost of writing the file there (what the background writer takes off that thread).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/state/files.h"
#include "game/state/read_history.h"

namespace {

namespace state = velmora::state;

// Runs the benchmark inside a fresh folder, with a history of the given number of entries.
class HistoryInTempFolder {
 public:
  explicit HistoryInTempFolder(int entries) {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
    state::InitReadHistory();
    for (int i = 0; i < entries; ++i) state::MarkAsRead("scenarios/opening.json", i, "a message of ordinary length");
    (void)state::SaveReadHistory();
    (void)state::FlushReadHistory();
  }
  ~HistoryInTempFolder() {
    state::ResetReadHistory();
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// What the story scene does when a message is finished: mark it, hand the snapshot over.
void BM_MarkAndSaveReadHistory(benchmark::State& run) {
  const int entries = static_cast<int>(run.range(0));
  HistoryInTempFolder folder(entries);
  int index = 0;
  for (auto _ : run) {
    // A new message each time, as in play.
    state::MarkAsRead("scenarios/other.json", index++, "a message of ordinary length");
    benchmark::DoNotOptimize(state::SaveReadHistory());
  }
  (void)state::FlushReadHistory();
}
BENCHMARK(BM_MarkAndSaveReadHistory)->Arg(300)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The write itself, as it was made on the update thread before.
void BM_WriteReadHistoryFile(benchmark::State& run) {
  HistoryInTempFolder folder(static_cast<int>(run.range(0)));
  const std::string text = state::ReadHistoryToJSON(*state::CurrentReadHistory());
  const std::string path = state::SavePath("read_history.json");
  for (auto _ : run) benchmark::DoNotOptimize(state::WriteFileAtomic(path, text));
}
BENCHMARK(BM_WriteReadHistoryFile)->Arg(300)->Unit(benchmark::kMicrosecond);

// The text the writer thread makes before each write.
void BM_ReadHistoryToJSON(benchmark::State& run) {
  HistoryInTempFolder folder(static_cast<int>(run.range(0)));
  for (auto _ : run) benchmark::DoNotOptimize(state::ReadHistoryToJSON(*state::CurrentReadHistory()));
}
BENCHMARK(BM_ReadHistoryToJSON)->Arg(300)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
