/*
 * Synthesises the effects by mixing tones and filtered noise. Make finds the recipe for a name,
 * gives it a buffer of the requested length to add its layers to, then fades, normalises and
 * converts the result. Gains inside a recipe therefore set the balance between layers, while the
 * recipe's peak sets the final level. Times are in seconds and fitted to the lengths in
 * SoundBank's catalogue, so the two should change together. Noise and scatter use fixed seeds,
 * which keeps a clip the same on every make.
 */
#include <functional>
#include <map>

#include "game/presentation/sound/AudioClipHelper.h"
#include "game/presentation/sound/SoundBank.h"
#include "game/presentation/sound/SoundSynth.h"

// The effects: short, bright and distinct, so each event of a run can be told apart by ear alone.
namespace Game::SoundMakers {

namespace {

using namespace Synth;
using H = AudioClipHelper;

// Pitch runs from one frequency to the other, in Hz. Fields without a parameter here, such as
// release and vibrato, keep Tone's defaults unless the caller sets them afterwards.
Tone T(double start, double seconds, double from, double to, Wave wave, float gain, double decay,
       double attack = 0.003) {
    Tone t;
    t.start = start;
    t.seconds = seconds;
    t.from = from;
    t.to = to;
    t.wave = wave;
    t.gain = gain;
    t.decay = decay;
    t.attack = attack;
    return t;
}

// A cut-off of 0 leaves that side unfiltered: StoreClick's 3000 and 0 ask for a high-pass alone.
NoiseBurst N(double start, double seconds, float gain, double decay, double highPass, double lowPass,
             uint32_t seed, double attack = 0.002) {
    NoiseBurst n;
    n.start = start;
    n.seconds = seconds;
    n.gain = gain;
    n.decay = decay;
    n.highPass = highPass;
    n.lowPass = lowPass;
    n.seed = seed;
    n.attack = attack;
    return n;
}

// Small deterministic scatter for the glass tinkles.
struct Scatter {
    uint32_t state;
    double Next() {  // 0..1
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random ones in a generator of this kind, leaves 24;
        // dividing by 2^24 gives 0 up to but not including 1.
        return static_cast<double>(state >> 8) / 16777216.0;
    }
};

void Tinkles(Buffer& b, int count, double within, uint32_t seed, float gain) {
    Scatter s{seed};
    for (int i = 0; i < count; ++i) {
        // Each tinkle takes four draws, in this order. Adding or swapping one changes every tinkle
        // after it.
        const double at = s.Next() * within;
        const double hz = 2400.0 + s.Next() * 3800.0;
        const double decay = 0.04 + s.Next() * 0.08;
        // Lasts five decays, so a decay of 0.04 gives 0.2 s and one near 0.12 gives almost 0.6 s.
        AddTone(b, T(at, decay * 5, hz, hz * 0.98, Wave::Sine, gain * static_cast<float>(0.5 + 0.5 * s.Next()), decay, 0.001));
    }
}

// Harmonic levels for bell-like notes, falling from the first at full strength.
const std::vector<float> Bell{1.0f, 0.55f, 0.3f, 0.18f, 0.1f};

void Blip(Buffer& b) {
    AddTone(b, T(0, 0.25, 880, 1320, Wave::Sine, 0.6f, 0.06));
    AddTone(b, T(0, 0.25, 440, 660, Wave::Triangle, 0.2f, 0.06));
}

// A rolling hum of whole cycles per second, so one second repeats without a seam; 180 and 184 Hz
// beat four times a second, which reads as a ball rolling on.
void RollingHum(Buffer& b) {
    for (auto [hz, gain] : {std::pair{90.0, 0.35f}, {180.0, 0.22f}, {184.0, 0.22f}, {270.0, 0.06f}}) {
        Tone t = T(0, b.Seconds(), hz, hz, Wave::Sine, gain, 0, 0);
        // With attack and decay already 0, this removes the last of the envelope; a fade left in
        // would be heard as a dip at each repeat.
        t.release = 0;
        AddTone(b, t);
    }
}

void StoreClick(Buffer& b) {
    AddTone(b, T(0, 0.08, 2000, 1200, Wave::Square, 0.35f, 0.012, 0.001));
    AddNoise(b, N(0, 0.03, 0.3f, 0.006, 3000, 0, 11));
}

void UiClick(Buffer& b) {
    AddTone(b, T(0, 0.09, 1500, 900, Wave::Sine, 0.6f, 0.014, 0.001));
    AddNoise(b, N(0, 0.03, 0.25f, 0.004, 2000, 0, 12));
}

void CosmeticOpen(Buffer& b) {
    const double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // Notes enter 0.07 s apart but end together at 0.9 s: the last starts at 0.21 and lasts
        // 0.69.
        const double hz = MidiToHz(notes[i]);
        AddHarmonics(b, T(0.07 * i, 0.9 - 0.07 * i, hz, hz, Wave::Sine, 0.3f, 0.22), Bell);
    }
    AddNoise(b, N(0.18, 0.5, 0.08f, 0.15, 6000, 0, 13));
}

void StoreSelect(Buffer& b) {
    // Two notes five semitones apart, the second entering while the first still rings and ending
    // at 0.22 s.
    AddTone(b, T(0, 0.12, MidiToHz(79), MidiToHz(79), Wave::Triangle, 0.5f, 0.05));
    AddTone(b, T(0.07, 0.15, MidiToHz(84), MidiToHz(84), Wave::Triangle, 0.5f, 0.05));
}

void ChangeCostume(Buffer& b) {
    // No decay here: the swell comes from the slow attack and the release, while the low-pass
    // opens from 400 to 6000 Hz.
    NoiseBurst whoosh = N(0, 0.45, 0.6f, 0, 0, 6000, 14, 0.15);
    whoosh.lowPassFrom = 400;
    whoosh.release = 0.2;
    AddNoise(b, whoosh);
    AddTone(b, T(0, 0.45, 300, 900, Wave::Triangle, 0.2f, 0.2, 0.1));
}

void SelectCostume(Buffer& b) {
    AddTone(b, T(0, 0.08, 500, 1000, Wave::Sine, 0.7f, 0.03));
    AddTone(b, T(0.05, 0.2, 1000, 1000, Wave::Sine, 0.4f, 0.06));
}

// Bright noise for the break, a short dull knock for the impact, then 14 tinkles starting within
// the first 0.45 s.
void GlassShatter(Buffer& b) {
    AddNoise(b, N(0, 0.6, 0.6f, 0.12, 2500, 0, 15));
    AddNoise(b, N(0, 0.08, 0.5f, 0.02, 0, 1500, 16));
    Tinkles(b, 14, 0.45, 17, 0.22f);
}

void GlassBreak(Buffer& b) {
    AddNoise(b, N(0, 0.4, 0.55f, 0.08, 3000, 0, 18));
    Tinkles(b, 8, 0.3, 19, 0.22f);
}

// Crunchy: filtered noise over a falling body, pushed into saturation.
void Crash(Buffer& b) {
    AddNoise(b, N(0, 0.5, 0.8f, 0.12, 0, 3000, 20));
    AddTone(b, T(0, 0.6, 180, 40, Wave::Sine, 0.9f, 0.15));
    AddTone(b, T(0, 0.3, 90, 45, Wave::Square, 0.3f, 0.08));
    // Comes after the layers are mixed so that they distort together; one added later would stay
    // clean on top.
    Saturate(b, 2.5f);
}

void EatEnemy(Buffer& b) {
    // A falling gulp, overlapped from 0.1 s by a rising tone with a tiny click where it enters.
    AddTone(b, T(0, 0.14, 600, 180, Wave::Sine, 0.7f, 0.06));
    AddTone(b, T(0.1, 0.22, 220, 520, Wave::Triangle, 0.55f, 0.05));
    AddNoise(b, N(0.1, 0.02, 0.2f, 0.005, 3000, 0, 21));
}

void Incremental(Buffer& b) {
    AddHarmonics(b, T(0, 0.15, 660, 990, Wave::Sine, 0.5f, 0.04), {1.0f, 0.3f, 0.1f});
}

// A bright pop: a fast upward chirp with a click on top and a fifth ringing after it.
void Collect(Buffer& b) {
    AddTone(b, T(0, 0.1, 700, 1600, Wave::Sine, 0.7f, 0.05));
    AddTone(b, T(0.03, 0.19, 2400, 2400, Wave::Sine, 0.25f, 0.05));
    AddNoise(b, N(0, 0.01, 0.3f, 0.003, 4000, 0, 22));
}

// A block giving way, with a short ping on top so the rising pitch of a run of walls is heard.
void BonusWall(Buffer& b) {
    AddNoise(b, N(0, 0.3, 0.6f, 0.1, 0, 2500, 23));
    AddTone(b, T(0, 0.4, 160, 70, Wave::Sine, 0.7f, 0.1));
    AddTone(b, T(0, 0.4, 520, 520, Wave::Triangle, 0.35f, 0.12));
    Saturate(b, 1.8f);
}

void Thud(Buffer& b) {
    AddTone(b, T(0, 0.3, 130, 55, Wave::Sine, 1.0f, 0.08));
    AddNoise(b, N(0, 0.1, 0.4f, 0.03, 0, 600, 24));
}

void KaChing(Buffer& b) {
    AddTone(b, T(0, 0.1, MidiToHz(83), MidiToHz(83), Wave::Square, 0.25f, 0.05));
    // The bell enters at 0.08 s, just before the short square note ends, and runs to 0.55 s.
    AddHarmonics(b, T(0.08, 0.47, MidiToHz(88), MidiToHz(88), Wave::Sine, 0.45f, 0.15), Bell);
    AddNoise(b, N(0.08, 0.3, 0.15f, 0.05, 5000, 0, 25));
}

void SpeedBoost(Buffer& b) {
    NoiseBurst rush = N(0, 0.8, 0.6f, 0, 0, 8000, 26, 0.35);
    rush.lowPassFrom = 300;
    // Noise and tone share the same release, so the rush and the rising pitch die away together.
    rush.release = 0.4;
    AddNoise(b, rush);
    Tone rise = T(0, 0.8, 150, 600, Wave::Triangle, 0.3f, 0, 0.3);
    rise.release = 0.4;
    AddTone(b, rise);
}

// A chime: the major arpeggio rung like bells, then the chord left to ring out.
void WinChime(Buffer& b) {
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double hz = MidiToHz(notes[i]);
        AddHarmonics(b, T(0.12 * i, 1.6 - 0.12 * i, hz, hz, Wave::Sine, 0.3f, 0.35), Bell);
    }
    // The chord enters at 0.5 s, after the last arpeggio note at 0.36, at half its gain and with a
    // slower decay, so it lies underneath.
    for (double note : {72.0, 76.0, 79.0}) {
        const double hz = MidiToHz(note);
        AddHarmonics(b, T(0.5, 1.1, hz, hz, Wave::Sine, 0.15f, 0.5), Bell);
    }
}

