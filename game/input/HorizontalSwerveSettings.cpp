/*
 * Supplies the swerve tuning. Each getter asks for the remote value under its key and passes the
 * authored field as the fallback, and LoadFromJson fills those fields. Load before the first
 * getter call, because the first value read stays in force.
 */
#include "game/input/HorizontalSwerveSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/remote/PublisherExtension.h"

namespace Game {

float HorizontalSwerveSettings::SwerveSpeed() const {
    return PublisherExtension::GetRemoteFloat(SwerveSpeedKey, swerveSpeed);
}

float HorizontalSwerveSettings::MinDistanceToMove() const {
    return PublisherExtension::GetRemoteFloat(MinDistanceToMoveKey, minDistanceToMove);
}

float HorizontalSwerveSettings::MinSwerveDelta() const {
    return PublisherExtension::GetRemoteFloat(MinSwerveDeltaKey, minSwerveDelta);
}

bool HorizontalSwerveSettings::LoadFromJson(const std::string& text, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // With exceptions switched off, malformed text comes back as a discarded value and takes the
    // ordinary failure path.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("swerve settings: expected a JSON object");
    // Values collect here and reach the members only after all three pass, so a bad minSwerveDelta
    // leaves swerveSpeed unchanged too.
    float values[3] = {};
    const char* names[3] = {"swerveSpeed", "minDistanceToMove", "minSwerveDelta"};
    for (int i = 0; i < 3; ++i) {
        auto it = root.find(names[i]);
        if (it == root.end() || !it->is_number())
            return fail(std::string("swerve settings.") + names[i] + ": expected a number");
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < 0.0)
            return fail(std::string("swerve settings.") + names[i] +
                        ": expected a finite number of 0 or more");
        values[i] = static_cast<float>(v);
    }
    swerveSpeed = values[0];
    minDistanceToMove = values[1];
    minSwerveDelta = values[2];
    return true;
}

}  // namespace Game
