/*
 * Turns raw control changes into the Started, Performed and Canceled events of input actions. An
 * enabled action sits in the hub's list; Dispatch hands each change to OnControl, which matches it
 * against the action's bindings and passes it to OnPress or OnPointerValue, and both report
 * through Raise. Handlers run in the middle of all this and may enable, disable or destroy
 * actions, so the hub keeps its slots in place during a walk, and Raise tells its caller whether
 * the action still exists. ReadVec2 and ReadFloat bypass the events and ask the input system for
 * its present state where a binding allows it.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyStates.h"
#include "engine/time/Time.h"

namespace Engine {

namespace detail {

// An action is listed once at most, since a second entry would make it hear every change twice.
void ActionHub::Register(InputAction* action) {
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) actions.push_back(action);
}

// Unknown actions are ignored, so the destructor can call this whether or not the action was
// enabled.
void ActionHub::Unregister(InputAction* action) {
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it == actions.end()) return;
    if (dispatching > 0) {
        *it = nullptr;  // the dispatch loop walks by index; compact once it is done
        holes = true;
    } else {
        actions.erase(it);
    }
}

// Dispatches can nest when a callback causes another change. Only the outermost one compacts the
// list, because erasing in an inner one would shift the slots under the outer loop's index.
void ActionHub::Dispatch(const ControlChange& change) {
    ++dispatching;
    // Actions enabled by a callback hear from the next change on.
    const size_t count = actions.size();
    for (size_t i = 0; i < count; ++i)
        if (InputAction* a = actions[i]) a->OnControl(change);
    if (--dispatching == 0 && holes) {
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        holes = false;
    }
}

}  // namespace detail

namespace {

std::string Lower(std::string_view s) {
    return KeyStates::Normalize(s);
}

// Strips spaces only, not tabs. The result is a view into the caller's characters and must not
// outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// The hub is held weakly and locked before each use, so an action may outlive the input system.
InputAction::InputAction(std::string name, InputActionType type, InputSystem& system)
    : name(std::move(name)), type(type), hub(system.ActionHub()) {}

// Clearing the shared flag tells any Raise or OnControl of this action still on the stack that its
// members are gone.
InputAction::~InputAction() {
    *alive = false;
    if (auto h = hub.lock()) h->Unregister(this);
}

// The binding is stored only after both strings have been accepted, so a throw leaves the action's
// bindings as they were. The path is kept as it was given, for BindingPaths and the error texts;
// matching uses the trimmed, normalized copy.
InputAction& InputAction::AddBinding(std::string_view path, std::string_view interactions) {
    Binding b;
    b.path = std::string(path);
    const std::string p = Lower(Trim(path));
    static constexpr std::string_view keyboard = "<keyboard>/";
    if (p == "<pointer>/press" || p == "<touchscreen>/primarytouch/press" || p == "<touchscreen>/press" ||
        p == "<mouse>/leftbutton") {
        b.control = Control::Press;
    } else if (p == "<pointer>/position" || p == "<touchscreen>/primarytouch/position" ||
               p == "<touchscreen>/position" || p == "<mouse>/position") {
        b.control = Control::Position;
    } else if (p == "<pointer>/delta" || p == "<touchscreen>/delta" ||
               p == "<touchscreen>/primarytouch/delta" || p == "<mouse>/delta") {
        b.control = Control::Delta;
    } else if (p == "<touchscreen>/primarytouch" || p == "<pointer>") {
        b.control = Control::Touch;
    } else if (p.size() > keyboard.size() && p.compare(0, keyboard.size(), keyboard) == 0) {
        b.control = Control::Key;
        // What follows the prefix names the key: "<keyboard>/space" gives "space". A bare prefix
        // fails the size test above and is rejected as unknown.
        b.key = p.substr(keyboard.size());
    } else {
        throw std::invalid_argument("input action \"" + name + "\": unknown binding path \"" + b.path + "\"");
    }

    const std::string inter = Lower(Trim(interactions));
    if (inter.empty() || inter == "press" || inter == "press()" || inter == "press(behavior=0)") {
        b.behavior = PressBehavior::PressOnly;
    } else if (inter == "press(behavior=1)") {
        b.behavior = PressBehavior::ReleaseOnly;
    } else if (inter == "press(behavior=2)") {
        b.behavior = PressBehavior::PressAndRelease;
    } else {
        throw std::invalid_argument("input action \"" + name + "\": unknown interaction \"" +
                                    std::string(interactions) + "\" on \"" + b.path + "\"");
    }
    // Even a plain "press" is refused on a position, delta or touch binding, where the press
    // behavior is never consulted.
    if (!inter.empty() && b.control != Control::Press && b.control != Control::Key)
        throw std::invalid_argument("input action \"" + name + "\": interaction \"" +
                                    std::string(interactions) + "\" needs a press or key binding, not \"" +
                                    b.path + "\"");
    bindings.push_back(std::move(b));
    return *this;
}

std::vector<std::string> InputAction::BindingPaths() const {
    std::vector<std::string> out;
    for (const Binding& b : bindings) out.push_back(b.path);
    return out;
}

// A Value action enabled while the pointer is already down catches up at once with Started and
// Performed, rather than waiting for the next change. One matching binding is enough, so the loop
// ends there; delta and key bindings do not take part.
void InputAction::Enable() {
    if (enabled) return;
    auto h = hub.lock();
    if (!h) return;  // the input system is gone: nothing could reach the action anyway
    enabled = true;
    phase = InputActionPhase::Waiting;
    h->Register(this);
    if (type != InputActionType::Value || !h->owner) return;
    const PointerState& p = h->owner->Pointer();
    if (!p.pressed) return;
    for (const Binding& b : bindings) {
        if (b.control == Control::Position || b.control == Control::Touch || b.control == Control::Press) {
            const double now = Time::UnscaledTime();
            if (Raise(InputActionPhase::Started, now, p.position, 1.0f) && enabled)
                Raise(InputActionPhase::Performed, now, p.position, 1.0f);
            return;
        }
    }
}

// Work in progress is canceled while `enabled` is still true, so a handler that calls Enable()
// returns early and the action still ends up disabled. If a handler destroys the action, Raise
// returns false and no member may be written.
void InputAction::Disable() {
    if (!enabled) return;
    if (auto h = hub.lock()) h->Unregister(this);
    if (InProgress() && !Raise(InputActionPhase::Canceled, Time::UnscaledTime(), lastVector, 0.0f)) return;
    enabled = false;
    phase = InputActionPhase::Disabled;
}

// The first position, touch or delta binding decides, in the order added. With press and key
// bindings alone, or without an input system, the value of the last event is returned.
Vec2 InputAction::ReadVec2() const {
    auto h = hub.lock();
    if (!h || !h->owner) return lastVector;
    const PointerState& p = h->owner->Pointer();
    for (const Binding& b : bindings) {
        if (b.control == Control::Position || b.control == Control::Touch) return p.position;
        if (b.control == Control::Delta) return p.delta;
    }
    return lastVector;
}

// The first binding that is not a delta decides, giving 1 while its key or the pointer is down and
// 0 otherwise.
float InputAction::ReadFloat() const {
    auto h = hub.lock();
    if (!h || !h->owner) return lastScalar;
    for (const Binding& b : bindings) {
        if (b.control == Control::Key) return h->owner->GetKey(b.key) ? 1.0f : 0.0f;
        if (b.control != Control::Delta) return h->owner->Pointer().pressed ? 1.0f : 0.0f;
    }
    return lastScalar;
}

// Returns false if a handler destroyed the action; the caller must then return without touching a
// member. True does not mean still enabled, so callers check that separately before raising again.
bool InputAction::Raise(InputActionPhase newPhase, double time, const Vec2& vector, float scalar) {
    // Everything is settled before the callbacks run: a handler may disable or even destroy the action.
    if (newPhase == InputActionPhase::Started) startTime = time;
    InputActionContext ctx;
    ctx.action = this;
    ctx.phase = newPhase;
    ctx.time = time;
    // A PassThrough action is performed without a Started before it, so its start time is the
    // event's own time.
    ctx.startTime =
        newPhase == InputActionPhase::Performed && type == InputActionType::PassThrough ? time : startTime;
    ctx.vector = vector;
    ctx.scalar = scalar;
    lastVector = vector;
    lastScalar = scalar;
    // Canceled is passing: an enabled action goes straight back to Waiting, ready for the next
    // press.
    phase = newPhase == InputActionPhase::Canceled && enabled ? InputActionPhase::Waiting : newPhase;
    // A copy on the stack, because the member itself dies with the action.
    const std::shared_ptr<bool> token = alive;
    switch (newPhase) {
        case InputActionPhase::Started:
            Started.Invoke(ctx);
            break;
        case InputActionPhase::Performed:
            Performed.Invoke(ctx);
            break;
        case InputActionPhase::Canceled:
            Canceled.Invoke(ctx);
            break;
        default:
            break;
    }
    return *token;
}

void InputAction::OnControl(const detail::ControlChange& change) {
    using Kind = detail::ControlChange::Kind;
    const std::shared_ptr<bool> token = alive;
    // The index and size are checked anew for each binding, as a callback may add bindings and
    // move their storage. The token is tested first, since `enabled` cannot be read once the
    // action is gone.
    for (size_t i = 0;; ++i) {
        if (!*token || !enabled) return;  // a callback may have disabled or destroyed us
        if (i >= bindings.size()) return;
        const Binding& b = bindings[i];
        switch (b.control) {
            case Control::Press:
                if (change.kind == Kind::PrimaryPress) OnPress(b, true, change);
                if (change.kind == Kind::PrimaryRelease) OnPress(b, false, change);
                break;
            case Control::Key:
                if (change.kind == Kind::Key && change.key == b.key) OnPress(b, change.down, change);
                break;
            default:
                if (change.kind != Kind::Key) OnPointerValue(b, change);
                break;
        }
    }
}

// Press and release give, by behavior: PressOnly, Started and Performed, then Canceled;
// ReleaseOnly, Started, then Performed; PressAndRelease, Started and Performed, then Performed
// with 0 and Canceled. PassThrough skips the phases and performs on both edges, with 1 or 0.
void InputAction::OnPress(const Binding& b, bool down, const detail::ControlChange& change) {
    const Vec2 v = change.position;
    const double t = change.time;
    if (type == InputActionType::PassThrough) {
        Raise(InputActionPhase::Performed, t, v, down ? 1.0f : 0.0f);
        return;
    }
    if (down) {
        if (InProgress()) return;                   // a second binding pressing the same action
        const PressBehavior behavior = b.behavior;  // b dies with the action
        if (!Raise(InputActionPhase::Started, t, v, 1.0f)) return;
        if (behavior != PressBehavior::ReleaseOnly && enabled) Raise(InputActionPhase::Performed, t, v, 1.0f);
        return;
    }
    // A release without a start is dropped, as when the action was enabled with the key already
    // down.
    if (!InProgress()) return;
    if (b.behavior == PressBehavior::PressOnly) {
        Raise(InputActionPhase::Canceled, t, v, 0.0f);
    } else if (b.behavior == PressBehavior::ReleaseOnly) {
        // done once performed: nothing to cancel, ready for the next press
        if (Raise(InputActionPhase::Performed, t, v, 0.0f) && enabled) phase = InputActionPhase::Waiting;
    } else {
        if (Raise(InputActionPhase::Performed, t, v, 0.0f) && enabled)
            Raise(InputActionPhase::Canceled, t, v, 0.0f);
    }
}

void InputAction::OnPointerValue(const Binding& b, const detail::ControlChange& change) {
    using Kind = detail::ControlChange::Kind;
    const double t = change.time;
    const float pressed = change.kind == Kind::PrimaryRelease ? 0.0f : 1.0f;
    Vec2 value = change.position;
    if (b.control == Control::Delta) {
        // A delta exists only while moving; a press has none, a release ends it.
        if (change.kind == Kind::PrimaryRelease && type != InputActionType::PassThrough && InProgress())
            Raise(InputActionPhase::Canceled, t, Vec2(0.0f), 0.0f);
        // After the cancel above the action may be destroyed. A release leaves here, and this test
        // reads only the change, not a member.
        if (change.kind != Kind::PrimaryMove) return;
        value = change.delta;
    }
    if (type == InputActionType::PassThrough) {
        Raise(InputActionPhase::Performed, t, value, pressed);
        return;
    }
    if (change.kind == Kind::PrimaryRelease) {
        if (InProgress()) Raise(InputActionPhase::Canceled, t, value, 0.0f);
        return;
    }
    // The first value both starts and performs the action; later ones only perform it until the
    // release cancels it. A Started handler may have disabled the action, hence the check before
    // Performed.
    if (!InProgress() && !Raise(InputActionPhase::Started, t, value, pressed)) return;
    if (enabled) Raise(InputActionPhase::Performed, t, value, pressed);
}

}  // namespace Engine
