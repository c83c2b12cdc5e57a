#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Game {

// Put on a piece that can strike the shield bubble: striking it leaves a ripple there and removes
// the piece. Striking anything else leaves the piece alone. The bubble may be solid (the ripple goes
// at the first contact point) or a trigger, so that it never pushes the pieces the ball itself must
// touch (the ripple then goes at the bubble's surface point nearest the piece).
class ShieldInteractable : public Engine::Component {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool Strike(Engine::GameObject* other, const Engine::Vec3& point);
};

}  // namespace Game
