#pragma once

#include <cmath>
#include <vector>

#include "engine/math/Math.h"

namespace Game {

// Where a camera goes on screens of one width / height ratio.
struct AspectRatioData {
    float ratio = 0.5f;
    Engine::Vec3 position{0.0f};

    AspectRatioData() = default;
    AspectRatioData(float r, const Engine::Vec3& p) : ratio(r), position(p) {}
    float Ratio() const { return ratio; }
    const Engine::Vec3& Position() const { return position; }
};

struct AspectRatioValues {
    AspectRatioData aspect1{0.5f, Engine::Vec3(0.0f)};
    AspectRatioData aspect2{0.47368422f, Engine::Vec3(0.0f)};  // 9 / 19
    AspectRatioData aspect3{0.5f, Engine::Vec3(0.0f)};
    AspectRatioData aspect4{0.75f, Engine::Vec3(0.0f)};

    std::vector<AspectRatioData> GetAllAspectData() const { return {aspect1, aspect2, aspect3, aspect4}; }

    // The entry whose ratio is closest to `aspect`; the first in order wins a tie.
    const AspectRatioData& Closest(float aspect) const {
        const AspectRatioData* all[] = {&aspect1, &aspect2, &aspect3, &aspect4};
        const AspectRatioData* best = all[0];
        for (const AspectRatioData* d : all)
            if (std::abs(aspect - d->ratio) < std::abs(aspect - best->ratio)) best = d;
        return *best;
    }
};

}  // namespace Game
