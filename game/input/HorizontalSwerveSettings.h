#pragma once

#include <string>

namespace Game {

// Tuning of the swerve, authored per game; each value can be overridden remotely, and the first
// value read stays in force for the process (see PublisherExtension).
class HorizontalSwerveSettings {
public:
    static constexpr const char* SwerveSpeedKey = "v1_swerve_speed";
    static constexpr const char* MinDistanceToMoveKey = "v1_min_distance_to_move";
    static constexpr const char* MinSwerveDeltaKey = "v1_min_swerve_distance";

    // Authored values.
    float swerveSpeed = 0.0f;
    float minDistanceToMove = 0.0f;  // world units of sideways travel per pixel of finger travel
    float minSwerveDelta = 0.0f;     // pixels of finger travel below which the finger holds still

    float SwerveSpeed() const;
    float MinDistanceToMove() const;
    float MinSwerveDelta() const;

    // Reads {"swerveSpeed": f, "minDistanceToMove": f, "minSwerveDelta": f}; every field is required
    // and must be a finite, non-negative number. On a bad text, returns false, leaves the settings
    // as they were and says why in `error` (the path of the field and what was expected).
    bool LoadFromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace Game
