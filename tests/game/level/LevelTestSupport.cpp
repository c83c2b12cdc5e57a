/*
 * Gives a level test a fresh world and resets the state that lives outside it, such as singletons,
 * the object registry, remote values, caches and static hooks. SetUp has to run before the object
 * helpers, because they build into the world it creates. Those helpers add a road, a ball that can
 * be attached to it and trigger detectors, and RollBall then moves the ball by hand while frames
 * run. TearDown drops the world first and clears the shared state after it.
 */
#include "LevelTestSupport.h"

#include <random>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/Singleton.h"
#include "game/core/VantorObjectHelper.h"
#include "game/economy/UpgradeValues.h"
#include "game/level/ILevelFx.h"
#include "game/level/Level.h"
#include "game/level/SpeedBoostController.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallManager.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace LevelTests {

namespace {
// One data folder for the whole run: the preference store is opened once per process, at the
// folder of its first use, so the folder must outlive every case. Each case empties it.
struct RunFolder {
    std::filesystem::path path;
    RunFolder() {
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folder.
        std::random_device device;
        path = std::filesystem::temp_directory_path() /
               ("vantor-level-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(path);
    }
    ~RunFolder() {
        // The error_code overload reports a failure instead of throwing, so a file still in use
        // cannot make this destructor end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
const std::filesystem::path& TheRunFolder() {
    // Built on the first call and destroyed at process exit, so every case gets the same path.
    static RunFolder folder;
    return folder.path;
}
}  // namespace

void LevelFixture::SetUp() {
    dataFolder = TheRunFolder();
    // The preferences file stays because the store that opened it lives as long as the process;
    // whatever else the last case wrote is deleted.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        if (entry.path().filename() != "preferences.json") std::filesystem::remove_all(entry.path());
    Engine::DataFolder::SetOverride(dataFolder);
    VantorCore::Singleton::RemoveAll();
    VantorCore::VantorObjectHelper::ClearAll();
    Services::RemoteConfig::Reset();
    Game::PublisherExtension::ClearCaches();
    Game::SpeedBoostController::ResetBoosterCount();
    Game::LevelFx::Set(nullptr);
    Game::Level::DrawUnit = nullptr;
    Game::UpgradeValues::Reset();
    Engine::Time::Reset();
    Engine::RenderSettings::Reset();  // one set per process: the fog and sky of the last case go
    world = std::make_unique<Engine::World>();
}

void LevelFixture::TearDown() {
    // The objects go before the registries are emptied, so their destructors run while the shared
    // state is still there.
    world.reset();
    VantorCore::Singleton::RemoveAll();
    VantorCore::VantorObjectHelper::ClearAll();
    Services::RemoteConfig::Reset();
    Game::PublisherExtension::ClearCaches();
    Game::SpeedBoostController::ResetBoosterCount();
    Game::Level::DrawUnit = nullptr;
    Engine::RenderSettings::Reset();
    Engine::DataFolder::ClearOverride();
}

void LevelFixture::SetRemote(const std::vector<std::string>& overrides) {
    // The caches are cleared after the new values are in, otherwise a getter that had already run
    // could go on returning its old result.
    Services::RemoteConfig::Configure(std::nullopt, overrides);
    Game::PublisherExtension::ClearCaches();
}

VantorCore::GameStateHandler* LevelFixture::States() {
    if (auto* s = VantorCore::GameStateHandler::Instance()) return s;
    auto* s = world->CreateObject("GameState")->AddComponent<VantorCore::GameStateHandler>();
    return s;
}

Engine::SplineComputer* LevelFixture::MakeRoad(float length) {
    auto* road = world->CreateObject("Road")->AddComponent<Engine::SplineComputer>();
    // The middle point lies halfway on the same line: a length of 10 gives z = 0, 5 and 10.
    road->SetPoints(std::vector<Engine::Vec3>{{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}});
    return road;
}

Game::PlayerManager* LevelFixture::MakeBall(int level, Engine::SplineComputer* road) {
    Engine::GameObject* holder = world->CreateObject("BallFollower");
    ballFollower = holder->AddComponent<Engine::SplineFollower>();
    ballFollower->follow = false;
    // Without a road the follower is left with no spline, and the ball is placed only by hand.
    if (road) ballFollower->SetSpline(road, 0.0);

    // The parts and fields are set before EndBuild closes the build, and Init comes last because
    // it needs the start level and the follower.
    world->BeginBuild();
    ballObject = world->CreateObject("Ball");
    ballObject->AddComponent<Engine::SphereCollider>(0.5f);
    auto* body = ballObject->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* locomotion = ballObject->AddComponent<Game::BallLocomotion>();
    locomotion->isPlayer = true;
    ballObject->AddComponent<Game::BallManager>();
    ball = ballObject->AddComponent<Game::PlayerManager>();
    // The upgrade values are taken off so that the three parts add up to the requested level: for
    // level 10 with upgrades of 2 and 1, the start number is 7.
    ball->startNumberLevel =
        level - Game::UpgradeValues::CurrentLevelValue - Game::UpgradeValues::CurrentExtraStartLevelValue;
    ball->SetFollower(ballFollower);
    world->EndBuild();
    ball->Init();
    return ball;
}

void LevelFixture::PlaceBall(const Engine::Vec3& position) {
    // MakeBall must have run first, since ballObject is null until then.
    ballObject->GetTransform().SetPosition(position);
}

Game::PlayerDetector* LevelFixture::MakeDetector(const std::string& name, const Engine::Vec3& position,
                                                 const Engine::Vec3& size) {
    Engine::GameObject* go = world->CreateObject(name);
    go->GetTransform().SetPosition(position);
    auto* box = go->AddComponent<Engine::BoxCollider>(size);
    box->SetIsTrigger(true);
    return go->AddComponent<Game::PlayerDetector>();
}

void LevelFixture::RollBall(float z0, float z1, int frames) {
    // Both ends are included, so it runs frames + 1 steps: from 0 to 10 with 5 frames the ball
    // stands at 0, 2, 4, 6, 8 and 10. The count must be at least 1, because t divides by it.
    for (int i = 0; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        PlaceBall({0.0f, 0.0f, z0 + (z1 - z0) * t});
        Frames(1);
    }
}

}  // namespace LevelTests
