#pragma once
// For the targets whose loader reads savedata/ below the working directory: the process moves
// once into a fresh temporary folder (removed at exit), and each run writes its input there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace velmora::fuzz {

inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

inline void EnterScratchDir() {
  // Registered after the path is made, so the removal runs before the path is destroyed.
  static const bool entered = [] {
    std::filesystem::current_path(ScratchDir());
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(ScratchDir(), error);
    });
    return true;
  }();
  (void)entered;
}

// Replaces savedata/<name> by the input; aborts when the scratch folder cannot be written.
inline void WriteSaveFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::error_code error;
  std::filesystem::create_directories("savedata", error);
  std::filesystem::remove_all(std::filesystem::path("savedata") / (std::string(name) + ".corrupt"), error);
  std::ofstream out(std::filesystem::path("savedata") / name, std::ios::binary | std::ios::trunc);
  if (size != 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace velmora::fuzz
