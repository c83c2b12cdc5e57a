#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace Game {

// One ripple on the shield bubble where a piece struck it: a translucent wave that opens out from
// the point of impact and fades. Its shader reads the point as "_SphereCenter"; the renderer here
// also draws the wave itself there, so it shows on every shader.
class ShieldRipple : public Engine::Component {
public:
    static constexpr const char* SphereCenter = "_SphereCenter";
    static constexpr const char* DefaultPrefabName = "Ball/ShieldRipple";
    // The wave's life: it opens from StartSize to EndSize while its opacity runs down to 0.
    static constexpr float Duration = 2.0f;
    static constexpr float StartSize = 0.1f;
    static constexpr float EndSize = 0.6f;
    static constexpr float StartAlpha = 0.6f;

    // Set by the template.
    Engine::Ref<Engine::MeshRenderer> mParticleRenderer;

    void SetVector(const Engine::Vec3& ripplePoint);

    bool IsPlaying() const { return rippleTween.IsActive(); }

    // The ripple the shield uses unless its template names another (idempotent).
    static void RegisterDefaultPrefab();
    static void BuildDefault(Engine::GameObject& root);

protected:
    void OnDisable() override;

private:
    void Play();

    Engine::Tween rippleTween;
};

}  // namespace Game