// Four falling steps, the last one long and wavering.
void FailTone(Buffer& b) {
    const double notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        const double hz = MidiToHz(notes[i]);
        // Each step starts where the one before ends and sags by 3 percent, about half a semitone.
        AddTone(b, T(0.3 * i, 0.3, hz, hz * 0.97, Wave::Triangle, 0.5f, 0.4, 0.01));
    }
    // Starts at 0.9 s, when the third step ends, slides down two semitones and finishes at 1.4 s.
    Tone last = T(0.9, 0.5, MidiToHz(64), MidiToHz(62), Wave::Triangle, 0.55f, 0.5, 0.01);
    last.vibratoDepth = 0.3;
    last.vibratoRate = 6;
    last.release = 0.15;
    AddTone(b, last);
}

void Coin(Buffer& b) {
    // A short square note, then a sine a fourth higher that overlaps it by 0.01 s and rings on.
    AddTone(b, T(0, 0.06, 1975.5, 1975.5, Wave::Square, 0.2f, 0.03, 0.001));
    AddTone(b, T(0.05, 0.25, 2637, 2637, Wave::Sine, 0.5f, 0.07, 0.001));
}

struct Recipe {
    std::function<void(Buffer&)> make;
    float peak;
};

// A catalogue effect needs an entry here under the same name; without one Make returns null and
// SoundBank::Clips leaves it out. The soundtrack is absent because the bank makes it through
// Soundtrack.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {H::SfxClipSample, {Blip, 0.6f}},
        {H::SfxContinuousClipSample, {RollingHum, 0.5f}},
        {H::SfxStoreButtonClick, {StoreClick, 0.5f}},
        {H::UIClipSample, {UiClick, 0.5f}},
        {H::SfxStorePurchase, {CosmeticOpen, 0.65f}},
        {H::SfxStoreSelect, {StoreSelect, 0.55f}},
        {H::SfxChangeCostume, {ChangeCostume, 0.55f}},
        {H::SfxSelectCostume, {SelectCostume, 0.6f}},
        {H::SfxGlassShatter, {GlassShatter, 0.7f}},
        {H::SfxGlassBreak, {GlassBreak, 0.65f}},
        {H::SfxCrash, {Crash, 0.75f}},
        {H::SfxEatEnemy, {EatEnemy, 0.7f}},
        {H::SfxIncremental, {Incremental, 0.55f}},
        {H::SfxCollect, {Collect, 0.65f}},
        {H::SfxBonusWall, {BonusWall, 0.7f}},
        {H::SfxObstacleBump, {Thud, 0.75f}},
        {H::SfxStartPurchase, {KaChing, 0.65f}},
        {H::SfxSpeedBoost, {SpeedBoost, 0.6f}},
        {H::SfxWin, {WinChime, 0.7f}},
        {H::SfxFail, {FailTone, 0.65f}},
        {H::SfxCoin, {Coin, 0.55f}},
    };
    return recipes;
}

}  // namespace

Engine::AudioClipPtr Make(const std::string& name, double seconds) {
    const auto it = Recipes().find(name);
    if (it == Recipes().end()) return nullptr;
    // Only the continuous sample gets a wrapping buffer.
    Buffer buffer(seconds, name == H::SfxContinuousClipSample);
    it->second.make(buffer);
    // A 10 ms fade keeps a clip that ends mid-wave from clicking; on the loop it would be a gap at
    // each repeat. Normalising follows, so the peak is measured on the faded sound.
    if (!buffer.wrap) FadeOut(buffer, 0.01);
    Normalize(buffer, it->second.peak);
    return ToClip(name, std::move(buffer));
}

}  // namespace Game::SoundMakers
