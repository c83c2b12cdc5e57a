#include "app/WindowRun.h"

#include <iostream>
#include <memory>

#include "app/AutoPlayer.h"
#include "app/PlatformBridge.h"
#include "app/SceneLookBridge.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/FontTextShaper.h"
#include "engine/storage/Assets.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

namespace App {

using namespace Engine;

namespace {

AutoPlayer* AddAutoPlayer(World& world) {
    GameObject* go = world.CreateObject("AutoPlayer");
    world.DontDestroyOnLoad(go);
    auto* player = go->AddComponent<AutoPlayer>();
    player->input = &world.AddSystem<SyntheticInput>(world.System<InputSystem>());
    return player;
}

}  // namespace

int RunWindow(const RunOptions& options) {
    PlatformConfig config;
    config.window.width = options.width;
    config.window.height = options.height;
    const bool capture = !options.screenshot.empty();
    if (capture) {
        // A capture must have exactly the size asked for, whatever the screen.
        config.window.fitToDisplay = false;
        config.window.hidden = true;
        config.window.vsync = false;
    }
    std::string error;
    std::unique_ptr<Platform> platform = CreatePlatform(config, &error);
    if (!platform || !platform->Gl()) {
        Log::Warning("no window could be opened" + (error.empty() ? std::string() : ": " + error));
        return 2;
    }
    const std::string fontsDir = Assets::Path("fonts");
    int code = 0;
    {
        // The World goes before the Platform: the renderer's GL objects need the context.
        World world;
        Random::InitState(options.seed);
        platform->AttachWorld(&world);
        GameOptions game = options.game;
        game.window = !capture;
        GameProgram program(world, game);
        world.AddSystem<PlatformBridge>(*platform, program.Input(), program.Ui());
        Renderer* renderer = nullptr;
        try {
            renderer = &world.AddSystem<Renderer>(*platform->Gl());
        } catch (const std::exception& e) {
            Log::Error(std::string("the renderer could not start: ") + e.what());
            return 2;
        }
        renderer->SetUiDrawList(&program.Ui().DrawList());
        world.AddSystem<SceneLookBridge>();
        std::string labelFontError;
        FontFamily labelFonts = FontFamily::LoadDefault(fontsDir, &labelFontError);
        if (labelFonts.regular)
            renderer->SetTextShaper(
                std::make_shared<FontTextShaper>(std::move(labelFonts), std::make_shared<GlyphAtlas>()));
        else
            Log::Warning("label fonts: " + labelFontError);

        auto& audio = world.System<AudioSystem>();
        if (!capture && platform->OpenAudio(audio.SampleRate(), 2,
                                            [&audio](float* out, int frames) { audio.Mix(out, frames); }))
            audio.UseDeviceClock(true);

        AutoPlayer* autoplayer = (options.autoplay || capture) ? AddAutoPlayer(world) : nullptr;
        program.Start();

        if (capture) {
            const int frames = options.frames > 0 ? options.frames : 600;
            Image shot;
            for (int i = 0; i < frames && platform->PollEvents(); ++i) {
                world.Frame(1.0f / 60.0f);
                if (i + 1 == frames) shot = renderer->Screenshot();
                platform->EndFrame();
            }
            std::string saveError;
            if (!SavePng(options.screenshot, shot, &saveError)) {
                Log::Error("screenshot: " + saveError);
                code = 1;
            } else {
                std::cout << "screenshot: " << options.screenshot << " (" << shot.width << "x" << shot.height
                          << ")\n";
            }
        } else {
            int frame = 0;
            RunMainLoop(*platform, world, [&] { return options.frames <= 0 || frame++ < options.frames; });
        }
        if (autoplayer) std::cout << "autoplay: " << autoplayer->Summary() << "\n";
        // The device thread must stop pulling samples before the World goes away.
        platform->CloseAudio();
        platform->AttachWorld(nullptr);
    }
    return code;
}

int RunHeadless(const RunOptions& options) {
    Random::InitState(options.seed);
    World world;
    world.System<InputSystem>().SetScreenSize(options.width, options.height);
    world.System<Ui::UiSystem>().SetScreenSize(options.width, options.height);
    GameProgram program(world, options.game);
    AutoPlayer* autoplayer = AddAutoPlayer(world);
    program.Start();
    const int frames = options.frames > 0 ? options.frames : 60 * 60 * 3;
    world.RunFrames(frames, 1.0f / 60.0f);
    std::cout << "played " << frames << " frames (" << static_cast<int>(Time::TimeSinceStart())
              << " s of game time), seed " << options.seed << "\n";
    std::cout << "autoplay: " << autoplayer->Summary() << "\n";
    return 0;
}

}  // namespace App
