/*
 * Keeps a single ads manager alive across scenes and passes game requests and SDK notifications
 * through it. Awake claims the instance, Start waits out the remote delay, and InitAds gives the
 * service its listener; the Initialized notification then opens the rewarded path, the banner and
 * the interstitial interval. After that each frame drives the service and the interval clock,
 * while PlayInterAd and PlayRewardedAd decide whether an advert may go out. The service answers
 * through OnNotification, which holds the game clock while adverts are open, and through a result
 * callback, which settles the stored reward receiver.
 */
#include "game/ads/AdsManager.h"

#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "game/analytics/EventKeys.h"
#include "game/analytics/PublisherEvents.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

namespace {

// A function-local static is built on first use, so the instance can be asked for at any point of
// start-up.
Engine::Ref<AdsManager>& TheInstance() {
    static Engine::Ref<AdsManager> instance;
    return instance;
}

using Services::AdEvent;

// A debug event about the adverts; its bag is built (by `params`) only when debug events go out,
// which they mostly do not: notices come every few seconds and would each build strings for nothing.
template <class MakeParams>
void Debug(const char* key, MakeParams&& params) {
    if (!PublisherEvents::DebugEventsOn()) return;
    PublisherEvents::VantorEventDebug(key, std::optional<VantorParams>(params()), false);
}

VantorParams Desc(const char* text) {
    return VantorParams::New().Set("desc", text);
}

}  // namespace

AdsManager* AdsManager::Instance() {
    return TheInstance().Get();
}

// The field is the fallback passed along with the remote key, 30 seconds unless changed. The value
// is asked for on each call and not cached here.
float AdsManager::InterAdTriggerThreshold() const {
    return PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::InterAdTriggerTime,
                                              interAdTriggerThreshold);
}
// Takes the same fallback as the interval above, so raising interAdTriggerThreshold also moves the
// idle default.
float AdsManager::InterAdIdleThreshold() const {
    return PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::InterAdIdleTriggerTime,
                                              interAdTriggerThreshold);
}
float AdsManager::InterAdTriggerInstantPlayThreshold() const {
    return PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::InterAdTriggerInstantPlayThreshold,
                                              interAdTriggerInstantThreshold);
}
bool AdsManager::EnableAdTriggerPoints() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableAdTriggerPoints, false);
}
bool AdsManager::EnableAdTriggerInstantPlay() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableInterAdTriggerInstantPlay, false);
}
bool AdsManager::EnableGodMode() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableGodMode, false);
}
bool AdsManager::EnableBannerAds() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableBannerAd, true);
}
bool AdsManager::DestroyAds() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::DestroyAds, false);
}

// With DestroyAds on, or another manager live, this one destroys its own object before claiming
// anything. isInstance then stays false, which keeps it out of Start, the service update and the
// listener removal in OnDestroy; otherwise a duplicate could cut the live manager off from a
// service they share.
void AdsManager::Awake() {
    AdsManager* live = Instance();
    if (DestroyAds() || (live && live != this)) {
        Engine::World::Current().Destroy(&GetGameObject());
        return;
    }
    isInstance = true;
    TheInstance() = this;
    Engine::World::Current().DontDestroyOnLoad(&GetGameObject());
}

void AdsManager::OnDestroy() {
    if (isInstance && Instance() == this) TheInstance() = nullptr;
    // The SDK may outlive us (it is shared): nothing of ours may be called after this.
    if (service && isInstance) {
        service->SetListener(nullptr);
        service->SetRewardedResultCallback(nullptr);
    }
    // A manager destroyed with an advert open can no longer hear its close notification, so the
    // saved time scale is put back here; without this the game would stay frozen.
    if (advertsOpen > 0) Engine::Time::SetTimeScale(timeScaleBefore);
    advertsOpen = 0;
    currentAdReward.reset();
}

void AdsManager::Start() {
    if (!isInstance || DestroyAds()) return;
    StartRoutine(DelayAdsInit());
}

