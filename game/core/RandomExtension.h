#pragma once

#include <cstdint>

#include "engine/math/Random.h"
#include "engine/math/Saturating.h"

namespace VantorCore::RandomExtension {

// A uniform integer from v1 up to v2, v2 itself only when isIncludeV2.
inline void VtGetRandomInt(int32_t& value, int32_t v1, int32_t v2, bool isIncludeV2 = false) {
    value = Engine::Random::Range(v1, isIncludeV2 ? Engine::SatAdd(v2, 1) : v2);
}

// A uniform float between the bounds, both included.
inline void VtGetRandomFloat(float& value, float v1, float v2) {
    value = Engine::Random::Range(v1, v2);
}

// An enumeration value whose position among the Count declared names is uniform. C++ cannot count
// an enumeration's names, so the caller says how many there are.
template <class T, int32_t Count>
T VtGetRandomEnum() {
    static_assert(Count > 0, "an enumeration has at least one name");
    return static_cast<T>(Engine::Random::Range(0, Count));
}

}  // namespace VantorCore::RandomExtension
