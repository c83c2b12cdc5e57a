#pragma once

#include "engine/core/Event.h"

namespace Game {

// Whether the loading screen is up; steering ignores touches while it is.
class LoadingStateHandler {
public:
    static bool InLoadingScreen() { return inLoadingScreen; }
    static void ChangeLoadingStatus(bool isLoading);
    static Engine::Event<bool>& OnLoadingStatusChanged();

private:
    static inline bool inLoadingScreen = false;
};

}  // namespace Game
