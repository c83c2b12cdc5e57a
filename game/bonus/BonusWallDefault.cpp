/*
 * Shows one stretched placeholder cube in front of a grid of physics cubes and clears it away when
 * the ball gets through. Initialize runs the base set-up, which makes the placeholder, then fills
 * the grid. FireOnPlayerDetect hides the placeholder early if the ball would pass;
 * SuccessfulMigration blasts the cubes, charges the player levels and sets its new speed.
 * FailedMigration instead puts the player's follower at the wall's place on the spline.
 */
#include "game/bonus/BonusWallDefault.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/bonus/BonusCube.h"
#include "game/bonus/BonusManager.h"
#include "game/player/PlayerManager.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

void BonusWallDefault::Initialize(Game::BonusManager& bonusManager, Engine::SplineComputer& splineComputer,
                                  float distance, int wallNumber, const Engine::Color& color, int wallOrder,
                                  bool isBonus, bool isFirst) {
    grid.clear();
    // The first-wall flag matters only to the label below, so the base is given false.
    BonusWallBase::Initialize(bonusManager, splineComputer, distance, wallNumber, color, wallOrder, isBonus, false);
    if (Engine::WorldLabel* label = multiplierText.Get()) {
        label->text = isFirst ? "FINISH" : "Lv " + std::to_string(WallNumber);
        label->GetGameObject().SetActive(true);
    }
    cubeCurrentScale = width != 0 ? static_cast<float>(roadWidth) / static_cast<float>(width) : 1.0f;
    if (width <= 0) return;
    for (int c = 1; c <= width; ++c) {
        for (int r = 0; r < height; ++r) {
            Engine::GameObject* go = Engine::Instantiate(bonusCubeBlueprint, &GetTransform());
            BonusCube* cube = go ? go->GetComponent<BonusCube>() : nullptr;
            if (!cube) continue;
            cube->Initialize(GetTransform(), *this, SlotPosition(c, r));
            cube->GetTransform().SetLocalScale(Engine::Vec3(cubeCurrentScale));
            cube->SetColor(color);
            bonusCubeList.emplace_back(cube);
            // Kept apart from bonusCubeList, which shrinks as cubes are removed; entries here keep
            // their places, so SetDistance can match them to slots.
            grid.emplace_back(cube);
        }
    }
    ReserveForCubes();
}

// With scale 2 and width 3, slot (1, 0) is at (-2, 1) and slot (3, 2) at (2, 5): x is centred on
// the wall, and y starts half a cube above its origin.
Engine::Vec3 BonusWallDefault::SlotPosition(int c, int r) const {
    const float s = cubeCurrentScale;
    return Engine::Vec3(s * static_cast<float>(c) - s / 2 - s * static_cast<float>(width) / 2,
                        s * static_cast<float>(r) + s / 2, 0);
}

void BonusWallDefault::SetRemoteVariables() {
    additionalPlayerSpeed = PublisherExtension::GetRemoteFloat(RemoteKeys::BonusPlayerAdditionalSpeedPerWall,
                                                               DefaultValueKeys::BonusPlayerAdditionalSpeedPerWall);
    maxAdditionalPlayerSpeed = PublisherExtension::GetRemoteFloat(RemoteKeys::BonusMaxPlayerAdditionalSpeed,
                                                                  DefaultValueKeys::BonusMaxPlayerAdditionalSpeed);
}

void BonusWallDefault::SetDistance(float distance) {
    BonusWallBase::SetDistance(distance);
    // Must walk columns outside and rows inside, as Initialize does: with height 3, column 2 and
    // row 1 give k = 4.
    size_t k = 0;
    for (int c = 1; c <= width; ++c)
        for (int r = 0; r < height; ++r, ++k)
            if (k < grid.size())
                if (BonusCube* cube = grid[k].Get()) cube->SetDistance(SlotPosition(c, r));
}

void BonusWallDefault::SetPlaceHolderObject(const Engine::Color& color) {
    Engine::GameObject* go = Engine::Instantiate(bonusCubeBlueprint, &GetTransform());
    if (!go) return;
    placeHolder = go;
    // The placeholder is only a look: it must not be taken for a loose block.
    if (auto* cube = go->GetComponent<BonusCube>()) {
        cube->SetColor(color);
        // The body is reached through the cube component, so it is destroyed before that component
        // is.
        if (Engine::Rigidbody* b = cube->Body()) Engine::Destroy(b);
        Engine::Destroy(cube);
    }
    Engine::Transform& t = go->GetTransform();
    t.SetLocalPosition(Engine::Vec3(0, static_cast<float>(height) * 0.5f, 0));
    t.SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    t.SetLocalScale(Engine::Vec3(static_cast<float>(width), static_cast<float>(height), 1));
}

void BonusWallDefault::FireOnPlayerDetect(bool atPlayerFront) {
    if (!InBonus()) return;
    BonusWallBase::FireOnPlayerDetect(atPlayerFront);
    if (CheckSuccessMigration())
        if (Engine::GameObject* p = placeHolder.Get()) p->SetActive(false);
}

void BonusWallDefault::SuccessfulMigration() {
    PlayerManager* player = PlayerManager::Instance();
    // Without a player the blast starts from the wall itself, so the cubes still get their push.
    const Engine::Vec3 ballAt = player ? player->GetTransform().Position() : GetTransform().Position();
    for (auto& ref : bonusCubeList)
        if (BonusCubeBase* cube = ref.Get()) cube->PlayerBallHit(ballAt, explosionForce, static_cast<float>(roadWidth));
    if (Engine::WorldLabel* label = multiplierText.Get()) label->GetGameObject().SetActive(false);
    if (Engine::GameObject* p = placeHolder.Get()) p->SetActive(false);
    if (player) {
        // Read before the levels are taken, so the new speed builds on the one the ball arrived
        // with. The sum is capped: speed 18 plus 3 under a cap of 20 gives 20.
        const float f = player->GetSpeed();
        Game::BonusManager* m = BonusManager.Get();
        player->DecreaseNumberLevel(m ? m->DecreasePerWallAmount() : 1);
        player->ApplyBonusSpeed(std::min(maxAdditionalPlayerSpeed, f + additionalPlayerSpeed));
    }
    // Comes last, so listeners of onPlayerHit find the player's level and speed already changed.
    BonusWallBase::SuccessfulMigration();
}

void BonusWallDefault::FailedMigration() {
    BonusWallBase::FailedMigration();
    PlayerManager* player = PlayerManager::Instance();
    Engine::SplinePositioner* p = SplinePositioner.Get();
    // Done after the base has told the player of the hit, so the wall's position on the spline has
    // the last word over where the follower stands.
    if (player && p)
        if (Engine::SplineFollower* f = player->Follower()) f->SetPercent(p->GetPercent());
}

void BonusWallDefault::JobDone() {
    // A far-away signal outside the Bonus state leaves the cubes in place.
    if (InBonus()) BonusWallBase::JobDone();
}

}  // namespace Game
