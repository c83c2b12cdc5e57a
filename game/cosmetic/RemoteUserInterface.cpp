/*
 * Compares the coming level number with a remote list and with the list in the save, and opens the
 * store when just the first one names it. The number is added to the save and written out before
 * the store opens, so a restart does not open it again for that level.
 */
#include "game/cosmetic/RemoteUserInterface.h"

#include "engine/math/Saturating.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/level/IStoreUIManager.h"
#include "game/level/ServiceLookup.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// Compares whole pieces, so "1" is not found in "12,15". The bound includes list.size() so that
// the piece after a trailing separator is looked at too; it is empty, which is why ShouldOpen
// rejects an empty n.
bool Contains(std::string_view list, std::string_view piece, char separator) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t stop = list.find(separator, start);
        if (stop == std::string_view::npos) stop = list.size();
        if (list.substr(start, stop - start) == piece) return true;
        start = stop + 1;
    }
    return false;
}

}  // namespace

bool RemoteUserInterface::ShouldOpen(std::string_view remoteLevels, std::string_view savedLevels,
                                     const std::string& n, char separator) {
    return !n.empty() && Contains(remoteLevels, n, separator) && !Contains(savedLevels, n, separator);
}

void RemoteUserInterface::Start() {
    IGameFlow* game = IGameFlow::Find();
    ActiveSaveData* save = game ? game->ActiveSaveData() : nullptr;
    if (!save) return;
    // The saved number is one behind the displayed level: 4 gives "5".
    const std::string n = std::to_string(Engine::SatAdd(save->levelNumber, 1));
    const std::string remote = PublisherExtension::GetRemoteString(RemoteKeys::StoreForceOpenLevelKeys,
                                                                   DefaultValueKeys::DefaultForceStoreLevels);
    if (!ShouldOpen(remote, save->remoteStoreForceLevels, n, Seperator)) return;
    save->remoteStoreForceLevels += n;
    save->remoteStoreForceLevels += Seperator;
    if (IProgressSaveHost* host = FindService<IProgressSaveHost>())
        host->WriteProgress();
    else
        game->SaveActiveData();
    if (IStoreUIManager* store = FindService<IStoreUIManager>()) store->OpenStore();
}

}  // namespace Game
