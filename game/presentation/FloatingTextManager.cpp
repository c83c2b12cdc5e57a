/*
 * Plays short-lived labels made from templates, each driven by its own routine. Plain text pops up
 * in place, fades over its last quarter and is destroyed. Combo text grows at its start parent,
 * moves under the target parent without a jump on screen, then flies to that parent's origin while
 * shrinking. Both go through Spawn, which hands over the label at scale 0 with the scale and alpha
 * to animate towards. A routine ends early if its object disappears.
 */
#include "game/presentation/FloatingTextManager.h"

#include <utility>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/IProgressTimerPulse.h"

namespace VantorCore {

namespace {

Engine::Ref<FloatingTextManager>& InstanceRef() {
    static Engine::Ref<FloatingTextManager> instance;
    return instance;
}

// A label made from a template, with the values the animation starts from.
struct SpawnedText {
    // Held as references and looked up again after each wait, since the object can be destroyed
    // between frames.
    Engine::Ref<Engine::GameObject> object;
    Engine::Ref<Engine::Ui::Label> label;
    Engine::Vec3 targetScale{1.0f};
    float alpha = 1.0f;
};

// When the template is missing it logs and returns an empty result, so callers must test object
// before animating.
SpawnedText Spawn(const std::string& prefab, Engine::Transform* parent, const std::string& text) {
    SpawnedText out;
    Engine::GameObject* go = Engine::Instantiate(prefab, parent);
    if (!go) {
        Engine::Log::Error("Floating Text Manager: no template named \"" + prefab + "\"");
        return out;
    }
    out.object = go;
    Engine::Ui::Label* label = go->GetComponentInChildren<Engine::Ui::Label>(true);
    out.label = label;
    // Read before the scale is zeroed below. The full size is 1.2 times the authored one, so a
    // template at scale 0.5 grows to 0.6.
    out.targetScale = go->GetTransform().LocalScale() * 1.2f;
    if (label) {
        label->SetText(text);
        out.alpha = label->color.w;
    }
    go->GetTransform().SetLocalScale(Engine::Vec3(0.0f));
    return out;
}

void SetAlpha(const SpawnedText& s, float alpha) {
    if (Engine::Ui::Label* label = s.label.Get()) label->color.w = alpha;
}

// A duration of zero counts as finished, which avoids dividing by zero. The result can exceed 1 on
// the last step, so callers clamp it or what they derive from it.
float Progress(float t, float duration) {
    return duration > 0.0f ? t / duration : 1.0f;
}

// Linear 1 -> 0 over the last quarter of the duration.
float TailFade(float t, float duration) {
    // For a duration of 2 the fade starts at 1.5, and t = 1.75 gives 1 - 0.25 / 0.5 = 0.5. A zero
    // duration has no tail to divide by and takes the branch below.
    const float from = 0.75f * duration;
    if (!(duration > from)) return t >= duration ? 0.0f : 1.0f;
    return 1.0f - Engine::Clamp01((t - from) / (duration - from));
}

Engine::Vec2 LocalPosition(Engine::GameObject& go) {
    if (auto* rt = go.GetComponent<Engine::Ui::RectTransform>()) return rt->anchoredPosition;
    return Engine::Vec2(go.GetTransform().LocalPosition());
}

void SetLocalPosition(Engine::GameObject& go, Engine::Vec2 p) {
    if (auto* rt = go.GetComponent<Engine::Ui::RectTransform>()) {
        rt->anchoredPosition = p;
        return;
    }
    // Only x and y are replaced; the depth stays as it was.
    const Engine::Vec3 old = go.GetTransform().LocalPosition();
    go.GetTransform().SetLocalPosition(Engine::Vec3(p, old.z));
}

// Moves the object under a new parent without moving it on screen. Interface elements are placed
// by their anchored position, which the transform's own re-parenting knows nothing of.
void ReparentKeepingPlacement(Engine::GameObject& go, Engine::Transform* target) {
    auto* rt = go.GetComponent<Engine::Ui::RectTransform>();
    const bool placed = rt && rt->LaidOut();
    // Measured before the parent changes, because afterwards the old place on screen can no longer
    // be read from the element.
    const Engine::Vec2 screenPivot = placed ? rt->LocalToScreen().Apply(Engine::Vec2(0.0f)) : Engine::Vec2(0.0f);
    go.GetTransform().SetParent(target, true);
    if (!placed || !target) return;
    auto* parentRect = target->GetGameObject().GetComponent<Engine::Ui::RectTransform>();
    if (!parentRect || !parentRect->LaidOut()) return;
    const Engine::Ui::UiRect& pr = parentRect->LocalRect();
    const Engine::Vec2 inParent = parentRect->LocalToScreen().Inverse().Apply(screenPivot);
    // The anchored position is the pivot's offset from the anchor point. With a parent rect from
    // (-50, -50) sized 100x100 and both anchors at 0, that point is (-50, -50), so a pivot at (30,
    // 10) in the parent gives (80, 60).
    const Engine::Vec2 anchorMin = pr.min + rt->anchorMin * pr.size;
    const Engine::Vec2 anchorMax = pr.min + rt->anchorMax * pr.size;
    rt->anchoredPosition = inParent - (anchorMin + (anchorMax - anchorMin) * rt->pivot);
}

}  // namespace

FloatingTextManager* FloatingTextManager::Instance() {
    return InstanceRef().Get();
}

void FloatingTextManager::Awake() {
    // The manager that woke last is the one Instance returns.
    InstanceRef() = this;
}

Engine::Curve FloatingTextManager::DefaultTextCurve() {
    // A quick pop to full size that then holds; the clamp in the animation cuts any overshoot.
    Engine::Curve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.15f, 1.0f);
    curve.AddKey(1.0f, 1.0f);
    return curve;
}

