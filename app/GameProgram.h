#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class World;
class InputSystem;
namespace Ui {
class UiSystem;
}
}  // namespace Engine

namespace App {

struct GameOptions {
    bool window = false;  // a window build: controller rumble, the audio device
    std::optional<std::filesystem::path> remoteConfig;
    std::vector<std::string> remoteOverrides;
    int level = 0;  // 1-based over the ordered and then the random levels: play only it, saving nothing
    // The sound manager (which makes every clip) waits for StartSound(), so that a program with
    // no thread to spare (the browser's) draws its first picture sooner. Otherwise the clips are
    // made on a worker once the first picture is up, and the sound manager follows behind the logo.
    bool soundLater = false;
    // A screen opened by itself on the first level's start panel ("store", "settings"), for pictures of it.
    std::string screen;
    // How the simulated advertising service behaves ("fill=0.8,fail=0.1,skip=0.2"; empty: its defaults).
    std::string ads;
};

// Vantor Roll as the engine runs it: the logo, loading and game scenes, the managers of the game
// scene, the services that live for the whole run (sound, haptics, analytics), and the shipped
// content, checked before anything starts.
class GameProgram {
public:
    // Every problem of the shipped data (levels, ball settings), one per line; empty means playable.
    static std::vector<std::string> CheckContent();
    // The ordered levels and then the random ones: what `level` counts through.
    static int ShippedLevelCount();

    GameProgram(Engine::World& world, const GameOptions& options);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // Loads the logo scene; the rest follows by itself.
    void Start();
    // Creates the sound manager, once (the clips it needs are made now if they are not yet).
    void StartSound();
    // Before each frame: behind the logo, the clips are made and the sound manager comes up.
    void BeforeFrame();
    // True when no clip is being made or due behind the logo (made already, or left to StartSound).
    bool SoundMade() const { return soundStarted || !soundBehindLogo; }

    // The frame (counted from 1) before which the clips start on a worker: the first has been drawn.
    static constexpr int SoundClipsFrame = 2;
    // The frame before which the sound manager is made, at the same point of every run, well
    // inside the logo's two seconds.
    static constexpr int SoundManagerFrame = 30;
    Engine::InputSystem& Input();
    Engine::Ui::UiSystem& Ui();

    static constexpr const char* LogoScene = "LogoScene";
    static constexpr const char* LoadingScene = "LoadingScene";
    static constexpr const char* GameScene = "GameScene";

private:
    struct Services;
    std::unique_ptr<Services> services;
    Engine::World& world;
    bool soundStarted = false;
    bool soundBehindLogo = false;
    int framesBegun = 0;
    std::future<void> soundClips;
};

}  // namespace App
