/*
 * Looks up clips by name and plays them on the sources, under two silencing rules: the player's
 * switches and adverts. Initialize turns the authored lists into maps, and the play methods fetch
 * from them through Require. Advert events count openings in adDepth; the first saves the sound
 * state and silences the game, the last close restores it. The continuous sound is ended by a
 * routine that watches a timer, and pitched effects share a key and a value that live from one
 * call to the next.
 */
#include "game/presentation/sound/AudioManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"

namespace Game {

namespace {

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Null list entries are skipped. emplace does not overwrite, so with a repeated name the earlier
// clip stays in the map.
void Fill(AudioManager::ClipMap& map, const std::vector<Engine::AudioClipPtr>& list, const char* listName) {
    for (const Engine::AudioClipPtr& clip : list) {
        if (!clip) continue;
        if (!map.emplace(clip->Name(), clip).second)
            Engine::Log::Warning(std::string("audio: the ") + listName + " list holds \"" + clip->Name() +
                                 "\" twice; the first one plays");
    }
}

}  // namespace

void AudioManager::Initialize() {
    if (isInitialized) return;
    // Set before the work, so a call that comes back in during it returns at once. Clips added to
    // the lists later do not reach the maps.
    isInitialized = true;
    if (Engine::World* world = Engine::World::TryCurrent())
        if (IAdsNotifications* ads = world->Find<IAdsNotifications>(true)) ListenToAds(*ads);
    Fill(sfxClips, sFXClipList, "effect");
    Fill(soundTrackClips, soundTrackClipList, "soundtrack");
    Fill(uiClips, uiClipList, "interface");
}

void AudioManager::ListenToAds(IAdsNotifications& ads) {
    // Dropping the earlier connections first lets this be called again; otherwise one opening from
    // the same ads object would count twice in adDepth.
    adListeners.Clear();
    adListeners += ads.InterOpenedAction().Connect([this] { OnAdStart(); });
    adListeners += ads.RewardedOpenedAction().Connect([this] { OnAdStart(); });
    adListeners += ads.InterClosedAction().Connect([this] { OnAdEnd(); });
    adListeners += ads.RewardedClosedAction().Connect([this] { OnAdEnd(); });
}

void AudioManager::OnDisable() {
    adListeners.Clear();
    // Routines stop with their owner; the next request must be free to start a new one.
    continuousCoroutinePlaying = false;
}

// The result refers into the map and stays valid as long as its entry does. The map argument is
// one of the members that Initialize fills, so a late filling is seen by the search below.
const Engine::AudioClipPtr& AudioManager::Require(const ClipMap& map, const std::string& name) {
    if (!isInitialized) Initialize();  // found by a plain search rather than through the registry
    const auto it = map.find(name);
    if (it == map.end()) throw AudioClipNotFoundError(name);
    return it->second;
}

void AudioManager::PlaySfxAudio(const std::string& sfxClipName) {
    if (disableAudio) return;
    // Listeners hear of the request before the name is looked up, so they are told even when
    // Require then throws.
    OnSfxAudioClipStarted.Invoke(*this);
    const Engine::AudioClipPtr& clip = Require(sfxClips, sfxClipName);
    if (Engine::AudioSource* source = sfxAudioSource.Get()) {
        // The pitched effects use this same source and leave their raised pitch on it.
        source->SetPitch(1.0f);
        source->PlayOneShot(clip);
    }
}

// Plays the effect a little higher each time the same name is repeated. Three requests for one
// clip sound at 1.0, 1.05 and 1.10; a different pitched name starts again at 1.0. Plain
// PlaySfxAudio calls in between do not interrupt the climb, since they leave pitchKey and
// pitchValue alone.
void AudioManager::PlaySfxAudioWithPitch(const std::string& sfxClipName) {
    if (disableAudio) return;
    OnSfxAudioClipStarted.Invoke(*this);
    const Engine::AudioClipPtr& clip = Require(sfxClips, sfxClipName);
    if (IsBlank(pitchKey)) pitchKey = sfxClipName;
    if (pitchKey != sfxClipName) pitchValue = 1.0f;
    pitchKey = sfxClipName;
    if (Engine::AudioSource* source = sfxAudioSource.Get()) {
        source->SetPitch(pitchValue);
        source->PlayOneShot(clip);  // a one-shot keeps the pitch it started with
    }
    pitchValue += PitchStep;
}

void AudioManager::PlaySoundTrackAudio(const std::string& soundTrackClipName) {
    if (disableAudio) return;
    OnSoundTrackAudioClipStarted.Invoke(*this);
    const Engine::AudioClipPtr& clip = Require(soundTrackClips, soundTrackClipName);
    if (Engine::AudioSource* source = soundTrackAudioSource.Get()) {
        source->SetClip(clip);
        source->Play();
    }
}

void AudioManager::StopSoundTrackAudio() {
    if (Engine::AudioSource* source = soundTrackAudioSource.Get()) source->Stop();
}

void AudioManager::PlayUIAudio(const std::string& uiClipName) {
    if (disableAudio) return;
    OnUIAudioClipStarted.Invoke(*this);
    const Engine::AudioClipPtr& clip = Require(uiClips, uiClipName);
    if (Engine::AudioSource* source = uiAudioSource.Get()) source->PlayOneShot(clip);
}

void AudioManager::PlayContinuousSound() {
    if (disableAudio) return;
    Engine::AudioSource* source = continuousAudioSourceSample.Get();
    if (!source) return;
    if (!source->IsPlaying()) source->Play();
    // Each request restarts the countdown that the running routine reads. With frames of 0.0625 s
    // the timer goes 0.0625, 0.125, 0.1875, 0.25 after the last request, and the fourth frame
    // mutes the sound.
    continuousTimer = 0.0f;
    source->SetMute(false);
    // A second routine would advance the same timer too and cut the hold time short.
    if (!continuousCoroutinePlaying) {
        continuousCoroutinePlaying = true;
        StartRoutine(ContinuousStopRoutine());
    }
}

Engine::Routine AudioManager::ContinuousStopRoutine() {
    continuousCoroutinePlaying = true;
    while (continuousTimer < ContinuousHold) {
        co_await Engine::NextFrame{};
        continuousTimer += Engine::Time::DeltaTime();
    }
    StopContinuousSound();
    continuousCoroutinePlaying = false;
}

void AudioManager::StopContinuousSound() {
    // Muted rather than stopped, so the loop runs on unheard and the next request only has to
    // unmute it.
    if (Engine::AudioSource* source = continuousAudioSourceSample.Get()) source->SetMute(true);
}

void AudioManager::AssignLoopingClipToSource(Engine::AudioSource& source, const std::string& clipKey) {
    // An unknown key throws here, before anything on the source has changed. The source starts out
    // muted; PlayContinuousSound is what unmutes its own.
    source.SetClip(Require(sfxClips, clipKey));
    source.SetMute(true);
    source.SetLoop(true);
}

void AudioManager::SetDisableAudio(bool value) {
    if (adDepth > 0) {
        lastStatus = value;  // the player's wish, applied when the advert goes
        return;
    }
    ApplyAudio(value);
}

// Switches effects, interface and continuous sound, but not the soundtrack, which SetDisableMusic
// and HoldForAd control.
void AudioManager::ApplyAudio(bool value) {
    disableAudio = value;
    Engine::AudioSource* continuous = continuousAudioSourceSample.Get();
    if (value) {
        if (Engine::AudioSource* s = sfxAudioSource.Get()) s->Stop();
        if (Engine::AudioSource* s = uiAudioSource.Get()) s->Stop();
        if (continuous) {
            continuous->SetMute(true);
            continuous->Stop();
        }
    } else if (continuous) {
        // Turning audio on does not bring the continuous sound back by itself; it stays muted
        // until the next PlayContinuousSound.
        continuous->SetMute(true);
        continuous->SetLoop(true);
    }
}

void AudioManager::SetDisableMusic(bool value) {
    disableMusic = value;
    Engine::AudioSource* source = soundTrackAudioSource.Get();
    if (!source) return;
    if (value) {
        source->Stop();
        // Without this the end of the advert would resume music the player has just switched off.
        soundtrackHeldForAd = false;
    } else if (adDepth > 0) {
        if (!soundtrackHeldForAd) {  // it comes in when the advert goes
            // Play followed by Pause leaves the track started but held, so that the UnPause in
            // HoldForAd can bring it in.
            source->Play();
            source->Pause();
            soundtrackHeldForAd = true;
        }
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

void AudioManager::HoldForAd(bool hold) {
    for (const auto* ref : {&sfxAudioSource, &uiAudioSource, &continuousAudioSourceSample})
        if (Engine::AudioSource* s = ref->Get()) hold ? s->Pause() : s->UnPause();
    Engine::AudioSource* track = soundTrackAudioSource.Get();
    if (!track) return;
    // Only a track that was playing is marked as held, so music that was off before the advert
    // stays off after it.
    if (hold && track->IsPlaying()) {
        track->Pause();  // keeps its place in the music
        soundtrackHeldForAd = true;
    } else if (!hold && soundtrackHeldForAd) {
        track->UnPause();
        soundtrackHeldForAd = false;
    }
}

void AudioManager::OnAdStart() {
    // Only the first of nested adverts remembers the state: a second one would remember "silent".
    if (adDepth++ > 0) return;
    // With audio on, two nested adverts take adDepth through 1, 2, 1, 0. The value false is saved
    // at the first opening and applied again at 0, unless SetDisableAudio replaced it meanwhile.
    lastStatus = disableAudio;
    ApplyAudio(true);
    HoldForAd(true);
}

void AudioManager::OnAdEnd() {
    // Counting below zero would make the next opening end at 0, and AdOnScreen() would then deny
    // an advert that is showing.
    if (adDepth == 0) return;  // a close without an open
    if (--adDepth > 0) return;
    // Released before the state is applied: if audio is to stay disabled, ApplyAudio then stops
    // the sources that were just unpaused.
    HoldForAd(false);
    ApplyAudio(lastStatus);
}

void AudioManager::FireOnAfterLevelLoad(Engine::Component&, const VantorCore::AfterLevelLoadEventArgs&) {
    // Both are reset together: an empty key makes the next pitched effect adopt its own name
    // without touching the value, which therefore has to be 1 already.
    pitchValue = 1.0f;
    pitchKey.clear();
}

}  // namespace Game
