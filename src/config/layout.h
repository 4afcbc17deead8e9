#pragma once
// Screen layout: the 256-pixel command panel stands at one side, the picture area (704 x 396,
// framed) and the message area (704 x 144) beside it. The side is the layout's own value, set by
// whoever owns the player's preference (the settings) whenever it loads or changes.
namespace velmora::config {

inline constexpr int kCommandPanelWidth = 256;
inline constexpr int kMainWindowWidth = 704;
inline constexpr int kMainWindowHeight = 396;
inline constexpr int kMessageWindowHeight = 144;
inline constexpr int kPictureInset = 7;
inline constexpr int kPictureWidth = 690;
inline constexpr int kPictureHeight = 382;

// Inside the story scene, relative to the main offset (GetMainWindowX) unless said otherwise.
inline constexpr int kRainInset = 8;  // the rain falls on 688 x 380 at (8, 8)
inline constexpr int kRainWidth = 688;
inline constexpr int kRainHeight = 380;
inline constexpr int kFaceX = 16;          // face picture, top-left at (16, 412)
inline constexpr int kMessageTextY = 412;  // absolute y of the message text and the face
inline constexpr int kMessageTextX = 16;
inline constexpr int kMessageTextWidth = 672;
// With a face: the text starts after the face and a gap, and its width loses the face's.
inline constexpr int kMessageTextXWithFace = 32;
inline constexpr int kMessageTextWidthWithFace = 656;
inline constexpr int kMessageFontSize = 24;
inline constexpr int kMessageLineHeight = 28;

// The panel stands on the right until told otherwise.
void SetCommandPanelRight(bool onRight);
[[nodiscard]] bool CommandPanelRight();

// 256 with the panel on the left, else 0.
[[nodiscard]] int GetMainWindowX();
[[nodiscard]] int GetMessageWindowX();
// 0 with the panel on the left, else 704.
[[nodiscard]] int GetCommandWindowX();

}  // namespace velmora::config
