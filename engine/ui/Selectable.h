#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

struct ColorBlock {
    Color normal = Colors::White;
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // unscaled seconds, so buttons respond while the game is paused
};

// Something a finger presses: the base of Button and Toggle. It tints its target graphic (its own
// graphic unless set) by its state. A press only counts as a click when the finger is lifted over
// the same element; dragging a scroll view cancels it.
class Selectable : public Component {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    Event<> onPointerDown;
    Event<> onPointerUp;

    // Its own flag and those of the canvas groups above it.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPressed() const { return pressed && hovered; }

    // Driven by the UiSystem.
    virtual void PointerDown();
    virtual void PointerUp(bool releasedOver);
    virtual void PointerEnter() { hovered = true; }
    virtual void PointerExit() { hovered = false; }
    virtual void CancelPress();
    void UpdateTint(float unscaledDeltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Click() {}

private:
    Graphic* Target() const;
    bool pressed = false;
    bool hovered = false;
    Color currentTint = Colors::White;
    bool tintInitialised = false;
};

class Button final : public Selectable {
public:
    Event<> onClick;

protected:
    void Click() override { onClick.Invoke(); }
};

class ToggleGroup;

// On or off; a tap flips it. The graphic (the tick) is shown only while on. In a group, turning
// one on turns the others off, and unless the group allows it the last one on cannot be tapped off.
class Toggle final : public Selectable {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value, bool notify = true);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group.Get(); }

protected:
    void Click() override;
    void OnEnable() override;

private:
    void ApplyGraphic();
    bool isOn = false;
    Ref<ToggleGroup> group;
};

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    Toggle* ActiveToggle() const;
    void NotifyOn(Toggle& on);
    void Add(Toggle& t);
    void Remove(Toggle& t);
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles; }

private:
    std::vector<Ref<Toggle>> toggles;
};

}  // namespace Engine::Ui
