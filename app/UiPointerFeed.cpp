/*
 * Forwards finger down, move and up events from the input system to the interface as pointer
 * calls, flipping the vertical axis on the way.
 */
#include "app/UiPointerFeed.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace App {

using namespace Engine;

UiPointerFeed::UiPointerFeed(InputSystem& input, Ui::UiSystem& ui) {
    InputSystem* in = &input;
    Ui::UiSystem* to = &ui;
    // The height is read at each event: on a screen 1170 high, y 1000 becomes 170.
    auto topLeft = [in](const Finger& f) {
        return Vec2(f.screenPosition.x, in->ScreenSize().y - f.screenPosition.y);
    };
    feed +=
        input.OnFingerDown.Connect([to, topLeft](const Finger& f) { to->PointerDown(f.index, topLeft(f)); });
    feed += input.OnFingerMove.Connect([to, topLeft](const Finger& f) {
        if (f.phase == TouchPhase::Moved) to->PointerMove(f.index, topLeft(f));
    });
    feed += input.OnFingerUp.Connect([to, topLeft](const Finger& f) {
        if (f.phase == TouchPhase::Canceled)
            to->PointerCancel(f.index);
        else
            to->PointerUp(f.index, topLeft(f));
    });
}

}  // namespace App
