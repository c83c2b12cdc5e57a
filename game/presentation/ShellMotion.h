#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

// Idle motion of the shell's screens. All of it runs on unscaled time, so a paused game still
// looks alive, and every tween dies with its component.
namespace Game {

// Turns its element steadily (the loading ring).
class UiSpinner : public Engine::Component {
public:
    float degreesPerSecond = -240.0f;

protected:
    void Update() override;
};

// Slides its element from side to side (the tutorial hand showing the swipe).
class SwayMotion : public Engine::Component {
public:
    float distance = 220.0f;
    float halfPeriod = 0.8f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween tween;
    Engine::Vec2 home{0.0f};
    bool homeKnown = false;
};

// Pops its element in each time it is shown (cards of the win and fail screens).
class PopIn : public Engine::Component {
public:
    float duration = 0.32f;
    float fromScale = 0.82f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween tween;
};

// A slow breathing scale on a call-to-action button.
class Breathe : public Engine::Component {
public:
    float amount = 0.05f;
    float halfPeriod = 0.7f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween tween;
};

}  // namespace Game
