#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace Game {

// Survives scene loads to clear the loading flag a little after the game scene has come up. Only
// the first one lives: a later one destroys itself when it is created.
class BetweenScenesValueSetter : public Engine::Component {
public:
    static BetweenScenesValueSetter* Instance();

    // Sets the loading flag to `loadingStatus` after `duration` seconds, replacing a pending change.
    void SetLoadingScreenValueLate(float duration, bool loadingStatus);
    bool HasPendingChange() const { return loadingStatusSetterCoroutine.IsRunning(); }

protected:
    void Awake() override;
    // A pending change is applied at once rather than lost.
    void OnDisable() override;

private:
    Engine::Routine SetLater(float duration, bool loadingStatus);
    static Engine::Ref<BetweenScenesValueSetter>& InstanceRef();

    Engine::RoutineHandle loadingStatusSetterCoroutine;
    bool toCoroutineCompleteValue = false;
};

}  // namespace Game
