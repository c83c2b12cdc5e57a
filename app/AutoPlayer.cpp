#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/ui/ScrollRect.h"
#include "engine/math/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdScreen.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SpinController.h"
#include "game/ads/StoreReview.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/cosmetic/LevelEndUIReciver.h"
#include "game/cosmetic/StoreUIManager.h"
#include "game/economy/StartUpgradeManager.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/MoverAndRotator.h"
#include "game/level/ObstacleBase.h"
#include "game/level/RoadManager.h"
#include "game/level/Rotator.h"
#include "game/player/PlayerManager.h"
#include "game/popups/OfferPopups.h"
#include "game/popups/PopupManager.h"
#include "game/presentation/UIManager.h"

namespace App {

using namespace Engine;
using VantorCore::GameState;

namespace {

// How far ahead the steering looks, and how it weighs what it sees.
constexpr float LookAheadMetres = 22.0f;
constexpr float PixelsPerFrame = 18.0f;

// Where a world point lies relative to the road: metres ahead of the ball and metres to the side.
struct RoadPlace {
    float ahead = 0;
    float side = 0;
};

bool Active(const Component* c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroying();
}

}  // namespace

SkillSettings SettingsFor(AutoplaySkill skill) {
    switch (skill) {
        case AutoplaySkill::Cautious:
            return {15, 0.7f};
        case AutoplaySkill::Normal:
            return {6, 0.3f};
        case AutoplaySkill::Expert:
            break;
    }
    return {};
}

bool ParseSkill(const std::string& name, AutoplaySkill& out) {
    if (name == "cautious")
        out = AutoplaySkill::Cautious;
    else if (name == "normal")
        out = AutoplaySkill::Normal;
    else if (name == "expert")
        out = AutoplaySkill::Expert;
    else
        return false;
    return true;
}

float AutoPlayer::SkilledTarget(float target, float side, float lo, float hi) {
    const SkillSettings settings = SettingsFor(skill);
    if (settings.aimNoise > 0.0f) {
        if (aimFrames-- <= 0) {
            // xorshift32: the same hand on every machine and with every library.
            aimState ^= aimState << 13;
            aimState ^= aimState >> 17;
            aimState ^= aimState << 5;
            const float unit = static_cast<float>(aimState >> 8) / 16777216.0f;  // [0, 1)
            aimOffset = (unit * 2.0f - 1.0f) * settings.aimNoise;
            aimFrames = 30;
        }
        target = Clamp(target + aimOffset, lo, hi);
    }
    if (settings.reactionFrames <= 0) return target;
    const auto delay = static_cast<size_t>(settings.reactionFrames);
    if (seenTargets.size() < delay) {
        // Nothing seen long enough ago yet: the hand holds where the ball is.
        seenTargets.push_back(target);
        return side;
    }
    const float late = seenTargets[seenNext];
    seenTargets[seenNext] = target;
    seenNext = (seenNext + 1) % delay;
    return late;
}

Vec2 AutoPlayer::ScreenCentre() const {
    const Vec2 size = World::Current().System<InputSystem>().ScreenSize();
    return Vec2(size.x * 0.5f, size.y * 0.35f);
}

void AutoPlayer::PressButtonCentre(const Component* button) {
    const auto* rect = button ? button->GetComponent<Ui::RectTransform>() : nullptr;
    if (!rect || !rect->LaidOut() || !input) return;
    const Vec2 size = World::Current().System<InputSystem>().ScreenSize();
    const Vec2 topLeft = rect->ScreenRect().Center();
    input->Tap(Vec2(topLeft.x, size.y - topLeft.y), 0, 0, 2);
    cooldownFrames = 30;
}

const Collider* AutoPlayer::BallBody(const GameObject& go) {
    // The first solid collider in hierarchy order, as GetComponentsInChildren would list them,
    // found without building the list.
    if (!go.ActiveInHierarchy()) return nullptr;
    for (const auto& owned : go.Components()) {
        Component* c = owned.get();
        if (c->IsDestroying()) continue;
        if (const Collider* collider = c->As<Collider>(); collider && !collider->IsTrigger()) return collider;
    }
    for (const Transform* child : go.GetTransform().Children()) {
        const GameObject& o = child->GetGameObject();
        if (o.IsDestroying()) continue;
        if (const Collider* found = BallBody(o)) return found;
    }
    return nullptr;
}

AutoPlayer::Tracked AutoPlayer::Track(const Component& c) {
    Tracked t;
    t.object = &c.GetGameObject();
    for (auto* collider : c.GetGameObject().GetComponentsInChildren<Collider>()) t.colliders.emplace_back(collider);
    t.rotates = c.GetComponentInChildren<Game::Rotator>() || c.GetComponentInChildren<Game::MoverAndRotator>();
    if (const auto* positioner = c.GetComponent<SplinePositioner>()) t.road = positioner->GetSpline();
    return t;
}

void AutoPlayer::GatherTrackObjects() {
    World& world = World::Current();
    collectables.clear();
    enemies.clear();
    obstacles.clear();
    for (auto* c : world.FindAll<Game::CollectableController>()) collectables.emplace_back(c, Track(*c));
    for (auto* e : world.FindAll<Game::EnemyBase>()) enemies.emplace_back(e, Track(*e));
    for (auto* o : world.FindAll<Game::ObstacleBase>()) obstacles.emplace_back(o, Track(*o));
}

namespace {

// What a hit costs, as the ball's number rule has it: below 5 one level a hit, from 5 the damage
// but never below 1. A hit that empties the ball ends the run, and nothing is worth that.
float HitValue(int level, int damage) {
    const int after = level < 5 ? level - 1 : std::max(1, level - damage);
    return after <= 0 ? -1000.0f : static_cast<float>(after - level) - 2.0f;
}

}  // namespace

float AutoPlayer::ChooseSide(Game::PlayerManager& player, float currentSide, float laneLo,
                             float laneHi) const {
    SplineFollower* follower = player.Follower();
    SplineComputer* road = follower ? follower->GetSpline() : nullptr;
    if (!road) return currentSide;
    const Vec3 ball = player.GetTransform().Position();
    // On rails the follower waits where they began; the ball's own place on the road counts.
    const double here = player.InPhysicMode() ? road->Project(ball).percent : follower->GetPercent();
    const float length = static_cast<float>(road->Length());
    float ballRadius = 0.5f;
    if (const Collider* body = BallBody(player.GetGameObject())) {
        const Vec3 e = body->GetBounds().Extents();
        ballRadius = std::max(e.x, e.z);
    }
    // Aim well inside what is worth taking, and keep clear of what hurts with room to spare.
    const float takeMargin = ballRadius * 0.3f;
    const float avoidMargin = ballRadius + 0.25f;
    // Only what is near enough to matter is placed on the road; the straight-line distance never
    // exceeds the distance along it.
    constexpr float NearEnough = (LookAheadMetres + 6.0f) * (LookAheadMetres + 6.0f);
    // Kept between frames so that looking ahead asks nothing of the heap.
    std::vector<Thing>& ahead = lookAhead;
    ahead.clear();
    // What a thing is worth is asked only of those near enough: most of the road is far away.
    // Where a thing stands, asked of its transform only when that has moved since it was last
    // asked (most of the road stands still), and whether that is near enough to look at at all.
    auto near = [&](const Component& c, const Tracked& tracked, Vec3& at) {
        const Transform& t = c.GetTransform();
        if (!tracked.placedKnown || tracked.placedVersion != t.PlacementVersion()) {
            tracked.placedAt = t.Position();
            tracked.placedVersion = t.PlacementVersion();
            tracked.placedKnown = true;
        }
        at = tracked.placedAt;
        const Vec3 d = at - ball;
        return !(glm::dot(d, d) > NearEnough);
    };
    auto consider = [&](const Tracked& tracked, const Vec3& at, auto&& valueOf) {
        if (tracked.projectedOn != road || tracked.projectedRevision != road->Revision() ||
            std::memcmp(&tracked.projectedFrom, &at, sizeof at) != 0) {
            tracked.projected = road->Project(at);
            tracked.projectedOn = road;
            tracked.projectedRevision = road->Revision();
            tracked.projectedFrom = at;
        }
        const SplineSample& s = tracked.projected;
        const float along = static_cast<float>((s.percent - here) * length);
        // Still level with the ball counts: a thing half a metre behind its centre can still hit it.
        if (along < -1.5f || along > LookAheadMetres) return;
        const float side = glm::dot(at - s.position, s.right);
        // Its width across the road now, from its shapes; a turning one sweeps its whole reach.
        float left = side - 0.5f, right = side + 0.5f;
        bool first = true;
        for (const auto& ref : tracked.colliders) {
            const Collider* collider = ref.Get();
            if (!collider || !collider->IsActiveAndEnabled()) continue;
            const Bounds b = collider->GetBounds();
            float lo, hi;
            if (tracked.rotates) {
                const Vec3 far = glm::max(glm::abs(b.min - at), glm::abs(b.max - at));
                const float reach = std::sqrt(far.x * far.x + far.z * far.z);
                lo = side - reach;
                hi = side + reach;
            } else {
                const Vec3 e = b.Extents();
                const float half =
                    std::abs(e.x * s.right.x) + std::abs(e.y * s.right.y) + std::abs(e.z * s.right.z);
                const float mid = glm::dot(b.Center() - s.position, s.right);
                lo = mid - half;
                hi = mid + half;
            }
            left = first ? lo : std::min(left, lo);
            right = first ? hi : std::max(right, hi);
            first = false;
        }
        // Where across the road the ball meets it, with the margin for its kind, and what meeting
        // it there is worth: worked out once here rather than for every side tried below.
        const float value = valueOf();
        const float margin = value > 0 ? takeMargin : avoidMargin;
        const float weight = along <= 0 ? 1.0f : 1.0f - along / (LookAheadMetres * 1.5f);
        ahead.push_back({left - margin, right + margin, value * weight});
    };
    const int level = player.NumberLevel();
    // A side road's pickups count only from that road, and the main road's only from it.
    // Nearness is asked first: it is the cheapest question and rules out nearly everything.
    Vec3 at{0.0f};
    for (const auto& [ref, tracked] : collectables)
        if (const auto* c = ref.Get();
            c && near(*c, tracked, at) && Active(c) && (!tracked.road || tracked.road == road))
            consider(tracked, at, [c] { return static_cast<float>(c->Amount()); });
    for (const auto& [ref, tracked] : enemies)
        if (const auto* e = ref.Get(); e && near(*e, tracked, at) && Active(e))
            consider(tracked, at, [e, level] {
                return e->NumberLevel() <= level ? static_cast<float>(e->NumberLevel())
                                                 : HitValue(level, e->DamageAmount());
            });
    for (const auto& [ref, tracked] : obstacles)
        if (const auto* o = ref.Get(); o && near(*o, tracked, at) && Active(o))
            consider(tracked, at, [o, level] { return HitValue(level, o->DamageAmount()); });

    std::vector<float>& sides = sidesTried;
    std::vector<float>& scores = sideScores;
    sides.clear();
    scores.clear();
    for (float side = laneLo; side <= laneHi + 1e-3f; side += 0.2f) {
        sides.push_back(side);
        scores.push_back(-0.05f * std::abs(side - currentSide));  // prefer staying put when nothing matters
    }
    // Each thing adds its worth to the sides within its stretch: a run of them, as the sides only
    // grow. Every side still takes the things in the order they were seen, so its sum is the same
    // as when each side went through the whole list. A NaN bound counts, as it always has.
    for (const Thing& t : ahead) {
        const auto from = std::isnan(t.from) ? sides.begin() : std::lower_bound(sides.begin(), sides.end(), t.from);
        const auto to = std::isnan(t.to) ? sides.end() : std::upper_bound(sides.begin(), sides.end(), t.to);
        for (auto it = from; it < to; ++it) scores[static_cast<size_t>(it - sides.begin())] += t.gain;
    }
    float bestSide = currentSide;
    float bestScore = -1e9f;
    for (size_t k = 0; k < sides.size(); ++k) {
        if (scores[k] > bestScore) {
            bestScore = scores[k];
            bestSide = sides[k];
        }
    }
    return bestSide;
}

void AutoPlayer::LiftFinger() {
    if (fingerDown && input) input->Release(finger);
    fingerDown = false;
}

float AutoPlayer::SideOnRoad(Game::PlayerManager& player) {
    if (!player.InPhysicMode()) return player.GetTransform().LocalPosition().x;
    SplineFollower* follower = player.Follower();
    SplineComputer* road = follower ? follower->GetSpline() : nullptr;
    if (!road) return player.GetTransform().LocalPosition().x;
    const Vec3 ball = player.GetTransform().Position();
    const SplineSample s = road->Project(ball);
    return glm::dot(ball - s.position, s.right);
}

bool AutoPlayer::ForkLanes(Game::PlayerManager& player, float bound, float& lo, float& hi) const {
    constexpr float ApproachMetres = 30.0f;
    // Found once a run: a level without forks has no manager, and the search would walk the
    // whole scene every frame to say so.
    const Game::RoadManager* roads = roadManager.Get();
    if (roads && roads->IsDestroying()) roads = nullptr;
    SplineFollower* follower = player.Follower();
    SplineComputer* road = follower ? follower->GetSpline() : nullptr;
    if (!roads || !road || player.InPhysicMode()) return false;
    const double here = road->PercentToDistance(follower->GetPercent());
    for (const Game::RoadTransition& t : roads->roadTransitions) {
        SplineComputer* side = t.toComputer.Get();
        if (t.fromComputer.Get() != road || !t.toSideRoad || t.center || !side) continue;
        const double begin = road->PercentToDistance(t.transitionBeginPercent);
        if (here < begin - ApproachMetres || here > begin + t.transitionDistanceByMeter) continue;
        // What each way holds: the side road's pickups against the main road's until the merge.
        const double merge = road->PercentToDistance(road->Project(side->EvaluatePosition(1.0)).percent);
        float sideValue = 0, mainValue = 0;
        for (const auto& [ref, tracked] : collectables) {
            const auto* c = ref.Get();
            if (!Active(c)) continue;
            if (tracked.road == side) sideValue += static_cast<float>(c->Amount());
            if (tracked.road == road) {
                const double at = road->PercentToDistance(c->Percent());
                if (at > begin && at < merge) mainValue += static_cast<float>(c->Amount());
            }
        }
        const int level = player.NumberLevel();
        for (const auto& [ref, tracked] : enemies) {
            const auto* e = ref.Get();
            if (!Active(e) || e->NumberLevel() > level) continue;
            const double at = road->PercentToDistance(road->Project(e->GetTransform().Position()).percent);
            if (at > begin && at < merge) mainValue += static_cast<float>(e->NumberLevel());
        }
        const SplineSample start = road->Project(side->EvaluatePosition(0.0));
        const float centre = glm::dot(side->EvaluatePosition(0.0) - start.position, start.right);
        const float sideBound = t.toXBound;
        const float sign = t.left ? -1.0f : 1.0f;
        if (sideValue > mainValue) {
            // Inside the side road's band where it starts, on the branch's half.
            lo = std::max(-bound, centre - sideBound * 0.8f);
            hi = std::min(bound, centre + sideBound * 0.8f);
            if (t.left)
                hi = std::min(hi, -0.3f);
            else
                lo = std::max(lo, 0.3f);
        } else {
            lo = sign < 0 ? 0.3f : -bound;
            hi = sign < 0 ? bound : -0.3f;
        }
        if (lo > hi) std::swap(lo, hi);
        return true;
    }
    return false;
}

void AutoPlayer::Steer(Game::PlayerManager& player) {
    const float side = SideOnRoad(player);
    const auto* controller = player.PlayerController();
    const float bound = controller && controller->XBound() > 0 ? controller->XBound() : 2.6f;
    float lo = -bound, hi = bound;
    ForkLanes(player, bound, lo, hi);
    float target = ChooseSide(player, side, lo, hi);
    if (skill != AutoplaySkill::Expert) target = SkilledTarget(target, side, lo, hi);
    // A held finger moved sideways steers; at the screen's edge it lifts and starts again mid-screen.
    const float error = target - side;
    // On rails a drag sets a sideways speed rather than a place, a third of what the same drag
    // moves on the road in a second; the finger swipes three times as far to keep up.
    const float gain = player.InPhysicMode() ? 3.0f : 1.0f;
    const float step = Clamp(error * 40.0f * gain, -PixelsPerFrame * gain, PixelsPerFrame * gain);
    const Vec2 size = World::Current().System<InputSystem>().ScreenSize();
    if (!fingerDown) {
        finger = ScreenCentre();
        input->Press(finger);
        ++presses;
        fingerDown = true;
        return;
    }
    finger.x += step;
    if (finger.x < size.x * 0.1f || finger.x > size.x * 0.9f) {
        LiftFinger();
        return;
    }
    input->Move(finger);
}

namespace {

int32_t Balance(Game::GameManager& gm) {
    auto* score = gm.ScoreManager();
    return score ? score->GameScore() : 0;
}

}  // namespace

void AutoPlayer::CountPurchase() {
    if (!pressedUpgrade) return;
    Game::StartUpgradeButton* button = pressedUpgrade.Get();
    pressedUpgrade = nullptr;
    if (!button || button->GetLevel() <= pressedLevel) {
        ++shopMisses;
        return;
    }
    boughtBeforeRun += button->GetLevel() - pressedLevel;
    spentBeforeRun += pressedPrice;
}

bool AutoPlayer::Shop() {
    CountPurchase();
    // A press that buys nothing (the button moved, or would not take it) is not tried for ever.
    if (shop == ShopPolicy::None || shopMisses >= 3) return false;
    Game::StartUpgradeManager* panel = World::Current().Find<Game::StartUpgradeManager>();
    if (!panel || !panel->IsShown() || !gameManager) return false;
    const int32_t balance = Balance(*gameManager.Get());
    Game::StartUpgradeButton* cheapest = nullptr;
    for (const auto& ref : panel->startUpgradeButtonList) {
        Game::StartUpgradeButton* b = ref.Get();
        const Ui::Button* target = b ? b->targetButton.Get() : nullptr;
        if (!b || b->IsRewarded() || !target || !target->interactable || b->GetPrice() > balance) continue;
        if (!cheapest || b->GetPrice() < cheapest->GetPrice()) cheapest = b;
    }
    if (!cheapest) return false;
    pressedUpgrade = cheapest;
    pressedLevel = cheapest->GetLevel();
    pressedPrice = cheapest->GetPrice();
    PressButtonCentre(cheapest->targetButton.Get());
    return true;
}

namespace {

bool Usable(const Game::PopupButtonBase* b) {
    return b && b->GetGameObject().ActiveInHierarchy() && b->IsUsable();
}

bool Contains(const std::vector<Ref<Component>>& list, const Component* c) {
    for (const auto& r : list)
        if (r.Get() == c) return true;
    return false;
}

}  // namespace

bool AutoPlayer::AnswerPopups() {
    Game::PopupManager* manager = Game::PopupManager::Instance();
    if (!manager) return false;
    const std::vector<Game::PopupBase*> open = manager->OpenPopups();
    bool blocking = false;
    for (Game::PopupBase* popup : open) {
        if (!Contains(seenPopups, popup)) {
            seenPopups.emplace_back(popup);
            ++popupsShownBeforeEnd;
        }
        // The one-time offer's strip leaves the screen free: the run's first touch closes it.
        auto* mini = dynamic_cast<Game::MiniOfferPopup*>(popup);
        if (!mini) blocking = true;
        if (popup->IsLoading || Contains(answeredPopups, popup)) continue;
        const Component* press = nullptr;
        bool take = false;
        const bool accept = offers != OfferPolicy::Decline;
        const bool adverts = offers == OfferPolicy::AcceptAll;
        if (mini) {
            if (adverts && Usable(mini->RewardedButton())) {
                press = mini->RewardedButton()->Button();
                take = true;
            } else if (accept && Usable(mini->NormalButton())) {
                press = mini->NormalButton()->Button();
                take = true;
            } else if (accept && Usable(mini->PriceButton())) {
                press = mini->PriceButton()->Button();
                take = true;
            } else {
                answeredPopups.emplace_back(popup);  // left to the run's start
                continue;
            }
        } else if (auto* offer = dynamic_cast<Game::OfferPopupBase*>(popup)) {
            Game::OfferCard* card = offer->CurrentCard();
            if (card && accept && Usable(card->DirectButton())) {
                press = card->DirectButton()->Button();
            } else if (card && accept && Usable(card->PriceButton())) {
                press = card->PriceButton()->Button();
            } else if (card && adverts && Usable(card->RewardedButton())) {
                press = card->RewardedButton()->Button();
            } else if (card && adverts && Usable(card->GetUnlockRewardButton())) {
                press = card->GetUnlockRewardButton()->Button();
            }
            take = press != nullptr;
        } else if (auto* choice = dynamic_cast<Game::OfferChoicePopup*>(popup)) {
            // The end upgrades it can pay for, cheapest first, one at a time; then on.
            Game::StartUpgradeButton* cheapest = nullptr;
            const int32_t balance = gameManager ? Balance(*gameManager.Get()) : 0;
            for (const auto& ref : choice->buttonList) {
                Game::StartUpgradeButton* b = ref.Get();
                const Ui::Button* target = b ? b->targetButton.Get() : nullptr;
                if (!b || !accept || !target || !target->IsInteractable() || b->AwaitingAdvert()) continue;
                if (b->IsRewarded() ? !adverts : b->GetPrice() > balance) continue;
                if (!cheapest || b->GetPrice() < cheapest->GetPrice()) cheapest = b;
            }
            if (cheapest && popupPurchases < 3) {
                ++popupPurchases;
                if (!Contains(takenPopups, popup)) {
                    takenPopups.emplace_back(popup);
                    ++popupsTakenBeforeEnd;
                }
                PressButtonCentre(cheapest->targetButton.Get());
                return true;
            }
            popupPurchases = 0;
        }
        if (!press) {
            // Declined: the close button, once it has come up.
            const Ui::Button* close = popup->CloseButton();
            if (!close || !close->GetGameObject().ActiveInHierarchy()) continue;
            press = close;
        }
        answeredPopups.emplace_back(popup);
        if (take && !Contains(takenPopups, popup)) {
            takenPopups.emplace_back(popup);
            ++popupsTakenBeforeEnd;
        }
        LiftFinger();
        PressButtonCentre(press);
        return true;
    }
    // Forget popups that are gone, so the lists stay short.
    auto gone = [](const Ref<Component>& r) { return !r.Get(); };
    seenPopups.erase(std::remove_if(seenPopups.begin(), seenPopups.end(), gone), seenPopups.end());
    answeredPopups.erase(std::remove_if(answeredPopups.begin(), answeredPopups.end(), gone), answeredPopups.end());
    takenPopups.erase(std::remove_if(takenPopups.begin(), takenPopups.end(), gone), takenPopups.end());
    if (blocking) LiftFinger();
    return blocking;
}

bool AutoPlayer::ShopCostume() {
    // One visit to the store per start panel: the rest of the money is for the upgrades.
    if (shop == ShopPolicy::None || storeVisited || costumeMisses >= 2 || !gameManager) return false;
    Game::StoreUIManager* store = World::Current().Find<Game::StoreUIManager>();
    const Ui::Button* open = store ? store->openButton.Get() : nullptr;
    const auto* openRect = open ? open->GetComponent<Ui::RectTransform>() : nullptr;
    // Shown again this frame, the button is laid out in the next.
    if (!store || !store->IsInit() || store->StoreIsOpen() || !openRect || !openRect->LaidOut() ||
        !open->GetGameObject().ActiveInHierarchy())
        return false;
    const int32_t balance = Balance(*gameManager.Get());
    const Game::CosmeticData* cheapest = nullptr;
    for (const auto& tab : store->CostumeTabs()) {
        if (!tab) continue;
        for (const Game::StoreItemButtonBase* b : tab->GetItemButtonList()) {
            const Game::CosmeticData* item = b->Data();
            if (!item || !b->GetGameObject().ActiveSelf() ||
                Game::ChooseStoreAction(item->flags, b->IsWorn()) != Game::StoreAction::Buy ||
                !Game::CanAfford(balance, item->cost))
                continue;
            if (!cheapest || item->cost < cheapest->cost) cheapest = item;
        }
    }
    if (!cheapest) return false;
    costumeTarget = cheapest->cosmeticName;
    storeSteps = 0;
    storeVisited = true;
    PressButtonCentre(open);
    return true;
}

void AutoPlayer::ShopInStore() {
    Game::StoreUIManager* store = World::Current().Find<Game::StoreUIManager>();
    if (!store || !store->StoreIsOpen()) return;
    auto close = [&] {
        costumeTarget.clear();
        PressButtonCentre(store->closeButton.Get());
    };
    // A store it did not open, a costume gone from sale, or a purchase that does not come about.
    if (costumeTarget.empty()) return close();
    if (++storeSteps > 12) {
        ++costumeMisses;
        return close();
    }
    Game::StoreTabCostume* tab = nullptr;
    Game::StoreItemButtonBase* button = nullptr;
    for (const auto& t : store->CostumeTabs())
        if (t)
            for (Game::StoreItemButtonBase* b : t->GetItemButtonList())
                if (b->ItemName() == costumeTarget) {
                    tab = t.Get();
                    button = b;
                }
    if (!tab || !button) return close();
    if (button->IsWorn()) return close();
    if (!tab->IsOpen()) return PressButtonCentre(tab->tabButton.Get());

    const Game::CosmeticData* current = store->CurrentCosmetic();
    if (current && current->cosmeticName == costumeTarget) {
        const Ui::Button* buy = store->buyButton.Get();
        if (store->CurrentAction() != Game::StoreAction::Buy || !buy || !buy->interactable) {
            ++costumeMisses;
            return close();
        }
        return PressButtonCentre(buy);
    }
    // The costume's button in full view, or the row dragged until it is.
    const Ui::ScrollRect* scroll = tab->scrollRect.Get();
    const auto* view = scroll ? scroll->GetComponent<Ui::RectTransform>() : nullptr;
    const auto* rect = button->GetComponent<Ui::RectTransform>();
    if (!view || !rect || !rect->LaidOut() || !input) return close();
    const Engine::Ui::UiRect area = view->ScreenRect();
    const Engine::Ui::UiRect item = rect->ScreenRect();
    if (item.min.x >= area.min.x && item.Max().x <= area.Max().x) return PressButtonCentre(button->itemButton.Get());
    const Vec2 size = World::Current().System<InputSystem>().ScreenSize();
    const float y = size.y - area.Center().y;
    const float shift = std::clamp(area.Center().x - item.Center().x, -area.size.x * 0.4f, area.size.x * 0.4f);
    Engine::DragScript drag;
    drag.path = {Vec2(area.Center().x, y), Vec2(area.Center().x + shift, y)};
    drag.moveFrames = 12;
    drag.holdFrames = 8;  // held still before letting go: the row stops where it is put
    input->Drag(drag);
    cooldownFrames = drag.moveFrames + drag.holdFrames + 20;
}

void AutoPlayer::BeginRun(Game::PlayerManager* player) {
    ++tally.levelsStarted;
    current = RunRecord{};
    current.upgradesBought = boughtBeforeRun;
    current.moneySpent = spentBeforeRun;
    tally.upgradesBought += boughtBeforeRun;
    tally.moneySpent += spentBeforeRun;
    boughtBeforeRun = 0;
    spentBeforeRun = 0;
    shopMisses = 0;
    costumeMisses = 0;
    storeVisited = false;
    Game::GameManager* gm = gameManager.Get();
    if (fixedLevel > 0)
        current.level = fixedLevel;
    else if (gm && gm->ActiveSaveData())
        current.level = Engine::SatAdd(gm->ActiveSaveData()->levelNumber, 1);
    moneyAtStart = gm ? Balance(*gm) : 0;
    current.bestNumberLevel = player ? player->NumberLevel() : 0;
    if (const Game::CosmeticManager* cosmetics = cosmeticManager.Get())
        if (const Game::CostumeData* worn = cosmetics->GetCurrentCostumeData()) current.wears = worn->cosmeticName;
    unlockedInRun.clear();
    runStartedAt = Time::TimeSinceStart();
    roadManager = Game::RoadManager::Instance();
    seenTargets.clear();
    seenNext = 0;
    aimOffset = 0.0f;
    aimFrames = 0;
    // A run's hand depends on the seed and the run's place in the session, not on what came before.
    aimState =
        (skillSeed * 2654435761u) ^ (static_cast<uint32_t>(tally.levelsStarted) * 40503u) ^ 0x9e3779b9u;
    if (aimState == 0) aimState = 1;
    GatherTrackObjects();
}

void AutoPlayer::EndRun(bool won, Game::PlayerManager* player) {
    (won ? tally.wins : tally.fails)++;
    current.won = won;
    current.numberLevel = player ? player->NumberLevel() : 0;
    if (Game::GameManager* gm = gameManager.Get()) current.money = Balance(*gm);
    current.moneyGained = current.money - moneyAtStart;
    current.seconds = Time::TimeSinceStart() - runStartedAt;
    for (const Unlock& u : unlockedInRun) current.unlocked.push_back(u.name);
    recordPending = true;
    ClaimUnlocked();
    collectables.clear();
    enemies.clear();
    obstacles.clear();
}

void AutoPlayer::FinishRecord() {
    if (!recordPending) return;
    recordPending = false;
    Game::AdsManager* ads = Game::AdsManager::Instance();
    if (ads && ads->Service()) {
        const Services::AdTally& t = ads->Service()->Tally();
        const int32_t now[4] = {t.shown, t.finished, t.skipped, t.failed};
        current.advertsShown = now[0] - advertsAtLastRecord[0];
        current.advertsFinished = now[1] - advertsAtLastRecord[1];
        current.advertsSkipped = now[2] - advertsAtLastRecord[2];
        current.advertsFailed = now[3] - advertsAtLastRecord[3];
        for (int i = 0; i < 4; ++i) advertsAtLastRecord[i] = now[i];
    }
    // The popups of the end screen (the end-upgrade choice) belong to the run that ended.
    current.popupsShown = popupsShownBeforeEnd;
    current.popupsTaken = popupsTakenBeforeEnd;
    tally.popupsShown += popupsShownBeforeEnd;
    tally.popupsTaken += popupsTakenBeforeEnd;
    popupsShownBeforeEnd = 0;
    popupsTakenBeforeEnd = 0;
    runs.push_back(current);
}

bool AutoPlayer::HandleOverlays() {
    World& world = World::Current();
    Game::AdsManager* ads = Game::AdsManager::Instance();
    const Services::AdvertOnScreen* ad = ads && ads->Service() ? ads->Service()->OnScreen() : nullptr;
    if (ad) {
        LiftFinger();
        Game::AdScreen* screen = world.Find<Game::AdScreen>();
        // Closed early (after a second, as a reader would) when the script says so, else once it ends.
        const bool close = ad->plannedSkip ? ad->elapsed >= 1.0 : ad->elapsed >= ad->seconds + 0.25;
        if (screen && screen->Shown() && close) PressButtonCentre(screen->closeButton.Get());
        return true;
    }
    // The prompt lives on a canvas that outlasts scene loads: keep it rather than walk every scene
    // each frame to reach it.
    Game::RatePrompt* prompt = ratePrompt.Get();
    if (!prompt || prompt->GetGameObject().IsDestroying() || !prompt->GetGameObject().ActiveInHierarchy()) {
        prompt = world.Find<Game::RatePrompt>();
        ratePrompt = prompt;
    }
    if (prompt && prompt->Shown()) {
        LiftFinger();
        if (!prompt->starButtons.empty()) PressButtonCentre(prompt->starButtons.back().Get());
        return true;
    }
    return false;
}

bool AutoPlayer::HandleSpin(Game::UIManager& ui) {
    auto* spin = dynamic_cast<Game::SpinController*>(ui.SpinWheel());
    if (!spin || !spin->IsActiveAndEnabled()) return false;
    const GameObject* meter = spin->root.Get();
    if (spin->PayoutPending()) return true;  // paid in a moment, then on to the next level
    if (!meter || !meter->ActiveInHierarchy()) return false;
    if (WatchesRewardedOffers() && spin->CanSpin()) {
        PressButtonCentre(spin->spinButton.Get());
        return true;
    }
    const Ui::Button* skip = spin->skipButton.Get();
    if (skip && skip->GetGameObject().ActiveInHierarchy()) PressButtonCentre(skip);
    return true;
}

void AutoPlayer::WatchCosmetics() {
    if (cosmeticManager) return;
    cosmeticManager = World::Current().Find<Game::CosmeticManager>();
    if (Game::CosmeticManager* cosmetics = cosmeticManager.Get())
        subscriptions += cosmetics->OnCosmeticUnlocked.Connect([this](Game::CosmeticData& item) {
            unlockedInRun.push_back({item.cosmeticName, item.CosmeticKind() == Game::ICosmeticData::Kind::Costume});
        });
}

void AutoPlayer::ClaimUnlocked() {
    Game::CosmeticManager* cosmetics = cosmeticManager.Get();
    if (!cosmetics) return;
    for (const Unlock& u : unlockedInRun) {
        if (u.costume) {
            if (Game::CostumeData* item = cosmetics->GetSpecificCostumeData(u.name)) {
                cosmetics->PurchaseCostume(*item);
                cosmetics->ChangeCurrentCostume(u.name);
            }
        } else if (Game::AccessoryData* item = cosmetics->GetSpesificAccessoryData(u.name)) {
            cosmetics->PurchaseAccessory(*item);
            cosmetics->ChangeCurrentAccessory(u.name);
        }
    }
    unlockedInRun.clear();
}

void AutoPlayer::Update() {
    WatchCosmetics();
    if (cooldownFrames > 0) {
        --cooldownFrames;
        return;
    }
    if (HandleOverlays()) return;
    World& world = World::Current();
    auto* state = VantorCore::GameStateHandler::Instance();
    // Looked up again only when a scene load has taken them away.
    if (!uiManager) uiManager = world.Find<Game::UIManager>();
    if (!gameManager) gameManager = world.Find<Game::GameManager>();
    Game::UIManager* ui = uiManager.Get();
    Game::GameManager* gm = gameManager.Get();
    if (!state || !ui || !gm || !input) return;
    Game::PlayerManager* player = Game::PlayerManager::Instance();
    if (player) {
        tally.bestNumberLevel = std::max(tally.bestNumberLevel, player->NumberLevel());
        if (phase == Phase::Playing)
            current.bestNumberLevel = std::max(current.bestNumberLevel, player->NumberLevel());
    }
    if (gm->ActiveSaveData()) {
        tally.levelNumber = gm->ActiveSaveData()->levelNumber;
        tally.money = Balance(*gm);
    }

    if (AnswerPopups()) return;

    // The reward progress panel stands in for the win panel while the reward track lasts.
    const bool progressShown = ui->progressRoot && ui->progressRoot->ActiveInHierarchy();
    const bool winShown = (ui->winPanel && ui->winPanel->ActiveInHierarchy()) || progressShown;
    const bool failShown = ui->gameOverPanel && ui->gameOverPanel->ActiveInHierarchy();
    if (winShown || failShown) {
        LiftFinger();
        if (phase != Phase::OnEndScreen) {
            if (phase == Phase::Playing) EndRun(winShown, player);
            phase = Phase::OnEndScreen;
            cooldownFrames = 60;  // let the screen settle, as a player would read it
            return;
        }
        // The spin's payout lands while the end screen is up; a level played on its own is reset
        // to the saved balance when the next one loads, so the balance counts from here.
        if (recordPending) {
            current.money = Balance(*gm);
            current.moneyGained = current.money - moneyAtStart;
        }
        if (winShown && HandleSpin(*ui)) return;
        const Component* next = ui->nextLevelButton.Get();
        if (progressShown)
            if (auto* panel = ui->progressRoot->GetComponentInChildren<Game::LevelEndUIReciver>()) next = panel->nextButton.Get();
        PressButtonCentre(winShown ? next : static_cast<Component*>(ui->restartButton.Get()));
        return;
    }
    switch (state->CurrentState()) {
        case GameState::Store:
            if (!fingerDown) ShopInStore();
            break;
        case GameState::Init:
            // A new level waits for its first touch. A press that did not start it (the level was
            // still coming up) is lifted and tried again a moment later.
            if (phase == Phase::Playing || phase == Phase::OnEndScreen) {
                FinishRecord();
                LiftFinger();
                phase = Phase::Waiting;
                cooldownFrames = 30;
                return;
            }
            if (!player) break;
            // Money first: a press on the store or an upgrade is not a touch that starts the run.
            if (!fingerDown && ShopCostume()) break;
            if (!fingerDown && Shop()) break;
            if (!fingerDown) {
                finger = ScreenCentre();
                input->Press(finger);
                ++presses;
                fingerDown = true;
                pressFrames = 0;
            } else if (++pressFrames > 20) {
                LiftFinger();
                cooldownFrames = 20;
            }
            break;
        case GameState::InGame:
            if (phase != Phase::Playing) {
                phase = Phase::Playing;
                BeginRun(player);
            }
            if (player) Steer(*player);
            break;
        default:
            break;
    }
}

std::string AutoPlayer::Describe(const RunRecord& run) {
    std::ostringstream out;
    out << "level " << run.level << ": " << (run.won ? "won" : "failed") << ", ball level " << run.numberLevel
        << " (best " << run.bestNumberLevel << "), money " << run.money << " (" << (run.moneyGained >= 0 ? "+" : "")
        << run.moneyGained << "), " << std::fixed << std::setprecision(1) << run.seconds << " s, upgrades "
        << run.upgradesBought << " bought, " << run.moneySpent << " spent, popups " << run.popupsShown << " shown, "
        << run.popupsTaken << " taken";
    out << ", adverts " << run.advertsShown << " shown, " << run.advertsFinished << " finished, " << run.advertsSkipped
        << " skipped, " << run.advertsFailed << " failed";
    if (!run.wears.empty()) out << ", wears " << run.wears;
    for (const std::string& name : run.unlocked) out << ", unlocked " << name;
    return out.str();
}

std::string AutoPlayer::Summary() const {
    std::ostringstream out;
    out << tally.levelsStarted << " levels started, " << tally.wins << " won, " << tally.fails << " failed; "
        << "level number " << tally.levelNumber << ", money " << tally.money << ", best ball level "
        << tally.bestNumberLevel << ", upgrades " << tally.upgradesBought << " bought, " << tally.moneySpent << " spent";
    return out.str();
}

}  // namespace App
