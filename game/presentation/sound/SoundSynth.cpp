/*
 * Renders tones and filtered noise into mono float buffers by adding samples, so layers written
 * over one another mix. A caller makes a Buffer, lays tones and noise into it through Buffer::Add,
 * may then shape the whole with FadeOut, Saturate or Normalize, and hands it to ToClip. Order
 * matters in the shaping: Saturate is not linear, so its effect depends on the level it is given,
 * and a Normalize placed last sets the final peak.
 */
#include "game/presentation/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Game::Synth {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

double Wrap01(double phase) {
    return phase - std::floor(phase);
}

// A table with linear steps between entries: within 3e-7 of the true sine, many times faster, and
// the bank has millions of samples to make at load.
constexpr int SineTableSize = 8192;
// The extra entry at the end closes the cycle, so Sine can read t[i + 1] for the last step, i =
// 8191, without a special case.
const std::array<float, SineTableSize + 1>& SineTable() {
    static const std::array<float, SineTableSize + 1> table = [] {
        std::array<float, SineTableSize + 1> t{};
        for (int i = 0; i <= SineTableSize; ++i) t[static_cast<size_t>(i)] = static_cast<float>(std::sin(TwoPi * i / SineTableSize));
        return t;
    }();
    return table;
}

// Expects a phase in [0, 1), which is why callers wrap first: the table index comes straight from
// it.
float Sine(double phase01) {
    const double x = phase01 * SineTableSize;
    const auto i = static_cast<size_t>(x);
    const auto frac = static_cast<float>(x - static_cast<double>(i));
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

float Oscillator(Wave wave, double phase) {
    const double p = Wrap01(phase);
    switch (wave) {
        case Wave::Sine: return Sine(p);
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Square: return p < 0.5 ? 0.8f : -0.8f;  // a little lower: squares sound louder
        case Wave::Saw: return static_cast<float>(2.0 * p - 1.0) * 0.8f;
    }
    return 0.0f;
}

// Share of the distance to its input that a one-pole filter moves in one sample. At 1200 Hz it is
// 1 - exp(-0.157), about 0.145; a higher corner brings it nearer 1.
double OnePoleCoefficient(double cutoff) {
    return 1.0 - std::exp(-TwoPi * cutoff / SampleRate);
}

// xorshift32: tiny, fast and the same everywhere.
struct NoiseSource {
    uint32_t state;
    // Xorshift never leaves a state of 0, so a zero seed is swapped for a fixed nonzero one.
    explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

int64_t StartIndex(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * SampleRate));
}

}  // namespace

// At least one sample is allocated even for zero or negative seconds, so Add can take index % n
// without dividing by zero.
Buffer::Buffer(double seconds, bool wrapAround)
    : samples(static_cast<size_t>(std::max<int64_t>(1, StartIndex(seconds))), 0.0f), wrap(wrapAround) {}

void Buffer::Add(int64_t index, float value) {
    const auto n = static_cast<int64_t>(samples.size());
    if (wrap) {
        if (index >= n || index < 0) {  // rare: only tails running past the end
            index %= n;
            // The remainder keeps the sign of the index: with n = 100, -1 stays -1 and becomes 99
            // here, while 105 is already 5.
            if (index < 0) index += n;
        }
    } else if (index < 0 || index >= n) {
        return;
    }
    samples[static_cast<size_t>(index)] += value;
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void AddTone(Buffer& out, const Tone& tone) {
    const int64_t first = StartIndex(tone.start);
    const int64_t count = StartIndex(tone.seconds);
    if (count <= 0) return;
    // The glide and the decay are both exponential: one multiplication a sample each.
    const double ratio = tone.from > 0 ? tone.to / tone.from : 1.0;
    // The count-th root spreads the whole glide over the tone: 140 to 42 Hz over 13440 samples
    // multiplies by 0.3^(1/13440) each time.
    const double glideStep = std::pow(ratio, 1.0 / static_cast<double>(count));
    const double decayStep = tone.decay > 0 ? std::exp(-1.0 / (tone.decay * SampleRate)) : 1.0;
    const int64_t attackEnd = StartIndex(tone.attack);
    const int64_t releaseStart = count - StartIndex(tone.release);
    double hz = tone.from;
    double level = 1.0;
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        double env = level;
        // The decay waits until the attack is over, so the ramp heads for full level before the
        // fall begins. An attack of no samples skips this branch and its division.
        if (i < attackEnd) env *= static_cast<double>(i) / static_cast<double>(attackEnd);
        else level *= decayStep;
        if (i >= releaseStart && releaseStart < count)
            env *= static_cast<double>(count - i) / static_cast<double>(count - releaseStart);
        double step = hz;
        if (tone.vibratoDepth != 0) {
            const double t = static_cast<double>(i) / SampleRate;
            // The wobble bends this sample's step and leaves hz alone, so it does not build up in
            // the glide; 12 semitones up would double the step.
            step *= std::exp2(tone.vibratoDepth * Sine(Wrap01(tone.vibratoRate * t)) / 12.0);
        }
        out.Add(first + i, static_cast<float>(env) * tone.gain * Oscillator(tone.wave, phase));
        // Phase is summed step by step instead of computed from time, so a changing frequency
        // bends the wave without a jump.
        phase += step / SampleRate;
        if (phase >= 1.0) phase -= 1.0;
        hz *= glideStep;
    }
}

