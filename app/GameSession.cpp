#include "app/GameSession.h"

#include <chrono>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "app/PlatformBridge.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/math/Random.h"
#include "engine/platform/Heap.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/FontTextShaper.h"
#include "engine/storage/Assets.h"
#include "engine/storage/Log.h"
#include "engine/ui/UiSystem.h"

namespace App {

using namespace Engine;

namespace {
// Milliseconds since `since`, which moves on to now.
double Lap(std::chrono::steady_clock::time_point& since) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - since).count();
    since = now;
    return ms;
}
}  // namespace

GameSession::GameSession(const SessionOptions& options, Platform* p) : platform(p) {
    Random::InitState(options.seed);
    // The look is one per process; a new game starts from the renderer's own until its level sets one.
    RenderSettings::Reset();
    if (platform) {
        platform->AttachWorld(&world);
    } else {
        world.System<InputSystem>().SetScreenSize(options.width, options.height);
        world.System<Ui::UiSystem>().SetScreenSize(options.width, options.height);
    }
    auto lap = std::chrono::steady_clock::now();
    program = std::make_unique<GameProgram>(world, options.game);
    startTimes.program = Lap(lap);
    finger = &world.AddSystem<SyntheticInput>(world.System<InputSystem>());
    if (options.autoplay) {
        GameObject* go = world.CreateObject("AutoPlayer");
        world.DontDestroyOnLoad(go);
        autoplayer = go->AddComponent<AutoPlayer>();
        autoplayer->input = finger;
    }
    if (!platform) return;

    world.AddSystem<PlatformBridge>(*platform, program->Input(), program->Ui());
    if (!platform->Gl()) throw std::runtime_error("the platform has no GL context");
    lap = std::chrono::steady_clock::now();
    renderer = &world.AddSystem<Engine::Renderer>(*platform->Gl());
    startTimes.renderer = Lap(lap);
    renderer->SetUiDrawList(&program->Ui().DrawList());
    // World labels are set in the interface's fonts, and their glyphs go on the interface's atlas
    // pages: one copy of the font files and one page, in memory and on the GPU, instead of two. The
    // atlas belongs to the interface; the shaper borrowing it is dropped before the World goes.
    Ui::UiSystem& ui = program->Ui();
    if (ui.Fonts().Valid())
        renderer->SetTextShaper(std::make_shared<FontTextShaper>(
            ui.Fonts(), std::shared_ptr<GlyphAtlas>(std::shared_ptr<GlyphAtlas>(), &ui.Atlas())));
    else
        Log::Warning("label fonts: none could be loaded from " + Assets::Path("fonts"));
    startTimes.labelFonts = Lap(lap);

    // Opening the output device can take a sound server's while: it opens with the sound manager,
    // behind the logo (see Frame).
    audioPending = options.sound;
}

void GameSession::OpenAudio() {
    audioPending = false;
    auto& audio = world.System<AudioSystem>();
    if (platform->OpenAudio(audio.SampleRate(), 2, [&audio](float* out, int frames) { audio.Mix(out, frames); }))
        audio.UseDeviceClock(true);
}

GameSession::~GameSession() {
    if (!platform) return;
    // The device thread must stop pulling samples, and the window stop reporting to this World,
    // before the World goes away.
    platform->CloseAudio();
    platform->AttachWorld(nullptr);
    if (renderer) renderer->SetTextShaper(nullptr);  // it borrows the interface's atlas
}

void GameSession::Start() {
    program->Start();
}

void GameSession::Frame(float deltaTime) {
    // A scene loaded during a frame is drawn from the next one on.
    const bool inGameScene = world.Scenes().ActiveScene().Name() == GameProgram::GameScene;
    program->BeforeFrame();
    if (audioPending && ++framesBegun >= GameProgram::SoundManagerFrame) OpenAudio();
    world.Frame(deltaTime);
    if (renderer && inGameScene) gameSceneDrawn = true;
    // Start-up frees a lot it never needs again (the shader compiler's working memory, the sound
    // worker's scratch, the loading screens' pictures): once the game scene is up, every program
    // warmed and the sounds made, those pages go back to the system.
    if (!startupHeapReturned && gameSceneDrawn && renderer->WarmedUp() && program->SoundMade()) {
        startupHeapReturned = true;
        Heap::ReturnFreePages();
    }
}

Image GameSession::Screenshot() {
    return renderer ? renderer->Screenshot() : Image{};
}

}  // namespace App
