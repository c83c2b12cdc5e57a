#pragma once

#include <functional>
#include <string>

#include "game/core/Singleton.h"

namespace Game {

// Pairs each game event with its sound effect and haptic pattern. The audio and haptic managers
// are looked up at the point of use; with neither in the build the cues are silent.
class PlayFx {
public:
    enum class HapticType { Success = 0, Fail = 1, Soft = 2 };

    static void ButtonPurchase();
    static void StoreButtonClick();
    static void StorePurchase();
    static void StoreSelect();
    static void BallCrash();
    static void CollectCollectable();
    static void BumpObstacle();
    static void BonusWall();
    static void BonusWallFail();
    static void GlassBreak();
    static void SpeedBoost();
    static void Win() {}
    static void ChangeCostume() {}

    // Ignores an empty or blank name; plays through the audio manager when there is one.
    static void PlaySfx(const std::string& sfxName, bool changePitch);
    // Throws std::out_of_range naming "hapticType" for a value outside the enumeration.
    static void PlayHaptic(HapticType hapticType);

    // The sound sink answers false when no audio manager exists right now.
    using SoundSink = std::function<bool(const std::string& name, bool changePitch)>;
    using HapticSink = std::function<bool(HapticType type)>;
    static void SetSoundSink(SoundSink sink);
    static void SetHapticSink(HapticSink sink);

    // Routes the cues to the registry's managers of these types (anything with PlaySfxAudio /
    // PlaySfxAudioWithPitch, and GiveSuccessHaptic / GiveFailureHaptic / GiveSoftHaptic).
    template <class AudioManagerT>
    static void UseAudioManager() {
        SetSoundSink([](const std::string& name, bool changePitch) {
            // With none alive there is nothing a scene search could find.
            if constexpr (requires { AudioManagerT::LiveCount(); })
                if (AudioManagerT::LiveCount() == 0) return false;
            AudioManagerT* audio = VantorCore::Singleton::Get<AudioManagerT>();
            if (!audio) return false;
            if (changePitch)
                audio->PlaySfxAudioWithPitch(name);
            else
                audio->PlaySfxAudio(name);
            return true;
        });
    }
    template <class HapticManagerT>
    static void UseHapticManager() {
        SetHapticSink([](HapticType type) {
            HapticManagerT* haptics = VantorCore::Singleton::Get<HapticManagerT>();
            if (!haptics) return false;
            switch (type) {
                case HapticType::Success:
                    haptics->GiveSuccessHaptic();
                    break;
                case HapticType::Fail:
                    haptics->GiveFailureHaptic();
                    break;
                case HapticType::Soft:
                    haptics->GiveSoftHaptic();
                    break;
            }
            return true;
        });
    }

    // Plugs these cues into the ball's and the level's cue slots, which stay silent until then.
    static void InstallLinks();
    static void RemoveLinks();
};

}  // namespace Game
