/*
 * Runs the loading scene as a routine: Start flags the loading state and shows the canvas before
 * any waiting, LoadRoutine waits and then asks for the target scene, and OnDestroy makes one last
 * call on the BetweenScenesValueSetter if there is one.
 */
#include "game/core/ScreenLoader.h"

#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/core/BetweenScenesValueSetter.h"
#include "game/core/LoadingStateHandler.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

void ScreenLoader::Start() {
    LoadingStateHandler::ChangeLoadingStatus(true);
    if (Engine::GameObject* canvas = canvasGO.Get()) canvas->SetActive(true);
    StartRoutine(LoadRoutine());
}

Engine::Routine ScreenLoader::LoadRoutine() {
    if (canDelay) {
        const float delay = PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::DelayFirstLoadingDuration, 1.0f);
        // A remote delay of exactly 0 goes straight to the load, while the delayTime branch awaits
        // whatever its value.
        if (delay != 0.0f) co_await Engine::WaitForSeconds{delay};
    } else {
        co_await Engine::WaitForSeconds{delayTime};
    }
    if (!Engine::World::Current().Scenes().LoadScene(targetSceneName))
        Engine::Log::Error("Screen Loader: there is no scene named \"" + targetSceneName + "\"");
}

void ScreenLoader::OnDestroy() {
    if (BetweenScenesValueSetter* setter = BetweenScenesValueSetter::Instance())
        setter->SetLoadingScreenValueLate(0.3f, false);
}

}  // namespace Game
