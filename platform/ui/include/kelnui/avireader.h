#pragma once
// Animation clips: AVI files with one video stream of uncompressed (8-bit
// with a colour table, or 24-bit) or RLE8 frames, the formats an animation
// control plays. A clip is outside input: every size and count is checked
// against the file and against the clip's own frame size, and a file that
// fails any check gives no clip at all. No widgets here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ui {

struct AviClip {
  int width = 0;
  int height = 0;
  std::uint32_t microSecPerFrame = 0;
  // Frames top row first, one 0xAARRGGBB value a pixel (alpha always 0xFF).
  std::vector<std::vector<std::uint32_t>> frames;
};

// Limits on what a clip may claim, so a lying header cannot make the reader
// allocate without bound.
inline constexpr int kAviMaxSide = 4096;
inline constexpr std::size_t kAviMaxPixels = 16u << 20;  // over all frames
// What one frame costs beyond its pixels, counted in pixels against the
// limit above (the frame's own vector and its allocation).
inline constexpr std::size_t kAviFrameCost = 16;

// The clip in these bytes, or nullopt with the reason in *why.
std::optional<AviClip> ReadAvi(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
// The same for a file; a missing or unreadable file gives nullopt.
std::optional<AviClip> ReadAviFile(const std::string& path, std::string* why = nullptr);

}  // namespace ui
