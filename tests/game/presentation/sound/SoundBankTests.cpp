/*
 * Measures the clips SoundBank makes instead of comparing them with stored recordings: loudness,
 * length, loop joins, beat positions and rough pitch. Most tests walk SoundBank::Catalogue, fetch
 * each clip by name and hold it against its entry. Clips come from a cache shared by the tests in
 * this process, so a test that is about making clips calls ClearCache first. Pointer equality
 * stands for "the same cached clip", while equal samples stand for "the same sound made again".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/WavFile.h"
#include "game/presentation/sound/AudioClipHelper.h"
#include "game/presentation/sound/SoundBank.h"
#include "game/presentation/sound/SoundSynth.h"

namespace SoundTests {
namespace {

using Game::SoundBank;

// Counts sign changes between neighbouring samples as a cheap measure of brightness. A plain tone
// crosses zero twice per cycle, so 440 Hz reads as about 880. Samples are indexed by frame, which
// means one channel. The divisor is the requested frame count, so it must not be zero, and a
// window running past the end of the clip reads too low.
float ZeroCrossingsPerSecond(const Engine::AudioClip& clip, int firstFrame, int frames) {
    const auto& s = clip.Samples();
    int crossings = 0;
    for (int i = firstFrame + 1; i < firstFrame + frames && i < clip.Frames(); ++i)
        if ((s[static_cast<size_t>(i - 1)] < 0) != (s[static_cast<size_t>(i)] < 0)) ++crossings;
    return static_cast<float>(crossings) * static_cast<float>(clip.SampleRate()) / static_cast<float>(frames);
}

TEST(SoundBankTest, EveryClipIsAudibleUnclippedFiniteAndAsLongAsTheCatalogueSays) {
    std::set<std::pair<std::string, int>> seen;
    for (const SoundBank::Entry& entry : SoundBank::Catalogue()) {
        SCOPED_TRACE(entry.name);
        // The key is name plus list, so one name may stand in two lists but not twice in the same
        // one.
        EXPECT_TRUE(seen.insert({entry.name, static_cast<int>(entry.list)}).second) << "twice in one list";
        const Engine::AudioClipPtr clip = SoundBank::Clip(entry.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), entry.name);
        EXPECT_EQ(clip->SampleRate(), Game::Synth::SampleRate);
        // A clip holds a whole number of frames, so its length may differ from the catalogue by up
        // to one sample.
        EXPECT_NEAR(clip->Length(), entry.seconds, 1.0 / clip->SampleRate());
        double energy = 0;
        float peak = 0;
        for (float s : clip->Samples()) {
            // Checked before the peak is taken: std::max keeps the old peak when it meets a NaN,
            // so the peak limits alone would not notice one.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 0.8f);  // below the mixer's knee: one sound alone is never bent
        EXPECT_GT(peak, 0.3f);
        // The root mean square catches a clip that is silent but for a single spike, which the
        // peak check would accept.
        EXPECT_GT(std::sqrt(energy / clip->Samples().size()), 0.01);
        if (entry.list != SoundBank::List::SoundTrack) {
            EXPECT_LE(entry.seconds, 2.0) << "effects are short";
        }
        if (!entry.loops) {
            // Ends on silence, so it never clicks off.
            EXPECT_LT(std::fabs(clip->Samples().back()), 1e-3f);
        }
    }
}

TEST(SoundBankTest, LoopsJoinWithoutASeam) {
    for (const SoundBank::Entry& entry : SoundBank::Catalogue()) {
        if (!entry.loops) continue;
        SCOPED_TRACE(entry.name);
        const auto& s = SoundBank::Clip(entry.name)->Samples();
        float roughest = 0;
        // The largest step between neighbours inside the loop is the yardstick for the join.
        for (size_t i = 1; i < s.size(); ++i) roughest = std::max(roughest, std::fabs(s[i] - s[i - 1]));
        // On repeat the last sample is followed by the first, so this is the step heard at the
        // join.
        const float seam = std::fabs(s.front() - s.back());
        EXPECT_LT(seam, 0.05f);
        EXPECT_LE(seam, roughest);  // the join is no rougher than the loop itself
    }
}

TEST(SoundBankTest, TheSoundtrackIsEightBarsWithABeat) {
    const Engine::AudioClipPtr track = SoundBank::Clip(Game::AudioClipHelper::StrClipSample);
    ASSERT_NE(track, nullptr);
    // Eight bars of four beats, each 60 / tempo seconds, come to 1920 / tempo seconds. The 4 to 20
    // second limits below therefore hold the tempo between 96 and 480.
    EXPECT_NEAR(track->Length(), 8 * 4 * 60.0 / SoundBank::SoundtrackTempo, 1e-6);
    EXPECT_GE(track->Length(), 4.0);
    EXPECT_LE(track->Length(), 20.0);
    // The kick lands on the beats: the 20 ms after a downbeat are louder than the 20 ms before it.
    const int rate = track->SampleRate();
    const int beat = static_cast<int>(rate * 60.0 / SoundBank::SoundtrackTempo);
    const int window = rate / 50;
    int louder = 0, beats = 0;
    // Beats count from 0, so even ones are the first and third of a bar. Beat 0 is left out
    // because no samples come before it. With 32 beats, b runs from 2 to 30, which makes 15
    // comparisons.
    for (int b = 2; b * beat + window < track->Frames(); b += 2) {
        double after = 0, before = 0;
        for (int i = 0; i < window; ++i) {
            after += std::fabs(track->Samples()[static_cast<size_t>(b * beat + i)]);
            before += std::fabs(track->Samples()[static_cast<size_t>(b * beat - window + i)]);
        }
        louder += after > before;
        ++beats;
    }
    EXPECT_EQ(louder, beats);
}

TEST(SoundBankTest, EffectsSoundLikeWhatTheyAre) {
    using H = Game::AudioClipHelper;
    const auto collect = SoundBank::Clip(H::SfxCollect);
    const auto bump = SoundBank::Clip(H::SfxObstacleBump);
    const auto fail = SoundBank::Clip(H::SfxFail);
    // A tenth of a second in frames. For the fail tune the later window starts 0.4 s before the
    // end and lasts 0.1 s, so the last 0.3 s are not measured.
    const int tenth = Game::Synth::SampleRate / 10;
    // The pop is bright, the thud is low.
    EXPECT_GT(ZeroCrossingsPerSecond(*collect, 0, tenth), 4 * ZeroCrossingsPerSecond(*bump, 0, tenth));
    // The fail tune goes down.
    EXPECT_GT(ZeroCrossingsPerSecond(*fail, 0, tenth), ZeroCrossingsPerSecond(*fail, fail->Frames() - 4 * tenth, tenth));
}

TEST(SoundBankTest, ClipsAreMadeOnceTheSameEveryTimeAndSurviveAWavRoundTrip) {
    const auto first = SoundBank::Clip(Game::AudioClipHelper::SfxCrash);
    EXPECT_EQ(SoundBank::Clip(Game::AudioClipHelper::SfxCrash), first);  // shared
    SoundBank::ClearCache();
    const auto again = SoundBank::Clip(Game::AudioClipHelper::SfxCrash);
    // The old clip is still held and read after ClearCache, so clearing must not take away clips
    // already handed out.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Samples(), first->Samples());  // deterministic
    EXPECT_EQ(SoundBank::Clip("not a clip"), nullptr);

    // 16-bit storage rounds each sample, so the comparison below allows one step, 1/32768. The
    // frame counts are asserted equal first, which keeps the indexing in range.
    const Engine::AudioClipLoad back =
        Engine::DecodeWav(Engine::EncodeWav(*first, Engine::WavSampleFormat::Pcm16), "crash");
    ASSERT_TRUE(back) << back.error;
    ASSERT_EQ(back.clip->Frames(), first->Frames());
    for (int i = 0; i < first->Frames(); i += 97)
        EXPECT_NEAR(back.clip->Samples()[static_cast<size_t>(i)], first->Samples()[static_cast<size_t>(i)], 1.0f / 32768);
}

TEST(SoundBankTest, AWarmUpOnAWorkerMakesTheSameClipsAsTheGameThread) {
    SoundBank::ClearCache();
    auto warming = SoundBank::WarmUpInBackground();
    const auto onTheSpot = SoundBank::Clip(Game::AudioClipHelper::SfxCollect);  // may race the worker
    warming.get();
    // Whichever thread made the clip first, both must end up with one object: the worker may not
    // replace a clip the caller already holds.
    EXPECT_EQ(SoundBank::Clip(Game::AudioClipHelper::SfxCollect), onTheSpot);
    for (const auto& e : SoundBank::Catalogue()) EXPECT_NE(SoundBank::Clip(e.name), nullptr) << e.name;
}

TEST(SoundBankTest, ListsHoldTheirClipsInCatalogueOrder) {
    for (auto list : {SoundBank::List::Sfx, SoundBank::List::SoundTrack, SoundBank::List::Ui}) {
        std::vector<std::string> expected;
        for (const auto& e : SoundBank::Catalogue())
            if (e.list == list) expected.push_back(e.name);
        std::vector<std::string> got;
        for (const auto& clip : SoundBank::Clips(list)) got.push_back(clip->Name());
        EXPECT_EQ(got, expected);
        // Without this, a list with no catalogue entries would pass as two equal empty vectors.
        EXPECT_FALSE(got.empty());
    }
}

}  // namespace
}  // namespace SoundTests
