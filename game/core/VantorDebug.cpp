/*
 * Puts a message in rich-text colour tags behind a fixed title, and builds that string only once
 * the engine log's debug channel reports itself on.
 */
#include "game/core/VantorDebug.h"

#include "engine/storage/Log.h"

namespace VantorCore {

std::string VantorDebug::Format(std::string_view message, std::string_view messageColor) {
    std::string out = "<color=#";
    out += TitleColor;
    out += "> <<VANTOR>> </color> <color=#";
    out += messageColor;
    out += ">";
    out += message;
    out += "</color>";
    return out;
}

void VantorDebug::Log(std::string_view message, std::string_view messageColor) {
    if (Engine::Log::DebugEnabled()) Engine::Log::Debug(Format(message, messageColor));
}

}  // namespace VantorCore
