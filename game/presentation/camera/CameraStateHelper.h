#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Game {

// The camera states. The value is the index of the state's child camera in the rig, and the name
// is the name of the state in the camera's state machine.
enum class CameraStateHelper {
    Preparing = 0,
    Start = 1,
    Game = 2,
    BeforeBonus = 3,
    Bonus = 4,
    Finish = 5,
    Special1 = 6,
    Special2 = 7,
    Special3 = 8
};

inline constexpr int CameraStateCount = 9;

inline constexpr std::array<std::string_view, CameraStateCount> CameraStateNames = {
    "Preparing", "Start", "Game", "BeforeBonus", "Bonus", "Finish", "Special1", "Special2", "Special3"};

inline constexpr std::string_view CameraStateName(CameraStateHelper state) {
    const int i = static_cast<int>(state);
    return i >= 0 && i < CameraStateCount ? CameraStateNames[static_cast<size_t>(i)] : std::string_view();
}

inline std::optional<CameraStateHelper> CameraStateFromName(std::string_view name) {
    for (int i = 0; i < CameraStateCount; ++i)
        if (CameraStateNames[static_cast<size_t>(i)] == name) return static_cast<CameraStateHelper>(i);
    return std::nullopt;
}

}  // namespace Game
