/*
 * Forwards the static volume and pause calls to the AudioSystem of the current World, which holds
 * the values; the listener keeps no state of its own.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace Engine {

void AudioListener::SetVolume(float volume) {
    World::Current().System<AudioSystem>().SetMasterVolume(volume);
}
float AudioListener::Volume() {
    return World::Current().System<AudioSystem>().MasterVolume();
}
void AudioListener::SetPause(bool paused) {
    World::Current().System<AudioSystem>().SetPaused(paused);
}
bool AudioListener::Pause() {
    return World::Current().System<AudioSystem>().Paused();
}

}  // namespace Engine
