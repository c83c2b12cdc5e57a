#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/spline/SplineSample.h"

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
class RatePrompt;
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
    int32_t popupsShown = 0;  // popups that came up since the previous run ended
    int32_t popupsTaken = 0;  // of those, the ones whose offer it took
    // Adverts from the run's start to leaving its end screen (the spin's and the interstitials').
    int32_t advertsShown = 0;
    int32_t advertsFinished = 0;
    int32_t advertsSkipped = 0;
    int32_t advertsFailed = 0;
};

// What the built-in player does with its money before a run.
enum class ShopPolicy { None, Cheapest };

// How the built-in player answers popups: close every one; take what needs no advert (free claims
// and what its money pays for); or take everything, pressing rewarded buttons too.
enum class OfferPolicy { Decline, AcceptFree, AcceptAll };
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
        int32_t popupsShown = 0;
        int32_t popupsTaken = 0;
    };

    Engine::SyntheticInput* input = nullptr;
    int fixedLevel = 0;  // when only one level is played, its number for the records
    // Before each run it buys, one press at a time, the cheapest costume on sale it can pay for (in
    // the store, and wears it), then the cheapest start upgrades it can pay for.
    ShopPolicy shop = ShopPolicy::Cheapest;
    // How it answers popups; the adverts feature reads WatchesRewardedOffers() to know whether a
    // rewarded advert it is asked for is to be watched to its end.
    OfferPolicy offers = OfferPolicy::AcceptFree;
    bool WatchesRewardedOffers() const { return offers == OfferPolicy::AcceptAll; }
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
    // With the cheapest policy, a costume for sale that the balance covers: the cheapest one not
    // owned yet. Opens the store for it; false when there is none (or no store).
    bool ShopCostume();
    // One step in the open store: the costume tab, scrolling the row to the costume, pressing it,
    // buying it (which wears it), and closing the store; a store opened by anything else is closed.
    void ShopInStore();
    void LiftFinger();
    // Notes what the cosmetic track unlocks, and wears each unlocked item as a player claiming the
    // reward would.
    void WatchCosmetics();
    void ClaimUnlocked();
    // Gets through an advert or the rating prompt as the advert script has it; true while one is up.
    bool HandleOverlays();
    // The win screen's meter: spin when it watches rewarded adverts, else (or when no advert came)
    // the skip once it shows; true while the meter is up.
    bool HandleSpin(Game::UIManager& ui);
    // The finished run's record goes out once its end screen is left.
    void FinishRecord();
    Engine::Vec2 ScreenCentre() const;
    // Answers the popup in front, if any; true while a popup that blocks the screen is up.
    bool AnswerPopups();

    Phase phase = Phase::Waiting;
    bool fingerDown = false;
    Engine::Vec2 finger{0.0f};
    int cooldownFrames = 0;
    int pressFrames = 0;
    int presses = 0;
    Tally tally;
    std::vector<RunRecord> runs;
    RunRecord current;
    bool recordPending = false;
    int32_t advertsAtLastRecord[4] = {0, 0, 0, 0};
    double runStartedAt = 0;
    int32_t moneyAtStart = 0;
    // The purchase pressed last, checked on the next frame: the button and its level and price then.
    Engine::Ref<Game::StartUpgradeButton> pressedUpgrade;
    int32_t pressedLevel = 0;
    int32_t pressedPrice = 0;
    int32_t boughtBeforeRun = 0;
    int32_t spentBeforeRun = 0;
    int shopMisses = 0;
    // Popups seen since the last run ended, and the ones answered (each is answered once).
    std::vector<Engine::Ref<Engine::Component>> seenPopups;
    std::vector<Engine::Ref<Engine::Component>> answeredPopups;
    std::vector<Engine::Ref<Engine::Component>> takenPopups;
    int popupPurchases = 0;  // end upgrades bought in the choice popup in front
    int32_t popupsShownBeforeEnd = 0;
    int32_t popupsTakenBeforeEnd = 0;
    std::string costumeTarget;  // the costume being bought in the open store
    int storeSteps = 0;
    int costumeMisses = 0;
    bool storeVisited = false;  // on this start panel
    Engine::Ref<Game::UIManager> uiManager;
    Engine::Ref<Game::GameManager> gameManager;
    Engine::Ref<Game::RatePrompt> ratePrompt;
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
        // Its last place on the road the player looks along: most things stand still, and
        // projecting them again every frame would give the same answer.
        mutable const Engine::SplineComputer* projectedOn = nullptr;
        mutable uint64_t projectedRevision = 0;
        mutable Engine::Vec3 projectedFrom{0.0f};
        mutable Engine::SplineSample projected;
        // Its world position when its transform was at this placement version.
        mutable bool placedKnown = false;
        mutable uint32_t placedVersion = 0;
        mutable Engine::Vec3 placedAt{0.0f};
    };
    static Tracked Track(const Engine::Component& c);
    static const Engine::Collider* BallBody(const Engine::GameObject& go);
    // Something ahead as the sides tried see it: the stretch across the road where the ball
    // meets it, and what that is worth, weighted by how near it is.
    struct Thing {
        float from;
        float to;
        float gain;
    };
    mutable std::vector<Thing> lookAhead;
    // The sides tried, left to right, and their scores, kept between frames like lookAhead.
    mutable std::vector<float> sidesTried;
    mutable std::vector<float> sideScores;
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
