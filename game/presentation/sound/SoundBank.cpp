/*
 * Lists the clips the game can make and hands them out from a shared cache. Clip tries the cache,
 * then the catalogue, has SoundMakers synthesise the entry and stores the result; Clips and WarmUp
 * go through it too. The mutex guards the map but not the synthesis, so a background warm-up and
 * the game can ask at the same time.
 */
#include "game/presentation/sound/SoundBank.h"

#include <map>
#include <mutex>

#include "game/presentation/sound/AudioClipHelper.h"

namespace Game {

namespace {

using H = AudioClipHelper;

// Function-local statics are built on first use, once even when threads race, so start-up order
// between source files does not matter.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Engine::AudioClipPtr, std::less<>>& Cache() {
    static std::map<std::string, Engine::AudioClipPtr, std::less<>> cache;
    return cache;
}

}  // namespace

// The soundtrack's length works out as 8 * 4 * 60 / 120 = 16 seconds.
const std::vector<SoundBank::Entry>& SoundBank::Catalogue() {
    static const std::vector<Entry> entries = {
        {H::SfxClipSample, List::Sfx, 0.25, false},
        {H::SfxContinuousClipSample, List::Sfx, 1.0, true},
        {H::SfxStoreButtonClick, List::Sfx, 0.08, false},
        {H::SfxStorePurchase, List::Sfx, 0.9, false},
        {H::SfxStoreSelect, List::Sfx, 0.22, false},
        {H::SfxChangeCostume, List::Sfx, 0.45, false},
        {H::SfxSelectCostume, List::Sfx, 0.25, false},
        {H::SfxGlassShatter, List::Sfx, 0.9, false},
        {H::SfxCrash, List::Sfx, 0.6, false},
        {H::SfxEatEnemy, List::Sfx, 0.35, false},
        {H::SfxIncremental, List::Sfx, 0.15, false},
        {H::SfxCollect, List::Sfx, 0.22, false},
        {H::SfxBonusWall, List::Sfx, 0.4, false},
        {H::SfxObstacleBump, List::Sfx, 0.3, false},
        {H::SfxGlassBreak, List::Sfx, 0.55, false},
        {H::SfxStartPurchase, List::Sfx, 0.55, false},
        {H::SfxSpeedBoost, List::Sfx, 0.8, false},
        {H::SfxWin, List::Sfx, 1.6, false},
        {H::SfxFail, List::Sfx, 1.4, false},
        {H::SfxCoin, List::Sfx, 0.3, false},
        {H::StrClipSample, List::SoundTrack, SoundtrackSeconds(), true},
        {H::UIClipSample, List::Ui, 0.09, false},
        // The store's taps also sound on the interface source, which plays on a paused game.
        {H::SfxStoreButtonClick, List::Ui, 0.08, false},
        {H::SfxStoreSelect, List::Ui, 0.22, false},
    };
    return entries;
}

Engine::AudioClipPtr SoundBank::Clip(const std::string& name) {
    {
        std::lock_guard lock(CacheMutex());
        if (auto it = Cache().find(name); it != Cache().end()) return it->second;
    }
    const Entry* entry = nullptr;
    // The first match wins: SfxStoreSelect stands under both Sfx and Ui, yet both lists share one
    // clip, so its two lengths must agree.
    for (const Entry& e : Catalogue())
        if (e.name == name) {
            entry = &e;
            break;
        }
    if (!entry) return nullptr;
    // Made outside the lock, so a long synthesis does not hold up requests for cached clips.
    Engine::AudioClipPtr clip = entry->list == List::SoundTrack ? SoundMakers::Soundtrack(entry->name)
                                                                : SoundMakers::Make(entry->name, entry->seconds);
    std::lock_guard lock(CacheMutex());
    // If another thread stored this name meanwhile, emplace keeps that clip and this one is
    // dropped.
    return Cache().emplace(name, std::move(clip)).first->second;
}

std::vector<Engine::AudioClipPtr> SoundBank::Clips(List list) {
    std::vector<Engine::AudioClipPtr> out;
    for (const Entry& e : Catalogue())
        if (e.list == list)
            if (Engine::AudioClipPtr clip = Clip(e.name)) out.push_back(std::move(clip));
    return out;
}

void SoundBank::WarmUp() {
    for (const Entry& e : Catalogue()) Clip(e.name);
}

std::future<void> SoundBank::WarmUpInBackground() {
    // The future's destructor waits for the worker, so a caller that discards it blocks until the
    // warm-up ends.
    return std::async(std::launch::async, [] { WarmUp(); });
}

void SoundBank::ClearCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

}  // namespace Game
