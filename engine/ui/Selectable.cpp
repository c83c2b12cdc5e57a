/*
 * Turns pointer events into press state, clicks and tints, and keeps grouped toggles exclusive.
 * The pointer methods set the pressed and hovered flags, CurrentState() derives a state from them,
 * and UpdateTint() eases the graphic towards that state's colour. A release that counts reaches
 * the virtual Click(), where a toggle flips through SetIsOn(), which has its group switch the
 * others off.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::Ui {

bool Selectable::IsInteractable() const {
    return interactable && GroupStateOf(GetGameObject()).interactable;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Sliding off clears hovered but leaves pressed set, so the element looks normal and shows
    // Pressed again if the finger returns.
    if (pressed && hovered) return State::Pressed;
    if (hovered) return State::Highlighted;
    return State::Normal;
}

void Selectable::PointerDown() {
    pressed = true;
    hovered = true;
    onPointerDown.Invoke();
}

void Selectable::PointerUp(bool releasedOver) {
    const bool wasPressed = pressed;
    pressed = false;
    if (!releasedOver) hovered = false;
    // A handler may destroy this object, so the Ref is tested before a member is touched again.
    Ref<Selectable> self(this);
    onPointerUp.Invoke();
    if (!self) return;
    if (wasPressed && releasedOver && IsActiveAndEnabled() && IsInteractable()) Click();
    hovered = false;  // touch: nothing hovers once the finger is up
}

void Selectable::CancelPress() {
    pressed = false;
    hovered = false;
}

void Selectable::OnEnable() {
    // Makes the next UpdateTint() jump to its goal instead of fading from a stale colour.
    tintInitialised = false;
}

void Selectable::OnDisable() {
    pressed = hovered = false;
    if (Graphic* g = Target()) g->SetTint(Colors::White);
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::UpdateTint(float dt) {
    Graphic* g = Target();
    if (!g || transition != Transition::ColorTint) return;
    Color goal = colors.normal;
    switch (CurrentState()) {
        case State::Normal:
            goal = colors.normal;
            break;
        case State::Highlighted:
            goal = colors.highlighted;
            break;
        case State::Pressed:
            goal = colors.pressed;
            break;
        case State::Disabled:
            goal = colors.disabled;
            break;
    }
    goal *= colors.colorMultiplier;
    if (!tintInitialised || colors.fadeDuration <= 0.0f) {
        currentTint = goal;
        tintInitialised = true;
    } else {
        // With fadeDuration 0.1 and dt 0.016 the step is 0.16, so a channel going from 1.0 to 0.78
        // needs two updates.
        const float step = dt / colors.fadeDuration;  // a full channel swing takes fadeDuration
        for (int i = 0; i < 4; ++i) currentTint[i] = MoveTowards(currentTint[i], goal[i], step);
    }
    g->SetTint(currentTint);
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (value == isOn) {
        ApplyGraphic();
        return;
    }
    // Stored before the group is told. The others are switched off with false, which never reaches
    // NotifyOn(), so the calls do not bounce back; their events fire before this one's.
    isOn = value;
    ApplyGraphic();
    if (isOn)
        if (ToggleGroup* g = group.Get()) g->NotifyOn(*this);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.Get()) old->Remove(*this);
    group = g;
    if (g) {
        g->Add(*this);
        // A toggle that joins while on wins over the members already on.
        if (isOn) g->NotifyOn(*this);
    }
}

void Toggle::Click() {
    ToggleGroup* g = group.Get();
    if (isOn && g && !g->allowSwitchOff) return;  // the group keeps one on
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ApplyGraphic();
}

void Toggle::ApplyGraphic() {
    if (Graphic* gr = graphic.Get()) gr->SetEnabled(isOn);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const auto& t : toggles)
        if (t && t->IsOn()) return t.Get();
    return nullptr;
}

void ToggleGroup::NotifyOn(Toggle& on) {
    // SetIsOn() runs handlers that may add or remove toggles, so the loop walks a copy.
    const std::vector<Ref<Toggle>> copy = toggles;
    for (const auto& t : copy)
        if (t && t.Get() != &on && t->IsOn()) t->SetIsOn(false);
}

void ToggleGroup::Add(Toggle& t) {
    if (std::none_of(toggles.begin(), toggles.end(), [&](const Ref<Toggle>& r) { return r.Get() == &t; }))
        toggles.emplace_back(&t);
}

void ToggleGroup::Remove(Toggle& t) {
    // Entries whose toggle is gone are swept out too.
    std::erase_if(toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

}  // namespace Engine::Ui
