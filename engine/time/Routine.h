#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// What a routine can wait for: `co_await WaitForSeconds{1.5f};`
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct FixedStep {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

namespace detail {
struct RoutineTask;
}

// The return type of a routine (a C++20 coroutine). A routine does nothing until a scheduler starts
// it; then it runs at once up to its first wait. Another routine can `co_await` it to run it nested
// and continue when it ends.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    // Owns the nested routine while the parent waits on it: if the parent is stopped meanwhile,
    // destroying its frame destroys this awaiter and with it the nested routine.
    struct NestedAwaiter {
        Handle child;
        explicit NestedAwaiter(Handle h) : child(h) {}
        NestedAwaiter(NestedAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(NestedAwaiter&&) = delete;
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        Handle continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(FixedStep);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        NestedAwaiter await_transform(Routine&& nested) { return NestedAwaiter{nested.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

class RoutineScheduler;

// Names a started routine. Stop() is idempotent; a handle to a finished routine is simply not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, uint64_t id) : scheduler(scheduler), id(id) {}
    bool IsRunning() const;
    void Stop();
    uint64_t Id() const { return id; }
    explicit operator bool() const { return IsRunning(); }

private:
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
};

// A call that happens after a delay, on scaled or real time; Cancel() stops it before it fires.
class DelayedCall {
public:
    DelayedCall() = default;
    explicit DelayedCall(RoutineHandle h) : handle(h) {}
    void Cancel() { handle.Stop(); }
    bool IsPending() const { return handle.IsRunning(); }

private:
    RoutineHandle handle;
};

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedStep, Until, While };

struct RoutineTask {
    uint64_t id = 0;
    const void* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int64_t frameStamp = 0;
    int64_t fixedStamp = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool done = false;
};
}  // namespace detail

// Runs routines in the frame's phases. Routines belong to an owner (a component): stopping the owner
// stops all of them, nested ones included. Stopping a routine from inside itself is safe: its frame is
// freed once it has suspended.
class RoutineScheduler {
public:
    enum class Phase { FixedStep, Frame, EndOfFrame };

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    DelayedCall Delay(float seconds, std::function<void()> call, const void* owner = nullptr,
                      bool realtime = false);
    void Stop(uint64_t id);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(uint64_t id) const;
    size_t RunningCount() const;
    size_t CountOwnedBy(const void* owner) const;

    void Tick(Phase phase);

private:
    bool Due(const detail::RoutineTask& t, Phase phase) const;
    void Resume(detail::RoutineTask& t);
    void Finish(detail::RoutineTask& t);
    void Compact();

    std::vector<std::unique_ptr<detail::RoutineTask>> tasks;
    std::unordered_map<uint64_t, detail::RoutineTask*> byId;
    std::unordered_map<const void*, int> ownedCount;
    uint64_t nextId = 0;
    int tickDepth = 0;
    bool needsCompact = false;
};

}  // namespace Engine
