/*
 * Pins down the easing curves, which turn a progress of 0..1 into an eased value. General rules
 * such as the end points, clamping and distinct names run over a shared list of eases, while a
 * table holds worked values in between. The remaining tests sweep or sample the Back, Bounce,
 * Elastic and Flash curves, whose shape depends on the two optional parameters of EvaluateEase.
 * These parameters mean different things per family: overshoot for Back, amplitude and period for
 * Elastic, number of flashes and fading for Flash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

// Kept by hand: an ease missing here escapes the end point and name tests. Unset is not listed
// because it only stands for the default, which the value table checks.
const std::vector<Ease> AllEases = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,  Ease::Flash,   Ease::InFlash,  Ease::OutFlash,   Ease::InOutFlash,
};

// The end points are compared exactly, since a finished animation has to land on its target and
// not merely near it.
TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneAndIsContinuousThere) {
    for (Ease e : AllEases) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        // The formulas themselves must meet the end points, not only the clamp in front of them.
        // (Expo is 2^-10 away by definition of the curve; Circ and Elastic are steep there.)
        EXPECT_NEAR(EvaluateEase(e, 1e-6f), 0.0f, 2e-3f);
        // The tolerance is set by the steep curves. A circular ease a distance d from its steep
        // end is off by about sqrt(2d), which for 1e-6 is 0.0014, and Expo is off by about 0.001.
        EXPECT_NEAR(EvaluateEase(e, 1.0f - 1e-6f), 1.0f, 2e-3f);
        // Outside 0..1 the progress is clamped.
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f);
    }
}

// One row of the table: the ease, the progress fed in and the value that should come out.
struct MidValue {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValuesInBetween) {
    // Expected values are written as formulas where the result is not a round number. InOutQuad at
    // 0.25 is 2 * 0.25^2 = 0.125, and at 0.75 it mirrors to 1 - 0.125 = 0.875. OutBounce at 0.5
    // lies on its second arc: 7.5625 * 0.04545^2 + 0.75 = 0.765625, and InBounce there is 1 minus
    // that.
    const float s = DefaultOvershoot;
    const std::vector<MidValue> table = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Unset, 0.5f, 0.75f},  // the library default
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(0.25f * 3.14159265f))},
        {Ease::InExpo, 0.5f, std::exp2(-5.0f)},
        {Ease::OutExpo, 0.5f, 1.0f - std::exp2(-5.0f)},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, 0.25f * ((s + 1.0f) * 0.5f - s)},
        {Ease::OutBack, 0.5f, 0.25f * ((s + 1.0f) * -0.5f + s) + 1.0f},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first landing
        {Ease::InBounce, 0.5f, 1.0f - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutElastic, 0.15f, 1.0f + std::exp2(-1.5f)},  // first crest, amplitude 1, period 0.3
        {Ease::InOutCirc, 0.5f, 0.5f},
    };
    for (const MidValue& m : table) {
        SCOPED_TRACE(std::string(EaseName(m.ease)) + " at " + std::to_string(m.t));
        // The third argument is overshoot for Back but amplitude for Elastic. The OutElastic row
        // expects the crest of amplitude 1, 1 + 2^-1.5 or about 1.354, so it must not get the
        // overshoot default.
        const float amplitude = m.ease == Ease::OutElastic ? 1.0f : DefaultOvershoot;
        EXPECT_NEAR(EvaluateEase(m.ease, m.t, amplitude), m.expected, 1e-5f);
    }
}

TEST(Ease, BackOvershootsAndBouncesStayInRange) {
    float outBackMax = 0.0f;
    float inBackMin = 0.0f;
    // Steps of 0.001 are fine enough to find the extremes within the 0.005 allowed, because a
    // curve is flat around its peak.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        outBackMax = std::max(outBackMax, EvaluateEase(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, EvaluateEase(Ease::InBack, t));
        // Bounce curves reflect off the end value instead of crossing it, so no sample may leave
        // 0..1.
        for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
            const float v = EvaluateEase(e, t);
            EXPECT_GE(v, 0.0f) << EaseName(e) << " at " << t;
            EXPECT_LE(v, 1.0f) << EaseName(e) << " at " << t;
        }
    }
    // The classic overshoot swings about 10% past the end.
    EXPECT_NEAR(outBackMax, 1.1f, 0.005f);
    // InBack is OutBack turned around, so it dips as far below 0 as the other rises above 1.
    EXPECT_NEAR(inBackMin, -0.1f, 0.005f);
    // A larger overshoot swings further.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f, 3.0f), EvaluateEase(Ease::OutBack, 0.7f));
}

TEST(Ease, FlashReachesTheEndOncePerFlashAndFallsBackBetween) {
    // Three flashes: up, down, up, down, up in five equal linear segments.
    const float flashes = 3.0f;
    // Three flashes make 2 * 3 - 1 = 5 segments of 0.2 each. Odd multiples of 0.2 are peaks, even
    // ones are dips, and 0.1 and 0.3 lie halfway up and halfway down.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.2f, flashes, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.4f, flashes, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.6f, flashes, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.1f, flashes, 0.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.3f, flashes, 0.0f), 0.5f, 1e-5f);
    // A positive period makes later dips shallower: the second dip stays higher than the first.
    const float firstDip = EvaluateEase(Ease::Flash, 0.4f, flashes, 0.6f);
    // With three flashes the dips fall at 0.4 and 0.8. With a period of 0 both would touch 0.
    const float secondDip = EvaluateEase(Ease::Flash, 0.8f, flashes, 0.6f);
    EXPECT_GT(firstDip, 0.0f);
    EXPECT_GT(secondDip, firstDip);
    // A negative period the other way round.
    EXPECT_GT(EvaluateEase(Ease::Flash, 0.4f, flashes, -0.6f),
              EvaluateEase(Ease::Flash, 0.8f, flashes, -0.6f));
}

// One flash is 2 * 1 - 1 = 1 segment, a single rise with nothing to fall back to, so the base ease
// remains. Zero flashes must behave the same.
TEST(Ease, FlashFamilyWithoutFlashesIsItsBaseEase) {
    struct Pair {
        Ease flash;
        Ease base;
    };
    for (const Pair& p : {Pair{Ease::Flash, Ease::Linear}, Pair{Ease::InFlash, Ease::InQuad},
                          Pair{Ease::OutFlash, Ease::OutQuad}, Pair{Ease::InOutFlash, Ease::InOutQuad}}) {
        for (float flashes : {0.0f, 1.0f}) {
            for (float t : {0.1f, 0.35f, 0.5f, 0.8f}) {
                EXPECT_FLOAT_EQ(EvaluateEase(p.flash, t, flashes, 0.0f), EvaluateEase(p.base, t))
                    << EaseName(p.flash) << " flashes " << flashes << " t " << t;
            }
        }
    }
    // With flashes, OutFlash's first visit of the end comes earlier than Flash's.
    EXPECT_GT(EvaluateEase(Ease::OutFlash, 0.15f, 2.0f, 0.0f), EvaluateEase(Ease::Flash, 0.15f, 2.0f, 0.0f));
}

TEST(Ease, ElasticAmplitudeAndPeriodShapeTheWobble) {
    // Bigger amplitude swings further past the end.
    float maxDefault = 0.0f;
    float maxBig = 0.0f;
    // Leaves out 0 and 1, where the result is the exact end value and says nothing about the
    // wobble.
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        maxDefault = std::max(maxDefault, EvaluateEase(Ease::OutElastic, t, 1.0f, 0.3f));
        maxBig = std::max(maxBig, EvaluateEase(Ease::OutElastic, t, 2.0f, 0.3f));
    }
    // The first crest alone, near t = 0.15, reaches about 1.354 with amplitude 1 and period 0.3.
    EXPECT_GT(maxDefault, 1.0f);
    EXPECT_GT(maxBig, maxDefault);
    // InElastic mirrors OutElastic.
    EXPECT_NEAR(EvaluateEase(Ease::InElastic, 0.3f, 1.0f, 0.3f),
                1.0f - EvaluateEase(Ease::OutElastic, 0.7f, 1.0f, 0.3f), 1e-5f);
}

// Compares each unordered pair once, since j starts after i.
TEST(Ease, NamesAreDistinct) {
    for (size_t i = 0; i < AllEases.size(); ++i)
        for (size_t j = i + 1; j < AllEases.size(); ++j)
            EXPECT_STRNE(EaseName(AllEases[i]), EaseName(AllEases[j]));
}

}  // namespace
