/*
 * Keeps tweens in reusable numbered slots and advances them on Update, top-level ones directly and
 * children through their sequence. Step uses up the delay, GoTo turns a time into a position and
 * loop count, and Apply writes a value or hands a timeline to ApplySequence and Sweep, which call
 * GoTo again for the children. Callbacks may kill or restart tweens midway, so a slot carries a
 * generation, bumped on death, and a revision, bumped by a new step, completion or restart;
 * stepping code rechecks them after callbacks. Killed slots become reusable only when the next
 * Update calls ReleasePending.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/storage/Log.h"

namespace Engine::detail {

namespace {

// Frame times summed in floats land a hair short of a tween's duration; this much short counts as
// arrived, so a 0.5 s tween is done after 30 frames of 1/60 s.
constexpr double ArrivalSlack = 1e-6;
// Past this many loops in one step (a tiny loop duration, a huge frame) the rest are skipped
// rather than played one by one.
constexpr int64_t MaxLoopsPerStep = 64;

// An object whose destruction has begun already counts as gone, even while its reference still
// resolves.
bool Gone(const Ref<Object>& ref) {
    const Object* o = ref.Get();
    return o == nullptr || o->IsDestroying();
}

}  // namespace

TweenPool::TweenPool() = default;
TweenPool::~TweenPool() = default;

uint32_t TweenPool::Allocate(TweenKind kind, float duration) {
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        // Growth adds a chunk and leaves existing ones where they are, so record references held
        // across a callback stay valid when that callback creates tweens.
        if (used == chunks.size() * ChunkSize) chunks.push_back(std::make_unique<Chunk>());
        index = used++;
    }
    TweenRecord& r = Hot(index);
    r.state = SlotState::Active;
    r.kind = kind;
    // A negative or non-finite duration becomes 0, which makes the tween complete on its first
    // step.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    // Marks a tween created by a callback during Update, so that pass does not step it even if it
    // landed in a reused slot further on. Update raises pass before stepping, so 0 stands for born
    // outside an update.
    r.bornPass = updating ? pass : 0;
    r.ease = kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
    ++activeTopLevel;
    return index;
}

TweenRecord* TweenPool::Find(uint32_t index, uint32_t generation) {
    // Generation 0 never matches, so a handle carrying it finds nothing.
    if (generation == 0 || index >= used) return nullptr;
    TweenRecord& r = Hot(index);
    return (r.state == SlotState::Active && r.generation == generation) ? &r : nullptr;
}

void TweenPool::ReleasePending() {
    // Swapped out first: destroying a callback's captures may kill further tweens.
    releasing.swap(pendingRelease);
    for (uint32_t index : releasing) {
        TweenRecord& r = Hot(index);
        // The generation survives the reset. Starting it over could let an old handle match the
        // next tween in this slot.
        const uint32_t generation = r.generation;
        r = TweenRecord{};
        r.generation = generation;
        Cold(index) = TweenCold{};
        // Freed only after both halves are reset, so a tween created while captures are being
        // destroyed cannot take a half-cleared slot.
        freeList.push_back(index);
    }
    releasing.clear();
}

void TweenPool::Update(float deltaTime, float unscaledDeltaTime) {
    ReleasePending();
    ++pass;
    updating = true;
    // Slots added by callbacks during the loop lie past this count and wait for the next pass.
    const uint32_t count = used;
    for (uint32_t i = 0; i < count; ++i) {
        const TweenRecord& r = Hot(i);
        if (r.state != SlotState::Active || r.parent != NoParent || !r.playing || r.complete ||
            r.bornPass == pass)
            continue;
        Step(i, r.unscaled ? unscaledDeltaTime : deltaTime);
    }
    updating = false;
}

bool TweenPool::TargetGone(const TweenRecord& r) const {
    // The flags tell "never had one" from "had one and it died"; the references alone would read
    // as gone in both cases.
    return (r.hasTarget && Gone(r.target)) || (r.hasLink && Gone(r.link));
}

float TweenPool::Eased(uint32_t index, float t) {
    const TweenRecord& r = Hot(index);
    if (r.customEase) {
        const EaseFunction& f = Cold(index).easeFunction;
        if (f) {
            // Custom functions receive progress within 0..1, but their result may leave that
            // range. Only a non-finite result is replaced, by 0.
            const float v = f(Clamp01(t));
            return std::isfinite(v) ? v : 0.0f;
        }
    }
    return EvaluateEase(r.ease, t, r.overshoot, r.period);
}

// Runs one callback and reports whether the caller may go on. False means the callback killed the
// tween or started a newer step, completion or restart, and the caller must return without
// touching its state.
bool TweenPool::Fire(uint32_t index, TweenCallback TweenCold::*which, uint32_t generation,
                     uint32_t revision) {
    TweenCallback& slot = Cold(index).*which;
    if (slot) {
        // Moved out while it runs, so the callback may replace itself or kill its tween safely.
        TweenCallback call = std::move(slot);
        // A moved-from std::function has an unspecified value, and the test for a replacement
        // below needs a slot that is surely empty.
        slot = nullptr;
        call();
        TweenCallback& again = Cold(index).*which;
        // Put back only if the slot still belongs to the same tween and the callback set no
        // replacement.
        if (Hot(index).generation == generation && !again) again = std::move(call);
    }
    return Alive(index, generation, revision);
}

void TweenPool::Step(uint32_t index, float deltaTime) {
    TweenRecord& r = Hot(index);
    const uint32_t generation = r.generation;
    if (TargetGone(r)) {
        KillInternal(index);
        return;
    }
    double dt = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0;
    if (r.elapsedDelay < r.delay) {
        r.elapsedDelay += dt;
        if (r.elapsedDelay < static_cast<double>(r.delay) - ArrivalSlack) return;
        // Time beyond the delay goes into the first loop: with a delay of 0.2, 0.19 elapsed and a
        // 0.03 frame, the tween starts 0.02 in.
        dt = std::max(0.0, r.elapsedDelay - r.delay);
        r.elapsedDelay = r.delay;
    }
    GoTo(index, r.position + dt, true);
    // The complete flag is read again after the callbacks, so a tween restarted from its own
    // OnComplete is not killed.
    if (Alive(index, generation) && r.complete && r.autoKill) KillInternal(index);
}

void TweenPool::GoTo(uint32_t index, double to, bool callbacks) {
    TweenRecord& r = Hot(index);
    const uint32_t generation = r.generation;
    // A callback that moves, completes or restarts this tween raises the revision again, and the
    // outer call then stops at its next check.
    const uint32_t revision = ++r.revision;
    if (TargetGone(r) || (!r.startupDone && !Startup(index))) {
        // A child that cannot play is merely skipped; it stays in its slot until its sequence is
        // killed.
        if (r.parent == NoParent) KillInternal(index);
        return;
    }
    if (callbacks && !r.startFired) {
        r.startFired = true;
        if (!Fire(index, &TweenCold::onStart, generation, revision)) return;
    }

    // An endless loop of nothing would never let the step end.
    if (r.loops < 0 && !(r.duration > 0.0f)) r.loops = 1;
    const int64_t previousLoops = r.completedLoops;
    const bool wasComplete = r.complete;
    // Written as a negated test so that NaN becomes 0 as well.
    if (!(to > 0.0)) to = 0.0;
    const double full = static_cast<double>(r.duration) * r.loops;
    // For 3 loops of 0.5 s the end is 1.5, and 1.4999995 already counts as arrived. The position
    // then snaps to the exact end. A duration of 0 always arrives.
    if (r.loops >= 0 && to >= full - ArrivalSlack) {
        r.position = full;
        r.completedLoops = r.loops;
        r.complete = true;
    } else {
        r.position = to;
        r.complete = false;
        // The slack makes a loop end on the frame that reaches it: 0.9999995 with 0.5 s loops
        // counts as 2 loops, not 1.
        r.completedLoops =
            r.duration > 0 ? static_cast<int64_t>(std::floor((to + ArrivalSlack) / r.duration)) : 0;
    }
    // Position, loop count and complete flag are stored before anything outside runs, so callbacks
    // that query the handle see the new state.
    Apply(index);
    if (!Alive(index, generation, revision) || !callbacks) return;

    if (!Fire(index, &TweenCold::onUpdate, generation, revision)) return;
    // Negative when the tween was moved back, in which case OnStepComplete does not fire.
    const int64_t steps = std::min(r.completedLoops - previousLoops, MaxLoopsPerStep);
    for (int64_t s = 0; s < steps; ++s)
        if (!Fire(index, &TweenCold::onStepComplete, generation, revision)) return;
    if (r.complete && !wasComplete) Fire(index, &TweenCold::onComplete, generation, revision);
}

void TweenPool::Apply(uint32_t index) {
    TweenRecord& r = Hot(index);
    if (r.kind == TweenKind::Sequence) {
        ApplySequence(index, false);
        return;
    }
    int64_t loop;
    float f;
    if (r.complete) {
        // The last loop is shown at its end rather than a next one at its start. With 2 Yoyo loops
        // this is loop 1, which runs backward, so the tween rests on its start value.
        loop = std::max(r.loops, 1) - 1;
        f = 1.0f;
    } else {
        loop = r.completedLoops;
        f = r.duration > 0 ? Clamp01(static_cast<float>(
                                 (r.position - loop * static_cast<double>(r.duration)) / r.duration))
                           : 1.0f;
    }
    // Odd loops of a Yoyo run backward. With 0.5 s loops, position 0.7 is loop 1 at progress 0.4,
    // so the ease is evaluated at 0.6.
    const bool backward = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float eased = Eased(index, backward ? 1.0f - f : f);
    ApplyValue(index, r.loopType == LoopType::Incremental ? loop : 0, eased);
}

// ---- sequences -----------------------------------------------------------------------------------

void TweenPool::ApplySequence(uint32_t index, bool jump) {
    // With jump set, as on completion, the playhead goes to its final place in one sweep and the
    // loops in between are not played one by one.
    TweenRecord& r = Hot(index);
    const uint32_t generation = r.generation;
    const double length = r.duration;
    int64_t loop;
    float f;
    if (r.complete) {
        loop = std::max(r.loops, 1) - 1;
        f = 1.0f;
    } else {
        loop = r.completedLoops;
        f = r.duration > 0 ? Clamp01(static_cast<float>((r.position - loop * length) / length)) : 1.0f;
    }
    const bool yoyo = r.loopType == LoopType::Yoyo;
    const bool backward = yoyo && (loop % 2) == 1;
    double target;
    if (r.ease == Ease::Linear && !r.customEase && !r.complete && length > 0) {
        // Kept in double: children's boundaries must be met on the frame the playhead reaches them.
        const double local = std::clamp(r.position - loop * length, 0.0, length);
        target = backward ? length - local : local;
    } else {
        // An ease that overshoots can put the target outside the timeline; Sweep clamps the time
        // it gives each child.
        target = length * Eased(index, backward ? 1.0f - f : f);
    }

    if (!jump && loop > r.sequenceLoop) {
        // After too many loops only the last one that ended is finished below. Going from loop 0
        // to loop 100 sets this to 99, so the callbacks of the loops between do not fire.
        if (loop - r.sequenceLoop > MaxLoopsPerStep) r.sequenceLoop = loop - 1;
        // Finish each loop that ended, then begin the next from its start (or turn around).
        while (r.sequenceLoop < loop) {
            const bool wasBackward = yoyo && (r.sequenceLoop % 2) == 1;
            // On a 1 s Restart sequence, a step from 0.9 to 1.2 sweeps 0.9 to 1, rewinds, then
            // sweeps from -1 to 0.2 after the loop.
            Sweep(index, r.sequenceTime, wasBackward ? 0.0 : length);
            if (!Alive(index, generation)) return;
            ++r.sequenceLoop;
            if (!yoyo) Rewind(index);
        }
    }
    r.sequenceLoop = loop;
    Sweep(index, r.sequenceTime, target);
}

void TweenPool::Sweep(uint32_t sequence, double from, double to) {
    const uint32_t generation = Hot(sequence).generation;
    const std::vector<SequenceItem>& items = Cold(sequence).items;  // fixed once the sequence plays
    const bool forward = to >= from;
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const size_t count = items.size();
    for (size_t n = 0; n < count; ++n) {
        // Items are visited in the order they were added, not by time, and in reverse when the
        // playhead moves back.
        const SequenceItem& item = items[forward ? n : count - 1 - n];
        if (item.callback) {
            // The range leaves out where the playhead was and includes where it arrives, so steps
            // that meet at a callback's time fire it once. A callback at 0.5 fires on 0.4 to 0.5
            // but not on 0.5 to 0.6.
            const bool passed =
                forward ? (from < item.at && item.at <= to) : (to <= item.at && item.at < from);
            if (passed) {
                item.callback();
                if (!Alive(sequence, generation)) return;
            }
            continue;
        }
        // Children that only touch the range are kept, so one that ends exactly at the playhead
        // still receives its final position.
        if (item.at > hi || item.at + item.length < lo) continue;
        TweenRecord& child = Hot(item.index);
        if (child.generation != item.generation) continue;
        // Moving backward does not start a child that has never played.
        if (!forward && !child.startupDone) continue;
        double local = std::clamp(to - item.at, 0.0, item.length);
        if (local > item.length - ArrivalSlack) local = item.length;
        ChildGoTo(item.index, local);
        if (!Alive(sequence, generation)) return;
    }
    Hot(sequence).sequenceTime = to;
}

// The local time includes the child's delay. With a delay of 0.2, local 0.5 is position 0.3.
// Inside the delay a child that has not started is left alone, while one that has goes to its
// start value.
void TweenPool::ChildGoTo(uint32_t child, double local) {
    TweenRecord& r = Hot(child);
    double position = local - r.delay;
    if (position < 0.0) {
        if (!r.startFired) return;
        position = 0.0;
    }
    // A child resting at the same position is not applied again, so its OnUpdate stays quiet.
    // Nested sequences still go through, because after a rewind position 0 does not mean their
    // items at 0 have been played.
    if (r.startFired && r.position == position && r.kind != TweenKind::Sequence) return;
    GoTo(child, position, true);
}

void TweenPool::Rewind(uint32_t sequence) {
    const std::vector<SequenceItem>& items = Cold(sequence).items;
    // Last child first, so where several children drive one value the earliest one's start wins.
    for (size_t n = items.size(); n-- > 0;) {
        const SequenceItem& item = items[n];
        if (item.callback || Hot(item.index).generation != item.generation) continue;
        RewindChild(item.index);
    }
    TweenRecord& r = Hot(sequence);
    // Below 0 rather than at it, so the next forward sweep also passes callbacks placed at time 0.
    r.sequenceTime = -1;
}

void TweenPool::RewindChild(uint32_t child) {
    TweenRecord& r = Hot(child);
    if (!r.startupDone) return;
    if (r.kind == TweenKind::Sequence) {
        Rewind(child);
        r.position = 0;
        r.completedLoops = 0;
        r.sequenceLoop = 0;
        r.complete = false;
        ++r.revision;
        return;
    }
    // Writes the start value without callbacks. startFired keeps its value, so OnStart does not
    // run again on later loops.
    GoTo(child, 0.0, false);
}

bool TweenPool::AddToSequence(uint32_t sequence, uint32_t child, double at) {
    TweenRecord& s = Hot(sequence);
    TweenRecord& c = Hot(child);
    if (s.kind != TweenKind::Sequence || s.startupDone) {
        Log::Warning("Tween: a sequence takes no more tweens once it has started");
        return false;
    }
    // A From() tween has read its values already but not played: it may still join.
    if (sequence == child || c.parent != NoParent || c.startFired || c.position > 0.0) {
        Log::Warning("Tween: only a tween that has not started and is in no other sequence can be added");
        return false;
    }
    // The child has no parent at this point, so it can only be an ancestor if it is the outermost
    // sequence. Such a loop of parents would leave the climb in IsPlaying without an end.
    for (uint32_t p = s.parent; p != NoParent; p = Hot(p).parent) {
        if (p == child) {
            Log::Warning("Tween: a sequence cannot contain itself");
            return false;
        }
    }
    if (c.loops < 0) {
        Log::Warning("Tween: an endless tween plays once inside a sequence");
        c.loops = 1;
    }
    if (!std::isfinite(at) || at < 0.0) at = 0.0;
    c.parent = sequence;
    --activeTopLevel;
    // Delay 0.2 and two loops of 0.5 s give 1.2; inserted at 1 s, the child makes the sequence at
    // least 2.2 s long.
    const double length = static_cast<double>(c.delay) + static_cast<double>(c.duration) * c.loops;
    SequenceItem item;
    item.index = child;
    item.generation = c.generation;
    item.at = at;
    item.length = length;
    Cold(sequence).items.push_back(std::move(item));
    s.duration = static_cast<float>(std::max<double>(s.duration, at + length));
    s.lastInsertAt = static_cast<float>(at);
    return true;
}

bool TweenPool::AddCallbackToSequence(uint32_t sequence, double at, TweenCallback callback) {
    TweenRecord& s = Hot(sequence);
    if (s.kind != TweenKind::Sequence || s.startupDone) {
        Log::Warning("Tween: a sequence takes no more callbacks once it has started");
        return false;
    }
    if (!callback) return false;
    if (!std::isfinite(at) || at < 0.0) at = 0.0;
    SequenceItem item;
    item.at = at;
    item.callback = std::move(callback);
    Cold(sequence).items.push_back(std::move(item));
    s.duration = static_cast<float>(std::max<double>(s.duration, at));
    s.lastInsertAt = static_cast<float>(at);
    return true;
}

bool TweenPool::AddIntervalToSequence(uint32_t sequence, double seconds) {
    TweenRecord& s = Hot(sequence);
    if (s.kind != TweenKind::Sequence || s.startupDone) return false;
    if (!std::isfinite(seconds) || seconds <= 0.0) return false;
    // The old end is saved before the duration grows, so a following Join starts together with the
    // interval.
    s.lastInsertAt = s.duration;
    s.duration = static_cast<float>(s.duration + seconds);
    return true;
}

// ---- control ---------------------------------------------------------------------------------------

void TweenPool::CompleteInternal(uint32_t index) {
    TweenRecord& r = Hot(index);
    if (r.complete) return;
    const uint32_t generation = r.generation;
    const uint32_t revision = ++r.revision;
    if (TargetGone(r) || (!r.startupDone && !Startup(index))) {
        KillInternal(index);
        return;
    }
    // Set without running OnStart, so a tween completed before it played never fires it.
    r.startFired = true;
    // An endless tween gets a finite count that ends with the current loop: 3 completed loops give
    // 4.
    if (r.loops < 0)
        r.loops = static_cast<int>(std::min<int64_t>(r.completedLoops + 1, std::numeric_limits<int>::max()));
    r.elapsedDelay = r.delay;
    r.position = static_cast<double>(r.duration) * r.loops;
    r.completedLoops = r.loops;
    r.complete = true;
    if (r.kind == TweenKind::Sequence)
        ApplySequence(index, true);
    else
        Apply(index);
    if (!Alive(index, generation, revision)) return;
    Fire(index, &TweenCold::onComplete, generation, revision);
}

void TweenPool::Complete(uint32_t index) {
    TweenRecord& r = Hot(index);
    if (r.parent != NoParent) return;
    const uint32_t generation = r.generation;
    CompleteInternal(index);
    // Checked again because OnComplete may have restarted the tween, which clears the complete
    // flag and keeps it alive.
    if (Alive(index, generation) && r.complete && r.autoKill) KillInternal(index);
}

void TweenPool::Kill(uint32_t index, bool complete) {
    TweenRecord& r = Hot(index);
    if (r.state != SlotState::Active || r.parent != NoParent) return;
    const uint32_t generation = r.generation;
    if (complete && !r.complete) {
        CompleteInternal(index);
        // CompleteInternal kills the tween itself when its target is gone, and OnComplete may kill
        // it too. A mere restart from OnComplete does not stop this kill, unlike in Complete.
        if (!Alive(index, generation)) return;
    }
    KillInternal(index);
}

void TweenPool::KillInternal(uint32_t index) {
    TweenRecord& r = Hot(index);
    if (r.state != SlotState::Active) return;
    // State and generation change before any callback runs, so inside OnKill the handle already
    // finds nothing and a second kill returns at once.
    r.state = SlotState::Killed;
    const uint32_t generation = ++r.generation;
    r.playing = false;
    // Children left this count when they joined their sequence, so taking them off here would
    // count them twice.
    if (r.parent == NoParent) --activeTopLevel;
    pendingRelease.push_back(index);
    if (r.kind == TweenKind::Sequence) {
        const std::vector<SequenceItem>& items = Cold(index).items;
        // Children die before the sequence's own OnKill runs. The generation check skips a slot
        // that no longer holds the child.
        for (const SequenceItem& item : items)
            if (!item.callback && Hot(item.index).generation == item.generation) KillInternal(item.index);
    }
    Fire(index, &TweenCold::onKill, generation, r.revision);
}

void TweenPool::Restart(uint32_t index, bool includeDelay) {
    TweenRecord& r = Hot(index);
    if (r.state != SlotState::Active || r.parent != NoParent) return;
    // Tells a step of this tween that is still running to stop before its remaining callbacks.
    ++r.revision;
    if (r.kind == TweenKind::Sequence) {
        Rewind(index);
        r.sequenceLoop = 0;
    }
    r.position = 0;
    r.completedLoops = 0;
    r.complete = false;
    r.elapsedDelay = includeDelay ? 0.0 : r.delay;
    r.playing = true;
    // Shows the start value at once, even if a delay follows. A tween that has never started has
    // no start values yet, so nothing is written for it.
    if (r.startupDone && r.kind != TweenKind::Sequence && !TargetGone(r)) Apply(index);
}

// Compares references rather than resolving them. Children are passed over, since only their
// sequence can be killed; a sequence counts as one in the result, whatever it contains.
int TweenPool::KillMatching(const Ref<Object>& key, bool complete) {
    int killed = 0;
    const uint32_t count = used;
    for (uint32_t i = 0; i < count; ++i) {
        const TweenRecord& r = Hot(i);
        if (r.state != SlotState::Active || r.parent != NoParent) continue;
        if (!((r.hasTarget && r.target == key) || (r.hasLink && r.link == key))) continue;
        Kill(i, complete);
        ++killed;
    }
    return killed;
}

bool TweenPool::AnyMatching(const Ref<Object>& key) {
    for (uint32_t i = 0; i < used; ++i) {
        const TweenRecord& r = Hot(i);
        if (r.state != SlotState::Active || r.parent != NoParent) continue;
        if ((r.hasTarget && r.target == key) || (r.hasLink && r.link == key)) return true;
    }
    return false;
}

int TweenPool::KillAll(bool complete) {
    int killed = 0;
    // Tweens that callbacks place in new slots during the loop lie past this count and survive.
    const uint32_t count = used;
    for (uint32_t i = 0; i < count; ++i) {
        const TweenRecord& r = Hot(i);
        if (r.state != SlotState::Active || r.parent != NoParent) continue;
        Kill(i, complete);
        ++killed;
    }
    return killed;
}

}  // namespace Engine::detail
