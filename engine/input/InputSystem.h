#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/input/Finger.h"
#include "engine/input/InputAction.h"
#include "engine/input/KeyStates.h"
#include "engine/math/Math.h"

namespace Engine {

// What the platform says happened to a pointer.
enum class RawPhase { Down, Move, Up, Cancel };

// The primary pointer, for code that polls rather than listens: finger 0 while it is down (the
// mouse is finger 0 when no touch holds that slot), otherwise the mouse's hover position.
struct PointerState {
    Vec2 position{0.0f};
    Vec2 delta{0.0f};  // since the previous frame
    bool pressed = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// Turns the raw pointer and key events the platform queued during a frame into that frame's input
// state, in the input phase of the frame (before any fixed step or Update). Handlers of the finger
// events run there, one event stream per frame in arrival order, followed by one OnFingerMove per
// finger that is down and did not change (phase Stationary), in index order.
//
// Queue* may be called from any thread; everything else belongs to the game thread. Events queued
// by a handler during processing belong to the next frame.
class InputSystem final : public FrameSystem {
public:
    static constexpr int SystemOrder = -1000;

    InputSystem();
    ~InputSystem() override;

    int Order() const override { return SystemOrder; }
    void OnInput() override;

    // ---- the platform's side -----------------------------------------------------------------
    void SetScreenSize(int width, int height);
    Vec2 ScreenSize() const;
    // Positions in platform pixels, origin top-left, y down; converted with the current screen size.
    void QueuePointer(int64_t fingerId, Vec2 platformPixelsTopLeft, RawPhase phase, bool isMouse);
    void QueueKey(std::string_view name, bool down);
    // Focus lost: every finger down is canceled and every held key released in the next frame.
    void QueueCancelAll();

    // ---- the game's side ---------------------------------------------------------------------
    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerMove;  // moved, or stationary for a whole frame
    Event<const Finger&> OnFingerUp;    // phase Ended or Canceled

    // Fingers that are down, in index order. During a handler this is the state after the events
    // processed so far (a lifted finger has already left it).
    const std::vector<Finger>& ActiveFingers() const { return active; }
    // The fingers down plus those that ended or were canceled this frame, in index order.
    const std::vector<Finger>& ActiveTouches() const;
    int TouchCount() const { return static_cast<int>(ActiveTouches().size()); }
    const Finger* FingerByIndex(int index) const;

    const PointerState& Pointer() const { return pointer; }

    bool GetKey(std::string_view name) const { return keys.Held(name); }
    bool GetKeyDown(std::string_view name) const { return keys.DownThisFrame(name); }
    bool GetKeyUp(std::string_view name) const { return keys.UpThisFrame(name); }

    // The action maps hang off this; see InputActionMap.
    const std::shared_ptr<detail::ActionHub>& ActionHub() const { return hub; }

private:
    struct RawEvent {
        enum class Kind { Pointer, Key, CancelAll } kind = Kind::Pointer;
        int64_t fingerId = 0;
        Vec2 position{0.0f};  // already in game screen space
        RawPhase phase = RawPhase::Move;
        bool isMouse = false;
        bool down = false;
        std::string key;
    };
    struct Slot {
        Finger finger;
        bool changed = false;  // had an event this frame
    };

    void BeginFrame();
    void ApplyPointer(const RawEvent& e, double now);
    void ApplyKey(const RawEvent& e, double now);
    void CancelEverything(double now);
    void Press(const RawEvent& e, double now);
    void MoveTo(Slot& slot, const Vec2& position, double now);
    void Lift(size_t activeIndex, const Vec2& position, TouchPhase phase, double now);
    int FreeIndex() const;
    Slot* FindSlot(int64_t fingerId, bool isMouse);
    void RefreshPointer();
    void NotifyPrimary(detail::ControlChange::Kind kind, const Finger& f, double now);

    mutable std::mutex queueMutex;
    std::vector<RawEvent> queue;
    std::vector<RawEvent> processing;
    Vec2 screenSize{0.0f};

    std::vector<Slot> slots;       // fingers down, in index order
    std::vector<Finger> active;    // mirror of slots, handed out
    std::vector<Finger> released;  // ended or canceled this frame
    mutable std::vector<Finger> touches;
    mutable bool touchesDirty = true;
    Vec2 lastPosition{0.0f};  // of the mouse or finger 0, whichever moved last
    Vec2 pointerFrameStart{0.0f};
    PointerState pointer;
    KeyStates keys;
    std::shared_ptr<detail::ActionHub> hub;
};

}  // namespace Engine
