#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/level/IAdsManager.h"
#include "game/presentation/sound/IAdsNotifications.h"
#include "services/ads/IAdvertisingService.h"

namespace Game {

// The one gateway between the game and the advertising SDK: it initialises the SDK (after the
// remote delay), requests the banner, runs the interstitial interval and idle clocks, plays
// rewarded adverts for an IAdReward and hands each request exactly one result, and reports the
// SDK's notifications as debug events. While an advert is on screen the game's clock stands still
// and the opened/closed lists tell the audio to keep quiet.
class AdsManager final : public Engine::Component, public IAdsManager, public IAdsNotifications {
public:
    static AdsManager* Instance();

    // Given by whoever creates the manager, before its first frame.
    std::shared_ptr<Services::IAdvertisingService> service;
    std::string appkey;  // from the settings, never from code; never logged

    float interAdTriggerThreshold = 30.0f;
    float interAdTriggerInstantThreshold = 90.0f;
    bool IsAdsDisabled = false;
    bool IsIdleTimerStarted = false;
    Engine::Event<> OnAdsDisabled;

    // Remote tunables.
    float InterAdTriggerThreshold() const;
    float InterAdIdleThreshold() const;
    float InterAdTriggerInstantPlayThreshold() const;
    static bool EnableAdTriggerPoints();
    static bool EnableAdTriggerInstantPlay();
    static bool EnableGodMode();
    static bool EnableBannerAds();
    static bool DestroyAds();

    // IAdsManager
    bool IsAdsInit() const override { return isAdsInit; }
    Engine::Event<>& OnAdsInitAction() override { return onAdsInitAction; }
    void PlayInterAd() override;
    void PlayRewardedAd(std::shared_ptr<IAdReward> adReward) override;

    // IAdsNotifications
    Engine::Event<>& InterOpenedAction() override { return interOpened; }
    Engine::Event<>& InterClosedAction() override { return interClosed; }
    Engine::Event<>& RewardedOpenedAction() override { return rewardedOpened; }
    Engine::Event<>& RewardedClosedAction() override { return rewardedClosed; }

    void PlayBannerAd();
    void StopBannerAd();
    void HideBanner();
    void ShowBanner();
    void ResetInterAdTimer();
    void StartInterAdTimer() { isInterAdReady = true; }
    void StopInterAdTimer() { isInterAdReady = false; }
    void PauseInterAd() { isInterAdPaused = true; }
    void ResumeInterAd() { isInterAdPaused = false; }
    void StartIdleTimer() { IsIdleTimerStarted = true; }
    void StopIdleTimer() { IsIdleTimerStarted = false; }
    void ResetIdleTimer() { interAdIdleTimer = 0; }

    // The SDK's one rewarded result callback (Failed 0, Skipped 1, Finished 2).
    void RewardedAdResultCallback(int32_t result);

    bool IsInterAdReady() const { return isInterAdReady; }
    bool CanTriggerInterAd() const { return canTriggerInterAd; }
    bool IsInterAdPaused() const { return isInterAdPaused; }
    float InterAdCurrentTimer() const { return interAdCurrentTimer; }
    float InterAdIdleTimer() const { return interAdIdleTimer; }
    // A rewarded request is waiting for its result.
    bool HasPendingReward() const { return static_cast<bool>(currentAdReward); }
    // An advert covers the game right now.
    bool AdvertOnScreen() const { return advertsOpen > 0; }
    Services::IAdvertisingService* Service() const { return service.get(); }

    // The interval check of one frame, with the frame's game time.
    void InterAdCheck(float deltaTime);
    void InitAds();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine DelayAdsInit();
    void OnPendraAdsSdkInitializedEvent();
    void OnNotification(const Services::AdNotification& n);
    void ResetInterAdTimer(const std::string& calledFrom);
    void AdvertOpened();
    void AdvertClosed();

    bool isInstance = false;
    bool isAdsInit = false;
    bool initStarted = false;
    bool isInterAdReady = false;
    bool canTriggerInterAd = false;
    bool isInterAdPaused = false;
    float interAdCurrentTimer = 0;
    float interAdIdleTimer = 0;
    std::shared_ptr<IAdReward> currentAdReward;
    Engine::Event<> onAdsInitAction;
    Engine::Event<> interOpened, interClosed, rewardedOpened, rewardedClosed;
    int advertsOpen = 0;
    float timeScaleBefore = 1.0f;
    Engine::ScopedConnection bannerStopLink;
};

}  // namespace Game
