#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Game {

class BreakableActor;

// Glass that shatters when a breakable actor enters its trigger: the intact model is hidden and the
// fragments fly apart under physics for a second.
class BreakableController : public Engine::Component {
public:
    static constexpr float PieceLifetime = 1.0f;
    static constexpr float UpwardsModifier = 1.0f;

    void OnTriggerEnter(Engine::Collider& other) override;
    virtual void Break(BreakableActor& actor);
    bool IsBroken() const { return isBroken; }

    // Authored values.
    Engine::Ref<Engine::Collider> mCollider;
    Engine::Ref<Engine::GameObject> onePiece;
    std::vector<Engine::Ref<Engine::Rigidbody>> pieceList;

private:
    bool isBroken = false;
};

}  // namespace Game
