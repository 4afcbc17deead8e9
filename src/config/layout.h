#pragma once
// Screen layout: the 256-pixel command panel stands at one side, the picture area (704 x 396,
// framed) and the message area (704 x 144) beside it. Read from the settings at every call.
namespace velmora::config {

inline constexpr int kCommandPanelWidth = 256;
inline constexpr int kMainWindowWidth = 704;
inline constexpr int kMainWindowHeight = 396;
inline constexpr int kMessageWindowHeight = 144;
inline constexpr int kPictureInset = 7;
inline constexpr int kPictureWidth = 690;
inline constexpr int kPictureHeight = 382;

// 256 with the panel on the left, else 0 (also before the settings exist).
[[nodiscard]] int GetMainWindowX();
[[nodiscard]] int GetMessageWindowX();
// 0 with the panel on the left, else 704.
[[nodiscard]] int GetCommandWindowX();

}  // namespace velmora::config
