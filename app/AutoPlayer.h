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
class SplineComputer;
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
class RoadManager;
class StartUpgradeButton;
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
    int32_t upgradesBought = 0;  // start-upgrade levels bought before the run
    int32_t moneySpent = 0;      // what they cost
    std::string wears;        // the costume the ball wore; empty without cosmetics
    std::vector<std::string> unlocked;  // items the level-end reward track unlocked in the run
};

// What the built-in player does with its money before a run.
enum class ShopPolicy { None, Cheapest };

// How well the built-in player steers: how late it reacts to what it sees, and how far off its aim
// may be. Expert is the player at its best, and how it has always played.
enum class AutoplaySkill { Cautious, Normal, Expert };
struct SkillSettings {
    int reactionFrames = 0;  // it steers for what it saw this many frames ago
    float aimNoise = 0.0f;   // metres across the road its aim may be off, drawn anew twice a second
};
SkillSettings SettingsFor(AutoplaySkill skill);
// "cautious", "normal" or "expert"; false for anything else.
bool ParseSkill(const std::string& name, AutoplaySkill& out);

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
        int32_t upgradesBought = 0;
        int32_t moneySpent = 0;
    };

    Engine::SyntheticInput* input = nullptr;
    int fixedLevel = 0;  // when only one level is played, its number for the records
    // Before each run it buys, one press at a time, the cheapest start upgrade it can pay for.
    ShopPolicy shop = ShopPolicy::Cheapest;
    // Its hand; the seed feeds only its own aim, never the game's random source.
    AutoplaySkill skill = AutoplaySkill::Expert;
    uint32_t skillSeed = 1;

    const Tally& Result() const { return tally; }
    const std::vector<RunRecord>& Runs() const { return runs; }
    std::string Summary() const;
    // Its finger, in game screen pixels (origin bottom-left): held or not, where, and how many
    // times it has been put down, so that a page test can copy it onto a real touch screen.
    bool FingerDown() const { return fingerDown; }
    Engine::Vec2 FingerPosition() const { return finger; }
    int Presses() const { return presses; }
    static std::string Describe(const RunRecord& run);

protected:
    void Update() override;

private:
    enum class Phase { Waiting, Playing, OnEndScreen };
    void BeginRun(Game::PlayerManager* player);
    void EndRun(bool won, Game::PlayerManager* player);
    void GatherTrackObjects();
    void Steer(Game::PlayerManager& player);
    // The best place across the road between `lo` and `hi` for what lies ahead.
    float ChooseSide(Game::PlayerManager& player, float currentSide, float lo, float hi) const;
    // Where a fork ahead asks the ball to be: the lane range that takes the side road when what lies
    // on it is worth more than the main road's stretch it bypasses, else the range that passes it.
    // False when no fork is near.
    bool ForkLanes(Game::PlayerManager& player, float bound, float& lo, float& hi) const;
    // The ball's place across the road it is on, also while it rolls free on rails.
    static float SideOnRoad(Game::PlayerManager& player);
    void PressButtonCentre(const Engine::Component* button);
    // Presses the cheapest affordable start upgrade on the shown start panel; false when there is
    // none (or shopping is off), so the run can start.
    bool Shop();
    void CountPurchase();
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
    int presses = 0;
    Tally tally;
    std::vector<RunRecord> runs;
    RunRecord current;
    double runStartedAt = 0;
    int32_t moneyAtStart = 0;
    // The purchase pressed last, checked on the next frame: the button and its level and price then.
    Engine::Ref<Game::StartUpgradeButton> pressedUpgrade;
    int32_t pressedLevel = 0;
    int32_t pressedPrice = 0;
    int32_t boughtBeforeRun = 0;
    int32_t spentBeforeRun = 0;
    int shopMisses = 0;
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
        const Engine::SplineComputer* road = nullptr;  // the spline it was placed on, if any
    };
    static Tracked Track(const Engine::Component& c);
    static const Engine::Collider* BallBody(const Engine::GameObject& go);
    struct Thing {
        float ahead;
        float left;
        float right;
        float value;
    };
    mutable std::vector<Thing> lookAhead;
    // Where it meant to steer on the last frames, oldest first, for a late hand.
    std::vector<float> seenTargets;
    size_t seenNext = 0;
    float aimOffset = 0.0f;
    int aimFrames = 0;
    uint32_t aimState = 0;
    float SkilledTarget(float target, float side, float lo, float hi);
    Engine::Ref<Game::RoadManager> roadManager;
    std::vector<std::pair<Engine::Ref<Game::CollectableController>, Tracked>> collectables;
    std::vector<std::pair<Engine::Ref<Game::EnemyBase>, Tracked>> enemies;
    std::vector<std::pair<Engine::Ref<Game::ObstacleBase>, Tracked>> obstacles;
};

}  // namespace App
