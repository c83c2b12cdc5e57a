/*
 * Runs a short scripted scene at a fixed time step and reports counts of what happened in it.
 * RunHeadlessDemo seeds the random source, builds a world holding a ball and a spawner, and steps
 * it. The spawner's routine places pickups ahead of the ball and now and then moves its target
 * lane, while each pickup watches the ball and settles its own fate. The components report through
 * one file-wide pointer, which has to stay set for as long as the world exists.
 */
#include "app/HeadlessDemo.h"

#include <iomanip>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace App {

using namespace Engine;

namespace {

struct DemoStats {
    DemoResult result;
    std::ostream* out = nullptr;
    void Say(const std::string& line) const {
        *out << "[" << std::setw(5) << Time::FrameCount() << " " << std::fixed << std::setprecision(2)
             << Time::TimeSinceStart() << "s] " << line << "\n";
    }
};

// Points at the DemoStats on RunHeadlessDemo's stack, and the components use it without a null
// check. It is therefore set before the World is made and cleared after the World's block has
// closed.
DemoStats* stats = nullptr;

// Rolls forward at a steady speed and drifts towards a target lane chosen now and then.
class DemoBall : public Component {
public:
    float speed = 6.0f;
    float lane = 0.0f;
    int level = 1;

protected:
    void Start() override {
        stats->Say("ball starts rolling");
        // The roll itself: a spin about the local X axis that never ends.
        Tweens::DoRotateBy(GetTransform(), Vec3(1, 0, 0), 360.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
    void Update() override {
        Transform& t = GetTransform();
        Vec3 p = t.Position();
        p.z += speed * Time::DeltaTime();
        // At 60 frames a second this is a step of 0.05, so a lane change of 1.5 takes about 30
        // frames.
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
        // A pickup dropped straight ahead has an offset near 0 and is collected. One dropped 1.5
        // to the side is missed unless the ball drifts more than 0.5 towards it.
        if (std::abs(it.x - me.x) < 1.0f) {
            b->level += amount;
            stats->result.collected++;
            stats->Say("collected +" + std::to_string(amount) + ", level " + std::to_string(b->level));
            // The ball swells for a moment; the pickup shrinks away and is cleared when it is gone.
            Tweens::DoPunchScale(b->GetTransform(), Vec3(0.3f), 0.3f);
            Tweens::DoScale(GetTransform(), 0.0f, 0.2f).SetEase(Ease::InQuad).OnKill([this] {
                stats->Say("pickup shrank away");
                Destroy(&GetGameObject());
            });
        } else {
            Destroy(&GetGameObject());
        }
        // Emptying the reference makes later updates return early, so a collected pickup is not
        // counted again while it shrinks for 0.2 seconds.
        ball.Reset();
    }
    void OnDestroy() override { stats->result.destroyed++; }
};

// Drops pickups ahead of the ball on a timer, and picks the ball a new lane between drops.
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
            // The drop is 8 units ahead and the ball covers 6 a second, so it is reached after
            // about 1.3 seconds. Drops follow each other faster than that, so several pickups wait
            // at once.
            GameObject* go = Instantiate("Demo/Pickup", b->GetTransform().Position() + Vec3(side, 0, 8.0f),
                                         Quat(1, 0, 0, 0));
            go->GetTransform().SetLocalScale(Vec3(0.0f));
            Tweens::DoScale(go->GetTransform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
            auto* pickup = go->GetComponent<DemoPickup>();
            pickup->ball = b;
            pickup->amount = Random::Range(1, 4);
            stats->result.spawned++;
            co_await WaitForSeconds{Random::Range(0.4f, 0.9f)};
            if (wave % 3 == 0) {
                b->lane = static_cast<float>(Random::Range(-1, 2)) * 1.5f;
                stats->Say("ball steers to lane " + std::to_string(static_cast<int>(b->lane / 1.5f)));
            }
        }
    }
};

}  // namespace

DemoResult RunHeadlessDemo(int frames, uint32_t seed, std::ostream& out) {
    DemoStats s;
    s.out = &out;
    stats = &s;
    // Seeded before the scene runs, so that the same seed gives the same drops and lanes.
    Random::InitState(seed);
    {
        World world;
        Prefabs::Register("Demo/Pickup", [](GameObject& root) { root.AddComponent<DemoPickup>(); });
        world.Scenes().Register("Demo", [](Scene& scene) {
            GameObject* ballObject = scene.CreateObject("Ball");
            auto* ball = ballObject->AddComponent<DemoBall>();
            scene.CreateObject("Spawner")->AddComponent<DemoSpawner>()->ball = ball;
        });
        world.Scenes().LoadScene("Demo");
        s.Say("scene Demo loaded with seed " + std::to_string(seed));
        world.RunFrames(frames, 1.0f / 60.0f);
        s.result.frames = static_cast<int>(Time::FrameCount());
        s.result.tweensRunning = Tweens::ActiveCount();
        s.result.seconds = Time::TimeSinceStart();
        if (auto* ball = world.Find<DemoBall>())
            s.Say("ball finished at z=" + std::to_string(ball->GetTransform().Position().z) + " with level " +
                  std::to_string(ball->level));
        Prefabs::Unregister("Demo/Pickup");
    }
    stats = nullptr;
    // Printed after the World's block has closed, so the cleared count includes any OnDestroy that
    // ran during teardown.
    out << "demo: " << s.result.frames << " frames, " << s.result.spawned << " pickups spawned, "
        << s.result.collected << " collected, " << s.result.destroyed << " cleared, "
        << s.result.tweensRunning << " tweens still running\n";
    return s.result;
}

}  // namespace App
