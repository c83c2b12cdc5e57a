#pragma once

// Colours are plain Vec4 rgba with channels in 0..1, so glm arithmetic and Lerp (from Math.h) apply
// directly. Hex strings are how designers write colours in level and catalogue files.

#include "engine/math/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

using Color = Vec4;

namespace Colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
// A warm yellow rather than pure (1, 1, 0), which reads greenish next to the game's palette.
inline constexpr Color Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace Colors

// Parses "#rrggbb", "#rrggbbaa", or the same without '#'; digits in either case. Alpha defaults to 1.
// Anything else (wrong length, stray characters, spaces, empty) gives std::nullopt.
std::optional<Color> ColorFromHex(std::string_view text);

// "RRGGBB" (or "RRGGBBAA" with alpha), uppercase, no '#'. Channels are clamped to 0..1 and scaled to
// 0..255 with half-even rounding; NaN counts as 0.
std::string ColorToHex(const Color& color, bool alpha = false);

// 0..255 channel value as a 0..1 float.
constexpr float ChannelFromByte(uint8_t byte) {
    return static_cast<float>(byte) / 255.0f;
}
// 0..1 float as 0..255, clamped, half-even.
uint8_t ChannelToByte(float channel);

}  // namespace Engine
