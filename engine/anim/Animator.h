#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {

class Transform;

// Plays an AnimatorController's states on its object and the objects below it. The AnimationSystem
// steps every enabled animator once a frame, after routines and before LateUpdate, so LateUpdate
// code sees this frame's pose.
//
// Blending: a cross-fade moves the weight linearly from the old state to the new over its duration;
// each property is old + (new - old) * weight. A property keyed by only one of the two blends with
// its rest value (what it was when the animator first touched it). Properties neither state keys
// are left alone, so game code may drive them.
//
// A disabled animator (or one on an inactive object) neither advances nor applies; Play and
// CrossFade still choose the state it will show once enabled.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    struct StateInfo {
        std::string name;
        float normalizedTime = 0.0f;  // 1 per pass through the clip; keeps counting past 1
        float length = 0.0f;          // seconds, of the clip now playing
        float speed = 1.0f;
        bool loop = false;
    };

    Animator() = default;

    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;

    // Setting a controller resets the parameters to its defaults and enters its default state.
    void SetController(AnimatorControllerPtr controller);
    // Plays the override's base machine with its clips swapped; assignable at any time.
    void SetController(AnimatorOverrideControllerPtr overrides);
    const AnimatorControllerPtr& Controller() const { return controller; }
    const AnimatorOverrideControllerPtr& Overrides() const { return overrides; }

    // Jumps to a state at once (normalizedTime into it) and applies its pose. False for an unknown state.
    bool Play(const std::string& state, float normalizedTime = 0.0f);
    // Fades from the current state to `state` over `seconds`; 0 or less is Play.
    bool CrossFade(const std::string& state, float seconds);

    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;  // also reads a trigger that is set

    const std::string& GetCurrentState() const { return current.state ? current.state->name : emptyName; }
    StateInfo GetCurrentStateInfo() const;
    float NormalizedTime() const { return GetCurrentStateInfo().normalizedTime; }
    bool IsInTransition() const { return previous.state != nullptr; }
    // Weight of the current state, 0..1 (1 when not fading).
    float TransitionWeight() const;
    // The clip the current state plays (after overrides), or empty.
    AnimationClipPtr GetCurrentClip() const;

    // Named float properties call these with their blended value every step that animates them.
    void BindFloat(const std::string& property, std::function<void(float)> callback);
    // Clip events of the current state, by name; OnClipEvent hears every one.
    void BindEvent(const std::string& eventName, std::function<void()> callback);
    Event<const std::string&> OnClipEvent;

    // One step of `deltaSeconds` (already scaled by the caller's clock); the AnimationSystem calls it.
    void Step(float deltaSeconds);

    uint64_t RegistrationTicket() const { return ticket; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Channel : uint8_t { None, PosX, PosY, PosZ, EulerX, EulerY, EulerZ, ScaleX, ScaleY, ScaleZ };
    struct Binding {
        std::string path;
        std::string property;
        Channel channel = Channel::None;
        Ref<Transform> target;
        bool resolved = false;
        float restValue = 0.0f;
        // Scratch for one evaluation.
        float fromValue = 0.0f, toValue = 0.0f;
        bool inFrom = false, inTo = false;
    };
    struct Playing {
        const AnimatorState* state = nullptr;
        float time = 0.0f;  // seconds into the state
    };

    void EnterDefault();
    void ApplyPose();
    void AdvanceEvents(const AnimationClip& clip, float before, float after, bool loop);
    void CheckTransitions();
    bool ConditionHolds(const AnimatorCondition& c) const;
    AnimationClipPtr ClipOf(const Playing& p) const;
    bool Loops(const Playing& p) const;
    float SampleTime(const Playing& p) const;
    int BindingIndex(const std::string& path, const std::string& property);
    void Resolve(Binding& b);
    float ReadChannel(Transform& t, Channel c) const;

    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.0f;
        bool b = false;
    };

    AnimatorControllerPtr controller;
    AnimatorOverrideControllerPtr overrides;
    std::unordered_map<std::string, Param> params;
    Playing current, previous;
    float fadeTime = 0.0f, fadeDuration = 0.0f;
    std::vector<Binding> bindings;
    std::unordered_map<std::string, int> bindingIndex;
    std::unordered_map<std::string, std::vector<std::function<void(float)>>> floatCallbacks;
    std::unordered_map<std::string, std::vector<std::function<void()>>> eventCallbacks;
    uint64_t ticket = 0;
    static inline const std::string emptyName;
};

}  // namespace Engine
