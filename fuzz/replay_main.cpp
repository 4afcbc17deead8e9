// Runs a fuzz target over files, without libFuzzer: every regular file under each argument
// (a file or a folder, walked recursively; a missing folder is skipped, but
// finding no file at all fails) goes once through
// LLVMFuzzerTestOneInput. A fault aborts through the sanitizers or the target's own checks;
// the name of the file being run is printed first so that the failing input is known.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    // Absolute, as a target may change the working directory.
    const fs::path root = fs::absolute(argv[i], error);
    if (fs::is_regular_file(root, error)) {
      files.push_back(root);
      continue;
    }
    if (!fs::is_directory(root, error)) continue;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error)) files.push_back(it->path());
    }
    if (error) {
      std::fprintf(stderr, "cannot walk %s: %s\n", root.c_str(), error.message().c_str());
      return 1;
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::uint8_t> bytes;
  for (const auto& file : files) {
    if (!ReadFile(file, bytes)) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 1;
    }
    std::fprintf(stderr, "replay %s (%zu bytes)\n", file.c_str(), bytes.size());
    // A copy of exactly the file's size, so that a read past the end is caught by ASan.
    std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  }
  std::fprintf(stderr, "replayed %zu files\n", files.size());
  // No input at all means a wrong path, not a pass.
  return files.empty() ? 1 : 0;
}
