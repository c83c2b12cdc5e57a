#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace Engine {

// A sound emitter on an object: one clip of its own (Play, optionally looping) plus any number of
// overlapping one-shots. It plays through the World's AudioSystem (created on first use). Volume is
// clamped to 0..1 and pitch to 0..8 (1 is the clip's own speed; it plays no reverse). A muted
// source keeps its place in the clip, silently. Disabling the source stops it; with playOnAwake it
// starts its clip whenever it is enabled.
class AudioSource : public Component {
public:
    const AudioClipPtr& Clip() const { return clip; }
    void SetClip(AudioClipPtr value) { clip = std::move(value); }
    float Volume() const { return params.volume; }
    void SetVolume(float value);
    float Pitch() const { return params.pitch; }
    void SetPitch(float value);
    bool Loop() const { return params.loop; }
    void SetLoop(bool value);
    bool Mute() const { return params.mute; }
    void SetMute(bool value);
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    // Keeps playing while the listener is paused (interface sounds on a pause screen).
    bool IgnoreListenerPause() const { return params.ignoreListenerPause; }
    void SetIgnoreListenerPause(bool value);

    void Play();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    float Time() const;  // seconds into its own clip
    void SetTime(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Ready();
    void Push();

    AudioClipPtr clip;
    AudioSystem::SourceParams params;
    bool playOnAwake = true;
    AudioSystem* system = nullptr;
    AudioSourceHandle handle;
};

}  // namespace Engine
