/*
 * Builds a headless world for one player-ball test and steps it frame by frame. SetUp clears the
 * process-wide state, creates the state handler, level and road, and registers a ball template;
 * CreatePlayer then adds the holder, whose first frame instantiates that template and so calls
 * BuildBall. A test sets startLevel before CreatePlayer and uses Locomotion, Input and StartRun
 * after it. The recording classes keep what the ball tells them so that a test can read it back,
 * and TearDown drops the world before it clears the shared state again.
 */
#pragma once

// A headless run for the ball: a real World at 1/60 s frames, a game-state handler, a straight
// road with the holder's follower on it, and the player's ball built from a registered template.
// The parts that come with later features (scale, level, analytics sink) are small recording
// implementations of the interfaces the ball calls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LevelMono.h"
#include "game/core/Singleton.h"
#include "game/core/VantorObjectHelper.h"
#include "game/economy/UpgradeValues.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallManager.h"
#include "game/player/BallSettingsAssets.h"
#include "game/player/IBallScaleHandler.h"
#include "game/player/IPlayFx.h"
#include "game/player/NumberLevelText.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCostumeController.h"
#include "game/player/PlayerHolder.h"
#include "game/player/PlayerManager.h"
#include "game/remote/PublisherExtension.h"
#include "services/analytics/IPublisherAnalytics.h"

namespace PlayerTests {

// RunSeconds turns seconds into frames with a literal 60, so the two have to change together.
inline constexpr float Frame = 1.0f / 60.0f;

// Records the level-fail call the death check makes.
class RecordingLevel : public VantorCore::LevelMono {
public:
    int failCount = 0;
    void FireLevelFailCase() override { ++failCount; }
};

// Stands in for the scale feature: remembers what it was told, scale amount mapped simply.
class RecordingScaleHandler : public Engine::Component, public Game::IBallScaleHandler, public Game::BallComponent {
public:
    int level = 0;
    float amount = 0.5f;
    int textPositionCalls = 0;
    std::vector<float> unboundTargets;
    void Construct() override { isConstructed = true; }
    int NumberLevel() const override { return level; }
    // Grows by 0.01 a level from 0.5 with no upper or lower limit: level 10 gives 0.6. Until the
    // first call the amount is the plain 0.5.
    void SetNumberLevel(int l) override {
        level = l;
        amount = 0.5f + 0.01f * static_cast<float>(l);
    }
    float CurrentScaleAmount() const override { return amount; }
    float CurrentRadius() const override { return 0.0f; }
    void SetLevelTextPositionByScaleValue() override { ++textPositionCalls; }
    // Keeps the target alone: the time is dropped and the callback is not run, so anything waiting
    // for the scaling to end waits forever here.
    void SetUnboundScaleByTime(float target, float, std::function<void()>) override { unboundTargets.push_back(target); }
};

struct RecordedEvent {
    std::string name;
    Services::ParamBag params;
};

class RecordingPublisher : public Services::IPublisherAnalytics {
public:
    std::vector<RecordedEvent> custom;
    void LevelStarted(int, const Services::ParamBag*) override {}
    void LevelCompleted(int, const Services::ParamBag*) override {}
    void LevelFailed(int, const Services::ParamBag*) override {}
    // A call without parameters is stored with an empty bag, so a test can read params without a
    // null check. The number argument is not recorded.
    void CustomEvent(const std::string& name, int, const Services::ParamBag* params) override {
        custom.push_back({name, params ? *params : Services::ParamBag{}});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : custom) n += e.name == name ? 1 : 0;
        return n;
    }
};

// Runs both before and after a test: before, so nothing left by an earlier test in the process
// leaks in, and after, so nothing of this one stays behind.
inline void ResetProcessState() {
    VantorCore::Singleton::RemoveAll();
    VantorCore::VantorObjectHelper::ClearAll();
    Game::UpgradeValues::Reset();
    Game::PublisherEvents::ResetWiring();
    Game::PublisherExtension::ClearCaches();
    Game::BallSettingsAssets::SetDirectory({});
    Game::PlayFxLink::Set(nullptr);
}

// The world with a state handler and a 200 m straight road; the ball is built on demand.
class PlayerRig : public ::testing::Test {
protected:
    static constexpr const char* BallPrefab = "PlayerTests/Ball";

    void SetUp() override {
        ResetProcessState();
        world = std::make_unique<Engine::World>();
        // Comes after the reset, which would drop it again. The pointer is to a fixture member, so
        // TearDown has to undo the wiring before the fixture dies.
        Game::PublisherEvents::SetPublisher(&publisher);
        stateObject = world->CreateObject("State");
        state = stateObject->AddComponent<VantorCore::GameStateHandler>();
        level = world->CreateObject("Level")->AddComponent<RecordingLevel>();
        road = world->CreateObject("Road")->AddComponent<Engine::SplineComputer>();
        // The road runs along +z from the origin, so x is the sideways axis of the swerve.
        road->SetPoints(std::vector<Engine::Vec3>{{0, 0, 0}, {0, 0, 200}});
        // The lambda goes through the virtual BuildBall, so a derived fixture's ball is built
        // without registering anything else. It holds this, which is why TearDown unregisters it.
        Engine::Prefabs::Register(BallPrefab, [this](Engine::GameObject& root) { BuildBall(root); });
    }

