#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// The few building blocks every sound of the game is made from: oscillators and noise shaped by
// an attack and an exponential decay, with the pitch gliding from one frequency to another. All of
// it is deterministic (the noise has its own seed), so a clip is the same on every start.
namespace Game::Synth {

inline constexpr int SampleRate = 48000;

enum class Wave { Sine, Triangle, Square, Saw };

// Mono samples being written. With `wrap` set, whatever runs past the end comes in again at the
// start, which is how a loop is made seamless: the tails of the last notes ring on under the first.
struct Buffer {
    explicit Buffer(double seconds, bool wrap = false);
    std::vector<float> samples;
    bool wrap = false;

    size_t Size() const { return samples.size(); }
    double Seconds() const { return static_cast<double>(samples.size()) / SampleRate; }
    // Adds at a sample index: dropped past the end, or wrapped round for a loop.
    void Add(int64_t index, float value);
};

// One voice: a waveform at a frequency gliding exponentially from `from` to `to` over `seconds`,
// shaped by a linear attack and an exponential decay (time constant `decay`, 0 holds the level),
// ended by a short release so nothing clicks off.
struct Tone {
    double start = 0;
    double seconds = 0.2;
    double from = 440;
    double to = 440;
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    double attack = 0.003;
    double decay = 0.1;
    double release = 0.004;
    // Slow wobble of the pitch (vibrato), in semitones and cycles per second.
    double vibratoDepth = 0;
    double vibratoRate = 0;
};
void AddTone(Buffer& out, const Tone& tone);

// A few harmonics of one tone at once (organ-like chord voices): `weights[i]` is harmonic i + 1.
void AddHarmonics(Buffer& out, Tone tone, const std::vector<float>& weights);

// White noise through a one-pole high-pass and low-pass (0 leaves that side open), shaped like a
// tone. The low-pass corner may glide from `lowPassFrom` to `lowPass` (a whoosh).
struct NoiseBurst {
    double start = 0;
    double seconds = 0.1;
    float gain = 0.3f;
    double attack = 0.002;
    double decay = 0.05;
    double release = 0.004;
    double highPass = 0;
    double lowPass = 0;
    double lowPassFrom = 0;  // 0: no glide
    uint32_t seed = 1;
};
void AddNoise(Buffer& out, const NoiseBurst& noise);

// Brings the last `seconds` down to silence, so a clip never stops mid-swing.
void FadeOut(Buffer& buffer, double seconds);
// Soft saturation for crunch: tanh(drive * x) / tanh(drive).
void Saturate(Buffer& buffer, float drive);
// Scales so the loudest sample is `peak` (silence stays silence).
void Normalize(Buffer& buffer, float peak);
float Peak(const std::vector<float>& samples);

double MidiToHz(double note);

Engine::AudioClipPtr ToClip(std::string name, Buffer buffer);

}  // namespace Game::Synth
