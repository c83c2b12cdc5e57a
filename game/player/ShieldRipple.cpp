/*
 * Drives one ripple on the bubble. SetVector gives the ripple a material of its own, moves its
 * renderer to the struck point and starts Play, whose tween widens the renderer while lowering the
 * material's alpha. BuildDefault puts together the template that RegisterDefaultPrefab offers
 * under a fixed name.
 */
#include "game/player/ShieldRipple.h"

#include "engine/core/Prefabs.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/tween/Tweens.h"

namespace Game {

namespace {
constexpr Engine::Color RippleColor{0.55f, 0.85f, 1.0f, ShieldRipple::StartAlpha};
}

void ShieldRipple::SetVector(const Engine::Vec3& ripplePoint) {
    Engine::MeshRenderer* r = mParticleRenderer.Get();
    if (!r) return;
    // Each ripple owns its material: several ripples live at once, each with its own centre.
    Engine::MaterialPtr own = r->SharedMaterial() ? r->SharedMaterial()->Clone()
                                                  : Engine::Material::Create(Engine::ShaderKind::Transparent, RippleColor);
    own->SetVector(SphereCenter, Engine::Vec4(ripplePoint, 0.0f));
    r->SetSharedMaterial(own);
    r->GetTransform().SetPosition(ripplePoint);
    // Play comes last because its tween captures the material the renderer holds at that moment;
    // started earlier, it would fade the one shared with other ripples.
    Play();
}

void ShieldRipple::Play() {
    rippleTween.Kill();
    Engine::MeshRenderer* r = mParticleRenderer.Get();
    if (!r) return;
    Engine::Ref<Engine::MeshRenderer> renderer = r;
    Engine::MaterialPtr material = r->SharedMaterial();
    const Engine::Color base = material ? material->GetColor() : RippleColor;
    // Runs on each tween step, so the renderer is looked up anew in case it has gone. At t = 0.5
    // the scale is 0.1 + 0.5 * 0.5 = 0.35, and a starting alpha of 0.6 is down to 0.3.
    auto apply = [renderer, material, base](float t) {
        Engine::MeshRenderer* mr = renderer.Get();
        if (!mr) return;
        mr->GetTransform().SetLocalScale(Engine::Vec3(StartSize + (EndSize - StartSize) * t));
        if (material) material->SetColor(Engine::Color(base.x, base.y, base.z, base.w * (1.0f - t)));
    };
    // Shows the starting size and alpha before the tween's first step.
    apply(0.0f);
    rippleTween = Engine::Tweens::DoFloat(0.0f, 1.0f, Duration, apply).SetEase(Engine::Ease::OutQuad).SetLink(this);
}

void ShieldRipple::OnDisable() { rippleTween.Kill(); }

void ShieldRipple::BuildDefault(Engine::GameObject& root) {
    auto material = Engine::Material::Create(Engine::ShaderKind::Transparent, RippleColor);
    material->SetRenderQueue(Engine::RenderQueue::Transparent + 10);  // over the bubble it sits on
    material->name = "ShieldRipple";
    auto* renderer = root.AddComponent<Engine::MeshRenderer>(Engine::Primitives::Sphere(0.5f, 16, 12), material);
    auto* ripple = root.AddComponent<ShieldRipple>();
    ripple->mParticleRenderer = renderer;
}

void ShieldRipple::RegisterDefaultPrefab() {
    if (!Engine::Prefabs::Has(DefaultPrefabName)) Engine::Prefabs::Register(DefaultPrefabName, BuildDefault);
}

}  // namespace Game
