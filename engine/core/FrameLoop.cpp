// The order of one frame. Everything the engine and the game do happens in one of these phases,
// and this is the only place that says in which order:
//
//   input -> fixed steps (physics with its trigger and collision callbacks, FixedUpdate, routines
//   waiting for a fixed step) -> Update -> routines -> animation (tweens, animators) -> LateUpdate
//   -> render -> end-of-frame routines -> deferred destroys -> scene loads
//
// Start runs for new components before the fixed steps and again before Update, so a component
// created during a fixed step still starts before its first Update.
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
// Past this many steps in one frame the simulation falls behind instead of freezing the game.
constexpr int MaxFixedStepsPerFrame = 8;
}  // namespace

void World::Frame(float unscaledDeltaSeconds) {
    if (frameDepth > 0) throw std::logic_error("World::Frame cannot be called from inside a frame");
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(frameDepth);

    Time::BeginFrame(unscaledDeltaSeconds);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnInput();

    RunPendingStarts();
    int steps = 0;
    while (Time::BeginFixedStep()) {
        const float dt = Time::FixedDeltaTime();
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnFixedStep(dt);
        ForEachUpdating(FixedUpdates, [](Component& c) { c.FixedUpdate(); });
        routines.Tick(RoutineScheduler::Phase::FixedStep);
        Time::EndFixedStep();
        if (++steps >= MaxFixedStepsPerFrame) {
            Time::Mutable().fixedAccumulator = 0;
            break;
        }
    }

    RunPendingStarts();
    ForEachUpdating(Updates, [](Component& c) { c.Update(); });
    routines.Tick(RoutineScheduler::Phase::Frame);

    const float dt = Time::DeltaTime();
    const float udt = Time::UnscaledDeltaTime();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnAnimate(dt, udt);

    ForEachUpdating(LateUpdates, [](Component& c) { c.LateUpdate(); });

    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnRender();

    routines.Tick(RoutineScheduler::Phase::EndOfFrame);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnEndOfFrame();

    ProcessTimedDestroys();
    FlushDestroys();
    sceneManager->ProcessPending();
}

void World::RunFrames(int count, float frameSeconds) {
    for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

}  // namespace Engine
