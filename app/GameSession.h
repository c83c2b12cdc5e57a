#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/GameProgram.h"
#include "engine/core/World.h"

namespace Engine {
class Platform;
class Renderer;
class SyntheticInput;
struct Image;
}  // namespace Engine

namespace App {

class AutoPlayer;

struct SessionOptions {
    GameOptions game;
    int width = 540;
    int height = 1170;
    uint32_t seed = 1;
    bool autoplay = false;  // the built-in player steers through the synthetic finger
    bool sound = false;     // open the platform's audio device
};

// One running game: the World with every system, the program's scenes and services, and, when a
// platform with GL is given, the renderer drawing into its window. The window build, the headless
// runs, the tests and the benchmarks all drive the game through this, so they play the same game.
// A synthetic finger is always there, for the built-in player or for scripted input.
class GameSession {
public:
    // `platform` may be null (headless: logic only); when given it must outlive the session.
    // Throws std::runtime_error when the renderer cannot start on the platform's GL.
    GameSession(const SessionOptions& options, Engine::Platform* platform);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the logo scene; the rest follows by itself.
    void Start();
    // One frame of the whole game (input, physics, logic, drawing when there is a renderer).
    void Frame(float deltaTime = 1.0f / 60.0f);

    Engine::World& World() { return world; }
    GameProgram& Program() { return *program; }
    Engine::SyntheticInput& Finger() { return *finger; }
    AutoPlayer* Autoplayer() { return autoplayer; }
    Engine::Renderer* Renderer() { return renderer; }
    // The last drawn frame; an empty image without a renderer.
    Engine::Image Screenshot();
    // True once the game scene has been drawn at least once (always false headless).
    bool GameSceneDrawn() const { return gameSceneDrawn; }

    // Where the constructor's time went, in wall milliseconds, for the start-up measurements.
    struct StartTimes {
        double program = 0;   // the game's services, content and prefabs
        double renderer = 0;  // the renderer on the platform's GL, with its shader programs
        double labelFonts = 0;
    };
    const StartTimes& StartupTimes() const { return startTimes; }

private:
    Engine::World world;
    Engine::Platform* platform = nullptr;
    std::unique_ptr<GameProgram> program;
    Engine::SyntheticInput* finger = nullptr;
    AutoPlayer* autoplayer = nullptr;
    Engine::Renderer* renderer = nullptr;
    void OpenAudio();

    bool gameSceneDrawn = false;
    bool audioPending = false;  // the output device is asked for, and opens with the sound manager
    bool startupHeapReturned = false;
    int framesBegun = 0;
    StartTimes startTimes;
};

}  // namespace App
