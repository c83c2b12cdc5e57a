#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/FrameSystem.h"

namespace Engine {

// Names a source's slot in the mixer; stale handles (of a destroyed source) are ignored.
struct AudioSourceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no slot
    explicit operator bool() const { return generation != 0; }
};

// The mixer: every playing voice of every source summed into interleaved float stereo.
//
// Threads: the platform's audio callback calls Mix from its own thread while the game thread
// starts, stops and changes sources. Both sides take one short lock; Mix allocates nothing and
// never frees a clip (a finished voice keeps its clip until the game thread lets go of it in its
// next frame), so the callback's time is bounded by the number of voices.
//
// Clocks: with a device attached (UseDeviceClock(true)) voices advance only as the device pulls
// samples. Without one (headless runs, the default) nothing calls Mix and the system advances the
// voices by the frame's real time instead, so sounds still end and `isPlaying` means the same.
//
// The platform must stop calling Mix before the World goes away.
class AudioSystem final : public FrameSystem {
public:
    static constexpr int DefaultSampleRate = 48000;
    static constexpr int DefaultMaxVoices = 64;

    explicit AudioSystem(int sampleRate = DefaultSampleRate, int maxVoices = DefaultMaxVoices);
    ~AudioSystem() override;

    int Order() const override { return 900; }
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

    // ---- the device's side -------------------------------------------------------------------
    void Mix(float* interleavedStereo, int frames);
    // The device's rate, when it opened at another one; playing voices keep their place in time.
    void SetSampleRate(int rate);
    int SampleRate() const;
    void UseDeviceClock(bool deviceDriven);
    bool DeviceClock() const;

    // ---- the listener ------------------------------------------------------------------------
    void SetMasterVolume(float volume);  // clamped to 0..1
    float MasterVolume() const;
    // Pauses every source except those that ignore the listener's pause.
    void SetPaused(bool paused);
    bool Paused() const;

    // ---- sources (AudioSource calls these) ----------------------------------------------------
    struct SourceParams {
        float volume = 1;
        float pitch = 1;
        bool mute = false;
        bool loop = false;
        bool ignoreListenerPause = false;
    };
    AudioSourceHandle CreateSource();
    void DestroySource(AudioSourceHandle h);
    void SetSourceParams(AudioSourceHandle h, const SourceParams& params);
    void Play(AudioSourceHandle h, AudioClipPtr clip);  // restarts the source's own voice
    // One-shots overlap; they take the source's pitch at the call and follow its volume, mute and
    // pause. With every voice busy the oldest one-shot is cut to make room.
    void PlayOneShot(AudioSourceHandle h, AudioClipPtr clip, float volumeScale);
    void Stop(AudioSourceHandle h);  // its own voice and its one-shots
    void SetSourcePaused(AudioSourceHandle h, bool paused);
    bool IsPlaying(AudioSourceHandle h) const;  // its own voice, not paused
    bool IsPaused(AudioSourceHandle h) const;
    double SourceTime(AudioSourceHandle h) const;  // seconds into its clip
    void SetSourceTime(AudioSourceHandle h, double seconds);

    int ActiveVoiceCount() const;
    int MaxVoices() const { return static_cast<int>(voices.size()); }

private:
    struct Source {
        uint32_t generation = 1;
        bool used = false;
        bool paused = false;
        SourceParams params;
    };
    struct Voice {
        bool active = false;
        bool finished = false;  // set by the mixer; the game thread clears the voice
        bool oneShot = false;
        uint32_t source = 0;
        uint32_t sourceGeneration = 0;
        AudioClipPtr clip;
        double position = 0;  // in clip frames
        float gain = 1;
        float pitch = 1;      // one-shots only
        uint64_t serial = 0;  // start order, for cutting the oldest
    };

    const Source* Find(AudioSourceHandle h) const;
    Source* Find(AudioSourceHandle h);
    Voice* MainVoice(uint32_t source);
    const Voice* MainVoice(uint32_t source) const;
    Voice* FreeVoice();
    bool Audible(const Voice& v, const Source& s) const;
    double Step(const Voice& v, const Source& s) const;
    // Moves a voice on by `frames` output frames, adding it into `out` when given.
    void Render(Voice& v, const Source& s, float* out, int frames);
    void Reap();

    mutable std::mutex mutex;
    std::vector<Source> sources;
    std::vector<uint32_t> freeSources;
    std::vector<Voice> voices;
    std::vector<AudioClipPtr> released;  // let go of outside the lock
    int sampleRate;
    bool deviceClock = false;
    double pendingFrames = 0;  // frame clock remainder
    float masterVolume = 1;
    bool paused = false;
    uint64_t nextSerial = 1;
};

}  // namespace Engine
