#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine::Ui {

// How canvas units map to screen pixels. With ScaleWithScreenSize the canvas is laid out for a
// reference resolution (the game's art is made for 1080 x 1920 portrait) and scaled to the real
// screen, matching the width (0), the height (1) or a blend of both: the blend is taken between
// the logarithms of the two ratios, so a screen twice as wide and half as tall comes out at 1.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize

    float ScaleFactorFor(Vec2 screenSize) const {
        if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
        return ComputeScaleFactor(screenSize, referenceResolution, matchWidthOrHeight);
    }

    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
        if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
        const float logW = std::log2(screen.x / reference.x);
        const float logH = std::log2(screen.y / reference.y);
        return std::exp2(LerpUnclamped(logW, logH, Clamp01(match)));
    }
};

}  // namespace Engine::Ui
