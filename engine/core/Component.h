#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Hooks.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
namespace detail {
class ComponentType;
}

// A behaviour attached to a GameObject. The lifecycle hooks are called by the World in the order
// the frame loop defines: Awake once when the object is first active, OnEnable/OnDisable in pairs,
// Start once before the first Update, then FixedUpdate, Update and LateUpdate every step or frame,
// and OnDestroy once at the end of the frame it was destroyed in.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started; }
    // Whether this component's type overrides any of the given hooks (see Hooks.h).
    bool Implements(Hook hook) const { return Includes(implementedHooks, hook); }

    // This component as a T, or null: what dynamic_cast says, answered from a table after the first
    // time each pair of types is asked.
    template <class T>
    T* As();
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Routines and delayed calls owned by this component stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();
    DelayedCall Invoke(float delaySeconds, std::function<void()> call);
    DelayedCall InvokeRealtime(float delaySeconds, std::function<void()> call);

    // Physics and application hooks, raised by the physics world and the platform.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    // Declared ahead of the rest so that they fill the bytes Object leaves over: a level holds
    // thousands of components, and every one of them is made and freed as levels come and go.
    bool enabled = true;
    Hook implementedHooks = Hook::All;  // what the type overrides; set when the component is added

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Connections made while enabled; they are dropped right after OnDisable.
    Subscriptions subscriptions;

    // A component that can never be disabled (Transform) says so; it also takes no part in updates.
    virtual bool IsBehaviour() const { return true; }

private:
    friend class World;
    friend class GameObject;
    friend struct detail::HookProbe;
    GameObject* gameObject = nullptr;
    detail::ComponentType* concreteType = nullptr;  // set when the component is added
    bool awoken = false;
    bool enableCalled = false;  // OnEnable ran without its OnDisable yet
    bool started = false;
    bool startQueued = false;
    int32_t updateIndex = -1;  // position in the World's update list
};

}  // namespace Engine
