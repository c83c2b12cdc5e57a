/*
 * Plays floating and combo texts through a FloatingTextManager on a real canvas and follows the
 * labels it spawns frame by frame. The fixture places a start point low on the screen and a target
 * near the top; LabelsUnder finds the new label below the start. From there the tests watch its
 * alpha, scale, parent and end of life. A combo text also has to reach the target and pulse a
 * timer component once.
 */
#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiObject.h"
#include "game/presentation/FloatingTextManager.h"
#include "game/presentation/IProgressTimerPulse.h"
#include "game/presentation/ShellPrefabs.h"

namespace PresentationTests {
namespace {

using VantorCore::FloatingTextManager;

// The tests never hand this component to the manager; it only stands in the same world, so a pulse
// proves that the manager found it through its interface.
class CountingTimer : public Engine::Component, public Game::IProgressTimerPulse {
public:
    void PlayBoingTimer() override { ++pulses; }
    int pulses = 0;
};

class FloatingTextTest : public PresentationFixture {
protected:
    // The base set-up comes first because it creates the world and registers the canvas prefab.
    // The closing frame gives the anchored rects a layout before a text is placed on them.
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* canvas = Engine::Instantiate(Game::ShellPrefabs::FloatingCanvas);
        manager = canvas->AddComponent<FloatingTextManager>();
        start = Engine::Ui::CreateUiObject("Start", canvas);
        Engine::Ui::RectOf(start)->Place(Engine::Vec2(0.5f, 0.8f), Engine::Vec2(100.0f));
        target = Engine::Ui::CreateUiObject("Timer", canvas);
        Engine::Ui::RectOf(target)->Place(Engine::Vec2(0.5f, 0.1f), Engine::Vec2(100.0f));
        Frames(1);
    }
    // The labels the templates made under a parent.
    std::vector<Engine::Ui::Label*> LabelsUnder(Engine::GameObject* parent) {
        std::vector<Engine::Ui::Label*> out;
        // Looks at direct children only, and skips objects already marked for destruction that
        // still hang in the hierarchy.
        for (Engine::Transform* child : parent->GetTransform().Children())
            if (!child->GetGameObject().IsDestroying())
                if (auto* l = child->GetGameObject().GetComponent<Engine::Ui::Label>()) out.push_back(l);
        return out;
    }

    FloatingTextManager* manager = nullptr;
    Engine::GameObject* start = nullptr;
    Engine::GameObject* target = nullptr;
};

TEST_F(FloatingTextTest, TheLatestManagerIsTheInstance) {
    EXPECT_EQ(FloatingTextManager::Instance(), manager);
    auto* second = world->CreateObject("Second")->AddComponent<FloatingTextManager>();
    EXPECT_EQ(FloatingTextManager::Instance(), second);
}

TEST_F(FloatingTextTest, AFloatingTextGrowsFadesAndIsGoneAfterItsDuration) {
    struct Case {
        float duration;
        float fadeSpeed;
    };
    // The lifetime is duration divided by speed: 1 s, 0.5 s and 1 s, or 60, 30 and 60 frames.
    const Case cases[] = {{1.0f, 1.0f}, {2.0f, 4.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at speed " << c.fadeSpeed);
        manager->PlayFloatingText("Great!", c.duration, Engine::Vec3(0.0f), &start->GetTransform(), true, c.fadeSpeed);
        auto labels = LabelsUnder(start);
        ASSERT_EQ(labels.size(), 1u);
        // A Ref turns false once the label is destroyed, which the checks below rely on; a raw
        // pointer would dangle.
        Engine::Ref<Engine::Ui::Label> label = labels[0];
        EXPECT_EQ(label->Text(), "Great!");
        const float lifetime = c.duration / c.fadeSpeed;
        const float templateAlpha = label->color.w;
        const int frames = static_cast<int>(lifetime * 60.0f);
        float largest = 0.0f;
        // Stops two frames short of the lifetime, so rounding in the frame times cannot make the
        // label vanish inside the loop.
        for (int i = 0; i < frames - 2; ++i) {
            world->Frame(Frame60);
            ASSERT_TRUE(label) << "gone too early, frame " << i;
            const float t = static_cast<float>(i + 1) / static_cast<float>(frames);
            largest = std::max(largest, label->GetTransform().LocalScale().x);
            // Alpha must hold up to 0.7 of the lifetime and be lower after 0.8; the stretch
            // between is left unchecked, so the exact start of the fade is free.
            if (t < 0.7f) {
                EXPECT_FLOAT_EQ(label->color.w, templateAlpha);
            }
            if (t > 0.8f) {
                EXPECT_LT(label->color.w, templateAlpha);
            }
        }
        // It grew to 1.2 times the template's scale.
        EXPECT_NEAR(largest, 1.2f, 1e-3f);
        // For a 60-frame lifetime this makes 58 + 4 = 62 frames, two past the end.
        Frames(4);
        EXPECT_FALSE(label) << "still there after its lifetime";
    }
}

TEST_F(FloatingTextTest, AComboTextFliesIntoTheTargetPulsesItOnceAndIsGone) {
    auto* timer = world->CreateObject("Progress")->AddComponent<CountingTimer>();
    const float duration = 1.0f;
    manager->PlayComboText(5, "+5 sec", duration, &start->GetTransform(), &target->GetTransform(), 2.0f);
    auto labels = LabelsUnder(start);
    ASSERT_EQ(labels.size(), 1u);
    Engine::Ref<Engine::Ui::Label> label = labels[0];
    EXPECT_EQ(label->Text(), "+5 sec");
    EXPECT_FLOAT_EQ(label->color.w, 0.0f);

    // Phase one, half a second at speed 2: it stays at the start and fades in.
    Frames(20);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetTransform().Parent(), &start->GetTransform());
    EXPECT_GT(label->color.w, 0.0f);
    // Twelve more make 32 frames, two past the 30 of phase one, so the label has just moved under
    // the target.
    Frames(12);
    ASSERT_TRUE(label);
    ASSERT_EQ(label->GetTransform().Parent(), &target->GetTransform());
    EXPECT_EQ(timer->pulses, 0);
    // Re-parenting kept it where it was on screen, far below the timer.
    const Engine::Vec2 startPos = label->GetComponent<Engine::Ui::RectTransform>()->anchoredPosition;
    // The anchors 0.8 and 0.1 lie 0.7 of the height apart, 1344 pixels on the 1920 pixel screen.
    // The lower bound leaves room for canvas scaling and for the first steps of the flight.
    EXPECT_GT(startPos.y, 500.0f);

    // Phase two: it moves to the timer's centre and shrinks; the timer pulses once near the end.
    Frames(34);
    // By now 32 + 34 = 66 frames have run, against 60 for both phases together.
    EXPECT_EQ(timer->pulses, 1);
    EXPECT_FALSE(label) << "still there after both phases";
}

TEST_F(FloatingTextTest, AnUnknownTemplateIsReportedAndNothingRuns) {
    manager->textTemplate = "UI/NoSuchText";
    manager->PlayFloatingText("x", 1.0f, Engine::Vec3(0.0f), &start->GetTransform(), false, 1.0f);
    EXPECT_TRUE(LabelsUnder(start).empty());
    // No label alone would not prove it: a routine left running would go on working without one.
    EXPECT_EQ(world->Routines().CountOwnedBy(manager), 0u);
}

}  // namespace
}  // namespace PresentationTests
