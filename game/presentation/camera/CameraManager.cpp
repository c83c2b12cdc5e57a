/*
 * Switches the rig between virtual cameras by named state and places those cameras to suit the
 * screen's shape. Initialize collects the rig's cameras, gives the AIController one condition per
 * state and starts it; the machine's enter hooks then come back through EnterCameraState, which
 * drives the animator and the rig. ChangeCameraState only records the wanted state. A state's
 * number is also its camera's position in virtualCameraList, so the order of the rig's children
 * matters. The timed sequences are routines that change state, wait out the blends and raise
 * events for listeners.
 */
#include "game/presentation/camera/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/Log.h"

namespace Game {

// These names must equal the enter names authored in the states: a hook whose name is not in the
// table makes the controller stop binding at that state.
CameraManager::CameraManager() {
    // Registered before the object's AIController wakes and binds the states to these names.
    methods.RegisterMethod("PreparingStateEnter", [this] { PreparingStateEnter(); });
    methods.RegisterMethod("StartStateEnter", [this] { StartStateEnter(); });
    methods.RegisterMethod("GameStateEnter", [this] { GameStateEnter(); });
    methods.RegisterMethod("BeforeBonusStateEnter", [this] { BeforeBonusStateEnter(); });
    methods.RegisterMethod("BonusStateEnter", [this] { BonusStateEnter(); });
    methods.RegisterMethod("FinishStateEnter", [this] { FinishStateEnter(); });
    methods.RegisterMethod("Special1StateEnter", [this] { Special1StateEnter(); });
    methods.RegisterMethod("Special2StateEnter", [this] { Special2StateEnter(); });
    methods.RegisterMethod("Special3StateEnter", [this] { Special3StateEnter(); });
}

void CameraManager::Start() {
    // Normally the registry initialises the manager when the game manager first asks for it; a rig
    // nobody asked for still starts filming.
    Initialize();
}

void CameraManager::Initialize() {
    // Both Start and an outside caller may get here. The flag is set before the work, so a second
    // call, even one made during the setup, does nothing.
    if (initialized) return;
    initialized = true;
    cameraAnimator = GetGameObject().GetComponent<Engine::Animator>();
    stateController = GetGameObject().GetComponent<VantorCore::AIController>();

    // The rig is found before the machine enters its default state, so that first enter already
    // reaches a child camera.
    if (!stateDrivenCamera.Get())
        stateDrivenCamera = GetGameObject().GetComponent<Engine::StateDrivenCamera>();
    virtualCameraList.clear();
    if (Engine::StateDrivenCamera* rig = stateDrivenCamera.Get()) {
        for (Engine::VirtualCameraBase* c : rig->ChildCameras())
            if (auto* v = dynamic_cast<Engine::VirtualCamera*>(c)) {
                // Only children of this type are counted, so a state's number is a position among
                // them and not among all children. If the second of three children is of another
                // type, state 1 gets the third.
                virtualCameraList.emplace_back(v);
                // Kept in step with virtualCameraList, so that ApplyAspectPlacement can widen from
                // the authored angle each time and not from its own earlier result.
                authoredFieldOfView.push_back(v->GetLens().fieldOfView);
            }
        // Cameras past the last state get no state name but can still be found by index or name;
        // with too few cameras, the remaining states stay unmapped.
        for (int i = 0; i < CameraStateCount && i < static_cast<int>(virtualCameraList.size()); ++i)
            rig->MapState(std::string(CameraStateNames[static_cast<size_t>(i)]),
                          virtualCameraList[static_cast<size_t>(i)].Get());
    } else {
        Engine::Log::Error("Camera manager on \"" + GetGameObject().Name() +
                           "\" has no state-driven camera rig");
    }
    mainCamera = Engine::Camera::Main();

    if (VantorCore::AIController* controller = stateController.Get()) {
        for (int i = 0; i < CameraStateCount; ++i) {
            const auto state = static_cast<CameraStateHelper>(i);
            // Has to happen before InitAI, because registration matches the machine's condition
            // names to these functions. The state is captured by value, as each function must keep
            // its own.
            controller->SetConditionParameter(std::string(CameraStateName(state)),
                                              [this, state] { return GetCondition(state); });
        }
        controller->InitAI();
        controller->AIEnabled = true;
    } else {
        Engine::Log::Error("Camera manager on \"" + GetGameObject().Name() +
                           "\" has no AIController: camera states will not change");
    }
    ApplyAspectPlacement();
}

// Places the cameras again only when the aspect differs from the one last used, for instance after
// the screen is rotated or resized.
void CameraManager::LateUpdate() {
    if (initialized && CurrentAspect() != placedAspect) ApplyAspectPlacement();
}

// ---- states ---------------------------------------------------------------------------------

void CameraManager::ChangeCameraState(CameraStateHelper cameraState) {
    // Nothing moves yet: the animator and the rig are switched by EnterCameraState, once the state
    // machine enters a state.
    currentCameraState = cameraState;
}

// The shared end of all the enter hooks. One name goes to both the animator and the rig, so the
// animator needs a state called the same as the camera state. The fade of 0 seconds switches the
// animator at once and leaves visible blending to the rig.
void CameraManager::EnterCameraState(CameraStateHelper state) {
    enteredState = state;
    const std::string name(CameraStateName(state));
    if (Engine::Animator* animator = cameraAnimator.Get()) animator->CrossFade(name, 0.0f);
    if (Engine::StateDrivenCamera* rig = stateDrivenCamera.Get()) rig->SetState(name);
}

void CameraManager::PreparingStateEnter() {
    EnterCameraState(CameraStateHelper::Preparing);
}
void CameraManager::StartStateEnter() {
    EnterCameraState(CameraStateHelper::Start);
}
void CameraManager::GameStateEnter() {
    EnterCameraState(CameraStateHelper::Game);
}
void CameraManager::BeforeBonusStateEnter() {
    EnterCameraState(CameraStateHelper::BeforeBonus);
}
void CameraManager::BonusStateEnter() {
    EnterCameraState(CameraStateHelper::Bonus);
}
void CameraManager::FinishStateEnter() {
    EnterCameraState(CameraStateHelper::Finish);
}
void CameraManager::Special1StateEnter() {
    EnterCameraState(CameraStateHelper::Special1);
}
void CameraManager::Special2StateEnter() {
    EnterCameraState(CameraStateHelper::Special2);
}
void CameraManager::Special3StateEnter() {
    EnterCameraState(CameraStateHelper::Special3);
}

void CameraManager::ChangeEaseInOutTime(float time) {
    if (Engine::StateDrivenCamera* rig = stateDrivenCamera.Get()) rig->SetDefaultBlendTime(time);
}

void CameraManager::ChangeBlendType(Engine::BlendStyle targetStyle, float time) {
    if (Engine::StateDrivenCamera* rig = stateDrivenCamera.Get()) rig->SetDefaultBlend({targetStyle, time});
}

float CameraManager::BlendTime() const {
    const Engine::StateDrivenCamera* rig = stateDrivenCamera.Get();
    return rig ? rig->DefaultBlend().time : 0.0f;
}

void CameraManager::ChangeCameraStateWithAutoRatio(CameraStateHelper cameraState) {
    // Stored first, because SetCameraPosition works on the camera of currentCameraState.
    ChangeCameraState(cameraState);
    SetCameraPosition();
}

// ---- placement ------------------------------------------------------------------------------

float CameraManager::CurrentAspect() const {
    if (const Engine::Camera* cam = MainCamera()) return cam->Aspect();
    return Engine::Screen::Aspect();
}

// The entry's position has two meanings: for a camera with a follow target it is the offset from
// that target, otherwise it is the place of the camera itself, which then keeps its rotation.
// Giving a camera a follow target therefore changes how its authored numbers are read.
void CameraManager::PlaceChild(Engine::VirtualCamera& child, const AspectRatioData& entry) {
    if (child.Follow()) {
        child.SetFollowOffset(entry.position);
        return;
    }
    child.GetTransform().SetPosition(entry.position);
    child.ForceCameraPosition(entry.position, child.GetTransform().Rotation());
}

// Places the current state's camera only and logs why it could not, while ApplyAspectPlacement
// goes through every mapped state and passes over those without a camera.
void CameraManager::SetCameraPosition() {
    Engine::VirtualCamera* child = GetCameraByState(currentCameraState);
    if (!child) {
        Engine::Log::Error(CameraNotFound);
        return;
    }
    auto found = aspectRatioValuesMap.find(currentCameraState);
    if (found == aspectRatioValuesMap.end()) {
        Engine::Log::Warning("Camera Manager: no aspect-ratio placement for camera state " +
                             std::string(CameraStateName(currentCameraState)) +
                             "; the camera keeps its pose");
        return;
    }
    // The nearest authored ratio wins. On a 9:16 screen (0.5625) the default ratios 0.5, 0.474,
    // 0.5 and 0.75 are about 0.063, 0.089, 0.063 and 0.188 away, so aspect1 is used, being ahead
    // of aspect3 in the tie.
    PlaceChild(*child, found->second.Closest(CurrentAspect()));
}

void CameraManager::ApplyAspectPlacement() {
    const float aspect = CurrentAspect();
    // Recorded even when there is nothing to place, otherwise LateUpdate would call this again
    // every frame.
    placedAspect = aspect;
    for (const auto& [state, values] : aspectRatioValuesMap)
        if (Engine::VirtualCamera* child = GetCameraByState(state))
            PlaceChild(*child, values.Closest(aspect));
    // With neither minimum set, the lenses are left alone. The negated comparisons also count a
    // NaN as not set.
    if (!(minHorizontalFieldOfView > 0.0f) && !(minVerticalFieldOfView > 0.0f)) return;
    // The vertical angle that satisfies both minimums, capped at 120 degrees. A horizontal minimum
    // of 60 at aspect 0.5 needs about 98.2 degrees, which outweighs a vertical minimum of 40; a
    // camera authored at 50 is then widened to 98.2, while one authored at 110 stays as it is.
    const float needed = std::min(
        std::max(
            minHorizontalFieldOfView > 0.0f ? VerticalFieldOfView(minHorizontalFieldOfView, aspect) : 0.0f,
            minVerticalFieldOfView),
        120.0f);
    for (size_t i = 0; i < virtualCameraList.size() && i < authoredFieldOfView.size(); ++i) {
        Engine::VirtualCamera* child = virtualCameraList[i].Get();
        if (!child || child->GetLens().orthographic) continue;
        // Never narrower than authored. Because the authored angle is the starting point, a camera
        // widened for a narrow screen returns to it when the screen becomes wide enough.
        child->EditLens().fieldOfView = std::max(authoredFieldOfView[i], needed);
    }
}

// Uses tan(v / 2) = tan(h / 2) / aspect, with aspect as width over height: 90 degrees across at
// aspect 2 gives 2 * atan(0.5), about 53.1 degrees. An aspect that is zero, negative or NaN
// returns the angle unconverted.
float CameraManager::VerticalFieldOfView(float horizontalDegrees, float aspect) {
    if (!(aspect > 0.0f)) return horizontalDegrees;
    // Keeps the half angle at 85 degrees or less, away from 90, where the tangent grows without
    // bound.
    const float h = std::clamp(horizontalDegrees, 1.0f, 170.0f);
    const float v = 2.0f * std::atan(std::tan(h * 0.5f * Engine::Deg2Rad) / aspect) * Engine::Rad2Deg;
    return std::min(v, 120.0f);  // beyond this a perspective view is too distorted to read
}

// Treats the base value as an angle, scales the tangent of its half by height over width, turns
// that back into degrees and applies the zoom factor. A base of 60 on a 1080 by 1920 screen gives
// about 45.7 with a factor of 1, so 45; with a factor of 1.4 it gives about 64.04, so 64.
int CameraManager::CalculateOrthographicSize() {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    const bool iPhone = deviceModel.rfind("iPhone", 0) == 0;
    const bool iPad = deviceModel.rfind("iPad", 0) == 0;
    if (!iPhone && iPad) orthographicZoomFactor = 1.4f;
    const double a = std::tan(static_cast<double>(baseOrthographicSizeValue) * 0.5 * Engine::Deg2Rad);
    // The width is raised to at least 1, so a screen that reports no width does not cause a
    // division by zero.
    const double ratio = static_cast<double>(Engine::Screen::Height()) /
                         static_cast<double>(std::max(1, Engine::Screen::Width()));
    const double b = std::atan(a * ratio) * Engine::Rad2Deg * static_cast<double>(orthographicZoomFactor);
    // Limited before the cast, because converting a double outside the range of int is undefined
    // behaviour. The result is then held between 5 and 100.
    const double truncated =
        std::trunc(std::clamp(b, -1.0e6, 1.0e6));  // truncation, as the size is whole degrees
    return std::clamp(static_cast<int>(truncated), 5, 100);
}

// The state is recorded even when it has no camera. The orthographic size is touched only if the
// main camera is orthographic, and a null target leaves the current follow target alone, whereas
// SetFollowForSingleCamera passes null on.
void CameraManager::SetCameraStateWithAutoFOV(CameraStateHelper state, Engine::Transform* target) {
    currentCameraState = state;
    Engine::VirtualCamera* child = GetCameraByState(state);
    if (!child) {
        Engine::Log::Error(CameraNotFound);
        return;
    }
    if (const Engine::Camera* cam = MainCamera(); cam && cam->orthographic)
        child->EditLens().orthographicSize = static_cast<float>(CalculateOrthographicSize());
    if (target) child->SetFollow(target);
}

// ---- children -------------------------------------------------------------------------------

std::vector<Engine::VirtualCamera*> CameraManager::VirtualCameraList() const {
    // Cameras that no longer exist are left out, so a position in this list may differ from the
    // state number.
    std::vector<Engine::VirtualCamera*> out;
    for (const auto& r : virtualCameraList)
        if (Engine::VirtualCamera* v = r.Get()) out.push_back(v);
    return out;
}

Engine::Camera* CameraManager::MainCamera() const {
    if (Engine::Camera* c = mainCamera.Get()) return c;
    // The remembered camera may be gone, or there was none at Initialize; the engine is then asked
    // again on each call.
    return Engine::Camera::Main();
}

// Null means either a number outside the list or a camera that no longer exists, so callers have
// to check the result.
Engine::VirtualCamera* CameraManager::GetCameraByState(int state) const {
    if (state < 0 || state >= static_cast<int>(virtualCameraList.size())) return nullptr;
    return virtualCameraList[static_cast<size_t>(state)].Get();
}

Engine::VirtualCamera* CameraManager::GetCameraByState(CameraStateHelper state) const {
    return GetCameraByState(static_cast<int>(state));
}

// Unlike GetCameraByState, a bad index throws. A valid index can still return null if its camera
// no longer exists.
Engine::VirtualCamera* CameraManager::FindCamera(int index) const {
    if (index < 0 || index >= static_cast<int>(virtualCameraList.size()))
        throw std::out_of_range(
            "Camera list doesn't contain an item with this index: " + std::to_string(index) + " !");
    return virtualCameraList[static_cast<size_t>(index)].Get();
}

// The first camera with the name wins. Cameras that no longer exist are passed over, so asking for
// one of them by name throws as well.
Engine::VirtualCamera* CameraManager::FindCamera(std::string_view name) const {
    for (const auto& r : virtualCameraList)
        if (Engine::VirtualCamera* v = r.Get(); v && v->Name() == name) return v;
    throw std::invalid_argument("Camera list doesn't contain an item with this name: " + std::string(name) +
                                " !");
}

void CameraManager::SetAllFollowTarget(Engine::Transform* target) {
    if (Engine::StateDrivenCamera* rig = stateDrivenCamera.Get()) rig->SetFollow(target);
}

void CameraManager::SetAllLookAtTarget(Engine::Transform* target) {
    if (Engine::StateDrivenCamera* rig = stateDrivenCamera.Get()) rig->SetLookAt(target);
}

void CameraManager::SetFollowForSingleCamera(CameraStateHelper state, Engine::Transform* target) {
    Engine::VirtualCamera* child = GetCameraByState(state);
    if (!child) {
        Engine::Log::Error(CameraNotFound);
        return;
    }
    child->SetFollow(target);
}

void CameraManager::SetAimForSingleCamera(CameraStateHelper state, Engine::Transform* target) {
    Engine::VirtualCamera* child = GetCameraByState(state);
    if (!child) {
        Engine::Log::Error(CameraNotFound);
        return;
    }
    child->SetLookAt(target);
}

void CameraManager::SetBothForSingleCamera(CameraStateHelper state, Engine::Transform* target) {
    Engine::VirtualCamera* child = GetCameraByState(state);
    if (!child) {
        Engine::Log::Error(CameraNotFound);
        return;
    }
    child->SetFollow(target);
    child->SetLookAt(target);
}

// ---- timed sequences ------------------------------------------------------------------------

void CameraManager::ChangeCameraFollowForAWhile(CameraStateHelper state, Engine::Transform* target,
                                                float betweenTime, float easeInOutTime,
                                                CameraStateHelper returnState) {
    // Ends any sequence still running, so that two of them do not compete for the camera state and
    // blend time. The events the old one had yet to raise are not raised.
    StopAllRoutines();
    StartRoutine(FollowForAWhile(state, target, betweenTime, easeInOutTime, returnState));
}

void CameraManager::ChangeCameraAimForAWhile(CameraStateHelper state, Engine::Transform* target,
                                             float betweenTime, float easeInOutTime,
                                             CameraStateHelper returnState) {
    StopAllRoutines();
    StartRoutine(AimForAWhile(state, target, betweenTime, easeInOutTime, returnState));
}

void CameraManager::ChangeCameraStateInTime(CameraStateHelper firstState, CameraStateHelper secondState,
                                            float betweenTime, Engine::Transform* target,
                                            float initialEaseInOutTime, float initialWaitTime,
                                            bool /*setSecondStateTarget*/,
                                            Engine::Transform* /*secondStateTarget*/) {
    // The second-state target option is never taken: the sequence always leaves the second
    // state's targets as they are.
    StartRoutine(
        StateInTime(firstState, secondState, betweenTime, target, initialEaseInOutTime, initialWaitTime));
}

// Shows a target for a while and comes back. With easeInOutTime 1 and betweenTime 2, the state
// changes at 0 s, the arrival events come at 1 s, the return starts at 3 s, and its events come at
// 4 s.
Engine::Routine CameraManager::FollowForAWhile(CameraStateHelper state, Engine::Ref<Engine::Transform> target,
                                               float betweenTime, float easeInOutTime,
                                               CameraStateHelper returnState) {
    // Read before the blend time is overwritten; it is put back only after the return blend, which
    // still needs the temporary time.
    const float remembered = BlendTime();
    SetFollowForSingleCamera(state, target.Get());
    ChangeEaseInOutTime(easeInOutTime);
    ChangeCameraState(state);
    co_await Engine::WaitForSeconds{easeInOutTime};
    OnCameraAtNewFollowTarget.Invoke(*this);
    OnCameraAtNewState.Invoke(*this);
    co_await Engine::WaitForSeconds{betweenTime};
    ChangeCameraState(returnState);
    co_await Engine::WaitForSeconds{easeInOutTime};
    OnCameraAtOldFollowTarget.Invoke(*this);
    OnCameraAtOldState.Invoke(*this);
    ChangeEaseInOutTime(remembered);
}

// Keeps the same timetable as FollowForAWhile but sets the look-at target. The order of events
// differs: here the state event comes before the target event, both on arrival and on return.
Engine::Routine CameraManager::AimForAWhile(CameraStateHelper state, Engine::Ref<Engine::Transform> target,
                                            float betweenTime, float easeInOutTime,
                                            CameraStateHelper returnState) {
    const float remembered = BlendTime();
    SetAimForSingleCamera(state, target.Get());
    ChangeEaseInOutTime(easeInOutTime);
    ChangeCameraState(state);
    co_await Engine::WaitForSeconds{easeInOutTime};
    OnCameraAtNewState.Invoke(*this);
    OnCameraAtNewAimTarget.Invoke(*this);
    co_await Engine::WaitForSeconds{betweenTime};
    ChangeCameraState(returnState);
    co_await Engine::WaitForSeconds{easeInOutTime};
    OnCameraAtOldState.Invoke(*this);
    OnCameraAtOldAimTarget.Invoke(*this);
    ChangeEaseInOutTime(remembered);
}

Engine::Routine CameraManager::StateInTime(CameraStateHelper firstState, CameraStateHelper secondState,
                                           float betweenTime, Engine::Ref<Engine::Transform> target,
                                           float initialEaseInOutTime, float initialWaitTime) {
    // Targets and blend time are set before the first wait, so they are in place when the first
    // state is requested.
    SetBothForSingleCamera(firstState, target.Get());
    ChangeEaseInOutTime(initialEaseInOutTime);
    co_await Engine::WaitForSeconds{initialWaitTime};
    ChangeCameraState(firstState);
    co_await Engine::WaitForSeconds{initialEaseInOutTime};
    OnCameraAtNewState.Invoke(*this);
    co_await Engine::WaitForSeconds{betweenTime};
    ChangeCameraState(secondState);
    co_await Engine::WaitForSeconds{initialEaseInOutTime};
    // An extra half second after the blend before listeners are told. With initialWaitTime 1,
    // initialEaseInOutTime 0.5 and betweenTime 2, the first state starts at 1 s, its event comes
    // at 1.5 s, the second state starts at 3.5 s and the last event comes at 4.5 s.
    co_await Engine::WaitForSeconds{0.5f};
    OnCameraAtOldState.Invoke(*this);
}

// ---- warp -----------------------------------------------------------------------------------

void CameraManager::WarpCamera(const Engine::Vec3& target, CameraStateHelper stateHelper) {
    // With no blend time, the state change below shows as a cut and not as a glide across the
    // scene.
    ChangeEaseInOutTime(0.0f);
    Engine::VirtualCamera* child = GetCameraByState(currentCameraState);
    if (!child) {
        Engine::Log::Error(CameraNotFound);
        return;
    }
    auto warp = [&] {
        // Five units back from the target along world z, whatever way the camera faces: a target
        // at (10, 2, 0) gives (10, 2, -5).
        const Engine::Vec3 spot(target.x, target.y, target.z - 5.0f);
        const Engine::Vec3 delta = target - child->GetTransform().Position();
        // Told before it is moved: the engine's camera adds the jump to its damped position, and the
        // forced spot must be what it starts from.
        child->OnTargetObjectWarped(child->Follow(), delta);
        child->ForceCameraPosition(spot, child->GetTransform().Rotation());
    };
    warp();
    currentCameraState = stateHelper;
    warp();
}

}  // namespace Game
