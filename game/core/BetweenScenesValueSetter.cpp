/*
 * Changes the loading flag after a delay, from an object that outlives scene loads. The first
 * instance to awake registers itself in a static reference, and one change at most is pending.
 * Disabling the component cuts the wait short and applies the change immediately.
 */
#include "game/core/BetweenScenesValueSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/LoadingStateHandler.h"

namespace Game {

Engine::Ref<BetweenScenesValueSetter>& BetweenScenesValueSetter::InstanceRef() {
    static Engine::Ref<BetweenScenesValueSetter> instance;
    return instance;
}

BetweenScenesValueSetter* BetweenScenesValueSetter::Instance() {
    BetweenScenesValueSetter* setter = InstanceRef().Get();
    // An instance already being destroyed counts as none, so a new one can take its place in
    // Awake.
    return setter && !setter->IsDestroying() ? setter : nullptr;
}

void BetweenScenesValueSetter::Awake() {
    if (BetweenScenesValueSetter* existing = Instance(); existing && existing != this) {
        Engine::Destroy(this);
        return;
    }
    InstanceRef() = this;
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void BetweenScenesValueSetter::SetLoadingScreenValueLate(float duration, bool loadingStatus) {
    // Kept in a field so that OnDisable still knows the value after stopping the routine.
    toCoroutineCompleteValue = loadingStatus;
    loadingStatusSetterCoroutine.Stop();
    loadingStatusSetterCoroutine = StartRoutine(SetLater(duration, loadingStatus));
}

Engine::Routine BetweenScenesValueSetter::SetLater(float duration, bool loadingStatus) {
    co_await Engine::WaitForSeconds{duration};
    LoadingStateHandler::ChangeLoadingStatus(loadingStatus);
}

void BetweenScenesValueSetter::OnDisable() {
    if (!loadingStatusSetterCoroutine.IsRunning()) return;
    loadingStatusSetterCoroutine.Stop();
    LoadingStateHandler::ChangeLoadingStatus(toCoroutineCompleteValue);
}

}  // namespace Game
