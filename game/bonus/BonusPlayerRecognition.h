#pragma once

namespace Engine {
class Collider;
}

namespace Game {

// Whether a collider is the ball's bonus collider (PlayerBonusCollision), recognised through the
// object registry by its object's instance id, as every bonus piece recognises the ball.
bool IsPlayerBonusCollider(const Engine::Collider& other);

}  // namespace Game
