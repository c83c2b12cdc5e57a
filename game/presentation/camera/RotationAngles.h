#pragma once

#include <cstring>

#include "engine/math/Math.h"

namespace Game {

// Angles of one transform's rotation, worked out again only when the rotation changes. The
// rotation is compared bit for bit, so the angles handed out are always exactly what
// Engine::EulerAngles gives for it (a NaN or a signed zero included).
class RotationAngles {
public:
    const Engine::Vec3& Of(const Engine::Quat& rotation) {
        if (!known || std::memcmp(&key, &rotation, sizeof key) != 0) {
            angles = Engine::EulerAngles(rotation);
            key = rotation;
            known = true;
        }
        return angles;
    }

private:
    Engine::Quat key{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vec3 angles{0.0f};
    bool known = false;
};

// The rotation for a set of angles, kept for as long as the same angles are asked for.
class EulerRotation {
public:
    const Engine::Quat& Of(const Engine::Vec3& degrees) {
        if (!known || std::memcmp(&key, &degrees, sizeof key) != 0) {
            rotation = Engine::QuatFromEuler(degrees);
            key = degrees;
            known = true;
        }
        return rotation;
    }

private:
    Engine::Vec3 key{0.0f};
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool known = false;
};

}  // namespace Game
