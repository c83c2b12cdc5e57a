// The browser build's program: the same game session the desktop runs, on the page's canvas, with
// its saves in the browser. The page's address may ask for a few things a test or a demo needs:
//   ?autoplay   the built-in player steers, as --autoplay does on the desktop
//   ?aim        the built-in player only aims: the page reads where its finger would be
//               (vantor.state().aim) and a real finger, a test's, plays
//   ?fixedstep  every frame advances 1/60 s of game time, whatever the clock: reproducible frames
//   ?stopat=N   stop after frame N, leaving it on the canvas (for pictures)
//   ?seed=N     the seed of the random source
#include <emscripten/emscripten.h>

#include <charconv>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/AutoPlayer.h"
#include "app/GameProgram.h"
#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LoadingStateHandler.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/sound/SoundBank.h"

// clang-format off
EM_JS(char*, vantor_page_query, (), { return stringToNewUTF8(window.location.search || ""); });
EM_JS(void, vantor_page_status, (const char* text), {
    var status = document.getElementById('status');
    if (status) { status.textContent = UTF8ToString(text); status.style.display = text && HEAP8[text] ? 'flex' : 'none'; }
});
EM_JS(void, vantor_page_publish, (), {
    window.vantor = {
        state: function () {
            var s = JSON.parse(UTF8ToString(Module._vantor_page_state()));
            s.storage = { loaded: Module.vantorWeb.storage.loaded, syncs: Module.vantorWeb.storage.syncs,
                          failures: Module.vantorWeb.storage.failures, pending: Module.vantorWeb.storage.pending() };
            s.audio = { state: Module.vantorWeb.audio.state(), pulledFrames: Module.vantorWeb.audio.pulledFrames,
                        peak: Module.vantorWeb.audio.peak };
            return s;
        }
    };
});
// clang-format on

namespace {

using namespace Engine;

struct PageOptions {
    bool autoplay = false;
    bool aim = false;
    bool fixedStep = false;
    int stopAt = 0;
    uint32_t seed = 1;
};

PageOptions ReadQuery(std::string_view query) {
    PageOptions o;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        auto number = [&](auto& out) {
            std::remove_reference_t<decltype(out)> v{};
            const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            if (r.ec == std::errc() && r.ptr == value.data() + value.size()) out = v;
        };
        if (key == "autoplay") o.autoplay = true;
        if (key == "aim") o.aim = true;
        if (key == "fixedstep") o.fixedStep = true;
        if (key == "stopat") number(o.stopAt);
        if (key == "seed") number(o.seed);
    }
    return o;
}

// Everything the page runs, kept for the life of the page.
struct Page {
    PageOptions options;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<App::GameSession> session;
    // With ?aim the built-in player's finger moves on a detached input, so only the page sees it.
    InputSystem aimInput;
    std::unique_ptr<SyntheticInput> aimFinger;
    int frames = 0;
    double firstFrameMs = -1;
    std::string state;
};
Page* page = nullptr;

// Work that would hold back the first picture runs behind the logo instead: the check of the
// shipped data (a damaged level set stops the game before its first level, as on the desktop) and
// the sound manager with the making of its clips.
bool AfterFirstFrame() {
    const auto problems = App::GameProgram::CheckContent();
    if (!problems.empty()) {
        std::string text = "Vantor Roll cannot start: the shipped data has problems:";
        for (const auto& line : problems) text += "\n" + line;
        std::cerr << text << "\n";
        vantor_page_status(text.c_str());
        return false;
    }
    page->session->Program().StartSound();
    Game::SoundBank::WarmUp();
    return true;
}

bool Frame() {
    Page& p = *page;
    if (p.frames == 1 && !AfterFirstFrame()) return false;
    const float dt = p.options.fixedStep ? 1.0f / 60.0f : p.platform->BeginFrame();
    if (p.options.fixedStep) p.platform->BeginFrame();  // keeps the platform's clock for the next real step
    p.session->Frame(dt);
    if (p.aimFinger) p.aimFinger->Clear();
    ++p.frames;
    if (p.firstFrameMs < 0 && p.session->Renderer()) {
        p.firstFrameMs = emscripten_get_now();
        vantor_page_status("");
    }
    return p.options.stopAt <= 0 || p.frames < p.options.stopAt;
}

const char* GameStateName(VantorCore::GameState s) {
    switch (s) {
        case VantorCore::GameState::Init:
            return "Init";
        case VantorCore::GameState::InGame:
            return "InGame";
        case VantorCore::GameState::Bonus:
            return "Bonus";
        case VantorCore::GameState::Finished:
            return "Finished";
        case VantorCore::GameState::Store:
            return "Store";
        case VantorCore::GameState::Paused:
            return "Paused";
    }
    return "?";
}

}  // namespace

