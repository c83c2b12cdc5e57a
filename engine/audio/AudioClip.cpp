/*
 * Builds checked sound clips and converts them to other sample rates. FromSamples validates its
 * input before constructing, and Resampled reads an existing clip to build a new one, leaving the
 * original untouched. Both throw std::invalid_argument for bad arguments, while the constructor
 * itself checks nothing.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
constexpr int MaxSampleRate = 384000;
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name(std::move(name)), channels(channels), sampleRate(sampleRate), samples(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples) {
    // Must come before the whole-frame check below, which divides by the channel count.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip \"" + name + "\": " + std::to_string(channels) +
                                    " channels; only mono and stereo are supported");
    if (sampleRate < 1 || sampleRate > MaxSampleRate)
        throw std::invalid_argument("audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate) +
                                    " Hz is outside 1.." + std::to_string(MaxSampleRate));
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("audio clip \"" + name + "\": " + std::to_string(samples.size()) +
                                    " samples do not make whole " + std::to_string(channels) +
                                    "-channel frames");
    return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Resampled(int targetRate) const {
    if (targetRate < 1 || targetRate > MaxSampleRate)
        throw std::invalid_argument("audio clip \"" + name + "\": cannot resample to " +
                                    std::to_string(targetRate) + " Hz");
    const int frames = Frames();
    if (targetRate == sampleRate || frames == 0)
        return std::make_shared<const AudioClip>(name, channels, targetRate, samples);
    const double ratio = static_cast<double>(sampleRate) / targetRate;
    // Rounds to the nearest whole frame but keeps at least one: a single frame going from 48000 to
    // 16000 Hz would otherwise round from 0.33 to an empty clip.
    const auto outFrames = static_cast<size_t>(
        std::max(1.0, std::nearbyint(static_cast<double>(frames) * targetRate / sampleRate)));
    std::vector<float> out(outFrames * static_cast<size_t>(channels));
    for (size_t j = 0; j < outFrames; ++j) {
        // Output frame j reads the source at j * ratio. From 24000 to 48000 Hz the ratio is 0.5,
        // so frame 3 reads position 1.5, halfway between source frames 1 and 2.
        const double src = static_cast<double>(j) * ratio;
        const auto i0 = std::min(static_cast<size_t>(src), static_cast<size_t>(frames - 1));
        // The last frame has no successor, so it is blended with itself and held.
        const size_t i1 = std::min(i0 + 1, static_cast<size_t>(frames - 1));
        const auto frac = static_cast<float>(src - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            const float a = samples[i0 * channels + c];
            const float b = samples[i1 * channels + c];
            out[j * channels + c] = a + (b - a) * frac;
        }
    }
    return std::make_shared<const AudioClip>(name, channels, targetRate, std::move(out));
}

}  // namespace Engine
