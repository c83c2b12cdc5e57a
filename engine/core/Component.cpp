/*
 * Passes a component's requests on to its GameObject and the current World. Routines and delayed
 * calls are started with this component as their owner, and an inactive or dying component gets an
 * empty handle instead.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}
const std::string& Component::Name() const {
    return gameObject->Name();
}

void Component::SetEnabled(bool value) {
    // Setting the present value again stops here, so the World is told of real changes only.
    if (!IsBehaviour() || enabled == value) return;
    World::Current().SetComponentEnabled(*this, value);
}

bool Component::IsActiveAndEnabled() const {
    // `gameObject` is null until the component is attached, and it then counts as inactive.
    return enabled && gameObject && gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive component cannot own a routine: it would be stopped at once anyway.
    if (!IsActiveAndEnabled() || IsDestroying()) return {};
    return World::Current().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    World::Current().Routines().StopAll(this);
}

DelayedCall Component::Invoke(float delaySeconds, std::function<void()> call) {
    if (!IsActiveAndEnabled() || IsDestroying()) return {};
    // The last argument is the only difference from InvokeRealtime, which passes true.
    return World::Current().Routines().Delay(delaySeconds, std::move(call), this, false);
}

DelayedCall Component::InvokeRealtime(float delaySeconds, std::function<void()> call) {
    if (!IsActiveAndEnabled() || IsDestroying()) return {};
    return World::Current().Routines().Delay(delaySeconds, std::move(call), this, true);
}

}  // namespace Engine
