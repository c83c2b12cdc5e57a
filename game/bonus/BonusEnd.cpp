/*
 * Sets up the finish of the bonus section and reports the ball's arrival once. Initialize puts it
 * on the spline, shows the default object or one podium and connects the detector; BonusManager
 * may call it again to move the finish after adding walls. A contact then runs BonusEndEnter,
 * which aligns the ball, sends the analytics event and raises OnBonusEndEnter.
 */
#include "game/bonus/BonusEnd.h"

#include "game/analytics/EventKeys.h"
#include "game/analytics/PublisherEvents.h"
#include "game/bonus/BonusEndPodium.h"
#include "game/bonus/BonusPaint.h"
#include "game/bonus/BonusPlayerDetection.h"
#include "game/bonus/BonusSave.h"
#include "game/player/PlayerManager.h"

namespace Game {

// With three podiums, counts of 0, 1, 2 and 3 give the indices 0, 1, 2 and 0 again.
int BonusEnd::PodiumIndex(int levelEndCompleteCount, int podiumCount) {
    if (podiumCount <= 0) return -1;
    return (levelEndCompleteCount < 0 ? 0 : levelEndCompleteCount) % podiumCount;
}

void BonusEnd::Initialize(float distance, Engine::SplineComputer& splineComputer, bool isDefault,
                          const Engine::Color& color) {
    if (Engine::SplinePositioner* p = splinePositioner.Get()) {
        p->SetSpline(&splineComputer);
        // The mode is switched before the value is set, so that the value is taken as a length
        // along the spline and not as a fraction.
        p->SetMode(Engine::SplinePositioner::Mode::Distance);
        p->Rebuild();
        p->SetDistance(distance);
    }
    // Hiding the whole list first leaves a single podium visible, also when a repeated call picks
    // another one.
    for (auto& podium : alternativeObjectList)
        if (BonusEndPodium* p = podium.Get()) p->GetGameObject().SetActive(false);
    if (isDefault) {
        if (Engine::GameObject* d = defaultObject.Get()) d->SetActive(true);
        activePodium.Reset();
    } else {
        if (Engine::GameObject* d = defaultObject.Get()) d->SetActive(false);
        const int index = PodiumIndex(BonusSave::LevelEndCompleteCount(), static_cast<int>(alternativeObjectList.size()));
        activePodium = index >= 0 ? alternativeObjectList[static_cast<size_t>(index)].Get() : nullptr;
        if (BonusEndPodium* p = activePodium.Get()) p->GetGameObject().SetActive(true);
        for (auto& ref : alternativeBonusEndRendererList) PaintPiece(ref.Get(), color);
    }
    // Initialize can run more than once, and a second connection would report the same contact
    // twice.
    if (!subscribed) {
        subscribed = true;
        if (BonusPlayerDetection* d = playerDetection.Get())
            enterLink = d->OnCollisionEnterEvent.Connect([this](bool front) { BonusEndEnter(front); });
    }
}

void BonusEnd::BonusEndEnter(bool /*atPlayerFront*/) {
    // The ball rests on the end and may touch it again: one arrival counts.
    if (entered) return;
    entered = true;
    // The ball is moved to the end's own place on the spline before the listeners run, so they do
    // not work with the slightly different contact position.
    if (PlayerManager* player = PlayerManager::Instance())
        if (Engine::SplineFollower* f = player->Follower(); f && splinePositioner)
            f->SetPercent(splinePositioner->GetPercent());
    PublisherEvents::VantorEvent(GenericEventKeys::BonusPodiumEnter, std::nullopt, false);
    OnBonusEndEnter.Invoke(*this);
}

void BonusEnd::PlayHighScoreParticle() {
    for (auto& ref : highScoreParticleList)
        if (Engine::ParticleSystem* ps = ref.Get()) ps->Play(true);
}

}  // namespace Game
