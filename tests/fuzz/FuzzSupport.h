#pragma once

// What every fuzz target shares: the log kept quiet (warnings about bad input are the expected
// answer, printing a million of them is not), and the input as text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/storage/Log.h"

namespace FuzzSupport {

inline void QuietLog() {
    static const bool once = [] {
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace FuzzSupport
