/*
 * Turns queued platform events into calls on the input and interface systems. Each OnInput drains
 * the platform's queue in order and picks the handling by the event's type; types without a branch
 * are dropped. Size changes, and the first size at construction, go through Resize so that both
 * systems hold the same values.
 */
#include "app/PlatformBridge.h"

#include <type_traits>
#include <variant>

#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace App {

using namespace Engine;

namespace {
RawPhase ToRaw(PointerEvent::Phase p) {
    switch (p) {
        case PointerEvent::Phase::Began:
            return RawPhase::Down;
        case PointerEvent::Phase::Moved:
            return RawPhase::Move;
        case PointerEvent::Phase::Ended:
            return RawPhase::Up;
        case PointerEvent::Phase::Canceled:
            return RawPhase::Cancel;
    }
    // Reached only by a value outside the enumerators, which is treated as a cancel.
    return RawPhase::Cancel;
}
}  // namespace

PlatformBridge::PlatformBridge(Platform& p, InputSystem& in, Ui::UiSystem& u)
    : platform(p), input(in), ui(u) {
    if (GlContext* gl = platform.Gl()) Resize(gl->DrawableWidth(), gl->DrawableHeight());
}

int PlatformBridge::Order() const {
    // Ten below the input system's own order, so events are queued before it processes them.
    return InputSystem::SystemOrder - 10;
}

void PlatformBridge::Resize(int width, int h) {
    // A size without area is ignored and both systems keep the last usable one.
    if (width <= 0 || h <= 0) return;
    input.SetScreenSize(width, h);
    ui.SetScreenSize(width, h);
}

void PlatformBridge::OnInput() {
    for (const PlatformEvent& event : platform.DrainEvents()) {
        std::visit(
            [this](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, PointerEvent>) {
                    input.QueuePointer(e.fingerId, e.position, ToRaw(e.phase), e.isMouse);
                } else if constexpr (std::is_same_v<T, KeyEvent>) {
                    // Repeats of a held key are dropped, so holding it queues one press.
                    if (!e.repeat) input.QueueKey(e.key, e.down);
                } else if constexpr (std::is_same_v<T, WindowEvent>) {
                    if (e.kind == WindowEvent::Kind::Resized ||
                        e.kind == WindowEvent::Kind::FullscreenChanged)
                        Resize(e.width, e.height);
                    else if (e.kind == WindowEvent::Kind::FocusLost || e.kind == WindowEvent::Kind::Minimized)
                        input.QueueCancelAll();
                }
            },
            event);
    }
}

}  // namespace App
