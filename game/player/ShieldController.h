#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/IVantorObject.h"
#include "game/player/ShieldRipple.h"

namespace Game {

class ShieldRipple;

// The shield bubble around the ball. Registered by instance id, so a piece that strikes it can tell
// it from anything else it hits; each strike leaves a ripple where it landed.
class ShieldController : public Engine::Component, public VantorCore::IVantorObject {
public:
    // A ripple stays this long before it is removed.
    static constexpr float RippleLifetime = 2.0f;

    // Set by the template: where ripples go, and the ripple's template (a prefab name).
    Engine::Ref<Engine::Transform> rippleParent;
    std::string rippleVFX = ShieldRipple::DefaultPrefabName;

    // The ripple made, or null when the template is unknown.
    ShieldRipple* AddRipple(const Engine::Vec3& ripplePoint);

    int32_t InstanceID() const override { return instanceId; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t instanceId = 0;
};

}  // namespace Game
