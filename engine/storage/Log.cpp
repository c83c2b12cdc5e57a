#include "engine/storage/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace Engine {

namespace {

struct LogState {
    std::atomic<bool> debugEnabled{false};
    std::mutex mutex;
    std::shared_ptr<const Log::Sink> sink;
};

// Never destroyed: destructors of other statics may still log during shutdown.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (level == LogLevel::Debug && !state.debugEnabled.load(std::memory_order_relaxed)) return;

    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(state.mutex);
        sink = state.sink;
    }
    // The sink runs outside the lock so that it may log or swap sinks itself.
    if (sink) {
        try {
            (*sink)(level, message);
        } catch (...) {
            // A failing sink must not take the caller down; the line is lost.
        }
        return;
    }

    std::string line;
    line.reserve(message.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += message;
    line += '\n';
    // One write per line keeps lines from different threads whole.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::SetDebugEnabled(bool enabled) {
    State().debugEnabled.store(enabled, std::memory_order_relaxed);
}
bool Log::DebugEnabled() {
    return State().debugEnabled.load(std::memory_order_relaxed);
}

void Log::SetSink(Sink sink) {
    std::shared_ptr<const Sink> shared = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(State().mutex);
    State().sink = std::move(shared);
}

void Log::ResetSink() {
    SetSink(Sink{});
}

}  // namespace Engine
