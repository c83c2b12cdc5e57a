#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {
class SyntheticInput;
}

namespace App {

// Plays the game with a finger of its own, through the same input a hand gives: a touch starts the
// level, a held drag steers towards what is worth taking and away from what costs levels, and the
// win and fail screens' buttons are pressed. Lives across scene loads and counts what happened.
class AutoPlayer : public Engine::Component {
public:
    struct Tally {
        int levelsStarted = 0;
        int wins = 0;
        int fails = 0;
        int32_t money = 0;
        int32_t levelNumber = 0;
        int32_t bestNumberLevel = 0;
    };

    Engine::SyntheticInput* input = nullptr;
    const Tally& Result() const { return tally; }
    std::string Summary() const;

protected:
    void Update() override;

private:
    enum class Phase { Waiting, Playing, OnEndScreen };
    void Steer();
    float ChooseSide(float currentSide, float bound) const;
    void PressButtonCentre(const Engine::Component* button);
    Engine::Vec2 ScreenCentre() const;

    Phase phase = Phase::Waiting;
    bool fingerDown = false;
    Engine::Vec2 finger{0.0f};
    int cooldownFrames = 0;
    int pressFrames = 0;
    Tally tally;
};

}  // namespace App
