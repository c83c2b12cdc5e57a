/*
 * Ties a component to a source in the World's AudioSystem. The setters change a local copy of the
 * parameters and push it to the mixer if a handle exists, while Play and PlayOneShot first make
 * sure there is one. Settings made earlier are kept and sent when the source is created.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/World.h"

namespace Engine {

namespace {
// A NaN or infinite value gives lo, so a bad volume becomes silence instead of spreading through
// the mix.
float Limit(float v, float lo, float hi) {
    return std::isfinite(v) ? std::fmin(hi, std::fmax(lo, v)) : lo;
}
}  // namespace

void AudioSource::Awake() {
    Ready();
}

// Finds the system and creates the source on first need; returns false while there is no World.
bool AudioSource::Ready() {
    if (!system) {
        World* w = World::TryCurrent();
        if (!w) return false;
        system = &w->System<AudioSystem>();
    }
    if (!handle) {
        handle = system->CreateSource();
        // A new source starts with default parameters, so the stored ones have to follow at once.
        system->SetSourceParams(handle, params);
    }
    return true;
}

void AudioSource::Push() {
    if (system && handle) system->SetSourceParams(handle, params);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Ends the source's one-shots too, not just its own clip.
    Stop();
}

void AudioSource::OnDestroy() {
    if (system && handle) system->DestroySource(handle);
    // Emptied so that a later Stop or setter skips the mixer.
    handle = {};
}

void AudioSource::SetVolume(float value) {
    params.volume = Limit(value, 0.0f, 1.0f);
    Push();
}
void AudioSource::SetPitch(float value) {
    params.pitch = Limit(value, 0.0f, 8.0f);
    Push();
}
void AudioSource::SetLoop(bool value) {
    params.loop = value;
    Push();
}
void AudioSource::SetMute(bool value) {
    params.mute = value;
    Push();
}
void AudioSource::SetIgnoreListenerPause(bool value) {
    params.ignoreListenerPause = value;
    Push();
}

void AudioSource::Play() {
    if (!clip || !Ready()) return;
    system->Play(handle, clip);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !Ready()) return;
    system->PlayOneShot(handle, std::move(oneShot), volumeScale);
}

void AudioSource::Stop() {
    if (system && handle) system->Stop(handle);
}
void AudioSource::Pause() {
    if (system && handle) system->SetSourcePaused(handle, true);
}
void AudioSource::UnPause() {
    if (system && handle) system->SetSourcePaused(handle, false);
}
bool AudioSource::IsPlaying() const {
    return system && handle && system->IsPlaying(handle);
}
float AudioSource::Time() const {
    return system && handle ? static_cast<float>(system->SourceTime(handle)) : 0.0f;
}
void AudioSource::SetTime(float seconds) {
    if (system && handle) system->SetSourceTime(handle, seconds);
}

}  // namespace Engine
