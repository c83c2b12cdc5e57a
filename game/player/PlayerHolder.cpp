/*
 * Creates the player's ball from a registered template and gives other objects access to its
 * manager. Awake publishes the holder as the shared instance, Start builds the ball, and
 * OnPlayerCreated then runs the handlers that were waiting for it. The getters return null for
 * objects that are being destroyed.
 */
#include "game/player/PlayerHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/player/PlayerManager.h"

namespace Game {

Engine::Ref<PlayerHolder>& PlayerHolder::InstanceRef() {
    static Engine::Ref<PlayerHolder> instance;
    return instance;
}

PlayerHolder* PlayerHolder::Instance() {
    PlayerHolder* h = InstanceRef().Get();
    return h && !h->IsDestroying() ? h : nullptr;
}

void PlayerHolder::Awake() { InstanceRef() = this; }

void PlayerHolder::Start() { CreatePlayer(); }

void PlayerHolder::OnDestroy() {
    // Another holder may have replaced this one in its own Awake; its entry must survive.
    if (InstanceRef().Get() == this) InstanceRef().Reset();
}

PlayerManager* PlayerHolder::GetPlayerManager() const {
    PlayerManager* p = playerManager.Get();
    return p && !p->IsDestroying() ? p : nullptr;
}

bool PlayerHolder::HasPlayer() const { return GetPlayerManager() != nullptr; }

void PlayerHolder::CreatePlayer() {
    Engine::GameObject* ball = Engine::Instantiate(ballTemplate, &GetTransform());
    if (!ball) {
        Engine::Log::Error("Player template \"" + ballTemplate + "\" is not registered");
        return;
    }
    ball->GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    PlayerManager* manager = ball->GetComponentInChildren<PlayerManager>(true);
    if (!manager) {
        Engine::Log::Error("Player template \"" + ballTemplate + "\" has no PlayerManager");
        return;
    }
    // Stored before the event below, because waiting handlers read it through GetPlayerManager.
    // The follower and its parent go in before Init, which hands both to the physics handler.
    playerManager = manager;
    manager->SetFollower(follower.Get());
    manager->SetFollowerParent(&GetTransform());
    manager->Init();
    manager->SetPlayerCameraTargetCopyTransformAndInit(&GetTransform());
    OnPlayerCreated.Invoke();
}

Engine::Connection PlayerHolder::CallWhenPlayerExists(std::function<void(PlayerManager&)> handler) {
    if (PlayerManager* p = GetPlayerManager()) {
        handler(*p);
        return {};
    }
    // The manager is looked up again when the event fires, so the handler never gets a null one.
    // The link is not dropped after the first call: another CreatePlayer would run the handler
    // again.
    return OnPlayerCreated.Connect([this, handler = std::move(handler)] {
        if (PlayerManager* p = GetPlayerManager()) handler(*p);
    });
}

}  // namespace Game
