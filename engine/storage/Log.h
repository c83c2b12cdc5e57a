#pragma once

#include <functional>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Returns "debug", "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

// The game's one log. Lines go to stderr as "[warning] text" unless a sink is installed, in which
// case the sink receives them instead (tests capture warnings this way). Debug lines are dropped
// unless the debug switch is on, so they cost a branch when off. Safe to call from any thread and
// from inside a sink.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static void SetDebugEnabled(bool enabled);
    static bool DebugEnabled();

    // An empty function puts stderr back.
    static void SetSink(Sink sink);
    static void ResetSink();
};

}  // namespace Engine
