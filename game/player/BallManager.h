#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/IVantorObject.h"
#include "game/player/BallSettings.h"
#include "game/player/IBallScaleHandler.h"
#include "game/player/InterfaceRef.h"

namespace Game {

class BallLocomotion;

// A ball's coordinator: builds the ball's parts in order at creation and passes the crash
// notifications of its locomotion on. Registered by instance id so that trigger handlers can
// recognise a ball.
class BallManager : public Engine::Component, public VantorCore::IVantorObject {
public:
    int32_t InstanceID() const override { return instanceId; }
    BallLocomotion* GetBallLocomotion() const { return ballLocomotion.Get(); }
    IBallScaleHandler* ScaleHandler() const { return scaleHandler.Get(); }
    // Kept for the asset's sake; the locomotion reads its own.
    std::shared_ptr<const BallSettings> ballSettings;

    void PlayFrontCrashAnimation(bool dontRecover);
    void PlayBackCrashAnimation();
    void PlayBumpAnimation();
    void PlayGlassHitAnimation();

    void FireOnCrashStarted() { OnCrashStarted.Invoke(); }
    void FireOnCrashComplete() { OnCrashComplete.Invoke(); }

    Engine::Event<> OnCrashStarted;
    Engine::Event<> OnCrashComplete;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<BallLocomotion> ballLocomotion;
    InterfaceRef<IBallScaleHandler> scaleHandler;
    Engine::Subscriptions locomotionLinks;  // for the ball's lifetime, not only while enabled
    int32_t instanceId = 0;
};

}  // namespace Game
