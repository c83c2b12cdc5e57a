#pragma once

namespace Game {

// Which update the pointer-polling path steers in.
enum class SwerveUpdateType { Normal = 0, Fixed = 1 };

}  // namespace Game
