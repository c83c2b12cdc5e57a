#pragma once

// A timeline of tweens, intervals and callbacks played as one tween: it has its own delay, loops,
// ease (Linear by default: the timing inside is the children's), callbacks and controls. Build it
// before it starts playing (the first update after creation); additions after that are refused.
//
//   Sequence s = Tweens::NewSequence()
//       .Append(Tweens::DoScale(panel, 1.0f, 0.3f).SetEase(Ease::OutBack))
//       .Join(Tweens::DoFloat(0, 1, 0.3f, setAlpha))
//       .AppendInterval(0.5f)
//       .AppendCallback([] { GiveReward(); });
//
// A child occupies [start, start + its delay + its duration x its loops]; children start (read their
// start values) when the playhead first reaches them. When the sequence loops with Restart, the
// children are put back to their start, last child first. Callbacks fire when the playhead passes
// their time (in either direction, for Yoyo loops). Complete() and Kill(true) play the rest at once:
// children land on their end values and callbacks on the way fire. Incremental loops play as
// Restart for sequences.

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const TweenId& tweenId) : TweenControls(tweenId) {}

    // At the end of the sequence.
    Sequence Append(const Tween& tween) const;
    // At the start of the last thing appended or inserted.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float atSeconds, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(TweenCallback callback) const;
    Sequence InsertCallback(float atSeconds, TweenCallback callback) const;

    // A sequence nests in another one like any tween.
    operator Tween() const { return Tween(id); }  // NOLINT(google-explicit-constructor)
};

extern template class TweenControls<Sequence>;

}  // namespace Engine
