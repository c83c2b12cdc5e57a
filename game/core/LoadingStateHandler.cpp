/*
 * Stores the loading flag and announces it to subscribers.
 */
#include "game/core/LoadingStateHandler.h"

#include <string>

#include "engine/storage/Log.h"

namespace Game {

// A function-local static is built on first use, so subscribing is possible however early it
// happens.
Engine::Event<bool>& LoadingStateHandler::OnLoadingStatusChanged() {
    static Engine::Event<bool> event;
    return event;
}

void LoadingStateHandler::ChangeLoadingStatus(bool isLoading) {
    inLoadingScreen = isLoading;
    if (Engine::Log::DebugEnabled()) {
        const char* colour = inLoadingScreen ? "red" : "cyan";
        Engine::Log::Debug(std::string("<color=") + colour + ">In Loading Screen: " +
                           (inLoadingScreen ? "True" : "False") + "</color>");
    }
    // Fires on every call, even when the flag keeps its value.
    OnLoadingStatusChanged().Invoke(inLoadingScreen);
}

}  // namespace Game
