/*
 * Finds the first road point whose z is not above that of the point before it; an equal z is
 * refused too.
 */
#include "game/content/LevelLimits.h"

#include <cstdio>

namespace Game {

std::optional<std::string> RoadGoesBackwards(const std::vector<Engine::Vec3>& points,
                                             const std::string& pointsPath) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].z > points[i - 1].z) continue;
        char buf[160];
        std::snprintf(
            buf, sizeof buf,
            "expected the road to keep going forward (z above the previous point's %.1f m), found z %.1f m",
            static_cast<double>(points[i - 1].z), static_cast<double>(points[i].z));
        // LevelParser::ReadRoad cuts this text at its first ": " into path and message, so keep
        // that separator.
        return pointsPath + "[" + std::to_string(i) + "]: " + buf;
    }
    return std::nullopt;
}

}  // namespace Game
