#pragma once

#include <cstdint>
#include <ostream>

namespace Engine {
class World;
}

namespace App {

struct DemoResult {
    int frames = 0;
    int collected = 0;
    int spawned = 0;
    int destroyed = 0;
    int tweensRunning = 0;
    int level = 0;
};

struct DemoOptions {
    std::ostream* log = nullptr;  // where the scene says what happens; null keeps it quiet
};

// A small scene that shows the engine at work on its own (`vantor-roll --demo`): a ball rolls down a
// road, a spawner routine drops pickups ahead of it, and each one pops in, waits to be reached and
// shrinks away, all printed frame by frame. Frame-exact for a seed.
class DemoScene {
public:
    explicit DemoScene(Engine::World& world, DemoOptions options);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    DemoResult Result() const;

private:
    struct State;
    State* state;
};

}  // namespace App
