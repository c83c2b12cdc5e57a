/*
 * Turns a blend's progress into the new camera's weight, and picks the blend that applies to a
 * pair of cameras.
 */
#include "engine/camera/BlendDefinition.h"

#include <algorithm>

#include "engine/math/Math.h"

namespace Engine {

float BlendDefinition::Evaluate(float t) const {
    t = Clamp01(t);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            // EaseIn mirrored, fast at first: t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
            return 1.0f - (1.0f - t) * (1.0f - t);
        case BlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
    }
    // Reached only if `style` holds a value outside the enum.
    return t;
}

BlendDefinition FindBlend(const std::vector<CustomBlend>& custom, const BlendDefinition& fallback,
                          const std::vector<std::string_view>& fromNames,
                          const std::vector<std::string_view>& toNames) {
    auto matches = [](std::string_view pattern, const std::vector<std::string_view>& names) {
        return std::find(names.begin(), names.end(), pattern) != names.end();
    };
    const CustomBlend* best = nullptr;
    // Below every real rank, so the first match is always taken.
    int bestRank = 0;
    for (const CustomBlend& c : custom) {
        const bool anyFrom = c.from == AnyCamera;
        const bool anyTo = c.to == AnyCamera;
        if (!anyFrom && !matches(c.from, fromNames)) continue;
        if (!anyTo && !matches(c.to, toNames)) continue;
        // A named `from` outweighs a named `to`: "A" to "*" ranks 3, "*" to "B" ranks 2.
        const int rank = anyFrom ? (anyTo ? 1 : 2) : (anyTo ? 3 : 4);
        if (rank > bestRank) {  // first of equal rank wins
            best = &c;
            bestRank = rank;
        }
    }
    return best ? best->blend : fallback;
}

}  // namespace Engine