void FloatingTextManager::PlayFloatingText(const std::string& text, float duration, Engine::Vec3 /*startLocalPos*/,
                                           Engine::Transform* parent, bool /*scaleFade*/, float fadeSpeed) {
    // The start position and the scale flag are ignored. The routine takes its text by value and
    // its parent as a Ref, because it outlives this call.
    StartRoutine(FloatingTextRoutine(text, duration, parent, fadeSpeed));
}

void FloatingTextManager::PlayComboText(int /*value*/, const std::string& text, float duration,
                                        Engine::Transform* startParent, Engine::Transform* targetParent,
                                        float fadeSpeed) {
    StartRoutine(ComboTextRoutine(text, duration, startParent, targetParent, fadeSpeed));
}

Engine::Routine FloatingTextManager::FloatingTextRoutine(std::string text, float duration,
                                                         Engine::Ref<Engine::Transform> parent, float fadeSpeed) {
    const SpawnedText s = Spawn(textTemplate, parent.Get(), text);
    if (!s.object) co_return;
    // Made invisible (scale 0) this frame; it grows from the next one.
    co_await Engine::NextFrame{};
    float t = 0.0f;
    while (Engine::GameObject* go = s.object.Get()) {
        // fadeSpeed scales the clock: a duration of 1 at speed 2 lasts half a second. It has to be
        // positive, or t never reaches a positive duration.
        t += Engine::Time::DeltaTime() * fadeSpeed;
        go->GetTransform().SetLocalScale(s.targetScale * Engine::Clamp01(textCurve.Evaluate(Progress(t, duration))));
        if (t >= 0.75f * duration) SetAlpha(s, s.alpha * TailFade(t, duration));
        if (t >= duration) {
            Engine::Destroy(go);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine FloatingTextManager::ComboTextRoutine(std::string text, float duration,
                                                      Engine::Ref<Engine::Transform> startParent,
                                                      Engine::Ref<Engine::Transform> targetParent, float fadeSpeed) {
    const SpawnedText s = Spawn(comboTextTemplate, startParent.Get(), text);
    if (Engine::GameObject* go = s.object.Get()) {
        SetLocalPosition(*go, Engine::Vec2(0.0f));
        // Clears the transform's own offset too, depth included, which the anchored position does
        // not cover.
        go->GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    }
    SetAlpha(s, 0.0f);
    if (!s.object) co_return;
    co_await Engine::NextFrame{};

    // Phase one: grow in where it starts.
    float t = 0.0f;
    Engine::Vec2 p0{0.0f};
    Engine::Vec3 s0{0.0f};
    while (true) {
        Engine::GameObject* go = s.object.Get();
        if (!go) co_return;
        t += Engine::Time::DeltaTime() * fadeSpeed;
        go->GetTransform().SetLocalScale(s.targetScale * Engine::Clamp01(textCurve.Evaluate(Progress(t, duration))));
        // Fades in over the first quarter: with a duration of 2, t = 0.25 gives half the label's
        // alpha.
        SetAlpha(s, s.alpha * Engine::Clamp01(Progress(t, 0.25f * duration)));
        if (t >= duration) {
            // The clock restarts, so each phase lasts the full duration and the whole animation
            // takes about twice that.
            t = 0.0f;
            ReparentKeepingPlacement(*go, targetParent.Get());
            // Position and scale are read after the move, since both are now relative to the new
            // parent and the flight interpolates in its space.
            p0 = LocalPosition(*go);
            s0 = go->GetTransform().LocalScale();
            co_await Engine::NextFrame{};
            break;
        }
        co_await Engine::NextFrame{};
    }

    // Phase two: fly into the target, shrinking and fading on the way.
    bool pulsed = false;
    while (Engine::GameObject* go = s.object.Get()) {
        t += Engine::Time::DeltaTime() * fadeSpeed;
        // The curve shapes only the path, from p0 at 0 to the target's origin at 1; the scale
        // shrinks linearly with time.
        const float k = Engine::Clamp01(returnBackCurve.Evaluate(Progress(t, duration)));
        SetLocalPosition(*go, Engine::Lerp(p0, Engine::Vec2(0.0f), k));
        go->GetTransform().SetLocalScale(s0 * (1.0f - Engine::Clamp01(Progress(t, duration))));
        if (t >= 0.75f * duration) SetAlpha(s, s.alpha * TailFade(t, duration));
        // Pulses the timer once, shortly before arrival. It comes before the end check, so a long
        // frame that skips past the finish still triggers it.
        if (!pulsed && t >= 0.85f * duration) {
            pulsed = true;
            if (Engine::World* world = Engine::World::TryCurrent())
                if (Game::IProgressTimerPulse* timer = world->Find<Game::IProgressTimerPulse>()) timer->PlayBoingTimer();
        }
        if (t >= duration) {
            Engine::Destroy(go);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace VantorCore
