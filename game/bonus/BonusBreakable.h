#pragma once

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "game/bonus/BonusCubeBase.h"

namespace Game {

class BonusWallBase;

// A block of an alternative wall: it carries the wall's number and a money sign, and reports the
// ball's touch to its wall. It breaks when the ball is strong enough or shielded.
class BonusBreakable : public BonusCubeBase {
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> breakParticleList;
    std::vector<Engine::Ref<Engine::ParticleSystem>> successParticle;
    Engine::Ref<Engine::MeshRenderer> myRenderer;
    Engine::Ref<Engine::MeshRenderer> myBreakParticleRenderer;
    Engine::Ref<Engine::WorldLabel> myText;
    Engine::Ref<Engine::Transform> modelRoot;
    Engine::Ref<Engine::GameObject> moneyObject;

    Engine::Event<bool> OnPlayerHit;

    void Initialize(float x, Engine::Transform& parent, BonusWallBase& wall, float cubeScale, bool isBonus);
    void SetColor(const Engine::Color& color, const Engine::Color& breakColor);

    void ReturnToThePool() override;
    void PlayerBallHit(bool success) override;
    void BonusWallHit() override;

    bool IsDone() const { return isDone; }
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void PlayMoved(std::vector<Engine::Ref<Engine::ParticleSystem>>& list);
    void Break();

    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<BonusWallBase> wall;
    bool isDone = false;
};

}  // namespace Game
