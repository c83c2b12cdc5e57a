/*
 * Runs the headless platform through its clock, event queue, main loop and fullscreen switch, with
 * no window or GL behind it. Each test builds a platform from the same 300 by 600 configuration,
 * and two add a component that records the application callbacks it hears, in order. A pushed
 * window event takes two paths: it reaches the attached world and also waits in the queue for
 * DrainEvents. Screen and Time outlive a single test, hence the resets around some of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

class FocusProbe final : public Component {
public:
    std::vector<std::string> heard;
    void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

PlatformConfig Headless() {
    PlatformConfig c;
    c.backend = PlatformBackend::Headless;
    c.window.width = 300;
    c.window.height = 600;
    return c;
}

TEST(HeadlessPlatformTest, ClockAdvancesByTheFixedStepWithNoWindowOrGl) {
    auto p = CreatePlatform(Headless());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Backend(), PlatformBackend::Headless);
    EXPECT_EQ(p->Gl(), nullptr);
    // Creating the platform is enough to publish the configured size to Screen; no frame has run
    // yet.
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 600);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(p->BeginFrame(), 1.0f / 60.0f);
        p->EndFrame();
        EXPECT_NEAR(p->Now(), i / 60.0, 1e-12);
    }
    EXPECT_FALSE(p->OpenAudio(48000, 2, [](float*, int) {}));
    EXPECT_FALSE(p->AudioOpen());
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST(HeadlessPlatformTest, EventsQueueUntilDrainedAndWindowEventsReachTheWorld) {
    World world;
    auto* probe = world.CreateObject("Probe")->AddComponent<FocusProbe>();
    world.Frame(1.0f / 60.0f);  // application events go to components that have started
    auto p = CreatePlatform(Headless());
    p->AttachWorld(&world);
    PointerEvent down;
    down.fingerId = 0;
    down.position = Vec2(10, 20);
    p->PushEvent(down);
    p->PushEvent(WindowEvent{WindowEvent::Kind::FocusLost});
    p->PushEvent(WindowEvent{WindowEvent::Kind::Minimized});
    p->PushEvent(WindowEvent{WindowEvent::Kind::Minimized});  // a second report is not a second pause
    p->PushEvent(WindowEvent{WindowEvent::Kind::Restored});
    p->PushEvent(WindowEvent{WindowEvent::Kind::FocusGained});
    p->PushEvent(KeyEvent{"space", true});
    // Checked before any drain or further frame, so PushEvent itself must deliver these. Five
    // window events give four callbacks, as the repeated Minimized adds none.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    auto events = p->DrainEvents();
    // One pointer, five window and one key event: the repeated Minimized is still queued, though
    // it caused no second pause.
    ASSERT_EQ(events.size(), 7u);
    ASSERT_TRUE(std::holds_alternative<PointerEvent>(events[0]));
    EXPECT_EQ(std::get<PointerEvent>(events[0]).position, Vec2(10, 20));
    EXPECT_EQ(std::get<KeyEvent>(events[6]).key, "space");
    EXPECT_TRUE(p->DrainEvents().empty());
    p->AttachWorld(nullptr);
}

TEST(HeadlessPlatformTest, MainLoopRunsFramesUntilCloseThenSendsQuit) {
    // The frame count and time below are compared as absolute values, so they must start from
    // zero.
    Time::Reset();
    World world;
    auto* probe = world.CreateObject("Probe")->AddComponent<FocusProbe>();
    auto p = CreatePlatform(Headless());
    int frames = 0;
    RunMainLoop(*p, world, [&] {
        // The callback keeps returning true, so only this event ends the loop. The fifth frame
        // still counts: 5 frames, 5/60 s.
        if (++frames == 5) p->PushEvent(WindowEvent{WindowEvent::Kind::CloseRequested});
        return true;
    });
    EXPECT_TRUE(p->QuitRequested());
    EXPECT_EQ(Time::FrameCount(), 5);
    EXPECT_NEAR(Time::UnscaledTime(), 5.0 / 60.0, 1e-6);
    EXPECT_EQ(probe->heard, std::vector<std::string>{"quit"});
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST(HeadlessPlatformTest, FullscreenIsReportedAsAWindowEvent) {
    auto p = CreatePlatform(Headless());
    p->ToggleFullscreen();
    EXPECT_TRUE(p->IsFullscreen());
    EXPECT_TRUE(Screen::FullScreen());
    auto events = p->DrainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<WindowEvent>(events[0]).kind, WindowEvent::Kind::FullscreenChanged);
    p->SetFullscreen(true);  // no change, no event
    EXPECT_TRUE(p->DrainEvents().empty());
    // Leaves fullscreen before the test ends, since Screen reports that state too.
    p->SetFullscreen(false);
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

}  // namespace
}  // namespace Engine