    void TearDown() override {
        Engine::Prefabs::Unregister(BallPrefab);
        // The world goes before the second reset, so whatever its objects write to the shared
        // tables while they are destroyed is cleared too.
        world.reset();
        ResetProcessState();
    }

    // What the content's ball template gives the player's ball, reduced to the parts under test.
    virtual void BuildBall(Engine::GameObject& root) {
        Engine::World& w = *world;
        scale = root.AddComponent<RecordingScaleHandler>();
        auto* locomotion = root.AddComponent<Game::BallLocomotion>();
        locomotion->isPlayer = true;
        root.AddComponent<Game::BallManager>();
        auto* manager = root.AddComponent<Game::PlayerManager>();
        // Read when the template is instantiated; a startLevel changed after CreatePlayer has no
        // effect on this ball.
        manager->startNumberLevel = startLevel;
        auto* ballController = root.AddComponent<Game::HorizontalSwerveInputController>();
        ballController->SetXBound(2.5f);
        Engine::GameObject* camTarget = w.CreateObject("CameraTarget", &root.GetTransform());
        auto* camController = camTarget->AddComponent<Game::HorizontalSwerveInputController>();
        camController->SetXBound(1.0f);
        manager->SetPlayerController(ballController);
        manager->SetCameraTargetController(camController);
        manager->SetCameraTarget(&camTarget->GetTransform());

        Engine::GameObject* visual = w.CreateObject("Visual", &root.GetTransform());
        Engine::GameObject* sphere = w.CreateObject("Sphere", &visual->GetTransform());
        locomotion->SetTargetTransform(&sphere->GetTransform());
        locomotion->SetBumpTransform(&visual->GetTransform());

        Engine::GameObject* labelRoot = w.CreateObject("LabelRoot", &root.GetTransform());
        Engine::GameObject* labelObject = w.CreateObject("Label", &labelRoot->GetTransform());
        manager->SetNumberLevelTextHolder(labelObject->AddComponent<Game::NumberLevelText>());

        Engine::GameObject* shield = w.CreateObject("Shield", &root.GetTransform());
        // Hidden from the start, so a test that finds it active knows that something has shown it
        // since.
        shield->SetActive(false);
        manager->SetPlayerShieldField(shield);

        Engine::GameObject* animRoot = w.CreateObject("AnimationRoot", &root.GetTransform());
        auto* anim = root.AddComponent<Game::PlayerAnimation>();
        anim->SetAnimationRoot(&animRoot->GetTransform());
        anim->SetBallLocomotion(locomotion);
        manager->SetPlayerAnimation(anim);
        Engine::GameObject* trail = w.CreateObject("Trail", &root.GetTransform());
        auto* costume = root.AddComponent<Game::PlayerCostumeController>();
        costume->SetTrailParent(&trail->GetTransform());
        manager->SetPlayerCostumeController(costume);
        manager->SetTrailRoot(&trail->GetTransform());
    }

    // The scene's holder on the road; its Start creates the ball.
    Game::PlayerManager* CreatePlayer() {
        Engine::GameObject* holderObject = world->CreateObject("PlayerHolder");
        // Spline, template and follower are all set before EndBuild and the first frame, so the
        // holder's Start finds them in place.
        world->BeginBuild();
        holderFollower = holderObject->AddComponent<Engine::SplineFollower>();
        holderFollower->SetSpline(road, 0.0);
        holderFollower->follow = false;
        holder = holderObject->AddComponent<Game::PlayerHolder>();
        holder->ballTemplate = BallPrefab;
        holder->SetFollower(holderFollower);
        world->EndBuild();
        world->Frame(Frame);  // the holder's first frame creates the ball
        player = holder->GetPlayerManager();
        return player;
    }

    Game::BallLocomotion* Locomotion() const { return player->GetBallLocomotion(); }
    Game::IInputController* Input() const { return player->InputController(); }

    // Needs CreatePlayer first. The touch goes out before the frame, so its listeners have run by
    // the time the frame steps.
    void StartRun() {
        Input()->OnFirstTouch.Invoke();
        world->Frame(Frame);
    }
    // The half makes the cast round to the nearest frame: 1.05 s is 63 frames even if the product
    // comes out a hair below 63.
    void RunSeconds(float seconds) { world->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), Frame); }

    int startLevel = 10;
    std::unique_ptr<Engine::World> world;
    RecordingPublisher publisher;
    // The raw pointers from here on belong to the world's objects and dangle once TearDown resets
    // it.
    Engine::GameObject* stateObject = nullptr;
    VantorCore::GameStateHandler* state = nullptr;
    RecordingLevel* level = nullptr;
    Engine::SplineComputer* road = nullptr;
    Engine::SplineFollower* holderFollower = nullptr;
    Game::PlayerHolder* holder = nullptr;
    Game::PlayerManager* player = nullptr;
    RecordingScaleHandler* scale = nullptr;
};

}  // namespace PlayerTests
