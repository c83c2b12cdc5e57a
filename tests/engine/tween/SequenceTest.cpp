/*
 * Plays tween sequences frame by frame and checks when children and callbacks happen, what value
 * they leave and who controls them. A sequence is built by chaining calls, then advanced with Run,
 * and the fixture's log records the callbacks in order, with the frame number where NoteAt is
 * used. The numbers correspond to 60 updates per second, so 0.5 s is 30 updates. Building has to
 * be finished before the first Run, because a playing sequence accepts no more children.
 */
#include "TweenTestSupport.h"
#include "engine/storage/Log.h"

using namespace Engine;
using namespace TweenTests;

namespace {

using SequenceTimeline = TweenFixture;

// Append moves the end of the timeline, Join starts with the last appended part and Insert uses an
// absolute time. So A takes 0 to 0.5 s, B and C both start at 0.5 s, and D runs from 0.1 to 0.3 s,
// which is update 6 to 18. The callback sits behind the interval at 1.0 + 0.5 = 1.5 s, update 90.
TEST_F(SequenceTimeline, AppendJoinInsertIntervalAndCallbacksHappenOnTime) {
    auto part = [&](const char* name, float duration) {
        return Tweens::DoFloat(0.0f, 1.0f, duration, nullptr)
            .OnStart(NoteAt(std::string(name) + " start"))
            .OnComplete(NoteAt(std::string(name) + " done"));
    };
    Sequence s = Tweens::NewSequence()
                     .Append(part("A", 0.5f))
                     .Append(part("B", 0.5f))
                     .Join(part("C", 0.25f))
                     .Insert(0.1f, part("D", 0.2f))
                     .AppendInterval(0.5f)
                     .AppendCallback(NoteAt("callback"))
                     .OnComplete(NoteAt("sequence done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the children play as part of it
    Run(100);
    const std::vector<std::string> expected = {
        "A start@1",  "D start@6", "D done@18", "A done@30",   "B start@30",
        "C start@30", "C done@45", "B done@60", "callback@90", "sequence done@90",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTimeline, ChildrenReadTheirStartWhenTheirTurnComes) {
    Transform& t = NewTransform();
    Tweens::NewSequence()
        .Append(Tweens::DoMove(t, Vec3(10, 0, 0), 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::DoMove(t, Vec3(10, 5, 0), 0.5f).SetEase(Ease::Linear));
    // 0.75 s: the first move is over and the second is halfway, so y is 2.5. Had the second read
    // its start when it was created, x would have been pulled back towards the old position.
    Run(45);
    EXPECT_NEAR(t.Position().x, 10.0f, 1e-4f);  // the second move starts where the first ended
    EXPECT_NEAR(t.Position().y, 2.5f, 1e-3f);
    Run(15);
    EXPECT_EQ(t.Position(), Vec3(10, 5, 0));
}

TEST_F(SequenceTimeline, RestartLoopsReplayCallbacksAndRewindChildren) {
    float value = -1;
    float& v = value;
    Sequence s =
        Tweens::NewSequence()
            .InsertCallback(0.0f, Note("begin"))
            .Append(
                Tweens::DoFloat([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear))
            .Append(
                Tweens::DoFloat([&] { return v; }, [&](float x) { v = x; }, 2.0f, 0.5f).SetEase(Ease::Linear))
            .AppendCallback(Note("end"))
            .SetLoops(2)
            .OnStepComplete(Note("loop"))
            .OnComplete(Note("done"));
    // Set after the sequence is built but before it runs. The first child must start from this 0,
    // not from the -1 present at creation.
    value = 0.0f;
    // Halfway through the second child, which goes from the 1 left by the first to 2.
    Run(45);
    EXPECT_NEAR(value, 1.5f, 1e-3f);
    Run(21);  // 0.1 s into the second loop: back from the first child's start, not the second's
    EXPECT_NEAR(value, 0.2f, 1e-3f);
    // The new round's "begin" comes before the "loop" of the round just finished.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin", "loop"}));
    // 126 updates in total, past the 120 that two rounds of 1 s take.
    Run(60);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin", "loop", "end", "loop", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTimeline, YoyoPlaysBackAndPassesCallbacksBothWays) {
    float value = -1;
    Sequence s =
        Tweens::NewSequence()
            .Append(Tweens::DoFloat(0.0f, 1.0f, 0.5f, [&](float x) { value = x; }).SetEase(Ease::Linear))
            .InsertCallback(0.25f, NoteAt("middle"))
            .SetLoops(2, LoopType::Yoyo);
    // 40 updates are 10 into the way back, a third of its 30, so the value has fallen from 1 to
    // 2/3.
    Run(40);
    EXPECT_NEAR(value, 2.0f / 3.0f, 1e-3f);
    Run(20);
    EXPECT_EQ(value, 0.0f);
    // The callback at 0.25 s is passed at update 15 going forward and again 15 updates before the
    // end, at 45.
    EXPECT_EQ(log, (std::vector<std::string>{"middle@15", "middle@45"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTimeline, KillCompletingPlaysTheRestAtOnce) {
    Transform& t = NewTransform();
    Tween move = Tweens::DoMove(t, Vec3(10, 0, 0), 0.5f).OnComplete(Note("move done"));
    Tween grow = Tweens::DoScale(t, 2.0f, 0.5f);
    Sequence s = Tweens::NewSequence()
                     .Append(move)
                     .AppendCallback(Note("reward"))
                     .Append(grow)
                     .OnComplete(Note("sequence done"))
                     .OnKill(Note("sequence killed"));
    // Stops during the move, so the callback and the scaling have not had their turn yet.
    Run(10);
    EXPECT_TRUE(move.IsActive());
    // Completing runs what is left in timeline order. The scaling never started, yet it must reach
    // its end value, and the sequence's own callbacks come last.
    s.Kill(true);
    EXPECT_EQ(t.Position(), Vec3(10, 0, 0));
    EXPECT_EQ(t.LocalScale(), Vec3(2.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"move done", "reward", "sequence done", "sequence killed"}));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(grow.IsActive());
}

TEST_F(SequenceTimeline, KillWithoutCompletingStopsWhereItIs) {
    float value = 0;
    Tween child = Tweens::DoFloat(0.0f, 1.0f, 1.0f, [&](float x) { value = x; }).SetEase(Ease::Linear);
    Sequence s = Tweens::NewSequence().Append(child).AppendCallback(Note("reward")).OnComplete(Note("done"));
    Run(30);
    // Without completing, the value stays at the halfway point and neither the pending callback
    // nor OnComplete runs. The child dies with the sequence.
    s.Kill();
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Run(60);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTimeline, ChildrenAreControlledByTheirSequence) {
    float value = 0;
    Tween child = Tweens::DoFloat(0.0f, 1.0f, 0.5f, [&](float x) { value = x; }).SetEase(Ease::Linear);
    Sequence s = Tweens::NewSequence().Append(child).SetDelay(0.25f);
    // Once appended, a child's handle still reports its state, but stopping or pausing it has to
    // go through the sequence.
    child.Kill();  // ignored: the sequence plays it
    child.Pause();
    Run(14);
    EXPECT_EQ(value, 0.0f);  // still in the sequence's delay
    // 30 updates are 0.5 s. Less the 0.25 s delay, that is half of the child's 0.5 s.
    Run(16);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    s.Pause();
    // The child reports itself as not playing because its sequence is paused; its own Pause call
    // above had no such effect.
    EXPECT_FALSE(child.IsPlaying());
    Run(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    s.Play();
    Run(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTimeline, NothingCanBeAddedOnceItPlays) {
    int warnings = 0;
    // The sink holds a reference to the local counter, so it has to be reset before the test
    // returns. EXPECT checks do not leave the function early, which keeps ResetSink reachable.
    Log::SetSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    float late = 0;
    Sequence s = Tweens::NewSequence().AppendInterval(0.5f);
    // One update is enough to count as playing and close the sequence to additions.
    Run(1);
    Tween added = Tweens::DoFloat(0.0f, 1.0f, 0.25f, [&](float x) { late = x; });
    s.Append(added);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);  // it plays on its own instead
    Run(15);
    EXPECT_EQ(late, 1.0f);
    // A tween cannot sit in two sequences, nor a sequence in itself.
    Sequence a = Tweens::NewSequence();
    Sequence b = Tweens::NewSequence();
    Tween shared = Tweens::DoFloat(0.0f, 1.0f, 1.0f, nullptr);
    a.Append(shared);
    // Refused because the tween already belongs to the first sequence, which keeps its 1 s while
    // this one stays empty.
    b.Append(shared);
    a.Append(a);
    EXPECT_FLOAT_EQ(a.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    Log::ResetSink();
    // One each for the late append, the shared tween and the sequence added to itself.
    EXPECT_EQ(warnings, 3);  // each refusal says why
}

TEST_F(SequenceTimeline, TheOwnersDeathKillsTheWholeSequence) {
    GameObject* popup = world.CreateObject("Popup");
    Tween grow = Tweens::DoScale(popup->GetTransform(), 2.0f, 0.5f).OnKill(Note("grow killed"));
    Sequence s = Tweens::NewSequence()
                     .Append(grow)
                     .AppendCallback(Note("reward"))
                     .SetLink(popup)
                     .OnComplete(Note("done"))
                     .OnKill(Note("sequence killed"));
    Run(10);
    Destroy(popup);
    Run(40);
    // Children are killed before their sequence, and since this is no completion, neither "reward"
    // nor "done" appears.
    EXPECT_EQ(log, (std::vector<std::string>{"grow killed", "sequence killed"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTimeline, SequencesNest) {
    auto part = [&](const char* name, float duration) {
        return Tweens::DoFloat(0.0f, 1.0f, duration, nullptr).OnStart(NoteAt(std::string(name) + " start"));
    };
    // The inner sequence lasts 0.5 s and is placed after a 0.25 s interval. Its parts therefore
    // start at 0.25 and 0.5 s, updates 15 and 30, and everything ends at 0.75 s, update 45.
    Sequence inner = Tweens::NewSequence().Append(part("A", 0.25f)).Append(part("B", 0.25f));
    Sequence outer = Tweens::NewSequence().AppendInterval(0.25f).Append(inner).OnComplete(NoteAt("done"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    Run(50);
    EXPECT_EQ(log, (std::vector<std::string>{"A start@15", "B start@30", "done@45"}));
}

TEST_F(SequenceTimeline, EaseAppliesToTheWholeTimeline) {
    float value = 0;
    Tweens::NewSequence()
        .Append(Tweens::DoFloat(0.0f, 1.0f, 1.0f, [&](float x) { value = x; }).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    // Half the time gives 0.5^2 = 0.25 of the timeline, and the linear child shows that position
    // directly.
    Run(30);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(SequenceTimeline, FromTweensJoinAndEndlessSequencesKeepLooping) {
    Transform& t = NewTransform();
    int loops = 0;
    Sequence s = Tweens::NewSequence()
                     .SetLoops(-1)  // set before anything is in it
                     .Append(Tweens::DoScale(t, 0.0f, 0.25f).From().SetEase(Ease::Linear))
                     .AppendInterval(0.25f)
                     .OnStepComplete([&] { ++loops; });
    // From swaps the direction, so the scale grows from 0 to the value it had. The start value
    // applies at once, before any update, so the object is not seen at full size first.
    EXPECT_EQ(t.LocalScale(), Vec3(0.0f));
    // 8 updates out of the 15 in 0.25 s.
    Run(8);
    EXPECT_NEAR(t.LocalScale().x, 8.0f / 15.0f, 1e-3f);
    Run(52);  // one second: two loops, and the pop restarts from nothing each time
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(s.IsActive());
    EXPECT_NEAR(t.LocalScale().x, 0.0f, 1e-3f);
    // The third round's growth is complete after 15 updates, back at the original scale.
    Run(15);
    EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
}

}  // namespace
