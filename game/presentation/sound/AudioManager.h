#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/BaseLevelManager.h"
#include "game/core/IInitializable.h"
#include "game/presentation/sound/AudioErrors.h"
#include "game/presentation/sound/IAdsNotifications.h"

namespace Game {

// Plays the game's named clips on four sources: effects (overlapping one-shots), the soundtrack,
// interface sounds, and a looping "continuous" source that sounds while it is asked for every frame.
// Keeps the game silent while an advert is on screen, and raises the pitch of an effect that is
// played again and again (the bonus walls).
class AudioManager : public Engine::Component, public VantorCore::IInitializable {
public:
    using ClipMap = std::map<std::string, Engine::AudioClipPtr, std::less<>>;
    static constexpr float PitchStep = 0.05f;
    static constexpr float ContinuousHold = 0.2f;  // seconds the continuous sound outlasts its last request

    // Authored.
    std::vector<Engine::AudioClipPtr> sFXClipList;
    std::vector<Engine::AudioClipPtr> soundTrackClipList;
    std::vector<Engine::AudioClipPtr> uiClipList;
    Engine::Ref<Engine::AudioSource> sfxAudioSource;
    Engine::Ref<Engine::AudioSource> soundTrackAudioSource;
    Engine::Ref<Engine::AudioSource> uiAudioSource;
    Engine::Ref<Engine::AudioSource> continuousAudioSourceSample;

    // Once: listens to the ads manager when there is one, then builds the three name maps.
    void Initialize() override;
    bool IsInitialized() const { return isInitialized; }

    // How many audio managers exist in this process right now. A run without sound has none, and
    // the sound cues then skip the scene search that would look for one on every effect.
    static int LiveCount() { return Counted::live.load(std::memory_order_relaxed); }

    // Unknown names throw AudioClipNotFoundError, except while audio is disabled (nothing is looked up).
    void PlaySfxAudio(const std::string& sfxClipName);
    void PlaySfxAudioWithPitch(const std::string& sfxClipName);
    void PlaySoundTrackAudio(const std::string& soundTrackClipName);
    void StopSoundTrackAudio();
    void PlayUIAudio(const std::string& uiClipName);
    // Call every frame while the sound should last; it falls silent ContinuousHold after the last call.
    void PlayContinuousSound();
    void StopContinuousSound();
    void AssignLoopingClipToSource(Engine::AudioSource& source, const std::string& clipKey);
    void LoopContinuousAudioSources() {}

    bool DisableAudio() const { return disableAudio; }
    // While an advert is on screen the value is remembered and applied when the last one closes.
    void SetDisableAudio(bool value);
    bool DisableMusic() const { return disableMusic; }
    void SetDisableMusic(bool value);

    // Adverts may nest (an interstitial and a rewarded one reported together); the game is silent
    // from the first opening to the last closing, and the sound state before the first is restored.
    void OnAdStart();
    void OnAdEnd();
    bool AdOnScreen() const { return adDepth > 0; }
    int AdDepth() const { return adDepth; }
    void ListenToAds(IAdsNotifications& ads);

    // The level manager's after-load notification: a new level starts its pitched effects at 1.
    void FireOnAfterLevelLoad(Engine::Component& sender, const VantorCore::AfterLevelLoadEventArgs& args);

    Engine::Event<Engine::Component&> OnSfxAudioClipStarted;
    Engine::Event<Engine::Component&> OnSoundTrackAudioClipStarted;
    Engine::Event<Engine::Component&> OnUIAudioClipStarted;

    const ClipMap& SfxClipNameAudioDict() const { return sfxClips; }
    const ClipMap& SoundTrackClipNameAudioDict() const { return soundTrackClips; }
    const ClipMap& UIClipNameAudioDict() const { return uiClips; }
    const std::string& PitchKey() const { return pitchKey; }
    float PitchValue() const { return pitchValue; }
    float ContinuousTimer() const { return continuousTimer; }
    bool ContinuousCoroutinePlaying() const { return continuousCoroutinePlaying; }

protected:
    void OnDisable() override;

private:
    struct Counted {
        static inline std::atomic<int> live{0};
        Counted() { live.fetch_add(1, std::memory_order_relaxed); }
        Counted(const Counted&) : Counted() {}
        Counted& operator=(const Counted&) { return *this; }
        ~Counted() { live.fetch_sub(1, std::memory_order_relaxed); }
    };

    const Engine::AudioClipPtr& Require(const ClipMap& map, const std::string& name);
    void ApplyAudio(bool value);
    // Silences every source for an advert (the soundtrack paused in place) or lets them go on.
    void HoldForAd(bool hold);
    Engine::Routine ContinuousStopRoutine();

    ClipMap sfxClips;
    ClipMap soundTrackClips;
    ClipMap uiClips;
    bool disableAudio = false;
    bool disableMusic = false;
    bool isInitialized = false;
    bool lastStatus = false;
    int adDepth = 0;
    bool soundtrackHeldForAd = false;
    std::string pitchKey;
    float pitchValue = 1.0f;
    float continuousTimer = 0.0f;
    bool continuousCoroutinePlaying = false;
    Engine::Subscriptions adListeners;
    Counted counted;
};

}  // namespace Game
