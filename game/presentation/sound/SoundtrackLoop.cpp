#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/presentation/sound/SoundBank.h"
#include "game/presentation/sound/SoundSynth.h"

// The game's music: eight bars in C major at 120 beats a minute, I-V-vi-IV twice with a turn back
// to the top. Bass on eighths, offbeat organ chords, a pentatonic tune, kick, snare and hats. It is
// rendered into a wrapping buffer, so the tails of the last bar ring on under the first and the
// loop has no seam.
namespace Game::SoundMakers {

namespace {

using namespace Synth;

struct Note {
    double beat;    // from the start of its bar
    double length;  // in beats
    int midi;
};

constexpr double Beat = 60.0 / SoundBank::SoundtrackTempo;
constexpr double Bar = 4 * Beat;

struct Chord {
    int root;                 // bass note
    std::array<int, 3> tones; // the voicing in the middle register
};

const std::array<Chord, SoundBank::SoundtrackBars> Progression{{
    {36, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
    {45, {57, 60, 64}},  // Am
    {41, {57, 60, 65}},  // F
    {36, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
    {41, {57, 60, 65}},  // F
    {43, {59, 62, 67}},  // G, leading home
}};

const std::array<std::vector<Note>, SoundBank::SoundtrackBars> Tune{{
    {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 74}},
    {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 1, 79}, {3, 1, 74}},
    {{0, 1, 72}, {1, 0.5, 76}, {1.5, 0.5, 72}, {2, 1.5, 69}, {3.5, 0.5, 72}},
    {{0, 1, 72}, {1, 1, 69}, {2, 2, 77}},
    {{0, 0.5, 79}, {0.5, 0.5, 81}, {1, 1, 79}, {2, 0.5, 76}, {2.5, 0.5, 79}, {3, 1, 84}},
    {{0, 1, 83}, {1, 1, 79}, {2, 1, 74}, {3, 1, 79}},
    {{0, 1, 81}, {1, 0.5, 77}, {1.5, 0.5, 81}, {2, 1, 84}, {3, 1, 81}},
    {{0, 1, 79}, {1, 1, 74}, {2, 1, 71}, {3, 1, 74}},
}};

void Bass(Buffer& b, double at, int midi) {
    const double hz = MidiToHz(midi);
    Tone body;
    body.start = at;
    body.seconds = Beat * 0.48;
    body.from = body.to = hz;
    body.wave = Wave::Triangle;
    body.gain = 0.34f;
    body.attack = 0.004;
    body.decay = 0.16;
    body.release = 0.02;
    AddTone(b, body);
    body.wave = Wave::Sine;
    body.gain = 0.22f;
    AddTone(b, body);
}

void ChordStab(Buffer& b, double at, const Chord& chord) {
    for (int midi : chord.tones) {
        Tone t;
        t.start = at;
        t.seconds = Beat * 0.42;
        t.from = t.to = MidiToHz(midi);
        t.gain = 0.075f;
        t.attack = 0.006;
        t.decay = 0.12;
        t.release = 0.03;
        AddHarmonics(b, t, {1.0f, 0.45f, 0.2f, 0.08f});
    }
}

void Lead(Buffer& b, double at, double seconds, int midi) {
    const double hz = MidiToHz(midi);
    Tone t;
    t.start = at;
    t.seconds = seconds * 0.92;
    t.from = t.to = hz;
    t.wave = Wave::Triangle;
    t.gain = 0.2f;
    t.attack = 0.008;
    t.decay = 0.35;
    t.release = 0.03;
    t.vibratoDepth = seconds > Beat ? 0.12 : 0.0;  // long notes sing a little
    t.vibratoRate = 5.5;
    AddTone(b, t);
    t.wave = Wave::Sine;
    t.from = t.to = hz * 2;
    t.gain = 0.05f;
    AddTone(b, t);
}

void Kick(Buffer& b, double at) {
    Tone t;
    t.start = at;
    t.seconds = 0.28;
    t.from = 140;
    t.to = 42;
    t.gain = 0.6f;
    t.attack = 0.002;
    t.decay = 0.12;
    t.release = 0.02;
    AddTone(b, t);
}

void Snare(Buffer& b, double at, uint32_t seed) {
    NoiseBurst n;
    n.start = at;
    n.seconds = 0.18;
    n.gain = 0.3f;
    n.attack = 0.002;
    n.decay = 0.06;
    n.highPass = 1200;
    n.seed = seed;
    AddNoise(b, n);
    Tone body;
    body.start = at;
    body.seconds = 0.1;
    body.from = 200;
    body.to = 160;
    body.gain = 0.18f;
    body.attack = 0.002;
    body.decay = 0.04;
    AddTone(b, body);
}

void Hat(Buffer& b, double at, float gain, uint32_t seed) {
    NoiseBurst n;
    n.start = at;
    n.seconds = 0.05;
    n.gain = gain;
    n.attack = 0.001;
    n.decay = 0.018;
    n.highPass = 7000;
    n.seed = seed;
    AddNoise(b, n);
}

// Most notes of a loop repeat: each distinct one is rendered once and stamped in wherever it sounds.
class Stamps {
public:
    explicit Stamps(Buffer& target) : target(target) {}
    void Place(double at, const std::string& key, double seconds, const std::function<void(Buffer&)>& render) {
        auto it = made.find(key);
        if (it == made.end()) {
            Buffer note(seconds);
            render(note);
            it = made.emplace(key, std::move(note.samples)).first;
        }
        const auto start = static_cast<int64_t>(std::llround(at * SampleRate));
        const std::vector<float>& samples = it->second;
        for (size_t i = 0; i < samples.size(); ++i) target.Add(start + static_cast<int64_t>(i), samples[i]);
    }

private:
    Buffer& target;
    std::map<std::string, std::vector<float>> made;
};

}  // namespace

Engine::AudioClipPtr Soundtrack(const std::string& name) {
    Buffer b(SoundBank::SoundtrackSeconds(), /*wrap=*/true);
    Stamps stamps(b);
    uint32_t seed = 101;
    for (int bar = 0; bar < SoundBank::SoundtrackBars; ++bar) {
        const double t0 = bar * Bar;
        const Chord& chord = Progression[static_cast<size_t>(bar)];
        // Bass: root, root, octave, root, root, root, octave, fifth.
        const int pattern[8] = {0, 0, 12, 0, 0, 0, 12, 7};
        for (int e = 0; e < 8; ++e) {
            const int midi = chord.root + pattern[e];
            stamps.Place(t0 + e * Beat * 0.5, "bass" + std::to_string(midi), Beat * 0.5,
                         [midi](Buffer& n) { Bass(n, 0, midi); });
        }
        for (int beat = 0; beat < 4; ++beat)
            stamps.Place(t0 + (beat + 0.5) * Beat, "chord" + std::to_string(chord.tones[0] * 1000 + chord.tones[2]),
                         Beat * 0.5, [&chord](Buffer& n) { ChordStab(n, 0, chord); });
        for (const Note& note : Tune[static_cast<size_t>(bar)]) {
            const double seconds = note.length * Beat;
            stamps.Place(t0 + note.beat * Beat, "lead" + std::to_string(note.midi) + "/" + std::to_string(note.length),
                         seconds, [&note, seconds](Buffer& n) { Lead(n, 0, seconds, note.midi); });
        }
        const auto kick = [](Buffer& n) { Kick(n, 0); };
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0) stamps.Place(t0 + beat * Beat, "kick", 0.3, kick);
            // Two snares and four hats taking turns, so the noise is not the same hit every time.
            if (beat % 2 == 1) {
                const uint32_t s = seed + static_cast<uint32_t>(beat / 2 % 2);
                stamps.Place(t0 + beat * Beat, "snare" + std::to_string(s), 0.2, [s](Buffer& n) { Snare(n, 0, s); });
            }
        }
        if (bar % 2 == 1) stamps.Place(t0 + 3.5 * Beat, "kick", 0.3, kick);  // a push into the next phrase
        for (int e = 0; e < 8; ++e) {
            const uint32_t s = seed + 10 + static_cast<uint32_t>(e % 4);
            const float gain = e % 2 ? 0.12f : 0.07f;
            stamps.Place(t0 + e * Beat * 0.5, "hat" + std::to_string(s), 0.06,
                         [s, gain](Buffer& n) { Hat(n, 0, gain, s); });
        }
    }
    Normalize(b, 0.7f);
    return ToClip(name, std::move(b));
}

}  // namespace Game::SoundMakers
