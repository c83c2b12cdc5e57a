#pragma once

#include <cstring>

#include "engine/math/Math.h"

namespace Game {

// A conversion worked out again only when its input changes. The input is compared bit for bit,
// so what is handed out is always exactly what the conversion gives for it (a NaN or a signed zero
// included).
template <class In, class Out, Out (*Convert)(const In&)>
class KeptConversion {
public:
    const Out& Of(const In& input) {
        if (!known || std::memcmp(&key, &input, sizeof key) != 0) {
            result = Convert(input);
            key = input;
            known = true;
        }
        return result;
    }

private:
    In key{};
    Out result{};
    bool known = false;
};

// Angles of one transform's rotation, in degrees.
using RotationAngles = KeptConversion<Engine::Quat, Engine::Vec3, &Engine::EulerAngles>;
// The rotation for a set of angles in degrees.
using EulerRotation = KeptConversion<Engine::Vec3, Engine::Quat, &Engine::QuatFromEuler>;

}  // namespace Game
