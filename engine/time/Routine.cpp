/*
 * Runs coroutines as cooperative tasks inside the frame loop. Start takes over a routine's frame
 * and runs it to its first wait; awaiting a wait type records in the shared RoutineTask what it
 * waits for, and Tick later asks Due and calls Resume. The task's leaf is the innermost nested
 * routine, the one to resume, while its root owns the whole chain. Finish destroys the frames at
 * once, but the task record stays until Compact runs with no tick or first run in progress.
 */
#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace Engine {

using detail::RoutineTask;
using detail::WaitKind;

namespace {
// The stamps hold the frame and fixed step in which the wait began. Due compares them with the
// current counts, so a NextFrame wait begun in frame 7 is not met before frame 8.
std::suspend_always Record(RoutineTask* t, WaitKind kind) {
    t->wait = kind;
    t->frameStamp = Time::FrameCount();
    t->fixedStamp = Time::FixedStepCount();
    return {};
}

// While the depth is above zero Compact does nothing, so task references held by Start and Tick
// stay valid. The destructor restores the depth even when a routine's exception passes through.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

// The parameters are taken by value because they live in the coroutine frame, which outlasts the
// call that created it.
Routine DelayedRoutine(float seconds, bool realtime, std::function<void()> call) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    call();
}
}  // namespace

// A finished nested routine hands control straight to its parent without going back through the
// scheduler. A root has no continuation, so it marks the task done and returns to whoever resumed
// it. The frame itself stays allocated here; the awaiter or Finish destroys it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    p.task->done = true;
    return std::noop_coroutine();
}

// The child shares its parent's task, so waits inside it are recorded where the scheduler looks.
// Returning the child's handle starts it immediately.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.task = parent.promise().task;
    cp.continuation = parent;
    cp.task->leaf = child;
    return child;
}

// The error is copied out first because it lives in the child's frame, and the handle is cleared
// so the awaiter's destructor does not destroy that frame again. Rethrowing here lets the parent
// catch a nested failure around its co_await.
void Routine::NestedAwaiter::await_resume() {
    if (!child) return;
    std::exception_ptr error = child.promise().error;
    child.destroy();
    child = {};
    if (error) std::rethrow_exception(error);
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // At time 10, a wait of 1.5 seconds sets wakeAt to 11.5. A zero or negative wait still lasts
    // until a later frame because of the stamp check in Due.
    task->wakeAt = Time::TimeSinceStart() + w.seconds;
    return Record(task, WaitKind::Seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    task->wakeAt = Time::RealtimeSinceStartup() + w.seconds;
    return Record(task, WaitKind::SecondsRealtime);
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return Record(task, WaitKind::NextFrame);
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    return Record(task, WaitKind::EndOfFrame);
}
std::suspend_always Routine::promise_type::await_transform(FixedStep) {
    return Record(task, WaitKind::FixedStep);
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    task->condition = std::move(w.condition);
    return Record(task, WaitKind::Until);
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    task->condition = std::move(w.condition);
    return Record(task, WaitKind::While);
}

bool RoutineHandle::IsRunning() const {
    return scheduler && scheduler->IsRunning(id);
}
void RoutineHandle::Stop() {
    if (scheduler) scheduler->Stop(id);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

// An empty routine yields a default handle, which is never running. Ids start at 1, so a default
// handle's id of 0 matches no task.
RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = ++nextId;
    task->owner = owner;
    task->root = h;
    task->leaf = h;
    h.promise().task = task.get();
    RoutineTask& t = *task;
    byId[t.id] = &t;
    if (owner) ++ownedCount[owner];
    tasks.push_back(std::move(task));
    // Copied now because a routine that ends in its first run is freed by Compact below, leaving t
    // dangling.
    const uint64_t id = t.id;
    {
        // The vector may grow during the first run; tasks are only removed outside of runs.
        DepthGuard guard(tickDepth);
        Resume(t);
    }
    Compact();
    return RoutineHandle(this, id);
}

DelayedCall RoutineScheduler::Delay(float seconds, std::function<void()> call, const void* owner,
                                    bool realtime) {
    return DelayedCall(Start(DelayedRoutine(seconds, realtime, std::move(call)), owner));
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    auto it = byId.find(id);
    return it != byId.end() && !it->second->done && !it->second->stopped;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& t : tasks)
        if (!t->done && !t->stopped) ++n;
    return n;
}

size_t RoutineScheduler::CountOwnedBy(const void* owner) const {
    auto it = ownedCount.find(owner);
    return it == ownedCount.end() ? 0 : static_cast<size_t>(it->second);
}

