#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class BlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };

// How the view moves from one camera to the next: a curve and a duration in seconds. A Cut, or
// any style with no duration, switches at once.
struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;

    bool IsCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }
    // The weight of the new camera at fraction t (0..1) of the duration.
    float Evaluate(float t) const;
};

// A blend for one pair of cameras; "*" on either side stands for any camera.
struct CustomBlend {
    std::string from;
    std::string to;
    BlendDefinition blend;
};

inline constexpr std::string_view AnyCamera = "*";

// The most specific custom blend for the pair (exact pair, then from -> any, then any -> to, then
// any -> any), or the default. Names match a camera's state name or its object's name.
BlendDefinition FindBlend(const std::vector<CustomBlend>& custom, const BlendDefinition& fallback,
                          const std::vector<std::string_view>& fromNames,
                          const std::vector<std::string_view>& toNames);

}  // namespace Engine
