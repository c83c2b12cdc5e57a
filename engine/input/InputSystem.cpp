/*
 * Collects pointer and key events under a mutex, then replays them once per frame to update
 * fingers, keys and the polled pointer. OnInput takes the queue, clears the per-frame state and
 * sends each event to ApplyPointer, ApplyKey or CancelEverything. Press, MoveTo and Lift change
 * slots, active and the pointer first and only then raise the finger event, followed by a hub
 * dispatch when the finger is index 0. Slots and active must match position for position, since
 * one offset is used for both.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <utility>

#include "engine/input/InputAction.h"
#include "engine/input/ScreenSpace.h"
#include "engine/time/Time.h"

namespace Engine {

using detail::ControlChange;

InputSystem::InputSystem() : hub(std::make_shared<detail::ActionHub>()) {
    hub->owner = this;
}

InputSystem::~InputSystem() {
    // The hub is shared and can outlive this object, so its back pointer is cleared here rather
    // than left dangling.
    hub->owner = nullptr;
}

void InputSystem::SetScreenSize(int width, int height) {
    std::lock_guard lock(queueMutex);
    screenSize = Vec2(static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height)));
}

Vec2 InputSystem::ScreenSize() const {
    std::lock_guard lock(queueMutex);
    return screenSize;
}

void InputSystem::QueuePointer(int64_t fingerId, Vec2 platformPixelsTopLeft, RawPhase phase, bool isMouse) {
    std::lock_guard lock(queueMutex);
    RawEvent e;
    e.kind = RawEvent::Kind::Pointer;
    e.fingerId = fingerId;
    // Converted on arrival with the size in force then, so a resize later in the frame cannot bend
    // a drag that was already under way.
    e.position = ScreenSpace::FromPlatform(platformPixelsTopLeft, screenSize);
    e.phase = phase;
    e.isMouse = isMouse;
    queue.push_back(std::move(e));
}

void InputSystem::QueueKey(std::string_view name, bool down) {
    std::lock_guard lock(queueMutex);
    RawEvent e;
    e.kind = RawEvent::Kind::Key;
    // Normalized once here, so the name handed to the actions later is already in lower case.
    e.key = KeyStates::Normalize(name);
    e.down = down;
    queue.push_back(std::move(e));
}

void InputSystem::QueueCancelAll() {
    std::lock_guard lock(queueMutex);
    RawEvent e;
    e.kind = RawEvent::Kind::CancelAll;
    queue.push_back(std::move(e));
}

const std::vector<Finger>& InputSystem::ActiveTouches() const {
    if (touchesDirty) {
        touches.clear();
        // Live fingers go in before released ones, and the stable sort keeps that order for equal
        // indices. If finger 0 lifts and a new press takes index 0 in the same frame, the new one
        // is listed first.
        touches.insert(touches.end(), active.begin(), active.end());
        touches.insert(touches.end(), released.begin(), released.end());
        std::stable_sort(touches.begin(), touches.end(),
                         [](const Finger& a, const Finger& b) { return a.index < b.index; });
        touchesDirty = false;
    }
    return touches;
}

const Finger* InputSystem::FingerByIndex(int index) const {
    for (const Finger& f : active)
        if (f.index == index) return &f;
    return nullptr;
}

void InputSystem::OnInput() {
    {
        std::lock_guard lock(queueMutex);
        processing.clear();
        // The lock covers only the swap. Handlers run without it, so they can queue more input
        // without deadlocking, and those events land in the other buffer. Swapping also lets the
        // two vectors reuse their storage.
        std::swap(processing, queue);
    }
    const double now = Time::UnscaledTime();
    BeginFrame();

    for (const RawEvent& e : processing) {
        switch (e.kind) {
            case RawEvent::Kind::Pointer:
                ApplyPointer(e, now);
                break;
            case RawEvent::Kind::Key:
                ApplyKey(e, now);
                break;
            case RawEvent::Kind::CancelAll:
                CancelEverything(now);
                break;
        }
    }

    // A finger that is down and had nothing to say this frame still reports, so listeners can tell
    // "held still" from "gone". Handlers cannot add or lift fingers now (their input is queued for
    // the next frame), so walking by position is safe.
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (s.changed) continue;
        s.finger.phase = TouchPhase::Stationary;
        s.finger.delta = Vec2(0.0f);
        active[i] = s.finger;
        touchesDirty = true;
        const Finger copy = s.finger;
        OnFingerMove.Invoke(copy);
    }
    // Needed even when no pointer event came: it brings the delta back to zero on a quiet frame,
    // and it is the only refresh after CancelEverything.
    RefreshPointer();
}

void InputSystem::BeginFrame() {
    released.clear();
    for (Slot& s : slots) {
        s.changed = false;
        s.finger.delta = Vec2(0.0f);
    }
    // Copies the zeroed deltas into the mirror; phases stay as they were until an event or the
    // stationary pass replaces them.
    for (size_t i = 0; i < slots.size(); ++i) active[i] = slots[i].finger;
    touchesDirty = true;
    keys.BeginFrame();
    // RefreshPointer measures the frame's delta from this point, so several moves in one frame add
    // up.
    pointerFrameStart = pointer.position;
    pointer.pressedThisFrame = false;
    pointer.releasedThisFrame = false;
}

InputSystem::Slot* InputSystem::FindSlot(int64_t fingerId, bool isMouse) {
    for (Slot& s : slots)
        if (s.finger.fingerId == fingerId && s.finger.isMouse == isMouse) return &s;
    return nullptr;
}

int InputSystem::FreeIndex() const {
    // slots are kept in index order, so the first gap is the lowest free index
    int expected = 0;
    // With indices 0 and 2 in use, 0 matches, then 2 differs from the expected 1, so 1 is
    // returned. With no gap the result is the number of slots.
    for (const Slot& s : slots) {
        if (s.finger.index != expected) break;
        ++expected;
    }
    return expected;
}

void InputSystem::ApplyPointer(const RawEvent& e, double now) {
    Slot* slot = FindSlot(e.fingerId, e.isMouse);
    switch (e.phase) {
        case RawPhase::Down:
            if (slot)
                MoveTo(*slot, e.position, now);  // a repeated down is a move, not a second finger
            else
                Press(e, now);
            break;
        case RawPhase::Move:
            // A move for a pointer that is not down changes no finger; for the mouse it still
            // counts as hover below.
            if (slot) MoveTo(*slot, e.position, now);
            break;
        case RawPhase::Up:
        case RawPhase::Cancel:
            if (slot) {
                const size_t at = static_cast<size_t>(slot - slots.data());
                Lift(at, e.position, e.phase == RawPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled, now);
            }
            break;
    }
    // From here slot is only tested for null, because Lift may have erased the element it pointed
    // to.
    if (e.isMouse && !slot) lastPosition = e.position;  // hover, or the mouse under a touch
    // Finger 0 overrides the hover position just stored, so a mouse moving under a touch does not
    // drag the primary pointer along.
    if (const Finger* primary = FingerByIndex(0)) lastPosition = primary->screenPosition;
    RefreshPointer();
}

void InputSystem::Press(const RawEvent& e, double now) {
    Slot s;
    // Marks the finger as heard from, so the stationary pass does not replace Began in its first
    // frame.
    s.changed = true;
    Finger& f = s.finger;
    f.index = FreeIndex();
    f.fingerId = e.fingerId;
    f.isMouse = e.isMouse;
    f.phase = TouchPhase::Began;
    f.screenPosition = e.position;
    f.startScreenPosition = e.position;
    f.startTime = now;
    f.time = now;
    // Finds the place that keeps slots sorted by index, which FreeIndex relies on. With 0 and 2
    // down, a new finger 1 goes in at position 1, and the mirror gets it at the same position.
    auto it = std::lower_bound(slots.begin(), slots.end(), f.index,
                               [](const Slot& a, int index) { return a.finger.index < index; });
    const size_t at = static_cast<size_t>(it - slots.begin());
    slots.insert(it, s);
    active.insert(active.begin() + static_cast<std::ptrdiff_t>(at), f);
    touchesDirty = true;
    if (f.index == 0) {
        pointer.pressed = true;
        pointer.pressedThisFrame = true;
        pointer.position = f.screenPosition;
    }
    const Finger copy = f;
    OnFingerDown.Invoke(copy);
    if (copy.index == 0) NotifyPrimary(ControlChange::Kind::PrimaryPress, copy, now);
}

void InputSystem::MoveTo(Slot& slot, const Vec2& position, double now) {
    Finger& f = slot.finger;
    const Vec2 step = position - f.screenPosition;
    // A report of the same spot is no movement; the stationary pass covers it if nothing else comes.
    if (step == Vec2(0.0f)) return;
    // The finger's delta sums the whole frame, while actions get this step alone. Moves of 3 and
    // then 4 pixels leave a delta of 7, but dispatch 3 and 4.
    f.delta += step;
    f.screenPosition = position;
    f.time = now;
    // A finger pressed and moved in the same frame keeps Began, so code that polls phases does not
    // miss the press.
    const bool beganThisFrame = slot.changed && f.phase == TouchPhase::Began;
    if (!beganThisFrame) f.phase = TouchPhase::Moved;
    slot.changed = true;
    const size_t at = static_cast<size_t>(&slot - slots.data());
    active[at] = f;
    touchesDirty = true;
    const Finger copy = f;
    if (copy.index == 0) pointer.position = copy.screenPosition;
    OnFingerMove.Invoke(copy);
    if (copy.index == 0) {
        ControlChange c;
        c.kind = ControlChange::Kind::PrimaryMove;
        c.position = copy.screenPosition;
        c.delta = step;
        c.time = now;
        hub->Dispatch(c);
    }
}

void InputSystem::Lift(size_t at, const Vec2& position, TouchPhase phase, double now) {
    // Copied out, and position read in full, before the erase below: CancelEverything passes a
    // reference into the very slot that is removed.
    Finger f = slots[at].finger;
    f.delta += position - f.screenPosition;
    f.screenPosition = position;
    f.phase = phase;
    f.time = now;
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(at));
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(at));
    released.push_back(f);
    touchesDirty = true;
    if (f.index == 0) {
        pointer.pressed = false;
        pointer.releasedThisFrame = true;
        pointer.position = f.screenPosition;
        // Keeps the primary pointer where finger 0 left the screen, since RefreshPointer falls
        // back to this once no finger 0 is down.
        lastPosition = f.screenPosition;
    }
    OnFingerUp.Invoke(f);
    if (f.index == 0) NotifyPrimary(ControlChange::Kind::PrimaryRelease, f, now);
}

void InputSystem::ApplyKey(const RawEvent& e, double now) {
    // Repeats of a held key, and releases of a key that is not held, stop here and never reach the
    // actions.
    if (!keys.Apply(e.key, e.down)) return;
    ControlChange c;
    c.kind = ControlChange::Kind::Key;
    // Only a view: the text lives in the processing list, which is not cleared until the next
    // OnInput.
    c.key = e.key;
    c.down = e.down;
    c.time = now;
    hub->Dispatch(c);
}

void InputSystem::CancelEverything(double now) {
    // Lifts from the back, so finger 0 goes last if it is down. Each finger is passed its own
    // position, so canceling adds no movement to its delta.
    while (!slots.empty())
        Lift(slots.size() - 1, slots.back().finger.screenPosition, TouchPhase::Canceled, now);
    // Keys come up one by one so bound actions hear about each.
    for (const std::string& k : keys.ReleaseAll()) {
        ControlChange c;
        c.kind = ControlChange::Kind::Key;
        c.key = k;
        c.down = false;
        c.time = now;
        hub->Dispatch(c);
    }
}

void InputSystem::NotifyPrimary(ControlChange::Kind kind, const Finger& f, double now) {
    // The delta stays zero for press and release; a last jump before lifting shows in the finger's
    // own delta instead.
    ControlChange c;
    c.kind = kind;
    c.position = f.screenPosition;
    c.time = now;
    hub->Dispatch(c);
}

void InputSystem::RefreshPointer() {
    if (const Finger* f = FingerByIndex(0))
        pointer.position = f->screenPosition;
    else
        pointer.position = lastPosition;
    // Starting the frame at (100, 100) and standing at (130, 90) gives (30, -10), however many
    // events lay between.
    pointer.delta = pointer.position - pointerFrameStart;
}

}  // namespace Engine
