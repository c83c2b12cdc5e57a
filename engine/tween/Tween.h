#pragma once

// Tween handles. A handle is a small value (see TweenId): copy it, keep it, compare it; every call
// on a handle whose tween is gone (completed, killed, or its World closed) does nothing and queries
// answer as for a dead tween.
//
// Setters return the handle, so creation reads as one sentence:
//   Tween t = Tweens::DoMove(transform, target, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f)
//                 .SetLoops(2, LoopType::Yoyo).OnComplete([] { ... });
//
// Lifetime, in the order the callbacks run:
//   OnStart        once, when the tween first starts playing (after its delay); start values are
//                  read from the target at that moment, so chained tweens start where others ended
//   OnUpdate       after every step that applied a value
//   OnStepComplete each time a loop ends (the last loop included)
//   OnComplete     once, when the last loop ends, or on Complete() / Kill(true)
//   OnKill         once, when the tween dies for any reason: completed (with auto-kill, the
//                  default), Kill(), Tweens::Kill, or its owner or target destroyed. After OnKill
//                  the handle reads IsActive() == false.
// Complete() and Kill(true) jump straight to the end value of the last loop (for Yoyo with an even
// count, the start value): OnComplete then OnKill run, OnUpdate and OnStepComplete do not. An
// endless tween completes at the end of its current loop.
//
// Tweens placed in a Sequence are played by it: their own controls (Play, Pause, Kill, ...) are
// ignored, as are their SetUpdate and an endless loop count (played once); their callbacks run.

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace Engine {

class Object;

template <class Self>
class TweenControls {
public:
    // Shape.
    Self SetEase(Ease ease) const;
    Self SetEase(Ease ease, float overshootOrAmplitude) const;
    Self SetEase(Ease ease, float overshootOrAmplitude, float period) const;
    // The curve is evaluated across its key times: progress 0 at its first key, 1 at its last.
    Self SetEase(const Curve& curve) const;
    Self SetEase(EaseFunction ease) const;
    // Seconds before the first loop; later loops follow one another without it.
    Self SetDelay(float seconds) const;
    // count -1 loops for ever. Changing loops after the tween started is refused.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    // true: driven by unscaled time, so it keeps playing while the game is paused (time scale 0).
    Self SetUpdate(bool unscaledTime) const;
    // The end value given at creation is an offset from the start value read when the tween starts.
    Self SetRelative(bool relative = true) const;
    // Without auto-kill a completed tween stays alive at its end, ready for Restart().
    Self SetAutoKill(bool autoKill) const;
    // The object Tweens::Kill(target) finds this tween by; its death also kills the tween. A Transform
    // tween keeps writing to its Transform and still answers to it: this replaces its owner.
    Self SetTarget(Object* target) const;
    // The owner whose destruction kills the tween (OnKill runs, OnComplete does not). A tween of a
    // Transform is linked to that Transform's GameObject unless told otherwise.
    Self SetLink(Object* owner) const;

    // Callbacks (one of each; setting again replaces).
    Self OnStart(TweenCallback callback) const;
    Self OnUpdate(TweenCallback callback) const;
    Self OnStepComplete(TweenCallback callback) const;
    Self OnComplete(TweenCallback callback) const;
    Self OnKill(TweenCallback callback) const;

    // Queries.
    bool IsActive() const;
    bool IsPlaying() const;   // active, not paused, not yet complete
    bool IsComplete() const;  // reached its end (only seen with auto-kill off, or inside callbacks)
    // Seconds played, without the delay; with includeLoops false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity for endless loops); 0 for a dead tween.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;

    // Control.
    Self Pause() const;
    Self Play() const;
    // Back to the start value and playing again, its delay included unless told otherwise.
    Self Restart(bool includeDelay = true) const;
    void Complete() const;
    void Kill(bool complete = false) const;

    const TweenId& Id() const { return id; }
    bool operator==(const TweenControls& other) const { return id == other.id; }

protected:
    TweenControls() = default;
    explicit TweenControls(const TweenId& tweenId) : id(tweenId) {}
    TweenId id;
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(const TweenId& tweenId) : TweenControls(tweenId) {}

    // Plays backwards: the value given at creation becomes the start (applied at once) and the
    // target's current value the end.
    Tween From() const;

    // The last value the tween applied (x for float tweens); 0 before it started.
    float FloatValue() const;
    Vec4 VectorValue() const;
};

extern template class TweenControls<Tween>;

}  // namespace Engine
