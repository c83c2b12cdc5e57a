// The SDL backend on this machine for real: SDL's offscreen EGL driver when there is no DISPLAY,
// an X window under Xvfb. Events are fed through SDL's own queue to check the translation.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/storage/Log.h"

namespace Engine {
namespace {

// Opens a real window for each test and closes it afterwards, so a test starts with an empty
// platform of its own. Events pushed into SDL's queue come back through Pump, which makes the
// whole path from SDL event to engine event the thing being checked.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformConfig c;
        c.window.width = 270;
        c.window.height = 480;
        // The tests compare exact pixels, so the window must keep the 270 x 480 asked for even on
        // a display that would call for a smaller one.
        c.window.fitToDisplay = false;
        c.window.vsync = false;
        std::string why;
        platform = CreatePlatform(c, &why);
        // A skip raised in SetUp keeps the test body from running, which is why the tests use
        // platform without checking it for null. TearDown still runs, and resetting a null pointer
        // does nothing.
        if (!platform) GTEST_SKIP() << "SDL could not open a window here: " << why;
    }
    void TearDown() override {
        platform.reset();
        // Screen is shared by the whole process and took the window's size on opening, so it is
        // put back once the platform is gone; otherwise later tests would inherit 270 x 480.
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        Screen::SetFullScreenFlag(false);
    }
    // Translates what SDL has queued and takes the result away, so a second call returns just what
    // came since. The result of PollEvents is dropped here; tests about quitting call it directly.
    std::vector<PlatformEvent> Pump() {
        platform->PollEvents();
        return platform->DrainEvents();
    }
    // Picks one alternative out of the event variant and keeps the order of arrival. Counts made
    // on the result are not upset by other kinds of event the window system slips in between.
    template <class T>
    static std::vector<T> Only(const std::vector<PlatformEvent>& events) {
        std::vector<T> out;
        for (const auto& e : events)
            if (const T* t = std::get_if<T>(&e)) out.push_back(*t);
        return out;
    }
    std::unique_ptr<Platform> platform;
};

TEST_F(SdlPlatformTest, OpensAGlEsContextOfTheAskedSize) {
    ASSERT_NE(platform->Gl(), nullptr) << "no GL context";
    EXPECT_EQ(platform->Gl()->DrawableWidth(), 270);
    EXPECT_EQ(platform->Gl()->DrawableHeight(), 480);
    EXPECT_EQ(Screen::Width(), 270);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_NE(platform->Gl()->Description().find("OpenGL ES"), std::string::npos)
        << platform->Gl()->Description();
    if (!std::getenv("DISPLAY")) {
        EXPECT_EQ(static_cast<SdlPlatform&>(*platform).VideoDriver(), "offscreen");
    }
    // Instanced drawing became core in OpenGL ES 3.0, so this also checks that entry points beyond
    // ES 2.0 can be looked up.
    EXPECT_NE(platform->Gl()->GetProcAddress("glDrawElementsInstanced"), nullptr);
}

TEST_F(SdlPlatformTest, TouchesBecomePointerEventsInPixelsWithSmallFingerIds) {
    Pump();  // whatever the window sent on opening
    // SDL gives finger positions as fractions of the window, from 0 to 1. SDL_PushEvent copies the
    // event, so the local may go out of scope.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 9001, 0.6f, 0.25f);
    finger(SDL_FINGERUP, 9001, 0.6f, 0.25f);
    finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f);       // takes the id the first finger left
    finger(SDL_FINGERMOTION, 4242, 0.3f, 0.3f);  // a finger we never saw land is ignored
    // Six events went in and five come out, because the motion of finger 4242 is dropped. The
    // indices below follow the order of the pushes.
    const auto pointers = Only<PointerEvent>(Pump());
    ASSERT_EQ(pointers.size(), 5u);
    EXPECT_EQ(pointers[0].fingerId, 0);
    EXPECT_EQ(pointers[0].phase, PointerEvent::Phase::Began);
    // 0.5 of 270 is 135 and 0.25 of 480 is 120; both fractions are exact in binary, so the
    // comparison can be exact. The 0.6 below is not, hence the tolerance around 162.
    EXPECT_EQ(pointers[0].position, Vec2(135, 120));
    EXPECT_FALSE(pointers[0].isMouse);
    EXPECT_EQ(pointers[1].fingerId, 1);
    EXPECT_EQ(pointers[2].phase, PointerEvent::Phase::Moved);
    EXPECT_NEAR(pointers[2].position.x, 162, 1e-3f);
    EXPECT_EQ(pointers[3].phase, PointerEvent::Phase::Ended);
    EXPECT_EQ(pointers[4].fingerId, 0);
    // A fraction of 1 lands on the full width and height, one past the last pixel, and is not
    // pulled back to 269 and 479.
    EXPECT_EQ(pointers[4].position, Vec2(270, 480));
}

