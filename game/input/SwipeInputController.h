/*
 * Holds the two ends of the latest touch and the last direction recognised from them. StartTouch
 * and EndTouch fill the fields, and readers poll them through the getters. The direction changes
 * only when a touch qualifies; until the first one it reads Left.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/input/IInputController.h"

namespace Game {

enum class SwipeType { Left = 0, Right = 1, Up = 2, Down = 3 };

// Classifies quick straight swipes: at least MinSwipeDistance pixels within MaxSwipeSeconds, close
// to one of the four screen directions.
class SwipeInputController : public Engine::Component, public IInputController {
public:
    static constexpr float MinSwipeDistance = 0.2f;
    static constexpr float MaxSwipeSeconds = 0.1f;
    // A cosine: 0.9 accepts about 25.8 degrees either side of a direction. Above 0.71 the four
    // sectors cannot overlap, so the order of the tests does not matter.
    static constexpr float DirectionThreshold = 0.9f;

    SwipeType Swipe() const { return swipe; }
    Engine::Vec2 StartPosition() const { return startPosition; }
    Engine::Vec2 EndPosition() const { return endPosition; }
    float StartTime() const { return startTime; }
    float EndTime() const { return endTime; }

    bool DisableInput() const override { return disableInput; }
    void SetDisableInput(bool value) override { disableInput = value; }
    bool TouchStarted() const override { return touchStarted; }
    void SetTouchStarted(bool value) override { touchStarted = value; }

    void StartTouch(Engine::Object* sender, const TouchEventArgs& args) override;
    // Empty because only the two end points decide a swipe.
    void PerformingTouch(Engine::Object*, const TouchEventArgs&) override {}
    void EndTouch(Engine::Object* sender, const TouchEventArgs& args) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Subscribe();

    Engine::Vec2 startPosition{0.0f};
    Engine::Vec2 endPosition{0.0f};
    float startTime = 0.0f;
    float endTime = 0.0f;
    SwipeType swipe = SwipeType::Left;
    // While set, both touch handlers return before changing a field.
    bool disableInput = false;
    bool touchStarted = false;
};

}  // namespace Game
