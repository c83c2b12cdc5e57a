/*
 * Drives the looping and one-shot motion of interface elements. UiSpinner advances its angle each
 * frame, while the others start a tween when enabled and, when disabled, kill it and put the
 * element back at its resting position or scale.
 */
#include "game/presentation/ShellMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Game {

void UiSpinner::Update() {
    Engine::Transform& t = GetTransform();
    Engine::Vec3 e = t.LocalEulerAngles();
    // fmod keeps the angle within one turn and preserves its sign: at -240 degrees a second, -300
    // becomes -420 after 0.5 s and is stored as -60.
    e.z = std::fmod(e.z + degreesPerSecond * Engine::Time::UnscaledDeltaTime(), 360.0f);
    t.SetLocalEulerAngles(e);
}

void SwayMotion::OnEnable() {
    auto* rt = GetComponent<Engine::Ui::RectTransform>();
    if (!rt) return;
    // Home is recorded only once, so later showings swing around the same point instead of
    // drifting.
    if (!homeKnown) {
        home = rt->anchoredPosition;
        homeKnown = true;
    }
    Engine::Ref<Engine::Ui::RectTransform> rect = rt;
    const Engine::Vec2 base = home;
    const float d = distance;
    rt->anchoredPosition = base + Engine::Vec2(-d, 0.0f);
    // The callback holds a Ref and copied values, so it does nothing once the element is gone.
    tween = Engine::Tweens::DoFloat(-d, d, halfPeriod,
                                    [rect, base](float x) {
                                        if (auto* r = rect.Get()) r->anchoredPosition = base + Engine::Vec2(x, 0.0f);
                                    })
                .SetEase(Engine::Ease::InOutSine)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetUpdate(true)
                .SetLink(this);
}

void SwayMotion::OnDisable() {
    tween.Kill();
    if (auto* rt = GetComponent<Engine::Ui::RectTransform>(); rt && homeKnown) rt->anchoredPosition = home;
}

void PopIn::OnEnable() {
    Engine::Transform& t = GetTransform();
    t.SetLocalScale(Engine::Vec3(fromScale, fromScale, 1.0f));
    tween = Engine::Tweens::DoScale(t, Engine::Vec3(1.0f), duration).SetEase(Engine::Ease::OutBack).SetUpdate(true);
}

void PopIn::OnDisable() {
    // Killed first, so the tween cannot write over the restored scale.
    tween.Kill();
    GetTransform().SetLocalScale(Engine::Vec3(1.0f));
}

void Breathe::OnEnable() {
    Engine::Transform& t = GetTransform();
    t.SetLocalScale(Engine::Vec3(1.0f));
    // With amount 0.05 and halfPeriod 0.7 the scale runs between 1 and 1.05, a full breath taking
    // 1.4 s.
    tween = Engine::Tweens::DoScale(t, Engine::Vec3(1.0f + amount, 1.0f + amount, 1.0f), halfPeriod)
                .SetEase(Engine::Ease::InOutSine)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetUpdate(true);
}

void Breathe::OnDisable() {
    tween.Kill();
    GetTransform().SetLocalScale(Engine::Vec3(1.0f));
}

}  // namespace Game
