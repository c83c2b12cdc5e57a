#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace Engine {
class Collider;
class GameObject;
class SyntheticInput;
}  // namespace Engine
namespace Game {
class CollectableController;
class CosmeticData;
class CosmeticManager;
class EnemyBase;
class GameManager;
class UIManager;
class ObstacleBase;
class PlayerManager;
}  // namespace Game

namespace App {

// One played level, from its first touch to its win or fail screen.
struct RunRecord {
    int32_t level = 0;        // as the player sees it ("Level N")
    bool won = false;
    int32_t numberLevel = 0;  // the ball's number level when the end screen came up
    int32_t bestNumberLevel = 0;
    int32_t money = 0;        // the balance after the run
    int32_t moneyGained = 0;
    double seconds = 0;       // simulated time from the first touch to the end screen
    std::string wears;        // the costume the ball wore; empty without cosmetics
    std::vector<std::string> unlocked;  // items the level-end reward track unlocked in the run
};

// Plays the game with a finger of its own, through the same input a hand gives: a touch starts the
// level, a held drag steers towards what is worth taking and away from what costs levels, and the
// win and fail screens' buttons are pressed. Lives across scene loads and records every run.
class AutoPlayer : public Engine::Component {
public:
    struct Tally {
        int levelsStarted = 0;
        int wins = 0;
        int fails = 0;
        int32_t money = 0;
        int32_t levelNumber = 0;
        int32_t bestNumberLevel = 0;
    };

    Engine::SyntheticInput* input = nullptr;
    int fixedLevel = 0;  // when only one level is played, its number for the records

    const Tally& Result() const { return tally; }
    const std::vector<RunRecord>& Runs() const { return runs; }
    std::string Summary() const;
    static std::string Describe(const RunRecord& run);

protected:
    void Update() override;

private:
    enum class Phase { Waiting, Playing, OnEndScreen };
    void BeginRun(Game::PlayerManager* player);
    void EndRun(bool won, Game::PlayerManager* player);
    void GatherTrackObjects();
    void Steer(Game::PlayerManager& player);
    float ChooseSide(Game::PlayerManager& player, float currentSide, float bound) const;
    void PressButtonCentre(const Engine::Component* button);
    void LiftFinger();
    // Notes what the cosmetic track unlocks, and wears each unlocked item as a player claiming the
    // reward would.
    void WatchCosmetics();
    void ClaimUnlocked();
    Engine::Vec2 ScreenCentre() const;

    Phase phase = Phase::Waiting;
    bool fingerDown = false;
    Engine::Vec2 finger{0.0f};
    int cooldownFrames = 0;
    int pressFrames = 0;
    Tally tally;
    std::vector<RunRecord> runs;
    RunRecord current;
    double runStartedAt = 0;
    int32_t moneyAtStart = 0;
    Engine::Ref<Game::UIManager> uiManager;
    Engine::Ref<Game::GameManager> gameManager;
    Engine::Ref<Game::CosmeticManager> cosmeticManager;
    struct Unlock {
        std::string name;
        bool costume = true;
    };
    std::vector<Unlock> unlockedInRun;
    // What the road holds, gathered once when a run starts: the level builds it all up front.
    struct Tracked {
        const Engine::GameObject* object = nullptr;
        std::vector<Engine::Ref<Engine::Collider>> colliders;
        bool rotates = false;
    };
    static Tracked Track(const Engine::Component& c);
    std::vector<std::pair<Engine::Ref<Game::CollectableController>, Tracked>> collectables;
    std::vector<std::pair<Engine::Ref<Game::EnemyBase>, Tracked>> enemies;
    std::vector<std::pair<Engine::Ref<Game::ObstacleBase>, Tracked>> obstacles;
};

}  // namespace App
