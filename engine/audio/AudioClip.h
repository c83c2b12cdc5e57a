#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Sound data: mono or stereo float samples (interleaved for stereo, nominally -1..1) at a sample
// rate. Clips are immutable once made and shared by pointer, so the mixer thread can read one while
// the game thread drops its last reference elsewhere (the mixer never frees a clip; see AudioSystem).
class AudioClip {
public:
    // Throws std::invalid_argument for a channel count other than 1 or 2, a rate outside
    // 1..384000 Hz, or a sample count that is not a whole number of frames.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    int Frames() const { return static_cast<int>(samples.size()) / channels; }
    double Length() const { return static_cast<double>(Frames()) / sampleRate; }  // seconds
    const std::vector<float>& Samples() const { return samples; }

    // Linear resampling to another rate; the same clip when the rate already matches.
    std::shared_ptr<const AudioClip> Resampled(int targetRate) const;

    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

private:
    std::string name;
    int channels;
    int sampleRate;
    std::vector<float> samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
