// The handle calls: each one looks its tween up (system alive, slot generation current) and does
// nothing when it is gone.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace Engine {

namespace {

using detail::NoParent;
using detail::TweenKind;
using detail::TweenPool;
using detail::TweenRecord;

// What a handle resolves to for the length of one call. The pool is kept beside the record because
// callbacks, custom eases and parents are reached through it.
struct Found {
    TweenPool* pool = nullptr;
    TweenRecord* record = nullptr;
    explicit operator bool() const { return record != nullptr; }
};

// Yields an empty Found when the system no longer resolves or the slot's generation has moved on.
// Callers test the result before touching either pointer.
Found Lookup(const TweenId& id) {
    TweenSystem* system = TweenSystem::Resolve(id);
    if (!system) return {};
    TweenPool& pool = system->Pool();
    return Found{&pool, pool.Find(id.index, id.generation)};
}

// Swaps NaN and infinities for the fallback, so they never reach the ease formulas.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

template <class Self>
Self TweenControls<Self>::SetEase(Ease ease) const {
    return SetEase(ease, DefaultOvershoot, DefaultPeriod);
}

template <class Self>
Self TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude) const {
    return SetEase(ease, overshootOrAmplitude, DefaultPeriod);
}

// The shorter overloads for built-in eases end here, so omitted parameters fall back to the
// defaults instead of keeping values from an earlier call.
template <class Self>
Self TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (Found f = Lookup(id)) {
        // Unset is resolved at the moment of the call: Linear for a sequence, otherwise whatever
        // Tweens::DefaultEase() returns now.
        if (ease == Ease::Unset)
            ease = f.record->kind == TweenKind::Sequence ? Ease::Linear : Tweens::DefaultEase();
        f.record->ease = ease;
        // TweenPool::Eased tests this flag before the built-in ease, so a custom function set
        // earlier would keep winning if it stayed true.
        f.record->customEase = false;
        f.record->overshoot = Finite(overshootOrAmplitude, DefaultOvershoot);
        f.record->period = Finite(period, DefaultPeriod);
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetEase(const Curve& curve) const {
    if (curve.Empty()) return static_cast<const Self&>(*this);  // a curve of nothing would never move
    const float from = curve.StartTime();
    const float span = curve.EndTime() - from;
    // The curve is captured by value, so the caller's copy may change or go away. With keys from 2
    // to 5, progress 0.5 samples the curve at 2 + 0.5 * 3 = 3.5.
    return SetEase(EaseFunction([curve, from, span](float t) { return curve.Evaluate(from + t * span); }));
}

template <class Self>
Self TweenControls<Self>::SetEase(EaseFunction ease) const {
    if (Found f = Lookup(id)) {
        // The flag has to be read before the function is moved from. An empty function clears it,
        // which brings back the built-in ease held in the record.
        f.record->customEase = static_cast<bool>(ease);
        f.pool->Cold(id.index).easeFunction = std::move(ease);
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetDelay(float seconds) const {
    // Refused for a child: its delay was added into the length of its sequence item when it
    // joined, and a later change would not reach that item.
    if (Found f = Lookup(id); f && f.record->parent == NoParent) {
        f.record->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetLoops(int count, LoopType type) const {
    if (Found f = Lookup(id); f && f.record->parent == NoParent && !f.record->startupDone) {
        // A negative count means endless and is stored as -1, while 0 becomes 1. So SetLoops(-5)
        // is endless and SetLoops(0) plays once.
        f.record->loops = count < 0 ? -1 : std::max(1, count);
        f.record->loopType = type;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetUpdate(bool unscaledTime) const {
    // Read by TweenPool::Update for top-level tweens only; children move with the playhead of
    // their sequence.
    if (Found f = Lookup(id)) f.record->unscaled = unscaledTime;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetRelative(bool relative) const {
    if (Found f = Lookup(id)) f.record->relative = relative;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetAutoKill(bool autoKill) const {
    if (Found f = Lookup(id)) f.record->autoKill = autoKill;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetTarget(Object* target) const {
    // A Transform tween keeps writing to its own Transform; only what Kill finds it by changes.
    if (Found f = Lookup(id)) {
        const TweenKind k = f.record->kind;
        // For the other kinds the object goes into the link slot, so SetTarget and SetLink
        // overwrite each other there. Null clears the flag as well, otherwise the empty reference
        // would count as a dead object and kill the tween.
        if (k == TweenKind::Value || k == TweenKind::Sequence) {
            f.record->target = Ref<Object>(target);
            f.record->hasTarget = target != nullptr;
        } else {
            f.record->link = Ref<Object>(target);
            f.record->hasLink = target != nullptr;
        }
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::SetLink(Object* owner) const {
    if (Found f = Lookup(id)) {
        f.record->link = Ref<Object>(owner);
        f.record->hasLink = owner != nullptr;
    }
    return static_cast<const Self&>(*this);
}

// Generates one setter per callback. An empty callback removes the current one. Setting a callback
// from inside itself works, because TweenPool::Fire empties the slot during the call and leaves a
// replacement in place.
#define VANTOR_TWEEN_CALLBACK_SETTER(Name, member)                                     \
    template <class Self>                                                              \
    Self TweenControls<Self>::Name(TweenCallback callback) const {                     \
        if (Found f = Lookup(id)) f.pool->Cold(id.index).member = std::move(callback); \
        return static_cast<const Self&>(*this);                                        \
    }
VANTOR_TWEEN_CALLBACK_SETTER(OnStart, onStart)
VANTOR_TWEEN_CALLBACK_SETTER(OnUpdate, onUpdate)
VANTOR_TWEEN_CALLBACK_SETTER(OnStepComplete, onStepComplete)
VANTOR_TWEEN_CALLBACK_SETTER(OnComplete, onComplete)
VANTOR_TWEEN_CALLBACK_SETTER(OnKill, onKill)
#undef VANTOR_TWEEN_CALLBACK_SETTER

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return static_cast<bool>(Lookup(id));
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    // Climbs to the outermost sequence, whose playing flag decides for everything nested in it.
    // The tween's own complete flag still counts, since a child can finish long before its
    // sequence.
    Found f = Lookup(id);
    if (!f) return false;
    // A child plays while its sequence does.
    const TweenRecord* r = f.record;
    while (r->parent != NoParent) r = &f.pool->Hot(r->parent);
    return r->playing && !r->complete && !f.record->complete;
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
    Found f = Lookup(id);
    return f && f.record->complete;
}

template <class Self>
float TweenControls<Self>::Elapsed(bool includeLoops) const {
    Found f = Lookup(id);
    if (!f) return 0.0f;
    const TweenRecord& r = *f.record;
    // The position runs on across loops and stays 0 during the delay, so the total needs no
    // arithmetic.
    if (includeLoops || r.duration <= 0.0f) return static_cast<float>(r.position);
    // On completion completedLoops equals loops, so the subtraction below would give 0 instead of
    // a full loop.
    if (r.complete) return r.duration;
    // With a 0.5 s loop, position 1.2 and 2 completed loops, this gives 1.2 - 1.0 = 0.2.
    return static_cast<float>(r.position - static_cast<double>(r.duration) * r.completedLoops);
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    Found f = Lookup(id);
    if (!f) return 0.0f;
    const TweenRecord& r = *f.record;
    if (!includeLoops) return r.duration;
    if (r.loops < 0) return std::numeric_limits<float>::infinity();
    return r.duration * static_cast<float>(r.loops);
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    Found f = Lookup(id);
    // The record counts loops in 64 bits, so an endless tween is capped at the largest int here
    // rather than wrapping.
    return f ? static_cast<int>(std::min<int64_t>(f.record->completedLoops, std::numeric_limits<int>::max()))
             : 0;
}

template <class Self>
int TweenControls<Self>::Loops() const {
    Found f = Lookup(id);
    return f ? f.record->loops : 0;
}

template <class Self>
float TweenControls<Self>::Delay() const {
    Found f = Lookup(id);
    return f ? f.record->delay : 0.0f;
}

template <class Self>
Self TweenControls<Self>::Pause() const {
    // Update skips a tween that is not playing, so a pause also freezes a delay that is still
    // running.
    if (Found f = Lookup(id); f && f.record->parent == NoParent) f.record->playing = false;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::Play() const {
    // Has no visible effect on a completed tween, which Update skips until Restart clears its
    // complete flag.
    if (Found f = Lookup(id); f && f.record->parent == NoParent) f.record->playing = true;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenControls<Self>::Restart(bool includeDelay) const {
    // The check for a parent sequence is made in the pool: TweenPool's Restart, Complete and Kill
    // return at once for a child.
    if (Found f = Lookup(id)) f.pool->Restart(id.index, includeDelay);
    return static_cast<const Self&>(*this);
}

template <class Self>
void TweenControls<Self>::Complete() const {
    if (Found f = Lookup(id)) f.pool->Complete(id.index);
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) const {
    if (Found f = Lookup(id)) f.pool->Kill(id.index, complete);
}

// The member templates are defined in this .cpp and the headers declare them extern, so these two
// instantiations are what other translation units link against. A new handle type needs its own
// line.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// ---- Tween -------------------------------------------------------------------------------------------

Tween Tween::From() const {
    if (Found f = Lookup(id)) f.pool->ApplyFrom(id.index);
    return *this;
}

float Tween::FloatValue() const {
    Found f = Lookup(id);
    return f ? f.record->last.x : 0.0f;
}

Vec4 Tween::VectorValue() const {
    Found f = Lookup(id);
    return f ? f.record->last : Vec4(0.0f);
}

// ---- Sequence ------------------------------------------------------------------------------------------

namespace {

// Both handles must name live tweens of the same system.
bool SameSystem(const TweenId& a, const TweenId& b) {
    // Slot indices have meaning only within one pool, so both fields must match before the tween's
    // index is used with the sequence's pool.
    return a.system == b.system && a.systemSerial == b.systemSerial;
}

}  // namespace

// The child is looked up first because AddToSequence takes a bare index and does not check that
// the slot is still alive. The current duration is the insertion time: on a 0.5 s sequence the
// child starts at 0.5.
Sequence Sequence::Append(const Tween& tween) const {
    Found f = Lookup(id);
    if (f && SameSystem(id, tween.Id()) && f.pool->Find(tween.Id().index, tween.Id().generation))
        f.pool->AddToSequence(id.index, tween.Id().index, f.record->duration);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    Found f = Lookup(id);
    // Callbacks and intervals move lastInsertAt too. After AppendInterval(0.5) on a 0.3 s
    // sequence, Join starts its tween at 0.3, together with the interval.
    if (f && SameSystem(id, tween.Id()) && f.pool->Find(tween.Id().index, tween.Id().generation))
        f.pool->AddToSequence(id.index, tween.Id().index, f.record->lastInsertAt);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    Found f = Lookup(id);
    if (f && SameSystem(id, tween.Id()) && f.pool->Find(tween.Id().index, tween.Id().generation))
        f.pool->AddToSequence(id.index, tween.Id().index, atSeconds);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (Found f = Lookup(id)) f.pool->AddIntervalToSequence(id.index, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback) const {
    // Placed exactly at the current end, so the sequence does not get longer.
    if (Found f = Lookup(id))
        f.pool->AddCallbackToSequence(id.index, f.record->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, TweenCallback callback) const {
    // A time past the end lengthens the sequence: a callback at 2 s makes a 1 s sequence last 2 s.
    if (Found f = Lookup(id)) f.pool->AddCallbackToSequence(id.index, atSeconds, std::move(callback));
    return *this;
}

}  // namespace Engine
