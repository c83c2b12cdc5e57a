/*
 * Builds a wall from breakable blocks and settles it on the first touch. Initialize lets the base
 * place the wall, then spawns the blocks and links their hits to FireOnPlayerEnter; the detector's
 * contact signal reaches the same method only while the ball has power. FireOnPlayerEnter fixes
 * IsBonusWall and hands over to the base, which calls back into CheckSuccessMigration and, if that
 * passes, SuccessfulMigration.
 */
#include "game/bonus/BonusWallAlternative.h"

#include "engine/core/Prefabs.h"
#include "game/bonus/BonusBreakable.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/BonusNumbering.h"
#include "game/bonus/BonusPlayerDetection.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/effects/PlayFx.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

void BonusWallAlternative::Initialize(Game::BonusManager& bonusManager, Engine::SplineComputer& splineComputer,
                                      float distance, int wallNumber, const Engine::Color& color, int wallOrder,
                                      bool isBonus, bool isFirst) {
    // Dropped before the base empties the cube list, so blocks of an earlier set-up no longer
    // report to this wall.
    blockLinks.Clear();
    BonusWallBase::Initialize(bonusManager, splineComputer, distance, wallNumber, color, wallOrder, isBonus, isFirst);
    cubeCurrentScale = width != 0 ? static_cast<float>(roadWidth) / static_cast<float>(width) : 1.0f;
    const float s = cubeCurrentScale;
    // Looks three wall orders further along the gradient. WallOrder and MaxWallNumber are set by
    // the base call above, so this cannot move before it.
    const Engine::Color breakColor = bonusManager.FinishGradient().Evaluate(
        BonusNumbering::ColourPosition(Engine::SatAdd(WallOrder, 3), MaxWallNumber));
    for (int c = 1; c <= width; ++c) {
        for (int r = 0; r < height; ++r) {
            Engine::GameObject* go = Engine::Instantiate(bonusCubeBlueprint, &GetTransform());
            BonusBreakable* block = go ? go->GetComponent<BonusBreakable>() : nullptr;
            if (!block) continue;
            // Centres the columns on the wall's middle: with roadWidth 6 and width 3, s is 2 and
            // the columns land at -2, 0 and 2.
            const float x = s * static_cast<float>(c) - s / 2 - s * static_cast<float>(width) / 2;
            block->Initialize(x, GetTransform(), *this, s, isBonus);
            block->SetColor(color, breakColor);
            blockLinks += block->OnPlayerHit.Connect([this](bool front) { FireOnPlayerEnter(front); });
            bonusCubeList.emplace_back(block);
        }
    }
    ReserveForCubes();
}

void BonusWallAlternative::SetRemoteVariables() {
    additionalPlayerSpeed = PublisherExtension::GetRemoteFloat(
        RemoteKeys::AlternativeBonusPlayerAdditionalSpeedPerWall, DefaultValueKeys::AlternativeBonusPlayerAdditionalSpeedPerWall);
    maxAdditionalPlayerSpeed = PublisherExtension::GetRemoteFloat(
        RemoteKeys::AlternativeBonusMaxPlayerAdditionalSpeed, DefaultValueKeys::AlternativeBonusMaxPlayerAdditionalSpeed);
}

void BonusWallAlternative::SubscribePlayerDetector() {
    PlayerDetector = GetComponent<BonusPlayerDetection>();
    BonusPlayerDetection* detector = PlayerDetector.Get();
    if (!detector) return;
    detector->SetEnabled(false);
    detectorLinks.Clear();
    detectorLinks += detector->OnFarAway.Connect([this] { JobDone(); });
    detectorLinks += detector->OnDistanceComplete.Connect([this](bool front) { FireOnPlayerDetect(front); });
    playerEnterLink.Disconnect();
    // A powered wall is decided by the ball reaching it, the others by a block it touches. Whether
    // the wall is powered is asked when the ball gets there: power bought after the section was
    // built counts too.
    playerEnterLink = detector->OnCollisionEnterEvent.Connect([this](bool front) {
        if (PoweredNow()) FireOnPlayerEnter(front);
    });
}

bool BonusWallAlternative::PoweredNow() const {
    const Game::BonusManager* m = BonusManager.Get();
    return m && m->BallPowerCheck();
}

bool BonusWallAlternative::CheckSuccessMigration() {
    PlayerManager* player = PlayerManager::Instance();
    Game::BonusManager* m = BonusManager.Get();
    if (!player) return false;
    // An equal level is enough: level 5 passes wall 5, while level 4 needs power or a shield
    // charge.
    if (player->NumberLevel() >= WallNumber) return true;
    if (m && m->BallPowerCheck()) return true;
    return player->ShieldCount() > 0;
}

void BonusWallAlternative::SuccessfulMigration() {
    // IsBonusWall holds what FireOnPlayerEnter found at the touch, not the value given to
    // Initialize. The base version is not called, so its success particles do not play here.
    if (!IsBonusWall)
        if (PlayerManager* player = PlayerManager::Instance()) player->DecreaseNumberLevelWithShield(WallNumber);
    PlayFx::BonusWall();
    onPlayerHit.Invoke(*this, true);
}

void BonusWallAlternative::FireOnPlayerEnter(bool atPlayerFront) {
    // The ball may touch two blocks of the row: the first touch decides, the rest are echoes.
    if (!InBonus() || decided) return;
    // Decided now, with the power as it is now; a powered wall takes neither levels nor a shield.
    IsBonusWall = PoweredNow();
    BonusWallBase::FireOnPlayerEnter(atPlayerFront);
    blockLinks.Clear();
    // A wall passed by level or shield, or one that stopped the ball, ends here; only power
    // carries the hit over to the other blocks.
    if (!IsBonusWall) return;
    ForEachCubeAsNow([](const Engine::Ref<BonusCubeBase>& ref) {
        if (BonusCubeBase* block = ref.Get(); block && !block->IsDestroying()) block->BonusWallHit();
    });
}

}  // namespace Game
