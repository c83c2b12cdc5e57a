#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorParams.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/level/ServiceLookup.h"

// Small helpers the popups share (kept in a header: the unity builds put several of the folder's
// files into one translation unit).
namespace Game::PopupHelpers {

inline bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

inline ScoreManager* Score() {
    if (ScoreManager* s = VantorCore::Singleton::Get<ScoreManager>()) return s;
    return FindService<ScoreManager>();
}

inline void Show(Engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}

// Calls `refresh` on every change of the money balance until `links` is cleared.
template <class F>
void WatchScore(Engine::Subscriptions& links, F refresh) {
    links.Clear();
    if (ScoreManager* score = Score()) {
        links += score->OnScoreIncreased.Connect([refresh](ScoreManager&) { refresh(); });
        links += score->OnScoreDecreased.Connect([refresh](ScoreManager&) { refresh(); });
    }
}

inline void SendEvent(const std::string& key, const std::string& param, const std::string& value) {
    VantorParams params;
    params.Set(param, value);
    PublisherEvents::VantorEvent(key, params, false);
}

}  // namespace Game::PopupHelpers
