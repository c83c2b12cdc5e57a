/*
 * Checks the screen cover by running a real Fader in a test world at 60 frames per second and
 * reading its CanvasGroup's alpha and its Image's enabled flag. MakeFader builds the object and
 * leaves the image and group in the fixture, where the helper and the tests read them, so these
 * pointers follow the latest fader built. Durations are measured by counting frames, with a
 * tolerance of two. The cases cover creation, the full in, hold and out sequence, the one-way
 * toggle, calls made during a fade, and a fader switched off midway.
 */
#include <cmath>

#include "PresentationFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/presentation/Fader.h"
#include "game/presentation/UiErrors.h"

namespace PresentationTests {
namespace {

using VantorCore::Fader;

class FaderTest : public PresentationFixture {
protected:
    // The image and the group go on before the Fader, because adding a Fader without them throws.
    // The durations are written after AddComponent, so they only affect fades started later.
    Fader* MakeFader(float fadeIn = 0.5f, float wait = 0.0f, float fadeOut = 0.5f) {
        Engine::GameObject* go = world->CreateObject("Fader");
        image = go->AddComponent<Engine::Ui::Image>();
        image->SetEnabled(false);
        group = go->AddComponent<Engine::Ui::CanvasGroup>();
        Fader* f = go->AddComponent<Fader>();
        f->fadeInDuration = fadeIn;
        f->waitDuration = wait;
        f->fadeOutDuration = fadeOut;
        return f;
    }
    // Frames until the cover's image is switched off again (the end of a fade in and out).
    int FramesUntilUncovered(int limit = 2000) {
        // Returns 0 if the image is already off, so a fade has to be started first. The limit
        // stops the loop when a cover never lifts, and the caller's frame check then fails.
        int frames = 0;
        while (image->Enabled() && frames < limit) {
            world->Frame(Frame60);
            ++frames;
        }
        return frames;
    }