void AddHarmonics(Buffer& out, Tone tone, const std::vector<float>& weights) {
    const float gain = tone.gain;
    const double from = tone.from;
    const double to = tone.to;
    for (size_t h = 0; h < weights.size(); ++h) {
        const double k = static_cast<double>(h + 1);
        if (from * k > SampleRate * 0.45) break;  // above what the rate can carry
        tone.from = from * k;
        tone.to = to * k;
        tone.gain = gain * weights[h];
        AddTone(out, tone);
    }
}

void AddNoise(Buffer& out, const NoiseBurst& noise) {
    NoiseSource source(noise.seed);
    const int64_t first = StartIndex(noise.start);
    const int64_t count = StartIndex(noise.seconds);
    if (count <= 0) return;
    const double hp = noise.highPass > 0 ? OnePoleCoefficient(noise.highPass) : 0.0;
    const bool glide = noise.lowPass > 0 && noise.lowPassFrom > 0;
    const double cornerStep = glide ? std::pow(noise.lowPass / noise.lowPassFrom, 1.0 / static_cast<double>(count)) : 1.0;
    double corner = glide ? noise.lowPassFrom : noise.lowPass;
    double lp = noise.lowPass > 0 ? OnePoleCoefficient(corner) : 0.0;
    const double decayStep = noise.decay > 0 ? std::exp(-1.0 / (noise.decay * SampleRate)) : 1.0;
    const int64_t attackEnd = StartIndex(noise.attack);
    const int64_t releaseStart = count - StartIndex(noise.release);
    double level = 1.0;
    double hpState = 0;
    double lpState = 0;
    for (int64_t i = 0; i < count; ++i) {
        double x = source.Next();
        if (hp > 0) {
            hpState += hp * (x - hpState);
            x -= hpState;
        }
        if (lp > 0) {
            // Recomputed once in 64 samples to spare an exp on each one, while corner itself still
            // moves per sample and so stays on its curve.
            if (glide && (i & 63) == 0) lp = OnePoleCoefficient(corner);  // the corner moves slowly
            lpState += lp * (x - lpState);
            x = lpState;
            corner *= cornerStep;
        }
        double env = level;
        if (i < attackEnd) env *= static_cast<double>(i) / static_cast<double>(attackEnd);
        else level *= decayStep;
        if (i >= releaseStart && releaseStart < count)
            env *= static_cast<double>(count - i) / static_cast<double>(count - releaseStart);
        out.Add(first + i, static_cast<float>(env * x) * noise.gain);
    }
}

void FadeOut(Buffer& buffer, double seconds) {
    const auto n = static_cast<int64_t>(buffer.samples.size());
    const int64_t fade = std::min<int64_t>(n, StartIndex(seconds));
    for (int64_t i = 0; i < fade; ++i)
        buffer.samples[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fade);
}

void Saturate(Buffer& buffer, float drive) {
    if (drive <= 0) return;
    // Dividing by tanh(drive) keeps full scale at 1: with drive 2, an input of 0.5 becomes 0.76 /
    // 0.96, about 0.79.
    const float norm = std::tanh(drive);
    for (float& s : buffer.samples) s = std::tanh(drive * s) / norm;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(Buffer& buffer, float peak) {
    const float current = Peak(buffer.samples);
    // An infinite peak would make the scale 0 and turn the infinite samples into NaN, so such a
    // buffer is left as it is, like silence.
    if (current <= 0 || !std::isfinite(current)) return;
    const float scale = peak / current;
    for (float& s : buffer.samples) s *= scale;
}

Engine::AudioClipPtr ToClip(std::string name, Buffer buffer) {
    return Engine::AudioClip::FromSamples(std::move(name), 1, SampleRate, std::move(buffer.samples));
}

}  // namespace Game::Synth
