/*
 * Requests adverts from the game world: an interstitial while a target stands in a trigger, and a
 * rewarded advert for an object opener. isPlayerTriggered ties the trigger callbacks to the
 * polling routine. The opener hands the ads manager an OpenerReward, which passes the outcome back
 * to it.
 */
#include "game/ads/AdTriggerPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/ads/AdsManager.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

bool AdTriggerPoint::EnableInterAds() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableInterAdOnAdTriggerPoint, false);
}

bool AdTriggerPoint::IsTarget(const Engine::Collider& other) {
    for (Engine::Component* c : other.GetGameObject().GetComponents<Engine::Component>())
        if (dynamic_cast<IInterAdTriggerTarget*>(c)) return true;
    return false;
}

void AdTriggerPoint::OnTriggerEnter(Engine::Collider& other) {
    if (!EnableInterAds() || isPlayerTriggered || !IsTarget(other)) return;
    // Set before the routine starts, because its loop runs only while this holds.
    isPlayerTriggered = true;
    StartRoutine(CheckRoutine());
}

void AdTriggerPoint::OnTriggerExit(Engine::Collider& other) {
    // Does not stop the routine directly; the loop ends when it next wakes and reads the flag.
    if (IsTarget(other)) isPlayerTriggered = false;
}

Engine::Routine AdTriggerPoint::CheckRoutine() {
    while (isPlayerTriggered) {
        AdsManager* ads = AdsManager::Instance();
        if (ads && ads->CanTriggerInterAd()) {
            ads->PlayInterAd();
            // One advert per entry: a target that stays inside must enter again for another.
            isPlayerTriggered = false;
            co_return;
        }
        co_await Engine::WaitForSeconds{CheckSeconds};
    }
}

namespace {
// The advert's receiver reaches the opener through a weak handle: an opener gone meanwhile is
// simply not rewarded.
class OpenerReward final : public IAdReward {
public:
    // The name is copied, so GetRewardName still answers after the opener is gone.
    explicit OpenerReward(ObjectOpenerAdReward& o) : owner(&o), name(o.rewardName) {}
    void OnReward() override {
        if (auto* o = owner.Get()) o->OnReward();
    }
    void OnRewardFailed() override {
        if (auto* o = owner.Get()) o->OnRewardFailed();
    }
    void OnRewardSkipped() override {
        if (auto* o = owner.Get()) o->OnRewardSkipped();
    }
    std::string GetRewardName() const override { return name; }
    float GetRewardAmount() const override { return 0.0f; }

private:
    Engine::Ref<ObjectOpenerAdReward> owner;
    std::string name;
};
}  // namespace

void ObjectOpenerAdReward::CheckAd() {
    // Without an ads manager the opener builds at once, with no advert.
    if (AdsManager* ads = AdsManager::Instance())
        ads->PlayRewardedAd(std::make_shared<OpenerReward>(*this));
    else
        Build();
}

void ObjectOpenerAdReward::Build() {
    OnComplete.Invoke();
    for (auto& ref : openOnPurchase)
        if (Engine::GameObject* go = ref.Get()) go->SetActive(true);
    // Runs after the opening pass, so an object in both lists ends up inactive.
    for (auto& ref : closeOnPurchase)
        if (Engine::GameObject* go = ref.Get()) go->SetActive(false);
    // Needs both flags to agree, whereas a failed or skipped advert destroys the object unless
    // dontDestroyObject is set, whatever destroyOnPurchase says.
    if (destroyOnPurchase && !dontDestroyObject) Engine::World::Current().Destroy(&GetGameObject());
}

void ObjectOpenerAdReward::OnRewardFailed() {
    OnFailed.Invoke();
    if (!dontDestroyObject) Engine::World::Current().Destroy(&GetGameObject());
}

void ObjectOpenerAdReward::OnRewardSkipped() {
    OnSkipped.Invoke();
    if (!dontDestroyObject) Engine::World::Current().Destroy(&GetGameObject());
}

}  // namespace Game
