#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <string>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace App {

using namespace Engine;

namespace {

constexpr float RoadLength = 3000.0f;

struct Shared {
    DemoResult result;
    std::ostream* log = nullptr;
    void Say(const std::string& line) const {
        if (!log) return;
        *log << "[" << std::setw(5) << Time::FrameCount() << " " << std::fixed << std::setprecision(2)
             << Time::TimeSinceStart() << "s] " << line << "\n";
    }
};

Shared* shared = nullptr;

// Rolls forward at a steady speed and drifts towards its lane.
class DemoBall : public Component {
public:
    float speed = 6.0f;
    float lane = 0.0f;
    int level = 1;

protected:
    void Start() override {
        shared->Say("ball starts rolling");
        // The roll itself: a spin about the local X axis that never ends.
        Tweens::DoRotateBy(GetTransform(), Vec3(1, 0, 0), 360.0f, 0.55f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
    void Update() override {
        Transform& t = GetTransform();
        Vec3 p = t.Position();
        p.z = std::min(p.z + speed * Time::DeltaTime(), RoadLength - 10.0f);
        p.x = MoveTowards(p.x, lane, 3.0f * Time::DeltaTime());
        t.SetPosition(p);
    }
};

// Waits until the ball passes it, then counts itself as collected or missed and goes away.
class DemoPickup : public Component {
public:
    Ref<DemoBall> ball;
    int amount = 1;

protected:
    void Update() override {
        DemoBall* b = ball.Get();
        if (!b) return;
        const Vec3 me = GetTransform().Position();
        const Vec3 it = b->GetTransform().Position();
        if (it.z < me.z) return;
        if (std::abs(it.x - me.x) < 1.0f) {
            b->level += amount;
            shared->result.collected++;
            shared->Say("collected +" + std::to_string(amount) + ", level " + std::to_string(b->level));
            // The ball swells for a moment; the pickup shrinks away and is cleared when it is gone.
            Tweens::DoPunchScale(b->GetTransform(), Vec3(0.3f), 0.3f);
            Tweens::DoScale(GetTransform(), 0.0f, 0.2f).SetEase(Ease::InQuad).OnKill([this] {
                shared->Say("pickup shrank away");
                Destroy(&GetGameObject());
            });
        } else {
            Destroy(&GetGameObject(), 1.0f);
        }
        ball.Reset();
    }
    void OnDestroy() override {
        if (shared) shared->result.destroyed++;
    }
};

// Drops pickups ahead of the ball on a timer and now and then picks the ball a new lane.
class DemoSpawner : public Component {
public:
    Ref<DemoBall> ball;

protected:
    void Start() override { StartRoutine(SpawnLoop()); }

    Routine SpawnLoop() {
        co_await WaitForSeconds{0.5f};
        for (int wave = 1;; ++wave) {
            DemoBall* b = ball.Get();
            if (!b) co_return;
            const float side = static_cast<float>(Random::Range(-1, 2)) * 1.5f;
            const Vec3 at(side, 0.5f, b->GetTransform().Position().z + 14.0f);
            GameObject* go = Instantiate("Demo/Pickup", at, QuatFromEuler(Vec3(0, 45, 0)));
            go->GetTransform().SetLocalScale(Vec3(0.0f));
            Tweens::DoScale(go->GetTransform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
            auto* pickup = go->GetComponent<DemoPickup>();
            pickup->ball = b;
            pickup->amount = Random::Range(1, 4);
            shared->result.spawned++;
            co_await WaitForSeconds{Random::Range(0.4f, 0.9f)};
            if (wave % 3 == 0) {
                b->lane = static_cast<float>(Random::Range(-1, 2)) * 1.5f;
                shared->Say("ball steers to lane " + std::to_string(static_cast<int>(b->lane / 1.5f)));
            }
        }
    }
};

// Keeps the camera behind and above the ball, a little to its side, smoothly.

}  // namespace

struct DemoScene::State {
    Shared data;
};

DemoScene::DemoScene(World& world, DemoOptions options) : state(new State) {
    state->data.log = options.log;
    shared = &state->data;
    Prefabs::Register("Demo/Pickup", [](GameObject& root) { root.AddComponent<DemoPickup>(); });
    world.Scenes().Register("Demo", [](Scene& scene) {
        GameObject* ballObject = scene.CreateObject("Ball");
        ballObject->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
        auto* ball = ballObject->AddComponent<DemoBall>();
        scene.CreateObject("Spawner")->AddComponent<DemoSpawner>()->ball = ball;
    });
    world.Scenes().LoadScene("Demo");
    state->data.Say("scene Demo loaded");
}

DemoScene::~DemoScene() {
    Prefabs::Unregister("Demo/Pickup");
    if (shared == &state->data) shared = nullptr;
    delete state;
}

DemoResult DemoScene::Result() const {
    DemoResult r = state->data.result;
    r.frames = static_cast<int>(Time::FrameCount());
    r.tweensRunning = Tweens::ActiveCount();
    if (auto* ball = World::Current().Find<DemoBall>()) r.level = ball->level;
    return r;
}

}  // namespace App
