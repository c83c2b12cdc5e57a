#pragma once

namespace VantorCore {

// The win and fail screens a level asks for when it ends. The interface shell's UI manager
// implements it; a level finds it by the scene search.
class ILevelEndScreens {
public:
    virtual ~ILevelEndScreens() = default;
    virtual void ShowWinCase() = 0;
    virtual void ShowFailCase() = 0;
};

}  // namespace VantorCore