Engine::Routine AdsManager::DelayAdsInit() {
    const float delay =
        PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::DelayAdsInitDuration, 0.0f);
    // A zero delay goes on to InitAds without suspending the routine.
    if (delay != 0.0f) co_await Engine::WaitForSeconds{delay};
    InitAds();
}

// initStarted is raised only once a service exists, so a call made without one can be repeated
// later. After an exception it stays raised: the listener is removed and further calls return at
// once.
void AdsManager::InitAds() {
    if (initStarted) return;
    if (!service) {
        Engine::Log::Warning("adverts: no advertising service; the game runs without adverts");
        return;
    }
    initStarted = true;
    try {
        // The listener goes in before Initialize, so a notification sent during that call is not
        // lost.
        service->SetListener([this](const Services::AdNotification& n) { OnNotification(n); });
        service->Initialize(appkey);
    } catch (const std::exception& e) {
        // Said without the key: it is a credential.
        Engine::Log::Error(std::string("adverts: the advertising SDK did not start: ") + e.what() +
                           "; the game runs without adverts");
        service->SetListener(nullptr);
    }
}

void AdsManager::Update() {
    // The SDK keeps real time: its adverts run while the game's clock stands still.
    if (service && isInstance) service->Update(Engine::Time::UnscaledDeltaTime());
    // This is scaled time, so the interval and idle clocks stand still while an advert holds the
    // time scale at zero.
    InterAdCheck(Engine::Time::DeltaTime());
}

// Takes effect once; a repeated Initialized notification returns at the top. The flag and the
// result callback are in place before onAdsInitAction is raised, so a handler there may already
// ask for a rewarded advert.
void AdsManager::OnPendraAdsSdkInitializedEvent() {
    if (isAdsInit) return;
    Debug(MonetizationEventKeys::PendraAdsInit, [&] { return Desc("Pendra ads init."); });
    isAdsInit = true;
    service->SetRewardedResultCallback(
        [this](Services::RewardedResult r) { RewardedAdResultCallback(static_cast<int32_t>(r)); });
    // PlayBannerAd does not look at IsAdsDisabled itself, so the test is made here. The link is
    // made before the banner is requested, so that raising OnAdsDisabled at any later time reaches
    // StopBannerAd.
    if (EnableBannerAds() && !IsAdsDisabled) {
        bannerStopLink.Disconnect();
        bannerStopLink = OnAdsDisabled.Connect([this] { StopBannerAd(); });
        PlayBannerAd();
    }
    isInterAdReady = true;
    onAdsInitAction.Invoke();
}

// Counts open adverts so that only the first saves the time scale. From a scale of 1, the first
// open saves 1 and sets 0; a second open before the first closes leaves the saved 1 alone, where
// saving again would store 0 and the game would not resume.
void AdsManager::AdvertOpened() {
    if (advertsOpen++ == 0) {
        timeScaleBefore = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0.0f);
    }
}

// The scale comes back when the count falls from 1 to 0. A close without a matching open is
// ignored, which keeps the count from going negative and a stale scale from being restored.
void AdsManager::AdvertClosed() {
    if (advertsOpen == 0) return;
    if (--advertsOpen == 0) Engine::Time::SetTimeScale(timeScaleBefore);
}

