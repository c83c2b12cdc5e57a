/*
 * Covers the ways a tween can end early: through its handle, from inside its own callbacks, by
 * target or owner, all at once, or with its world. Most tests log the callbacks and compare them,
 * because the rule at stake is which of them run and how often. Completing sets the end value and
 * runs OnComplete before OnKill, while a plain kill leaves the value alone and runs OnKill only. A
 * handle to a dead tween stays usable, but calls on it do nothing.
 */
#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTests;

namespace {

using TweenKill = TweenFixture;

// A linear 0 -> 10 float tween over 0.5 s that logs every callback.
Tween LoggedTween(std::vector<std::string>& log, float& value) {
    // The callbacks keep references to the log and the value, so both must outlive the tween.
    return Tweens::DoFloat(0.0f, 10.0f, 0.5f, [&value](float v) { value = v; })
        .SetEase(Ease::Linear)
        .OnStart([&log] { log.push_back("start"); })
        .OnUpdate([&log] { log.push_back("update"); })
        .OnStepComplete([&log] { log.push_back("step"); })
        .OnComplete([&log] { log.push_back("complete"); })
        .OnKill([&log] { log.push_back("kill"); });
}

TEST_F(TweenKill, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expectedValue;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {true, 10.0f, {"complete", "kill"}},
        {false, 5.0f, {"kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete ? "Kill(true)" : "Kill(false)");
        log.clear();
        float value = 0;
        Tween tween = LoggedTween(log, value);
        // 15 updates are 0.25 s, half the duration, hence the 5 expected from a plain kill.
        Run(15);
        ASSERT_EQ(log.size(), 16u);  // start and fifteen updates
        EXPECT_EQ(log.front(), "start");
        log.clear();
        tween.Kill(c.complete);
        EXPECT_NEAR(value, c.expectedValue, 1e-4f);
        // Completing through Kill adds neither an "update" nor a "step" entry.
        EXPECT_EQ(log, c.tail);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(tween.IsPlaying());
        // Killing again, or touching the dead tween, does nothing.
        tween.Kill(true);
        tween.Complete();
        tween.Restart();
        // Long enough for a revived tween to finish, so an unchanged log shows that Restart had no
        // effect.
        Run(30);
        EXPECT_EQ(log, c.tail);
        EXPECT_NEAR(value, c.expectedValue, 1e-4f);
    }
}

TEST_F(TweenKill, KillCompletingAYoyoWithAnEvenCountEndsAtTheStart) {
    float value = 0;
    Tween tween = Tweens::DoFloat(0.0f, 10.0f, 0.5f, [&](float v) { value = v; }).SetLoops(2, LoopType::Yoyo);
    Run(10);
    // Completion means the end of all loops, not of the current one. Two yoyo legs lead back to 0,
    // and only an odd count would end at 10.
    tween.Kill(true);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenKill, KillBeforeTheFirstUpdate) {
    float value = -1;
    Tween tween = LoggedTween(log, value);
    tween.Kill(true);
    EXPECT_EQ(value, 10.0f);
    // No "start" entry, since the tween never had an update, yet the end value is still applied.
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    log.clear();
    Tween other = LoggedTween(log, value);
    other.Kill();
    Run(5);
    EXPECT_EQ(log, std::vector<std::string>{"kill"});
}

TEST_F(TweenKill, KillFromInsideItsOwnCallbacks) {
    struct Case {
        bool complete;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {"start", "update", "update", "update", "kill"}},
        {true, {"start", "update", "update", "update", "complete", "kill"}},
    };
    for (const Case& c : cases) {
        log.clear();
        float value = 0;
        int updates = 0;
        Tween tween = LoggedTween(log, value);
        // Setting a callback replaces the earlier one, so this version has to log "update" itself.
        // The handle is captured by value, as is the flag, and both stay valid inside the
        // callback.
        tween.OnUpdate([&, tween, complete = c.complete] {
            log.push_back("update");
            if (++updates == 3) tween.Kill(complete);
        });
        Run(10);
        // The third update is the last although ten are run, and each kill is logged only once.
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenKill, KillFromOnCompleteAndOnKillIsHarmless) {
    float value = 0;
    Tween tween = LoggedTween(log, value);
    // By now the tween is already finishing. The nested Kill(true) must not start a second
    // completion, or the callbacks would call each other without end.
    tween.OnComplete([&, tween] {
        log.push_back("complete");
        tween.Kill(true);
    });
    tween.OnKill([&, tween] {
        log.push_back("kill");
        tween.Kill();
    });
    Run(40);
    ASSERT_GE(log.size(), 3u);
    // "step" comes from the helper's OnStepComplete, which also fires for a single loop, just
    // before completion.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"step", "complete", "kill"}));
}

TEST_F(TweenKill, DestroyingTheOwnerKillsWithoutCompleting) {
    GameObject* go = world.CreateObject("Mover");
    Tween move = Tweens::DoMove(go->GetTransform(), Vec3(5, 0, 0), 1.0f)
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    // A value tween linked to an object dies with it too.
    GameObject* owner = world.CreateObject("Owner");
    // A float tween has no object of its own to follow, so it needs SetLink. The move above is
    // tied to its object through the Transform.
    Tween fade = Tweens::DoFloat(0.0f, 1.0f, 1.0f, nullptr).SetLink(owner).OnKill(Note("fade kill"));
    Run(5);
    Destroy(go);
    Destroy(owner);
    Run(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"kill", "fade kill"}));
    // Runs past the 1 s both tweens would have lasted, to show that no completion arrives later.
    Run(60);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenKill, ACallbackThatDestroysTheTargetIsSafe) {
    GameObject* go = world.CreateObject("Doomed");
    int updates = 0;
    Tween tween = Tweens::DoMove(go->GetTransform(), Vec3(1, 0, 0), 1.0f)
                      .OnUpdate([&] {
                          // The target goes away in the middle of the tween's own update. That
                          // update is the last one, and OnKill still runs once.
                          if (++updates == 3) Destroy(go);
                      })
                      .OnKill(Note("kill"));
    Run(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(log, std::vector<std::string>{"kill"});
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenKill, KillByTargetOrOwner) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    Tweens::DoMove(a->GetTransform(), Vec3(1), 1.0f);
    Tweens::DoScale(a->GetTransform(), 2.0f, 1.0f);
    Tween bMove = Tweens::DoMove(b->GetTransform(), Vec3(1), 1.0f);
    float value = 0;
    // SetTarget lets a plain value tween be found by object, so the kill for the second object
    // catches it along with the move.
    Tween tagged = Tweens::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetTarget(b);
    EXPECT_EQ(Tweens::ActiveCount(), 4);
    EXPECT_TRUE(Tweens::IsTweening(&a->GetTransform()));
    // Finds both the move and the scale, as they share the Transform. Asking by the object
    // afterwards finds nothing either.
    EXPECT_EQ(Tweens::Kill(&a->GetTransform()), 2);  // by the Transform they animate
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    EXPECT_EQ(Tweens::Kill(b, true), 2);  // by the owner: completed first
    EXPECT_EQ(b->GetTransform().Position(), Vec3(1));
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(bMove.IsActive());
    EXPECT_FALSE(tagged.IsActive());
    // Null matches no tween; it does not mean every tween without a target.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenKill, KillAllRunsEveryOnKillOnce) {
    int kills = 0;
    for (int i = 0; i < 5; ++i) Tweens::DoFloat(0.0f, 1.0f, 1.0f, nullptr).OnKill([&] { ++kills; });
    Run(3);
    // Returns how many were killed, so a second call gives 0.
    EXPECT_EQ(Tweens::KillAll(), 5);
    EXPECT_EQ(kills, 5);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

TEST_F(TweenKill, TweensMadeInACallbackStartOnTheNextUpdate) {
    int childUpdates = 0;
    Tween child;
    // Zero duration makes it complete on its first update, so the child is created while that
    // update is still in progress.
    Tweens::DoFloat(0.0f, 1.0f, 0.0f, nullptr).OnComplete([&] {
        child = Tweens::DoFloat(0.0f, 1.0f, 1.0f, nullptr).OnUpdate([&] { ++childUpdates; });
    });
    Run(1);
    EXPECT_TRUE(child.IsActive());
    // The child exists but has to wait for the next pass, so a tween made in a callback never gets
    // a partial first frame.
    EXPECT_EQ(childUpdates, 0);
    Run(1);
    EXPECT_EQ(childUpdates, 1);
}

TEST_F(TweenKill, ManyTweensMadeAndKilledInsideCallbacksKeepEveryoneConsistent) {
    // Each tween, on its first update, kills its predecessor and makes a successor: slots are
    // recycled while the pool is walked.
    int made = 0;
    int killed = 0;
    // A std::function so the lambda can call itself through the captured reference. Handles are
    // captured by value because the locals are gone when OnStart runs.
    std::function<void(Tween)> spawn = [&](Tween previous) {
        ++made;
        Tween next = Tweens::DoFloat(0.0f, 1.0f, 10.0f, nullptr).OnKill([&] { ++killed; });
        next.OnStart([&, previous, next] {
            previous.Kill();
            if (made < 200) spawn(next);
        });
    };
    spawn(Tween());
    // One link starts per update, so 200 links need about 200 updates. 250 are a little over 4 s,
    // well short of the 10 s duration, so none ends by itself.
    Run(250);
    EXPECT_EQ(made, 200);
    // The last tween has no successor to kill it, which leaves it as the one still active.
    EXPECT_EQ(killed, 199);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST(TweenHandles, AHandleOutlivingItsWorldIsHarmless) {
    Tween stale;
    {
        World first;
        stale = Tweens::DoFloat(0.0f, 1.0f, 1.0f, nullptr);
        first.RunFrames(3);
        EXPECT_TRUE(stale.IsActive());
    }
    // The new world's tween may take the place the old one had, so the stale handle must be told
    // apart from it.
    World second;
    Tween fresh = Tweens::DoFloat(0.0f, 1.0f, 1.0f, nullptr);
    EXPECT_FALSE(stale.IsActive());
    stale.Kill(true);
    // Setters on a dead handle can still be chained, and they must not change the new tween.
    stale.SetEase(Ease::OutBack).SetLoops(3);
    EXPECT_EQ(stale.Duration(), 0.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(Tween().IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

}  // namespace
