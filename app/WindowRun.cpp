#include "app/WindowRun.h"

#include <iostream>
#include <memory>

#include "app/DemoScene.h"
#include "app/PlatformBridge.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/FontTextShaper.h"
#include "engine/storage/Assets.h"
#include "engine/storage/Log.h"
#include "engine/ui/UiSystem.h"

namespace App {

using namespace Engine;

int RunWindow(const WindowOptions& options) {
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
    {
        // The World goes before the Platform: the renderer's GL objects need the context.
        World world;
        platform->AttachWorld(&world);
        auto& input = world.AddSystem<InputSystem>();
        auto& ui = world.System<Ui::UiSystem>();
        std::string fontError;
        if (!ui.LoadFonts(fontsDir, &fontError)) Log::Warning("interface fonts: " + fontError);
        world.AddSystem<PlatformBridge>(*platform, input, ui);
        Renderer* renderer = nullptr;
        try {
            renderer = &world.AddSystem<Renderer>(*platform->Gl());
        } catch (const std::exception& e) {
            Log::Error(std::string("the renderer could not start: ") + e.what());
            return 2;
        }
        renderer->SetUiDrawList(&ui.DrawList());
        std::string labelFontError;
        FontFamily labelFonts = FontFamily::LoadDefault(fontsDir, &labelFontError);
        if (labelFonts.regular)
            renderer->SetTextShaper(
                std::make_shared<FontTextShaper>(std::move(labelFonts), std::make_shared<GlyphAtlas>()));
        else
            Log::Warning("label fonts: " + labelFontError);

        Random::InitState(options.seed);
        DemoScene demo(world, DemoOptions{true, nullptr});

        if (capture) {
            const int frames = options.frames > 0 ? options.frames : 120;
            Image shot;
            for (int i = 0; i < frames && platform->PollEvents(); ++i) {
                world.Frame(1.0f / 60.0f);
                if (i + 1 == frames) shot = renderer->Screenshot();
                platform->EndFrame();
            }
            std::string saveError;
            if (!SavePng(options.screenshot, shot, &saveError)) {
                Log::Error("screenshot: " + saveError);
                return 1;
            }
            std::cout << "screenshot: " << options.screenshot << " (" << shot.width << "x" << shot.height
                      << ")\n";
        } else {
            int frame = 0;
            RunMainLoop(*platform, world, [&] { return options.frames <= 0 || frame++ < options.frames; });
        }
        const DemoResult r = demo.Result();
        std::cout << "demo: " << r.frames << " frames, level " << r.level << ", " << r.collected << " of "
                  << r.spawned << " pickups collected\n";
        platform->AttachWorld(nullptr);
    }
    return 0;
}

}  // namespace App
