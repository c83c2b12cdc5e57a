#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace VantorCore {

// Curved flights of objects (a collected item arcing into a slot, a reward flying to its holder).
class TweenHelper {
public:
    // Detaches the object and flies it in an arc `offset` high to a fixed world position over
    // `duration`, turning its yaw by `rotationOffset` degrees and bringing its scale to 1.
    static Engine::Tween GoToStaticPosition(Engine::Transform& targetTransform, Engine::Vec3 targetPosition,
                                            float duration, float offset, float rotationOffset);
    // Detaches the object and flies it to `targetPosition` in `newParent`'s space while the parent
    // may move, turning to the parent's rotation; at the end (or when killed) it snaps there and,
    // if still active, becomes the parent's child.
    static Engine::Tween GoToDynamicPosition(Engine::Transform& transform, Engine::Transform& newParent,
                                             Engine::Vec3 targetPosition, float duration, float offset);
};

}  // namespace VantorCore