// What the page and its tests can see of the running game, as one JSON object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vantor_page_state() {
    if (!page || !page->session) return "{}";
    World& world = page->session->World();
    std::ostringstream out;
    out << "{\"frame\":" << page->frames << ",\"firstFrameMs\":" << page->firstFrameMs << ",\"scene\":\""
        << world.Scenes().ActiveScene().Name() << "\"";
    if (auto* handler = VantorCore::GameStateHandler::Instance())
        out << ",\"gameState\":\"" << GameStateName(handler->CurrentState()) << "\"";
    auto* ui = world.Find<Game::UIManager>();
    // The level's end screen: the win panel, or the reward progress panel in its place while the
    // cosmetic reward track runs.
    const bool winShown = ui && ((ui->winPanel && ui->winPanel->ActiveInHierarchy()) ||
                                 (ui->progressRoot && ui->progressRoot->ActiveInHierarchy()));
    out << ",\"winShown\":" << (winShown ? "true" : "false");
    // The level waits on its start panel for the first touch: the loading screen has gone and the
    // steering hint is up (the state is Init already while the loading screen fades out).
    const bool startPanel = ui && VantorCore::GameStateHandler::Instance() &&
                            VantorCore::GameStateHandler::Instance()->CurrentState() == VantorCore::GameState::Init &&
                            !Game::LoadingStateHandler::InLoadingScreen() && ui->tutorialObj &&
                            ui->tutorialObj->ActiveInHierarchy();
    out << ",\"startPanel\":" << (startPanel ? "true" : "false");
    out << ",\"failShown\":"
        << (ui && ui->gameOverPanel && ui->gameOverPanel->ActiveInHierarchy() ? "true" : "false");
    if (auto* gm = world.Find<Game::GameManager>(); gm && gm->ActiveSaveData())
        out << ",\"levelNumber\":" << gm->ActiveSaveData()->levelNumber
            << ",\"money\":" << gm->ActiveSaveData()->score;
    if (const App::AutoPlayer* player = page->session->Autoplayer(); player && page->aimFinger) {
        // Game pixels (origin bottom-left) to the page's CSS pixels, where a finger lands.
        const WebCanvasBox& box = static_cast<WebPlatform&>(*page->platform).CanvasBox();
        const Vec2 at = player->FingerPosition();
        const double x = box.left + at.x * box.cssWidth / box.drawableWidth;
        const double y = box.top + (box.drawableHeight - at.y) * box.cssHeight / box.drawableHeight;
        out << ",\"aim\":{\"down\":" << (player->FingerDown() ? "true" : "false") << ",\"x\":" << x
            << ",\"y\":" << y << ",\"presses\":" << player->Presses() << "}";
    }
    out << "}";
    page->state = out.str();
    return page->state.c_str();
}

int main() {
    page = new Page();
    Assets::SetRoot("/assets");
    DataFolder::SetOverride(WebPlatform::DataFolderPath());
    char* query = vantor_page_query();
    page->options = ReadQuery(query ? query : "");
    free(query);

    if (!WebPlatform::StorageAvailable())
        Log::Warning("this browser keeps no data for the page: progress lasts until the page is closed");

    std::string error;
    PlatformConfig config;
    page->platform = CreatePlatform(config, &error);
    if (!page->platform || !page->platform->Gl()) {
        vantor_page_status(("Vantor Roll cannot start: " + (error.empty() ? "no WebGL 2" : error)).c_str());
        return 1;
    }
    App::SessionOptions s;
    s.game.window = true;
    s.game.soundLater = true;
    s.width = Screen::Width();
    s.seed = page->options.seed;
    s.autoplay = page->options.autoplay || page->options.aim;
    s.sound = true;
    try {
        page->session = std::make_unique<App::GameSession>(s, page->platform.get());
    } catch (const std::exception& e) {
        vantor_page_status((std::string("Vantor Roll cannot start: ") + e.what()).c_str());
        return 1;
    }
    if (page->options.aim && page->session->Autoplayer()) {
        page->aimFinger = std::make_unique<SyntheticInput>(page->aimInput);
        page->session->Autoplayer()->input = page->aimFinger.get();
    }
    page->session->Start();
    vantor_page_publish();
    static_cast<WebPlatform&>(*page->platform).RunAnimationFrames(&Frame);
    return 0;
}
