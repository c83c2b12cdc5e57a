#pragma once

#include <string>
#include <string_view>

namespace VantorCore {

// The studio's switchable debug log: "<color=#TITLE> <<VANTOR>> </color> <color=#MSG>message</color>",
// written through the engine log's debug channel, so it costs nothing while the switch is off (as in
// release builds).
class VantorDebug {
public:
    static constexpr std::string_view TitleColor = "FFA500";
    static constexpr std::string_view Red = "FF0000";
    static constexpr std::string_view White = "FFFFFF";

    static std::string Format(std::string_view message, std::string_view messageColor = White);
    static void Log(std::string_view message, std::string_view messageColor = White);
};

}  // namespace VantorCore