// A routine that is executing cannot have its frame destroyed under it, so it is only marked;
// Resume calls Finish once it suspends. A suspended one is finished here.
void RoutineScheduler::Stop(uint64_t id) {
    auto it = byId.find(id);
    if (it == byId.end()) return;
    RoutineTask& t = *it->second;
    if (t.done || t.stopped) return;
    t.stopped = true;
    if (!t.running) Finish(t);
}

// A null owner stops nothing; unowned routines end through Stop or StopEverything. The finished
// records stay in the list until a later call reaches Compact.
void RoutineScheduler::StopAll(const void* owner) {
    if (!owner || CountOwnedBy(owner) == 0) return;
    for (size_t i = 0; i < tasks.size(); ++i) {
        RoutineTask& t = *tasks[i];
        if (t.owner == owner && !t.done && !t.stopped) {
            t.stopped = true;
            if (!t.running) Finish(t);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < tasks.size(); ++i) {
        RoutineTask& t = *tasks[i];
        if (!t.done && !t.stopped) {
            t.stopped = true;
            if (!t.running) Finish(t);
        }
    }
    Compact();
}

// Timed and predicate waits are tested only in the Frame phase. An EndOfFrame wait has no stamp
// check, so one begun during Frame is met in the same frame. An empty condition never satisfies
// Until but satisfies While at once.
bool RoutineScheduler::Due(const RoutineTask& t, Phase phase) const {
    switch (t.wait) {
        case WaitKind::NextFrame:
            return phase == Phase::Frame && t.frameStamp < Time::FrameCount();
        case WaitKind::Seconds:
            return phase == Phase::Frame && t.frameStamp < Time::FrameCount() &&
                   Time::TimeSinceStart() >= t.wakeAt;
        case WaitKind::SecondsRealtime:
            return phase == Phase::Frame && t.frameStamp < Time::FrameCount() &&
                   Time::RealtimeSinceStartup() >= t.wakeAt;
        case WaitKind::EndOfFrame:
            return phase == Phase::EndOfFrame;
        case WaitKind::FixedStep:
            return phase == Phase::FixedStep && t.fixedStamp < Time::FixedStepCount();
        case WaitKind::Until:
            return phase == Phase::Frame && t.condition && t.condition();
        case WaitKind::While:
            return phase == Phase::Frame && (!t.condition || !t.condition());
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(RoutineTask& t) {
    // The old wait is cleared before resuming because the routine records its next one during the
    // call; clearing afterwards would erase it.
    t.wait = WaitKind::None;
    t.condition = nullptr;
    t.running = true;
    t.leaf.resume();
    t.running = false;
    // The error must be fetched before Finish destroys the root's promise, and it is rethrown last
    // so the bookkeeping is complete when it reaches the caller.
    std::exception_ptr error;
    if (t.done && t.root) error = t.root.promise().error;
    if (t.done || t.stopped) Finish(t);
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::Finish(RoutineTask& t) {
    // Set before the frame is destroyed, so a destructor in it that stops this same routine
    // returns early and does not finish it twice.
    t.done = true;
    t.wait = WaitKind::None;
    t.condition = nullptr;
    if (t.root) {
        // Destroying the root frame destroys the nested routines it is waiting on as well.
        Routine::Handle root = std::exchange(t.root, {});
        t.leaf = {};
        root.destroy();
    }
    // The entry goes away with the owner's last routine, which lets StopAll skip scanning the
    // tasks for owners that have none.
    if (t.owner) {
        auto it = ownedCount.find(t.owner);
        if (it != ownedCount.end() && --it->second <= 0) ownedCount.erase(it);
    }
    needsCompact = true;
}

void RoutineScheduler::Tick(Phase phase) {
    {
        DepthGuard guard(tickDepth);
        // Only the routines that exist now take part: one started during this tick has already run up to
        // its first wait, and one resumed here that waits again is not resumed twice.
        const size_t count = tasks.size();
        for (size_t i = 0; i < count; ++i) {
            RoutineTask& t = *tasks[i];
            // The running test matters when a routine itself calls Tick: resuming a coroutine that
            // is not suspended is undefined behaviour.
            if (t.done || t.stopped || t.running) continue;
            if (Due(t, phase)) Resume(t);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (tickDepth > 0 || !needsCompact) return;
    needsCompact = false;
    // The id is erased inside the predicate, while the record is still alive, so byId never keeps
    // a pointer to a freed task.
    auto it = std::remove_if(tasks.begin(), tasks.end(), [this](const std::unique_ptr<RoutineTask>& t) {
        if (!t->done) return false;
        byId.erase(t->id);
        return true;
    });
    tasks.erase(it, tasks.end());
}

}  // namespace Engine
