/*
 * Decides after a completed level whether to ask for a store review, and carries the request
 * through. Install hands CheckRateUs to PublisherEvents; when a threshold applies, RateUs reports
 * the event, starts an AndroidReviewer on an object of its own and marks the save. The service
 * sits in one shared slot that the reviewer and RatePrompt look up again at each use, so it may be
 * replaced or removed between steps.
 */
#include "game/ads/StoreReview.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/analytics/EventKeys.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/PublisherExtension.h"
#include "services/review/IReviewService.h"

namespace Game {

namespace {
std::shared_ptr<Services::IReviewService>& TheService() {
    static std::shared_ptr<Services::IReviewService> service;
    return service;
}
}  // namespace

int32_t StoreReview::ReviewShowLevelNumber() {
    return PublisherExtension::GetRemoteInt(MonetizationRemoteKeys::StoreReviewShowLevelNumber,
                                            DefaultValueKeys::StoreReviewShowLevelNumber);
}

int32_t StoreReview::ReviewShowLevelNumber2() {
    // Shares the first request's default. When both keys fall back to it the two thresholds are
    // equal, and the n1 < n2 test in CheckRateUs keeps the second request off.
    return PublisherExtension::GetRemoteInt(MonetizationRemoteKeys::StoreReviewShowLevelNumber2,
                                            DefaultValueKeys::StoreReviewShowLevelNumber);
}

void StoreReview::CheckRateUs(int32_t levelIndex) {
    IGameFlow* gm = IGameFlow::Find();
    ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
    if (!save) return;
    const int32_t n1 = ReviewShowLevelNumber();
    const int32_t n2 = ReviewShowLevelNumber2();
    // With thresholds 2 and 8, level 2 asks whatever the flag says, and level 5 asks only if the
    // first request was not made yet. That catches players who passed the threshold without being
    // asked.
    if (levelIndex == n1 || (n1 < levelIndex && !save->ratingPopupShown)) RateUs(*gm, 0);
    if (n1 < n2 && (levelIndex == n2 || (n2 < levelIndex && !save->ratingPopupShownSecondTime)))
        RateUs(*gm, 1);
}

void StoreReview::RateUs(IGameFlow& gm, int32_t tryCount) {
    PublisherEvents::VantorEvent(MonetizationEventKeys::RateUs, std::nullopt, false);
    if (Engine::World* world = Engine::World::TryCurrent()) {
        Engine::GameObject* go = world->CreateObject("AndroidReviewer");
        // The flow outlasts this call and may span a scene change, which would otherwise take the
        // reviewer with it.
        world->DontDestroyOnLoad(go);
        go->AddComponent<AndroidReviewer>()->PlayReview();
    }
    if (ActiveSaveData* save = gm.ActiveSaveData()) {
        // The flag records that the request was made, not how it ended: it is set even if no
        // service was there to ask.
        if (tryCount == 1) save->ratingPopupShownSecondTime = true;
        if (tryCount == 0) save->ratingPopupShown = true;
    }
    gm.SaveActiveData();
}

void StoreReview::SetService(std::shared_ptr<Services::IReviewService> service) {
    TheService() = std::move(service);
}

Services::IReviewService* StoreReview::Service() {
    return TheService().get();
}

void StoreReview::Install() {
    PublisherEvents::SetRateUsCheck([](int levelIndex) { CheckRateUs(levelIndex); });
}

void StoreReview::Uninstall() {
    PublisherEvents::SetRateUsCheck(nullptr);
}

void AndroidReviewer::PlayReview() {
    Services::IReviewService* service = StoreReview::Service();
    if (!service) {
        End();
        return;
    }
    // The callbacks hold a weak handle, so an answer that arrives after the reviewer is gone does
    // nothing.
    Engine::Ref<AndroidReviewer> self(this);
    service->RequestReviewFlow([self](int32_t error, std::shared_ptr<Services::ReviewInfo> info) {
        AndroidReviewer* reviewer = self.Get();
        if (!reviewer) return;
        // Looked up again because the service may have been changed while the request was under
        // way.
        Services::IReviewService* s = StoreReview::Service();
        if (error != 0 || !info || !s) {
            reviewer->End();
            return;
        }
        // Held in the member until the launched flow reports its end.
        reviewer->playReviewInfo = info;
        s->LaunchReviewFlow(info, [self] {
            if (AndroidReviewer* r = self.Get()) {
                r->playReviewInfo.reset();
                r->End();
            }
        });
    });
}

void AndroidReviewer::End() {
    finished = true;
    // Removes the whole object, which RateUs created for this one request.
    Engine::World::Current().Destroy(&GetGameObject());
}

bool RatePrompt::Shown() const {
    const Engine::GameObject* r = root.Get();
    return r && r->ActiveSelf();
}

void RatePrompt::Start() {
    for (size_t i = 0; i < starButtons.size(); ++i)
        if (Engine::Ui::Button* b = starButtons[i].Get()) {
            // Star buttons answer 1 and up by position, which leaves 0 free to mean "not now".
            const int32_t stars = static_cast<int32_t>(i) + 1;
            subscriptions += b->onClick.Connect([stars] {
                if (Services::IReviewService* s = StoreReview::Service()) s->Answer(stars);
            });
        }
    if (Engine::Ui::Button* b = notNowButton.Get())
        subscriptions += b->onClick.Connect([] {
            if (Services::IReviewService* s = StoreReview::Service()) s->Answer(0);
        });
}

void RatePrompt::Update() {
    Services::IReviewService* s = StoreReview::Service();
    // The service is advanced before its state is read, so a prompt it opens or closes here shows
    // in the same frame.
    if (s) s->Update();
    const bool open = s && s->PromptOpen();
    if (Engine::GameObject* r = root.Get(); r && r->ActiveSelf() != open) r->SetActive(open);
}

}  // namespace Game
