/*
 * Checks that the handler gives each animator its own pick among the variants listed for a clip,
 * as an override over a controller that all the dancers share. Clips without an entry resolve to
 * themselves, and a handler without an animator logs an error.
 */
#include <gtest/gtest.h>

#include <set>

#include "EffectsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/presentation/effects/AnimationOverrideHandler.h"

namespace Game {
namespace {

using Testing::EffectsFixture;

class AnimationOverrideTest : public EffectsFixture {
protected:
    // Each call makes a separate object, so the comparisons below test for the same clip, not for
    // an equal name.
    Engine::AnimationClipPtr Clip(const std::string& name) {
        return std::make_shared<Engine::AnimationClip>(name, 1.0f, true);
    }
};

TEST_F(AnimationOverrideTest, EachClipGetsOneOfItsVariants) {
    auto idle = Clip("Idle"), run = Clip("Run");
    auto idleB = Clip("IdleB"), idleC = Clip("IdleC");
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState({"Idle", idle, 1.0f, true});
    controller->AddState({"Run", run, 1.0f, true});
    controller->AddParameter({"Speed", Engine::AnimatorParameterType::Float, 0.0f, false});

    std::set<std::string> chosen;
    // If picks are even and independent, forty dancers miss one of three variants with a chance of
    // about 3 * (2/3)^40, less than one in a million.
    for (int i = 0; i < 40; ++i) {
        Engine::GameObject* go = world->CreateObject("Dancer");
        go->SetActive(false);  // the animator and handler are set up before anything wakes
        auto* animator = go->AddComponent<Engine::Animator>();
        animator->SetController(controller);
        auto* handler = go->AddComponent<AnimationOverrideHandler>();
        // Idle is among its own variants, so a dancer may keep it. "Empty" matches no clip and
        // offers nothing to pick from.
        handler->animationMembers = {{"Idle", {idle, idleB, idleC}}, {"Empty", {}}};
        go->SetActive(true);
        // The overrides are in place as soon as the object is activated, with no frame run.
        ASSERT_NE(animator->Overrides(), nullptr);
        const auto resolvedIdle = animator->Overrides()->Resolve(idle);
        EXPECT_TRUE(resolvedIdle == idle || resolvedIdle == idleB || resolvedIdle == idleC);
        EXPECT_EQ(animator->Overrides()->Resolve(run), run);  // no member: left alone
        chosen.insert(resolvedIdle->Name());
        EXPECT_EQ(handler->AnimatorParameterNames(), std::vector<std::string>{"Speed"});
        EXPECT_EQ(handler->AnimationClips().size(), 2u);
        EXPECT_EQ(handler->AnimatorLayerCount(), 1);
    }
    EXPECT_EQ(chosen.size(), 3u);  // every variant turns up over forty dancers
}

TEST_F(AnimationOverrideTest, NoAnimatorIsReported) {
    world->CreateObject("Lonely")->AddComponent<AnimationOverrideHandler>();
    EXPECT_EQ(CountLogs("Animator component is null"), 1);
}

}  // namespace
}  // namespace Game
