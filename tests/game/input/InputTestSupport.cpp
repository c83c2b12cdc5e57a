/*
 * Records what an input manager raises and builds the world in which scripted touches are played.
 * Setting up clears the process-wide state (remote configuration, caches, registry, loading flag)
 * before the world is made, and tearing down destroys the world before most of that state is
 * cleared again. A test queues finger events on the synthetic input and steps the world at a fixed
 * frame time, and the recorder's handlers append to its list as events are raised.
 */
#include "InputTestSupport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiObject.h"
#include "game/core/LoadingStateHandler.h"
#include "game/core/Singleton.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace InputTests {

TouchRecorder::TouchRecorder(Game::InputManager& manager) {
    auto add = [this](TouchRecord::Kind kind) {
        // Each handler keeps the recorder's address, so the recorder must stay where it was built
        // while it is subscribed.
        return [this, kind](Engine::Object*, const Game::TouchEventArgs& a) {
            records.push_back({kind, a.Position(), a.Time()});
        };
    };
    subscriptions += manager.OnStartTouch.Connect(add(TouchRecord::Kind::Start));
    subscriptions += manager.OnPerformingTouch.Connect(add(TouchRecord::Kind::Perform));
    subscriptions += manager.OnEndTouch.Connect(add(TouchRecord::Kind::End));
}

int TouchRecorder::Count(TouchRecord::Kind kind) const {
    int n = 0;
    for (const auto& r : records) n += r.kind == kind ? 1 : 0;
    return n;
}

void InputFixture::SetUp() {
    Services::RemoteConfig::Reset();
    Game::PublisherExtension::ClearCaches();
    VantorCore::Singleton::RemoveAll();
    Game::LoadingStateHandler::ChangeLoadingStatus(false);
    world = std::make_unique<Engine::World>();
    input = &world->System<Engine::InputSystem>();
    input->SetScreenSize(ScreenWidth, ScreenHeight);
    synth = &world->AddSystem<Engine::SyntheticInput>(*input);
}

void InputFixture::TearDown() {
    // From here `input` and `synth` point into a world that is gone.
    world.reset();
    VantorCore::Singleton::RemoveAll();
    Game::PublisherExtension::ClearCaches();
    Game::LoadingStateHandler::ChangeLoadingStatus(false);
}

Game::InputManager* InputFixture::MakeInputManager(bool initialize) {
    auto* manager = world->CreateObject("InputManager")->AddComponent<Game::InputManager>();
    if (initialize) manager->Initialize();
    return manager;
}

void InputFixture::MakeBottomButton(float height) {
    auto& ui = world->System<Engine::UiSystem>();
    ui.SetScreenSize(ScreenWidth, ScreenHeight);
    Engine::GameObject* canvas = Engine::Ui::CreateUiObject("Canvas");
    canvas->AddComponent<Engine::Ui::Canvas>();
    auto* scaler = canvas->AddComponent<Engine::Ui::CanvasScaler>();
    scaler->referenceResolution = Vec2(ScreenWidth, ScreenHeight);
    // The interface measures from the top-left, y down: the bottom strip starts at y = H - height.
    Engine::GameObject* button = Engine::Ui::CreateUiObject("Button", canvas);
    auto* rt = button->GetComponent<Engine::Ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
    rt->sizeDelta = Vec2(ScreenWidth, height);
    // With a height of 200 the strip starts 1720 from the top, which is y 0 to 200 for the game.
    rt->anchoredPosition = Vec2(0.0f, ScreenHeight - height);
    button->AddComponent<Engine::Ui::Image>();
    button->AddComponent<Engine::Ui::Button>();
    // Laid out now, so a hit test finds the button before any frame has run.
    ui.Rebuild();
}

void InputFixture::RunScript(int extra) {
    // The count is taken once, before the first frame runs.
    world->RunFrames(synth->PendingFrames() + extra, Frame);
}

}  // namespace InputTests