TEST_F(SdlPlatformTest, LeftMouseDragIsFingerMinusOne) {
    Pump();
    auto button = [](Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto motion = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    };
    motion(1, 1);                                         // hovering reports nothing
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);  // nor other buttons
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    motion(30, 40);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 41);
    // Five events went in; the hover and the right press leave no trace, and the right press does
    // not stop the left one from starting a drag.
    const auto pointers = Only<PointerEvent>(Pump());
    ASSERT_EQ(pointers.size(), 3u);
    for (const auto& p : pointers) {
        EXPECT_EQ(p.fingerId, -1);
        EXPECT_TRUE(p.isMouse);
    }
    EXPECT_EQ(pointers[0].phase, PointerEvent::Phase::Began);
    EXPECT_EQ(pointers[0].position, Vec2(10, 20));
    EXPECT_EQ(pointers[1].phase, PointerEvent::Phase::Moved);
    EXPECT_EQ(pointers[2].phase, PointerEvent::Phase::Ended);
    // The release carries its own position, y 41, not the 40 of the last motion.
    EXPECT_EQ(pointers[2].position, Vec2(30, 41));
}

TEST_F(SdlPlatformTest, KeysAreLowerCaseNamesAndWindowCloseAsksToQuit) {
    Pump();
    auto key = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        // The key code is the one thing filled in besides the type, so the expected names have to
        // come from it and not from the scan code.
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_ESCAPE);  // not a quit unless configured
    const auto keys = Only<KeyEvent>(Pump());
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, "space");
    EXPECT_TRUE(keys[0].down);
    EXPECT_FALSE(keys[1].down);
    EXPECT_EQ(keys[2].key, "a");
    EXPECT_EQ(keys[3].key, "escape");
    EXPECT_FALSE(platform->QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // PollEvents answers false once a quit has been asked for, which is how a main loop learns to
    // stop.
    EXPECT_FALSE(platform->PollEvents());
    EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(SdlPlatformTest, RealTimeFramesArePositiveAndCapped) {
    // There is no earlier frame to measure from, so the first step is a nominal sixtieth of a
    // second.
    const float first = platform->BeginFrame();
    EXPECT_FLOAT_EQ(first, 1.0f / 60.0f);
    platform->EndFrame();
    const float next = platform->BeginFrame();
    EXPECT_GT(next, 0.0f);
    EXPECT_LE(next, 0.25f);
}


// Writes both callbacks into one list, so the order between focus and pause can be checked as well
// as their values.
class SdlFocusProbe final : public Component {
public:
    std::vector<std::string> heard;
    void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
};

void PushWindowEvent(SDL_Window* window, Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    // SDL numbers windows from 1, so 0 stands for no window.
    e.window.windowID = window ? SDL_GetWindowID(window) : 0;
    SDL_PushEvent(&e);
}

TEST_F(SdlPlatformTest, FocusAndMinimiseReachTheGameAsTheyArrive) {
    World world;
    auto* probe = world.CreateObject("Probe")->AddComponent<SdlFocusProbe>();
    world.Frame(1.0f / 60.0f);
    platform->AttachWorld(&world);
    Pump();
    // The world was attached before the pump, so events from opening the window may already have
    // reached the probe; they are forgotten here.
    probe->heard.clear();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    const auto windows = Only<WindowEvent>(Pump());
    // No world frame runs after the events are pushed, so the callbacks must have been made during
    // the poll itself.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows[0].kind, WindowEvent::Kind::FocusLost);
    EXPECT_EQ(windows[0].width, 270);
    // The world is a local and dies before TearDown destroys the platform, so the platform must
    // let go of it first.
    platform->AttachWorld(nullptr);
}

TEST_F(SdlPlatformTest, F11TogglesDesktopFullscreenAndIsStillReported) {
    Pump();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    // Pumping empties the queue, so the key and the window events are both read from this one
    // batch.
    const auto events = Pump();
    ASSERT_EQ(Only<KeyEvent>(events).size(), 1u);
    EXPECT_EQ(Only<KeyEvent>(events)[0].key, "f11");
    // A driver may refuse fullscreen (that is a warning); when it switches, everyone hears of it.
    EXPECT_EQ(platform->IsFullscreen(), Screen::FullScreen());
    if (platform->IsFullscreen()) {
        bool reported = false;
        for (const auto& w : Only<WindowEvent>(events)) reported |= w.kind == WindowEvent::Kind::FullscreenChanged;
        EXPECT_TRUE(reported);
        platform->SetFullscreen(false);
        EXPECT_FALSE(platform->IsFullscreen());
    }
}

TEST(SdlPlatformOptionsTest, EscapeQuitsOnlyWhenConfiguredTo) {
    PlatformConfig c;
    c.window.createGl = false;
    c.window.width = 64;
    c.window.height = 64;
    c.quitOnEscape = true;
    // The driver is named through the environment, which SDL reads when its video starts, so it
    // must be set before CreatePlatform.
    setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 1);
    std::string why;
    auto platform = CreatePlatform(c, &why);
    // Cleared before the skip below, so neither outcome leaves the choice behind for later tests.
    unsetenv("SDL_VIDEODRIVER");
    if (!platform) GTEST_SKIP() << why;
    EXPECT_EQ(platform->Gl(), nullptr);
    platform->PollEvents();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    EXPECT_FALSE(platform->PollEvents());
    EXPECT_TRUE(platform->QuitRequested());
    // There is no fixture here to restore the shared screen size.
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST(SdlAudioTest, DummyDriverPullsFloatFramesAndAMissingDeviceIsAWarning) {
    PlatformConfig c;
    c.window.createGl = false;
    c.window.hidden = true;
    setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 1);
    std::string why;
    auto platform = CreatePlatform(c, &why);
    unsetenv("SDL_VIDEODRIVER");
    if (!platform) GTEST_SKIP() << why;

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The audio callback runs on SDL's own thread while this one watches the counters, so they are
    // atomic.
    std::atomic<int> pulls{0};
    std::atomic<int> badFrames{0};
    // Samples are interleaved, so two channels need frames * 2 floats: 512 frames fill 1024. The
    // callback holds references to the counters, which must therefore outlive the open device.
    ASSERT_TRUE(platform->OpenAudio(48000, 2, [&](float* out, int frames) {
        if (frames <= 0) ++badFrames;
        for (int i = 0; i < frames * 2; ++i) out[i] = 0.25f;
        ++pulls;
    }));
    EXPECT_TRUE(platform->AudioOpen());
    // The dummy device calls back in real time; give it a generous while to do so once.
    for (int i = 0; i < 200 && pulls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives up after 200 sleeps of 10 ms, about two seconds, so a device that never
    // calls back fails the count below instead of hanging.
    platform->CloseAudio();
    EXPECT_GT(pulls.load(), 0);
    EXPECT_EQ(badFrames.load(), 0);
    EXPECT_FALSE(platform->AudioOpen());

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> warnings;
    // The text arrives as a view, so a copy is kept for checking after the call.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    EXPECT_FALSE(platform->OpenAudio(48000, 2, [](float*, int) {}));
    // The sink refers to the local list, so it is removed before any assertion can leave the test.
    Log::ResetSink();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("silent"), std::string::npos);
}

}  // namespace
}  // namespace Engine