    Engine::Ui::Image* image = nullptr;
    Engine::Ui::CanvasGroup* group = nullptr;
};

TEST_F(FaderTest, CreationNeedsTheImageAndTheCanvasGroupAndClearsTheAlpha) {
    struct Case {
        bool withImage;
        bool withGroup;
        const char* message;
    };
    // With both parts absent the image's message is expected, which pins the order of the two
    // checks.
    const Case cases[] = {{false, true, "FadeImg not found! From Fader!"},
                          {true, false, "CanvasGroup not found! From Fader!"},
                          {false, false, "FadeImg not found! From Fader!"}};
    for (const Case& c : cases) {
        Engine::GameObject* go = world->CreateObject("Broken");
        if (c.withImage) go->AddComponent<Engine::Ui::Image>();
        if (c.withGroup) go->AddComponent<Engine::Ui::CanvasGroup>();
        try {
            go->AddComponent<Fader>();
            // Reached only when AddComponent returned without throwing; the loop still goes on to
            // the next case.
            ADD_FAILURE() << "expected: " << c.message;
        } catch (const VantorCore::MissingReferenceError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    Fader* f = MakeFader();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(f->Alpha(), 0.0f);
    EXPECT_FALSE(f->IsFading());
}

TEST_F(FaderTest, AFullFadeTakesFadeInPlusHoldPlusFadeOut) {
    const float holds[] = {0.0f, 0.25f, 1.0f};
    for (float hold : holds) {
        SCOPED_TRACE(hold);
        Fader* f = MakeFader(0.5f, hold, 0.5f);
        f->FadeInOut();
        EXPECT_TRUE(image->Enabled());
        EXPECT_TRUE(f->IsFading());
        const int frames = FramesUntilUncovered();
        // With a hold of 0.25 this is (0.5 + 0.25 + 0.5) * 60 = 75 frames.
        const float expected = (f->FadeInDuration() + f->WaitDuration() + f->FadeOutDuration()) * 60.0f;
        EXPECT_NEAR(static_cast<float>(frames), expected, 2.0f);
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(f->IsFading());
        // Removes this fader before the next round builds its own, since MakeFader overwrites
        // image and group and this one could no longer be reached through them.
        world->DestroyImmediate(&f->GetGameObject());
    }
}

TEST_F(FaderTest, AFadeOfNoDurationStillEndsAtItsTargetAlpha) {
    Fader* f = MakeFader(0.0f, 0.0f, 0.0f);
    f->FadeInOut();
    FramesUntilUncovered(10);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "a zero-length fade must not leave the screen covered";
    EXPECT_FALSE(image->Enabled());
    f->Fade();  // a lone fade in of no duration covers at once
    world->Frame(Frame60);
    world->Frame(Frame60);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(FaderTest, TheCoverEasesInReachesFullAlphaAndHolds) {
    Fader* f = MakeFader(0.5f, 0.5f, 0.5f);
    f->FadeInOut();
    float previous = group->alpha;
    int framesToCover = 0;
    // The cap of 100 frames ends the loop if full alpha is never reached; the count check after it
    // then fails.
    for (; framesToCover < 100 && group->alpha < 1.0f; ++framesToCover) {
        world->Frame(Frame60);
        EXPECT_GE(group->alpha, previous);
        // Ease in and out: slow at the start, so below the straight line early on.
        if (framesToCover == 4) {
            EXPECT_LT(group->alpha, 5.0f / 30.0f);
        }
        // Fifteen of the 30 frames have run, the midpoint, where an even ease in and out passes
        // one half.
        if (framesToCover == 14) {
            EXPECT_NEAR(group->alpha, 0.5f, 0.1f);
        }
        previous = group->alpha;
    }
    EXPECT_NEAR(static_cast<float>(framesToCover), 30.0f, 2.0f);
    EXPECT_FLOAT_EQ(f->FadeCurve().EndTime(), f->FadeInDuration());
    // Covered through the hold.
    Frames(20);
    // The hold lasts 0.5 s, or 30 frames, so 20 frames after full cover the fade out has not
    // begun.
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(image->Enabled());
}

TEST_F(FaderTest, FadeInOutDuringAFadeIsIgnored) {
    Fader* f = MakeFader();
    f->FadeInOut();
    Frames(10);
    // A second fade started by mistake would show up as one more routine owned by the fader.
    const size_t routines = world->Routines().CountOwnedBy(f);
    const float alpha = group->alpha;
    f->FadeInOut();
    f->Fade();
    EXPECT_EQ(world->Routines().CountOwnedBy(f), routines);
    EXPECT_FLOAT_EQ(group->alpha, alpha);
    EXPECT_FALSE(f->IsFadeIn());  // Fade() did not toggle either
    const int rest = FramesUntilUncovered();
    // Counts from the first call: 10 frames already run plus the rest make the 60 of one default
    // fade. A restart at frame 10 would give about 70.
    EXPECT_NEAR(static_cast<float>(10 + rest), 60.0f, 2.0f);
}

TEST_F(FaderTest, TheFadeOutUsesItsOwnDuration) {
    Fader* f = MakeFader(0.5f, 0.0f, 1.0f);
    f->FadeInOut();
    int frames = 0;
    int fadeOutStart = -1;
    while (image->Enabled() && frames < 500) {
        const float before = group->alpha;
        world->Frame(Frame60);
        ++frames;
        // Counts the frames finished before the first drop: if alpha first falls in frame 31, the
        // fade out began at 30.
        if (fadeOutStart < 0 && group->alpha < before) fadeOutStart = frames - 1;
    }
    ASSERT_GE(fadeOutStart, 0) << "the cover never lifted";
    EXPECT_NEAR(static_cast<float>(frames - fadeOutStart), 60.0f, 2.0f);
    EXPECT_NEAR(static_cast<float>(fadeOutStart), 30.0f, 2.0f);
    // The curve is rebuilt for each direction, so after the fade out it ends at 1.0, not at the
    // fade in's 0.5.
    EXPECT_FLOAT_EQ(f->FadeCurve().EndTime(), 1.0f);
}

TEST_F(FaderTest, FadeTogglesBetweenCoveredAndClear) {
    Fader* f = MakeFader(0.5f, 0.0f, 0.25f);
    f->Fade();
    EXPECT_TRUE(f->IsFadeIn());
    EXPECT_TRUE(image->Enabled());
    // Forty frames outlast the 30 of the fade in, and the 20 further down outlast the 15 of the
    // 0.25 s fade out.
    Frames(40);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(f->IsFading());
    f->Fade();
    EXPECT_FALSE(f->IsFadeIn());
    Frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(f->FadeCurve().EndTime(), 0.25f);
}

TEST_F(FaderTest, DisablingMidFadeDoesNotBlockTheNextFade) {
    Fader* f = MakeFader();
    f->FadeInOut();
    Frames(5);
    f->GetGameObject().SetActive(false);
    f->GetGameObject().SetActive(true);
    // The flag has to drop with the object, because a fader that still counts as fading ignores
    // FadeInOut.
    EXPECT_FALSE(f->IsFading());
    f->FadeInOut();
    EXPECT_TRUE(f->IsFading());
}

}  // namespace
}  // namespace PresentationTests
