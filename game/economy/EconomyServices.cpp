/*
 * Remembers reported seams in a set that lasts as long as the process, keyed by seam alone, so a
 * second text for the same seam stays silent.
 */
#include "game/economy/EconomyServices.h"

#include <set>
#include <string>

#include "engine/storage/Log.h"

namespace Game {

void ReportMissingEconomyService(std::string_view seam, std::string_view what) {
    static std::set<std::string, std::less<>> reported;
    if (reported.contains(seam)) return;
    reported.emplace(seam);
    Engine::Log::Warning("no " + std::string(seam) + " in the scene: " + std::string(what));
}

}  // namespace Game
