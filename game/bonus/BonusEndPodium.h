#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Ref.h"
#include "game/player/IBonusEndPodium.h"

namespace Game {

// A podium at the end of the alternative section; the ball jumps onto it.
class BonusEndPodium : public Engine::Component, public IBonusEndPodium {
public:
    static constexpr const char* PodiumStateName = "Podium";

    Engine::Ref<Engine::Animator> myAnimator;
    Engine::Ref<Engine::Transform> podiumInteractionTransform;

    Engine::Transform* PodiumInteractionTransform() override { return podiumInteractionTransform.Get(); }
    void PlayPodiumAnimation() override;
    int PodiumAnimationCount() const { return podiumAnimationCount; }

private:
    int podiumAnimationCount = 0;
};

}  // namespace Game
