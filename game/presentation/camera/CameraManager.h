#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/BlendDefinition.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Routine.h"
#include "game/core/IInitializable.h"
#include "game/presentation/camera/AIController.h"
#include "game/presentation/camera/AIMethodTable.h"
#include "game/presentation/camera/AspectRatioData.h"
#include "game/presentation/camera/CameraStateHelper.h"

namespace Game {

// Films the ball through the state-driven rig on its object: one child virtual camera per camera
// state. It owns the requested camera state; its state controller (an AIController running the
// authored camera machine) turns every change into a switch of the rig's child, which the rig
// blends to over its default blend time. It also places the children for the screen's aspect ratio,
// computes an orthographic size for the device, and runs timed sequences that point a camera
// elsewhere for a while and come back.
//
// Add it to the object before its AIController: the controller binds to the methods this registers
// at construction.
class CameraManager : public Engine::Component,
                      public VantorCore::IInitializable,
                      public VantorCore::IAIControllable {
public:
    static constexpr std::string_view ClassName = "Game.CameraManager";
    // The state-enter methods its machine may name, in camera-state order.
    static constexpr std::array<std::string_view, CameraStateCount> StateEnterMethodNames = {
        "PreparingStateEnter",   "StartStateEnter",    "GameStateEnter",
        "BeforeBonusStateEnter", "BonusStateEnter",    "FinishStateEnter",
        "Special1StateEnter",    "Special2StateEnter", "Special3StateEnter"};

    CameraManager();

    // Child placement per state and aspect ratio. For a child that follows a target the position is
    // its follow offset (where it sits from the target); for one without a target it is its world
    // position.
    std::map<CameraStateHelper, AspectRatioValues> aspectRatioValuesMap;
    // Narrow screens widen the perspective cameras' vertical field of view until the horizontal one
    // is at least this (degrees; 0 leaves every lens as authored), so the road's width fits across
    // a tall phone without pulling the camera so far back that the ball looks small.
    float minHorizontalFieldOfView = 0.0f;
    // And never narrower than this vertically (degrees; 0: as authored), so a wide or squarish
    // window still sees sky over the far road, as a phone does, rather than only road.
    float minVerticalFieldOfView = 0.0f;
    int baseOrthographicSizeValue = 10;  // degrees
    float orthographicZoomFactor = 0.6f;
    // The device's model name, as the platform reports it (desktop builds leave it empty).
    std::string deviceModel;

    void Initialize() override;
    bool IsInitialized() const { return initialized; }

    CameraStateHelper CurrentCameraState() const { return currentCameraState; }
    void SetCurrentCameraState(CameraStateHelper state) { currentCameraState = state; }

    void ChangeCameraState(CameraStateHelper cameraState);
    void ChangeEaseInOutTime(float time);
    void ChangeBlendType(Engine::BlendStyle targetStyle, float time);
    void ChangeCameraStateWithAutoRatio(CameraStateHelper cameraState);
    void SetCameraPosition();
    void SetCameraStateWithAutoFOV(CameraStateHelper state, Engine::Transform* target);
    int CalculateOrthographicSize();

    Engine::VirtualCamera* GetCameraByState(CameraStateHelper state) const;
    Engine::VirtualCamera* GetCameraByState(int state) const;
    // Throw std::out_of_range / std::invalid_argument with the messages below for a missing child.
    Engine::VirtualCamera* FindCamera(int index) const;
    Engine::VirtualCamera* FindCamera(std::string_view name) const;

    void SetAllFollowTarget(Engine::Transform* target);
    void SetAllLookAtTarget(Engine::Transform* target);
    void SetFollowForSingleCamera(CameraStateHelper state, Engine::Transform* target);
    void SetAimForSingleCamera(CameraStateHelper state, Engine::Transform* target);
    void SetBothForSingleCamera(CameraStateHelper state, Engine::Transform* target);

    void ChangeCameraFollowForAWhile(CameraStateHelper state, Engine::Transform* target, float betweenTime,
                                     float easeInOutTime, CameraStateHelper returnState);
    void ChangeCameraAimForAWhile(CameraStateHelper state, Engine::Transform* target, float betweenTime,
                                  float easeInOutTime, CameraStateHelper returnState);
    void ChangeCameraStateInTime(CameraStateHelper firstState, CameraStateHelper secondState,
                                 float betweenTime, Engine::Transform* target, float initialEaseInOutTime,
                                 float initialWaitTime, bool setSecondStateTarget = false,
                                 Engine::Transform* secondStateTarget = nullptr);

    // Puts the current state's camera just behind `target` with no blend, then requests `stateHelper`.
    void WarpCamera(const Engine::Vec3& target, CameraStateHelper stateHelper);

    // Children placed and their lenses fitted for the current screen; done at initialisation and
    // whenever the aspect changes.
    void ApplyAspectPlacement();
    // The vertical field of view that shows `horizontalDegrees` across a screen of `aspect`.
    static float VerticalFieldOfView(float horizontalDegrees, float aspect);

    void PreparingStateEnter();
    void StartStateEnter();
    void GameStateEnter();
    void BeforeBonusStateEnter();
    void BonusStateEnter();
    void FinishStateEnter();
    void Special1StateEnter();
    void Special2StateEnter();
    void Special3StateEnter();
    bool GetPreparingCondition() const { return currentCameraState == CameraStateHelper::Preparing; }
    bool GetStartCondition() const { return currentCameraState == CameraStateHelper::Start; }
    bool GetGameCondition() const { return currentCameraState == CameraStateHelper::Game; }
    bool GetBeforeBonusCondition() const { return currentCameraState == CameraStateHelper::BeforeBonus; }
    bool GetBonusCondition() const { return currentCameraState == CameraStateHelper::Bonus; }
    bool GetFinishCondition() const { return currentCameraState == CameraStateHelper::Finish; }
    bool GetSpecial1Condition() const { return currentCameraState == CameraStateHelper::Special1; }
    bool GetSpecial2Condition() const { return currentCameraState == CameraStateHelper::Special2; }
    bool GetSpecial3Condition() const { return currentCameraState == CameraStateHelper::Special3; }

    Engine::StateDrivenCamera* StateDrivenCamera() const { return stateDrivenCamera.Get(); }
    void SetStateDrivenCamera(Engine::StateDrivenCamera* rig) { stateDrivenCamera = rig; }
    std::vector<Engine::VirtualCamera*> VirtualCameraList() const;
    Engine::Camera* MainCamera() const;
    Engine::Animator* CameraAnimator() const { return cameraAnimator.Get(); }
    VantorCore::AIController* StateController() const { return stateController.Get(); }
    // The camera state the machine last entered; Preparing until it has entered one.
    CameraStateHelper EnteredCameraState() const { return enteredState; }

    // IAIControllable
    std::string_view AIClassName() const override { return ClassName; }
    const VantorCore::AIMethodTable& AIMethods() const override { return methods; }

    // (sender) of the timed sequences.
    Engine::Event<CameraManager&> OnCameraAtNewFollowTarget;
    Engine::Event<CameraManager&> OnCameraAtOldFollowTarget;
    Engine::Event<CameraManager&> OnCameraAtNewAimTarget;
    Engine::Event<CameraManager&> OnCameraAtOldAimTarget;
    Engine::Event<CameraManager&> OnCameraAtNewState;
    Engine::Event<CameraManager&> OnCameraAtOldState;

    static constexpr const char* CameraNotFound = "Camera did not found";

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void EnterCameraState(CameraStateHelper state);
    bool GetCondition(CameraStateHelper state) const { return currentCameraState == state; }
    float CurrentAspect() const;
    void PlaceChild(Engine::VirtualCamera& child, const AspectRatioData& entry);
    float BlendTime() const;
    Engine::Routine FollowForAWhile(CameraStateHelper state, Engine::Ref<Engine::Transform> target,
                                    float betweenTime, float easeInOutTime, CameraStateHelper returnState);
    Engine::Routine AimForAWhile(CameraStateHelper state, Engine::Ref<Engine::Transform> target,
                                 float betweenTime, float easeInOutTime, CameraStateHelper returnState);
    Engine::Routine StateInTime(CameraStateHelper firstState, CameraStateHelper secondState,
                                float betweenTime, Engine::Ref<Engine::Transform> target,
                                float initialEaseInOutTime, float initialWaitTime);

    VantorCore::AIMethodTable methods;
    CameraStateHelper currentCameraState = CameraStateHelper::Preparing;
    CameraStateHelper enteredState = CameraStateHelper::Preparing;
    bool initialized = false;
    float placedAspect = -1.0f;
    Engine::Ref<Engine::StateDrivenCamera> stateDrivenCamera;
    Engine::Ref<VantorCore::AIController> stateController;
    Engine::Ref<Engine::Animator> cameraAnimator;
    std::vector<Engine::Ref<Engine::VirtualCamera>> virtualCameraList;
    std::vector<float> authoredFieldOfView;  // per child, as the rig was built
    Engine::Ref<Engine::Camera> mainCamera;
};

}  // namespace Game
