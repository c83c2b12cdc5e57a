#pragma once

#include "engine/math/Color.h"

namespace Game::ShellPalette {

// One palette for every screen of the shell: deep ink for text and covers, a warm orange for
// calls to action, green for going on, coral for failing, gold for money.
inline constexpr Engine::Color Ink{0.106f, 0.141f, 0.247f, 1.0f};         // #1B2440
inline constexpr Engine::Color InkSoft{0.361f, 0.416f, 0.549f, 1.0f};     // #5C6A8C
inline constexpr Engine::Color Paper{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color PaperShade{0.929f, 0.945f, 0.976f, 1.0f};  // #EDF1F9
inline constexpr Engine::Color Orange{1.0f, 0.541f, 0.239f, 1.0f};        // #FF8A3D
inline constexpr Engine::Color OrangeDeep{0.902f, 0.392f, 0.141f, 1.0f};  // #E66424
inline constexpr Engine::Color Green{0.180f, 0.800f, 0.443f, 1.0f};       // #2ECC71
inline constexpr Engine::Color GreenDeep{0.129f, 0.627f, 0.337f, 1.0f};   // #21A056
inline constexpr Engine::Color Coral{1.0f, 0.369f, 0.384f, 1.0f};         // #FF5E62
inline constexpr Engine::Color CoralDeep{0.851f, 0.259f, 0.286f, 1.0f};   // #D94249
inline constexpr Engine::Color Gold{1.0f, 0.788f, 0.235f, 1.0f};          // #FFC93C
inline constexpr Engine::Color GoldDeep{0.878f, 0.592f, 0.063f, 1.0f};    // #E09710
inline constexpr Engine::Color StarMissed{0.816f, 0.839f, 0.894f, 1.0f};   // #D0D6E4, a star not earned
inline constexpr Engine::Color Sky{0.431f, 0.776f, 1.0f, 1.0f};           // #6EC6FF
inline constexpr Engine::Color SkyDeep{0.227f, 0.416f, 0.922f, 1.0f};     // #3A6AEB
inline constexpr Engine::Color Hud{0.078f, 0.110f, 0.212f, 0.55f};        // translucent ink pill
inline constexpr Engine::Color Backdrop{0.055f, 0.078f, 0.165f, 0.62f};
inline constexpr Engine::Color FadeCover{0.078f, 0.098f, 0.180f, 1.0f};   // #14192E

}  // namespace Game::ShellPalette
