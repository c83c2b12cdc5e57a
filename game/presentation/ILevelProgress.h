#pragma once

#include <cstdint>
#include <string>

namespace Game {

// How far the run has come and how much of the level's pickups the ball took: the top bar's thin
// progress strip, the fail screen's distance and the win screen's stars read it. The level
// implements it.
class ILevelProgress {
public:
    // The share of the level's road (start to the bonus section) the ball has covered, in [0, 1];
    // it never goes back during a run.
    virtual float Progress01() const = 0;
    // The share of the level's pickups the ball has taken, in [0, 1]; 0 on a level without any.
    virtual float CollectedShare01() const = 0;

protected:
    ~ILevelProgress() = default;
};

namespace LevelFeedback {

// A win earns one star; taking half the level's pickups earns a second, four in five a third.
inline constexpr float SecondStarShare = 0.5f;
inline constexpr float ThirdStarShare = 0.8f;
inline constexpr int MaxStars = 3;
int StarsFor(bool won, float collectedShare01);

// From here on the ball was near enough the end for the fail screen to say so.
inline constexpr float NearlyThereShare = 0.8f;
// The whole percent of the road covered (rounded half to even, within 0..100).
int32_t PercentOfWay(float progress01);
std::string FailMessage(float progress01);
std::string FailPercentText(float progress01);

}  // namespace LevelFeedback

}  // namespace Game
