/*
 * Keeps one instance, built on first use; Reset overwrites it, so earlier references stay valid.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Current() = RenderSettings{};
}

}  // namespace Engine
