#pragma once

#include <string>
#include <string_view>

#include "engine/storage/Log.h"

namespace Game {

// The studio's switchable debug line: a coloured title, then the message in the same colour. It
// goes to the engine's debug level, which release builds leave switched off.
inline void FxDebugLog(std::string_view message, std::string_view hexColor) {
    std::string line = "<color=#";
    line += hexColor;
    line += "> <<VANTOR>> </color> <color=#";
    line += hexColor;
    line += ">";
    line += message;
    line += "</color>";
    Engine::Log::Debug(line);
}

inline constexpr std::string_view FxDebugRed = "FF0000";

}  // namespace Game
