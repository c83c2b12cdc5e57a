/*
 * Turns game events into named sounds and haptic patterns. The cue methods go through PlayHaptic
 * and PlaySfx, which forward to one process-wide sink each and stay silent while that sink is
 * empty. InstallLinks puts a single shared bridge into the ball's and the level's slots, so calls
 * made there end in the same static cues.
 */
#include "game/presentation/effects/PlayFx.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "game/level/ILevelFx.h"
#include "game/player/IPlayFx.h"

namespace Game {

namespace {

PlayFx::SoundSink& Sound() {
    static PlayFx::SoundSink sink;
    return sink;
}
PlayFx::HapticSink& Haptic() {
    static PlayFx::HapticSink sink;
    return sink;
}

// An empty string counts as blank too, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The ball and the level see the cues through their own small interfaces.
class PlayFxBridge final : public IPlayFx, public ILevelFx {
public:
    void CollectCollectable() override { PlayFx::CollectCollectable(); }
    void BallCrash() override { PlayFx::BallCrash(); }
    void BumpObstacle() override { PlayFx::BumpObstacle(); }
    void SpeedBoost() override { PlayFx::SpeedBoost(); }
    void Win() override { PlayFx::Win(); }
    void GlassBreak() override { PlayFx::GlassBreak(); }
};

// One instance for both slots, alive until program exit; RemoveLinks recognises its own links by
// this address.
PlayFxBridge& Bridge() {
    static PlayFxBridge bridge;
    return bridge;
}

}  // namespace

void PlayFx::ButtonPurchase() {
    PlayHaptic(HapticType::Success);
    PlaySfx("SFX_Start_Purchase", false);
}
void PlayFx::StoreButtonClick() {
    PlayHaptic(HapticType::Soft);
    PlaySfx("Store_Click", false);
}
void PlayFx::StorePurchase() {
    PlayHaptic(HapticType::Soft);
    PlaySfx("Store_New_Cosmetic_Open", false);
}
void PlayFx::StoreSelect() {
    PlayHaptic(HapticType::Soft);
    PlaySfx("SFX_Select_Costume", false);
}
void PlayFx::BallCrash() {
    PlayHaptic(HapticType::Fail);
    PlaySfx("SFX_Crash", false);
}
void PlayFx::CollectCollectable() {
    PlayHaptic(HapticType::Success);
    PlaySfx("SFX_Collect", false);
}
void PlayFx::BumpObstacle() {
    PlayHaptic(HapticType::Soft);
    PlaySfx("SFX_Obstacle_Bump", false);
}
// The one cue that asks for a changing pitch: through UseAudioManager it reaches
// PlaySfxAudioWithPitch, where repeated hits climb 1.0, 1.05, 1.10.
void PlayFx::BonusWall() {
    PlayHaptic(HapticType::Success);
    PlaySfx("SFX_Bonus_Wall", true);
}
void PlayFx::BonusWallFail() {
    PlayHaptic(HapticType::Success);
    PlaySfx("SFX_Crash", false);
}
void PlayFx::GlassBreak() {
    PlayHaptic(HapticType::Soft);
    PlaySfx("glassBreak", false);
}
void PlayFx::SpeedBoost() {
    PlaySfx("SFX_Speed_Boost", false);
}

void PlayFx::PlaySfx(const std::string& sfxName, bool changePitch) {
    if (IsBlank(sfxName)) return;
    // Calling an empty std::function would throw, so the sink is tested first. Its false answer,
    // meaning no manager, is ignored.
    if (Sound()) Sound()(sfxName, changePitch);
}

void PlayFx::PlayHaptic(HapticType hapticType) {
    switch (hapticType) {
        case HapticType::Success:
        case HapticType::Fail:
        case HapticType::Soft:
            if (Haptic()) Haptic()(hapticType);
            return;
    }
    // Reached only by a value cast from outside the enumeration, and thrown even when no haptic
    // sink is set.
    throw std::out_of_range("hapticType");
}

void PlayFx::SetSoundSink(SoundSink sink) {
    Sound() = std::move(sink);
}
void PlayFx::SetHapticSink(HapticSink sink) {
    Haptic() = std::move(sink);
}

void PlayFx::InstallLinks() {
    PlayFxLink::Set(&Bridge());
    LevelFx::Set(&Bridge());
}
void PlayFx::RemoveLinks() {
    // A slot that someone else has filled since InstallLinks is left as it is.
    if (PlayFxLink::Get() == &Bridge()) PlayFxLink::Set(nullptr);
    if (LevelFx::Get() == &Bridge()) LevelFx::Set(nullptr);
}

}  // namespace Game
