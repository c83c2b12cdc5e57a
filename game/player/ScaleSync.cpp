#include "game/player/ScaleSync.h"

#include "game/player/PlayerManager.h"

namespace Game {

void ScaleSync::Start() {
    myTransform = &GetTransform();
    defaultScale = GetTransform().LocalScale();
    Subscribe();
}

void ScaleSync::OnEnable() {
    // Switched on again after a switch-off: listen again (the first time, Start does it).
    if (HasStarted()) Subscribe();
}

void ScaleSync::Subscribe() {
    // Dropped with the other enabled-time connections when disabled; an already destroyed player
    // manager took its event, and with it the connection, along.
    if (PlayerManager* player = PlayerManager::Instance())
        subscriptions += player->OnScaleChanged.Connect([this](float s) { OnScaleChanged(s); });
}

void ScaleSync::OnScaleChanged(float scaleAmount) {
    if (Engine::Transform* t = myTransform.Get()) t->SetLocalScale(defaultScale * scaleAmount * ScaleFactor);
}

}  // namespace Game