// Game state changes in the Initialized, InterShown, opened and closed cases; the others only send
// debug events. RewardedReceived is among those: the receiver is paid through
// RewardedAdResultCallback, so paying here too would grant the reward twice.
void AdsManager::OnNotification(const Services::AdNotification& n) {
    const char* banner = MonetizationEventKeys::BannerAdStatus;
    const char* inter = MonetizationEventKeys::InterAdStatus;
    const char* rewarded = MonetizationEventKeys::RewardedAdStatus;
    switch (n.event) {
        case AdEvent::Initialized:
            OnPendraAdsSdkInitializedEvent();
            break;
        case AdEvent::BannerLoaded:
            Debug(banner, [&] { return Desc("Banner ad loaded."); });
            break;
        case AdEvent::BannerClicked:
            Debug(banner, [&] { return Desc("Banner ad clicked."); });
            break;
        case AdEvent::BannerExpanded:
            Debug(banner, [&] { return Desc("Banner ad expanded..").Set("ad_unit", n.adUnit); });
            break;
        case AdEvent::BannerCollapsed:
            Debug(banner, [&] { return Desc("Banner ad collapsed.").Set("ad_unit", n.adUnit); });
            break;
        case AdEvent::BannerFailed:
            Debug(banner, [&] {
                return Desc("Banner ad failed.").Set("ad_unit", n.adUnit).Set("error_message", n.message);
            });
            break;
        case AdEvent::InterLoaded:
            Debug(inter, [&] { return Desc("Inter ad loaded.").Set("ad_unit", n.adUnit); });
            break;
        case AdEvent::InterFailed:
            Debug(inter, [&] { return Desc("Inter ad failed.").Set("error_code", n.errorCode); });
            break;
        case AdEvent::InterDismissed:
            Debug(inter, [&] { return Desc("Inter ad dismissed."); });
            break;
        case AdEvent::InterExpired:
            Debug(inter, [&] { return Desc("Inter ad expired.").Set("ad_unit", n.adUnit); });
            break;
        case AdEvent::InterShown:
            Debug(inter, [&] { return Desc("Inter ad shown."); });
            // The interval is counted again from the moment the advert is shown. The impression
            // event below goes out whether or not debug events are on.
            ResetInterAdTimer("Inter shown");
            PublisherEvents::VantorEvent(MonetizationEventKeys::InterAdImpression, std::nullopt, false);
            break;
        case AdEvent::InterClicked:
            Debug(inter, [&] { return Desc("Inter ad clicked."); });
            break;
        case AdEvent::InterOpened:
            AdvertOpened();
            interOpened.Invoke();
            break;
        case AdEvent::InterClosed:
            // The clock is handled before the list is raised, so handlers find the time scale
            // already restored if this was the last open advert.
            AdvertClosed();
            interClosed.Invoke();
            break;
        case AdEvent::RewardedLoaded:
            Debug(rewarded, [&] { return Desc("Rewarded loaded.").Set("ad_unit", n.adUnit); });
            break;
        case AdEvent::RewardedFailed:
            Debug(rewarded, [&] {
                return Desc("Rewarded failed.").Set("ad_unit", n.adUnit).Set("error_message", n.message);
            });
            break;
        case AdEvent::RewardedShown:
            Debug(rewarded, [&] { return Desc("Rewarded shown."); });
            break;
        case AdEvent::RewardedClicked:
            Debug(rewarded, [&] { return Desc("Rewarded clicked."); });
            break;
        case AdEvent::RewardedFailedToPlay:
            Debug(rewarded, [&] { return Desc("Rewarded failed to play."); });
            break;
        case AdEvent::RewardedReceived:
            Debug(rewarded, [&] {
                return Desc("Rewarded received.").Set("label", n.placement).Set("amount", n.amount);
            });
            break;
        case AdEvent::RewardedClosed:
            Debug(rewarded, [&] { return Desc("Rewarded closed."); });
            AdvertClosed();
            rewardedClosed.Invoke();
            break;
        case AdEvent::RewardedOpened:
            AdvertOpened();
            rewardedOpened.Invoke();
            break;
        case AdEvent::RewardedExpired:
            Debug(rewarded, [&] { return Desc("Rewarded expired.").Set("ad_unit", n.adUnit); });
            break;
        case AdEvent::RewardedLeavingApplication:
            Debug(rewarded, [&] { return Desc("Rewarded leaving application.").Set("ad_unit", n.adUnit); });
            break;
    }
}

// Clearing the flag as well makes PlayInterAd refuse until InterAdCheck has counted a full
// interval again.
void AdsManager::ResetInterAdTimer() {
    interAdCurrentTimer = 0;
    canTriggerInterAd = false;
}

// Reports the time being discarded, rounded to whole seconds (29.6 is sent as 30), so the zeroing
// has to come last. canTriggerInterAd is left for the next unpaused InterAdCheck to work out from
// the zeroed timer.
void AdsManager::ResetInterAdTimer(const std::string& calledFrom) {
    Debug(MonetizationEventKeys::InterTimerDebug, [&] {
        return VantorParams::New()
            .Set("time_before_reset", static_cast<int32_t>(std::nearbyint(interAdCurrentTimer)))
            .Set("called_from", calledFrom);
    });
    interAdCurrentTimer = 0;
}

