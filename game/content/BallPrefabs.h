#pragma once
#include <memory>
#include "engine/core/GameObject.h"

namespace Game {

class HorizontalSwerveSettings;
class NumberLevelText;

// Builders of "Ball/Player" and "Ball/Enemy" (see ContentPrefabs.h).
void BuildPlayerBall(Engine::GameObject& root);
void BuildEnemyBall(Engine::GameObject& root);

// A number printed above a ball: the rules write the NumberLevelText, a world label draws it.
NumberLevelText& AddNumberLabel(Engine::GameObject& parent, const Engine::Vec3& at, float size);

// The steering tuning of the player's ball.
std::shared_ptr<const HorizontalSwerveSettings> PlayerSwerveSettings();

}  // namespace Game
