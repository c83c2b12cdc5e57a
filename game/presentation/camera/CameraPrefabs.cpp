/*
 * Builds the game scene's camera hierarchy in code and registers the builder under the rig's
 * prefab name. The rendering camera is made first, then the object carrying the manager, its
 * controller and the state-driven rig, and last one virtual camera per camera state beneath that
 * object. One table of base offsets feeds both the children's starting offsets and the per-aspect
 * placements given to the manager, so editing an entry there shifts that state's framing on every
 * screen shape.
 */
#include "game/presentation/camera/CameraPrefabs.h"

#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/presentation/camera/AIController.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/camera/CameraStateMachineAsset.h"
#include "game/presentation/camera/MainCameraDriver.h"

namespace Game::CameraPrefabs {
namespace {

using Engine::Vec3;

// Offsets for a phone of ratio 0.75 (the closest framing); the other shapes scale them.
Vec3 BaseOffset(CameraStateHelper state) {
    switch (state) {
        case CameraStateHelper::Preparing:
            return {0.0f, 1.0f, -11.5f};
        case CameraStateHelper::Start:
            return {0.0f, 0.0f, -11.0f};
        case CameraStateHelper::Game:
            return {0.0f, 0.0f, -11.0f};
        case CameraStateHelper::BeforeBonus:
            return {0.0f, 0.5f, -12.0f};
        case CameraStateHelper::Bonus:
            return {0.0f, 1.5f, -14.0f};
        case CameraStateHelper::Finish:
            return {0.0f, 1.0f, -10.0f};
        case CameraStateHelper::Special1:
            return {0.0f, 0.0f, -7.0f};
        case CameraStateHelper::Special2:
            return {0.0f, 1.5f, -14.0f};
        case CameraStateHelper::Special3:
            return {0.0f, 3.0f, -16.0f};
    }
    // Reached only by a value outside the enumerators, which then gets the same framing as Game.
    return {0.0f, 0.0f, -11.0f};
}

// Needs a current world, since every object is created through it; all of them end up under root.
void BuildRig(Engine::GameObject& root) {
    Engine::World& world = Engine::World::Current();

    Engine::GameObject* main = world.CreateObject("Main Camera", &root.GetTransform());
    main->SetTag("MainCamera");
    auto* camera = main->AddComponent<Engine::Camera>();
    // A starting value only: MainCameraDriver overwrites it with the brain's lens whenever it
    // drives.
    camera->fieldOfView = 60.0f;
    camera->clearFlags = Engine::CameraClearFlags::Skybox;
    auto* brain = main->AddComponent<Engine::CameraBrain>();
    brain->SetDefaultBlend({Engine::BlendStyle::Cut, 0.0f});  // there is one rig; its own blends do the work
    main->AddComponent<MainCameraDriver>();

    Engine::GameObject* rigObject = world.CreateObject("State Driven Camera", &root.GetTransform());
    auto* manager = rigObject->AddComponent<CameraManager>();  // before the controller binds to it
    manager->aspectRatioValuesMap = DefaultAspectRatioValuesMap();
    manager->minHorizontalFieldOfView = MinHorizontalFieldOfView;
    manager->minVerticalFieldOfView = MinVerticalFieldOfView;
    rigObject->AddComponent<VantorCore::AIController>(CameraStateMachine());
    auto* rig = rigObject->AddComponent<Engine::StateDrivenCamera>();
    rig->SetDefaultBlend({Engine::BlendStyle::EaseInOut, 1.0f});
    // Handed over explicitly because the manager was added before the rig existed on this object.
    manager->SetStateDrivenCamera(rig);

    // A state's value is also its child's index in the rig, so the children must be created in
    // enum order: Bonus, value 4, has to be the fifth.
    for (int i = 0; i < CameraStateCount; ++i) {
        const auto state = static_cast<CameraStateHelper>(i);
        Engine::GameObject* child =
            world.CreateObject(std::string(CameraStateName(state)), &rigObject->GetTransform());
        auto* v = child->AddComponent<Engine::VirtualCamera>();
        v->SetBinding(Engine::FollowBinding::TargetLocal);
        v->SetFollowOffset(BaseOffset(state));
        // Loose sideways and up, tighter along the road, so steering sways the view a little
        // while the ball never runs away from it.
        v->SetPositionDamping(Vec3(0.35f, 0.3f, 0.15f));
        Engine::Lens lens;
        // The authored angle. It lies below the 74 degree vertical minimum set on the manager, so
        // the fitted lens ends up wider.
        lens.fieldOfView = 60.0f;
        lens.nearClip = 0.3f;
        lens.farClip = 600.0f;
        v->SetLens(lens);
    }
}

}  // namespace

std::map<CameraStateHelper, AspectRatioValues> DefaultAspectRatioValuesMap() {
    std::map<CameraStateHelper, AspectRatioValues> map;
    for (int i = 0; i < CameraStateCount; ++i) {
        const auto state = static_cast<CameraStateHelper>(i);
        const Vec3 base = BaseOffset(state);
        AspectRatioValues v;
        // Scaling the whole vector changes the distance but keeps the viewing direction. Game's 11
        // metres become 13.2 at ratio 0.5, 14.3 at 9:19, 11 at 0.75 and 8.8 in landscape.
        v.aspect1 = {0.5f, base * 1.2f};
        v.aspect2 = {9.0f / 19.0f, base * 1.3f};
        v.aspect3 = {0.75f, base};
        v.aspect4 = {LandscapeRatio, base * 0.8f};
        map[state] = v;
    }
    return map;
}

// Passes the builder rather than a built rig, so it has to run before the prefab is requested by
// name.
void Register() {
    Engine::Prefabs::Register(Rig, BuildRig);
}

}  // namespace Game::CameraPrefabs
