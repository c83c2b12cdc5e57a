/*
 * Plays the game natively in one of two ways: in a window with the platform's clock, or without
 * one in fixed steps of 1/60 s. Both turn the run options into session options, build a session,
 * copy the autoplay settings onto its built-in player, start it and then step frames until a limit
 * is met. A reporter reads the player's list of finished runs to print them and to tell when
 * enough are done. The settings must be in place before the session starts.
 */
#include "app/WindowRun.h"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"

namespace App {

using namespace Engine;

namespace {

// Any name but "none" selects Cheapest, so a misspelt one is not noticed here; the command line's
// own check rejects it earlier.
ShopPolicy ShopPolicyFrom(const std::string& name) {
    return name == "none" ? ShopPolicy::None : ShopPolicy::Cheapest;
}

OfferPolicy OfferPolicyFrom(const std::string& name) {
    if (name == "decline") return OfferPolicy::Decline;
    if (name == "accept-all") return OfferPolicy::AcceptAll;
    return OfferPolicy::AcceptFree;
}

// Copies only what both ways of playing share. Callers adjust the game options on the result
// before they build the session from it.
SessionOptions SessionFor(const RunOptions& options, bool autoplay, bool sound) {
    SessionOptions s;
    s.game = options.game;
    s.width = options.width;
    s.height = options.height;
    s.seed = options.seed;
    s.autoplay = autoplay;
    s.sound = sound;
    return s;
}

// Prints each finished level once, as it finishes.
class RunReporter {
public:
    // The player may be null, as in a window nobody autoplays: then nothing is printed and no run
    // limit is ever reached.
    explicit RunReporter(const AutoPlayer* player) : player(player) {}
    void PrintNew() {
        if (!player) return;
        const auto& runs = player->Runs();
        // The count survives between calls, so calling this again after the last level prints
        // nothing twice.
        for (; printed < runs.size(); ++printed)
            std::cout << "run " << printed + 1 << ": " << AutoPlayer::Describe(runs[printed]) << "\n" << std::flush;
    }
    // A limit of 0 never counts as reached, which is how "no limit" works in both loops.
    bool Reached(int runs) const { return player && runs > 0 && static_cast<int>(player->Runs().size()) >= runs; }

private:
    const AutoPlayer* player;
    std::size_t printed = 0;
};

void PrintSummary(const AutoPlayer& player) {
    std::cout << "autoplay: " << player.Summary() << "\n";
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
        // Code 2 tells the caller that nothing was played, so it can go on to the headless game
        // instead.
        return 2;
    }
    int code = 0;
    {
        // The session goes before the Platform: the renderer's GL objects need the context.
        std::unique_ptr<GameSession> session;
        // A capture has nobody at the controls, so the built-in player steers even when autoplay
        // was not asked for, and sound stays off.
        SessionOptions s = SessionFor(options, options.autoplay || capture, !capture);
        s.game.window = !capture;
        try {
            session = std::make_unique<GameSession>(s, platform.get());
        } catch (const std::exception& e) {
            Log::Error(std::string("the renderer could not start: ") + e.what());
            return 2;
        }
        AutoPlayer* autoplayer = session->Autoplayer();
        if (autoplayer) {
            autoplayer->fixedLevel = options.game.level;
            autoplayer->shop = ShopPolicyFrom(options.autoplayShop);
            autoplayer->offers = OfferPolicyFrom(options.autoplayOffers);
            ParseSkill(options.autoplaySkill, autoplayer->skill);
            autoplayer->skillSeed = options.seed;
        }
        RunReporter reporter(autoplayer);
        session->Start();

        if (capture) {
            // Without a frame count a capture plays 600 frames, which is 10 s of game time.
            const int frames = options.frames > 0 ? options.frames : 600;
            Image shot;
            for (int i = 0; i < frames && platform->PollEvents(); ++i) {
                session->Frame(1.0f / 60.0f);
                // The picture is taken after the last frame is drawn but before EndFrame. With 600
                // frames that is the pass where i is 599.
                if (i + 1 == frames) shot = session->Screenshot();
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
            for (int frame = 0; platform->PollEvents(); ++frame) {
                // Tested before the frame is played, so a limit of 300 plays frames 0 to 299 and
                // no more.
                if ((options.frames > 0 && frame >= options.frames) || reporter.Reached(options.runs)) break;
                session->Frame(platform->BeginFrame());
                platform->EndFrame();
                reporter.PrintNew();
            }
            session->World().SendApplicationQuit();
        }
        // The capture loop prints nothing while it runs, so levels finished there are reported
        // here.
        reporter.PrintNew();
        if (autoplayer) PrintSummary(*autoplayer);
    }
    return code;
}

int RunHeadless(const RunOptions& options) {
    SessionOptions s = SessionFor(options, true, false);
    // Nobody hears a headless run: its sounds are not made at all (they play no part in the game).
    s.game.soundLater = true;
    GameSession session(s, nullptr);
    // Autoplay was passed as true above, which is what this dereference relies on.
    AutoPlayer& autoplayer = *session.Autoplayer();
    autoplayer.fixedLevel = options.game.level;
    autoplayer.shop = ShopPolicyFrom(options.autoplayShop);
    autoplayer.offers = OfferPolicyFrom(options.autoplayOffers);
    ParseSkill(options.autoplaySkill, autoplayer.skill);
    autoplayer.skillSeed = options.seed;
    RunReporter reporter(&autoplayer);
    // Unbounded runs still end: no level lasts ten minutes, so a stuck run is reported, not waited on.
    const int runs = options.runs > 0 ? options.runs : (options.frames > 0 ? 0 : 1);
    // A frame count replaces the time cap and, without a run count, leaves runs at 0, so the
    // frames alone end the play. With neither given, one level gets 60 * 60 * 10 = 36000 frames.
    const int limit = options.frames > 0 ? options.frames : 60 * 60 * 10 * std::max(runs, 1);
    session.Start();
    int frame = 0;
    for (; frame < limit && !reporter.Reached(runs); ++frame) {
        session.Frame(1.0f / 60.0f);
        reporter.PrintNew();
    }
    session.World().SendApplicationQuit();
    std::cout << "played " << frame << " frames (" << static_cast<int>(Time::TimeSinceStart())
              << " s of game time), seed " << options.seed << "\n";
    PrintSummary(autoplayer);
    if (runs > 0 && !reporter.Reached(runs)) {
        std::cout << "stopped after " << frame << " frames with " << autoplayer.Runs().size() << " of " << runs
                  << " levels finished\n";
        // Running out of frames the user asked for is a normal end, but hitting the built-in cap
        // means a level got stuck, so scripts see a failure.
        return options.frames > 0 ? 0 : 1;
    }
    return 0;
}

}  // namespace App