// Both clocks keep counting during a pause, but the flag keeps its last value and nothing is
// played. With both thresholds at 30 and the idle timer started 10 seconds into the interval, the
// flag rises at 30 while idle stands at 20, and the advert is tried at 40. With the idle timer
// off, the check only raises the flag for other callers of PlayInterAd.
void AdsManager::InterAdCheck(float deltaTime) {
    if (!isInterAdReady) return;
    if (IsIdleTimerStarted) interAdIdleTimer += deltaTime;
    interAdCurrentTimer += deltaTime;
    if (isInterAdPaused) return;
    canTriggerInterAd = interAdCurrentTimer >= InterAdTriggerThreshold();
    if (IsIdleTimerStarted && canTriggerInterAd && interAdIdleTimer >= InterAdIdleThreshold()) {
        PlayInterAd();
        // Zeroed even if PlayInterAd showed nothing, so the next idle attempt waits for another
        // full idle threshold instead of repeating every frame.
        interAdIdleTimer = 0;
    }
}

// A refused request leaves the timer and the flag as they were, so the caller may simply try again
// once an advert has loaded.
void AdsManager::PlayInterAd() {
    if (IsAdsDisabled || !isInterAdReady || !canTriggerInterAd || EnableGodMode()) return;
    if (!service || !service->IsInterstitialReady()) return;
    service->ShowInterstitial();
    interAdCurrentTimer = 0;
    canTriggerInterAd = false;
}

void AdsManager::PlayRewardedAd(std::shared_ptr<IAdReward> adReward) {
    if (!adReward) return;
    // God mode pays at once without an advert. The pending receiver is dropped first, so a late
    // result cannot reach it.
    if (EnableGodMode()) {
        currentAdReward.reset();
        adReward->OnReward();
        return;
    }
    // A request made while another advert is on screen is not shown over it; its receiver hears
    // nothing, as with no advert available.
    if (isAdsInit && service && service->IsRewardedAvailable() && !AdvertOnScreen() && !service->OnScreen()) {
        // The receiver is stored before the advert is requested, so the result callback finds it
        // however soon it comes.
        currentAdReward = std::move(adReward);
        service->ShowRewarded(currentAdReward->GetRewardName());
    }
    // The interval starts over after any request that gets this far, so an interstitial does not
    // follow closely on a rewarded advert.
    interAdCurrentTimer = 0;
    canTriggerInterAd = false;
}

void AdsManager::RewardedAdResultCallback(int32_t result) {
    // The range is checked before the cast, so only 0, 1 and 2 become a RewardedResult. Another
    // number returns here and leaves the pending receiver waiting.
    if (result < 0 || result > 2) return;
    // One result per request: the receiver is taken before it is called, so a duplicate or late
    // result finds none and a receiver's handler may start the next request.
    std::shared_ptr<IAdReward> reward = std::move(currentAdReward);
    currentAdReward.reset();
    switch (static_cast<Services::RewardedResult>(result)) {
        case Services::RewardedResult::Failed:
            if (reward) reward->OnRewardFailed();
            break;
        case Services::RewardedResult::Skipped:
            if (reward) reward->OnRewardSkipped();
            break;
        case Services::RewardedResult::Finished:
            if (reward) reward->OnReward();
            // Runs even when no receiver was pending, because the player has still just watched an
            // advert to its end.
            ResetInterAdTimer("Rewarded finished callback");
            break;
    }
}

void AdsManager::PlayBannerAd() {
    if (EnableGodMode() || !service) return;
    service->LoadBanner();
}
void AdsManager::StopBannerAd() {
    if (EnableGodMode() || !service) return;
    service->DestroyBanner();
}
void AdsManager::HideBanner() {
    if (service) service->HideBanner();
}
void AdsManager::ShowBanner() {
    if (service) service->ShowBanner();
}

}  // namespace Game
