#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace Engine {

class InputSystem;
class InputAction;

// Button: pressed or not. Value: a value that starts when it is first actuated, performs on every
// change and cancels when it goes back to rest. PassThrough: every change performs, nothing starts.
enum class InputActionType { Button, Value, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// What a callback receives. Times are unscaled seconds of the frame the change arrived in.
struct InputActionContext {
    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0;
    double startTime = 0;
    Vec2 vector{0.0f};  // position or delta for pointer controls
    float scalar = 0;   // 1 while a press is held

    Vec2 ReadVec2() const { return vector; }
    float ReadFloat() const { return scalar; }
    bool ReadButton() const { return scalar >= 0.5f; }
};

namespace detail {
// One change of a control the action maps can bind to, raised by the input system while it works
// through the frame's events. "Primary" is finger 0 (the mouse counts while its button is held).
struct ControlChange {
    enum class Kind { PrimaryPress, PrimaryMove, PrimaryRelease, Key } kind = Kind::PrimaryMove;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};  // of this change
    std::string_view key;
    bool down = false;
    double time = 0;
};

// The enabled actions of one input system. Actions hold it weakly, so an action map may outlive
// the system (or the other way round) without dangling.
struct ActionHub {
    InputSystem* owner = nullptr;
    std::vector<InputAction*> actions;
    int dispatching = 0;
    bool holes = false;

    void Register(InputAction* action);
    void Unregister(InputAction* action);
    void Dispatch(const ControlChange& change);
};
}  // namespace detail

// A named action bound to pointer or key controls. Binding paths (case-insensitive):
//   press:     "<Pointer>/press", "<Touchscreen>/primaryTouch/press", "<Touchscreen>/press",
//              "<Mouse>/leftButton"
//   position:  "<Pointer>/position", "<Touchscreen>/primaryTouch/position", "<Touchscreen>/position",
//              "<Mouse>/position"
//   delta:     "<Pointer>/delta", "<Touchscreen>/delta", "<Touchscreen>/primaryTouch/delta",
//              "<Mouse>/delta"
//   the touch: "<Touchscreen>/primaryTouch", "<Pointer>" (changes on press, move and release)
//   keys:      "<Keyboard>/<key name>"
// Interactions for press and key bindings: "" or "Press" / "Press(behavior=0)" (perform on press,
// cancel on release), "Press(behavior=1)" (start on press, perform on release),
// "Press(behavior=2)" (perform on press and again on release, then cancel).
// An unknown path or interaction throws std::invalid_argument naming it.
class InputAction {
public:
    InputAction(std::string name, InputActionType type, InputSystem& system);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    InputAction& AddBinding(std::string_view path, std::string_view interactions = {});

    const std::string& Name() const { return name; }
    InputActionType Type() const { return type; }
    std::vector<std::string> BindingPaths() const;

    // Enabling a Value action while its control is already actuated starts it at once (an initial
    // state check); disabling an action that has started cancels it.
    void Enable();
    void Disable();
    bool Enabled() const { return enabled; }
    InputActionPhase Phase() const { return phase; }

    // The live value of the bound control, read from the input system (the last value seen once the
    // system is gone).
    Vec2 ReadVec2() const;
    float ReadFloat() const;
    bool IsPressed() const { return ReadFloat() >= 0.5f; }

    Event<const InputActionContext&> Started;
    Event<const InputActionContext&> Performed;
    Event<const InputActionContext&> Canceled;

private:
    friend struct detail::ActionHub;
    enum class Control { Press, Position, Delta, Touch, Key };
    enum class PressBehavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };
    struct Binding {
        std::string path;
        Control control = Control::Press;
        std::string key;  // normalized, for Control::Key
        PressBehavior behavior = PressBehavior::PressOnly;
    };

    void OnControl(const detail::ControlChange& change);
    void OnPress(const Binding& b, bool down, const detail::ControlChange& change);
    void OnPointerValue(const Binding& b, const detail::ControlChange& change);
    // Returns false when a callback destroyed the action: the caller must not touch it again.
    bool Raise(InputActionPhase newPhase, double time, const Vec2& vector, float scalar);
    bool InProgress() const {
        return phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
    }

    std::string name;
    InputActionType type;
    std::vector<Binding> bindings;
    std::weak_ptr<detail::ActionHub> hub;
    bool enabled = false;
    InputActionPhase phase = InputActionPhase::Disabled;
    double startTime = 0;
    Vec2 lastVector{0.0f};
    float lastScalar = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // false once destroyed
};

}  // namespace Engine
