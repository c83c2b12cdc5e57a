/*
 * Checks a fixed table of interfaces against the current world and tells which have no
 * implementation there. Each table row carries its own test, which searches the world when it is
 * called, so the answer follows the world of that moment. One function returns the missing names
 * afresh at each call; the other logs them and remembers, for the life of the process, what it has
 * logged.
 */
#include "game/core/bindings/SeamReport.h"

#include <functional>
#include <mutex>
#include <set>

#include "engine/storage/Log.h"
#include "game/bonus/IBonusFinishedOffer.h"
#include "game/economy/IUpgradeManager.h"
#include "game/level/IAdsManager.h"
#include "game/level/ICosmeticManager.h"
#include "game/level/IGenericOfferController.h"
#include "game/level/IPopupManager.h"
#include "game/level/IRemoteMaterialChanger.h"
#include "game/level/IStartUpgradeManager.h"
#include "game/level/IStoreUIManager.h"
#include "game/level/ServiceLookup.h"
#include "game/presentation/IProgressTimerPulse.h"
#include "game/presentation/ISpinWheel.h"
#include "game/presentation/effects/ICostumeParticleSource.h"
#include "game/presentation/sound/IAdsNotifications.h"

namespace Game {

namespace {

struct Seam {
    const char* name;
    const char* feature;
    std::function<bool()> present;
};

template <class T>
Seam Of(const char* name, const char* feature) {
    // The lambda captures nothing and asks for the current world at each call, so the table can
    // outlive a world. With no current world each seam counts as missing.
    return {name, feature, [] {
                Engine::World* world = Engine::World::TryCurrent();
                // Inactive ones count: a panel waits hidden until it is opened.
                return world && world->Find<T>(true) != nullptr;
            }};
}

// Level-scoped seams that only some levels carry (the try-on gate, the special-offer stand) are
// not listed: their absence says nothing about the build.
const std::vector<Seam>& Seams() {
    static const std::vector<Seam> seams = {
        Of<IUpgradeManager>("IUpgradeManager", "upgrades"),
        Of<IStartUpgradeManager>("IStartUpgradeManager", "the start-upgrade panel"),
        Of<ICosmeticManager>("ICosmeticManager", "cosmetics and the level-end reward track"),
        Of<ICostumeParticleSource>("ICostumeParticleSource", "costume collect effects"),
        Of<IStoreUIManager>("IStoreUIManager", "the store"),
        Of<IPopupManager>("IPopupManager", "popups and offers"),
        Of<IGenericOfferController>("IGenericOfferController", "generic offers"),
        Of<IBonusFinishedOffer>("IBonusFinishedOffer", "the bonus-finished offer"),
        Of<IAdsManager>("IAdsManager", "adverts (rewarded purchases are granted at once)"),
        Of<IAdsNotifications>("IAdsNotifications", "advert notifications to the audio"),
        Of<ISpinWheel>("ISpinWheel", "the spin multiplier"),
        Of<IProgressTimerPulse>("IProgressTimerPulse", "the timed-progress panel"),
        Of<IRemoteMaterialChanger>("IRemoteMaterialChanger", "remote level looks"),
    };
    return seams;
}

}  // namespace

std::vector<std::string> MissingSeams() {
    std::vector<std::string> missing;
    for (const Seam& seam : Seams())
        if (!seam.present()) missing.emplace_back(seam.name);
    return missing;
}

// A seam found present is not remembered, so one that is there at the first call and gone at a
// later one is still logged then.
void ReportMissingSeams() {
    static std::mutex lock;
    static std::set<std::string> said;
    for (const Seam& seam : Seams()) {
        if (seam.present()) continue;
        {
            std::lock_guard guard(lock);
            // The insert both tests and records: it yields false for a name already logged. The
            // guard covers only the set and is released before the log is written.
            if (!said.insert(seam.name).second) continue;
        }
        Engine::Log::Info(std::string("not in this build: ") + seam.feature + " (no " + seam.name + ")");
    }
}

}  // namespace Game
