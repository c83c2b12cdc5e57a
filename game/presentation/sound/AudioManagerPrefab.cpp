/*
 * Builds the parts behind the game's sound and vibration. The audio builder puts the manager on
 * the root, fills its clip lists from SoundBank and hangs four sources on child objects, one per
 * channel, which it stores in the manager's fields. Clips not yet in the bank's cache are
 * synthesised during this build, so warming the bank first makes it cheaper.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/presentation/sound/AudioClipHelper.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/HapticManager.h"
#include "game/presentation/sound/SoundBank.h"
#include "game/presentation/sound/SoundPrefabs.h"

namespace Game::SoundPrefabs {

namespace {

// A separate child per source lets volume, looping and pause behaviour differ by channel.
Engine::AudioSource* Source(Engine::GameObject& root, const char* name, float volume) {
    Engine::GameObject* go = Engine::World::Current().CreateObject(name, &root.GetTransform());
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);  // nothing sounds until the game asks
    source->SetVolume(volume);
    return source;
}

}  // namespace

void BuildAudioManager(Engine::GameObject& root) {
    auto* manager = root.AddComponent<Game::AudioManager>();
    manager->sFXClipList = SoundBank::Clips(SoundBank::List::Sfx);
    manager->soundTrackClipList = SoundBank::Clips(SoundBank::List::SoundTrack);
    manager->uiClipList = SoundBank::Clips(SoundBank::List::Ui);

    manager->sfxAudioSource = Source(root, "SfxSource", 0.9f);

    Engine::AudioSource* music = Source(root, "SoundTrackSource", 0.45f);  // under the effects
    music->SetClip(SoundBank::Clip(AudioClipHelper::StrClipSample));
    music->SetLoop(true);
    manager->soundTrackAudioSource = music;

    Engine::AudioSource* ui = Source(root, "UiSource", 0.8f);
    ui->SetIgnoreListenerPause(true);  // buttons of a paused game still click
    manager->uiAudioSource = ui;

    Engine::AudioSource* continuous = Source(root, "ContinuousSource", 0.6f);
    continuous->SetClip(SoundBank::Clip(AudioClipHelper::SfxContinuousClipSample));
    continuous->SetLoop(true);
    // Muted on top of not playing on awake: starting this loop stays silent until something also
    // unmutes it.
    continuous->SetMute(true);
    manager->continuousAudioSourceSample = continuous;
}

void BuildHapticManager(Engine::GameObject& root) {
    root.AddComponent<Game::HapticManager>();
}

}  // namespace Game::SoundPrefabs
