#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Services {

// What an advertising SDK tells the game, one kind per notification it sends.
enum class AdEvent {
    Initialized,
    BannerLoaded,
    BannerFailed,
    BannerClicked,
    BannerExpanded,
    BannerCollapsed,
    InterLoaded,
    InterFailed,
    InterOpened,
    InterShown,
    InterClicked,
    InterDismissed,
    InterClosed,
    InterExpired,
    RewardedLoaded,
    RewardedFailed,
    RewardedOpened,
    RewardedShown,
    RewardedClicked,
    RewardedFailedToPlay,
    RewardedReceived,
    RewardedClosed,
    RewardedExpired,
    RewardedLeavingApplication,
};

const char* AdEventName(AdEvent event);

struct AdNotification {
    AdEvent event = AdEvent::Initialized;
    std::string adUnit;
    int32_t errorCode = 0;
    std::string message;
    std::string placement;
    int32_t amount = 0;
};

// The rewarded result the SDK hands its one result callback.
enum class RewardedResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

enum class AdKind { Interstitial, Rewarded };

// The advert on screen right now, as the game's advert screen draws it.
struct AdvertOnScreen {
    AdKind kind = AdKind::Interstitial;
    std::string adUnit;
    std::string placement;
    std::string brand;         // the made-up advertiser the card shows
    uint32_t look = 0;         // picks the card's colours
    double seconds = 0;        // how long it runs
    double elapsed = 0;        // how long it has run
    bool plannedSkip = false;  // the script's choice for a scripted player: close it early
    double SecondsLeft() const { return seconds > elapsed ? seconds - elapsed : 0.0; }
    bool Done() const { return elapsed >= seconds; }
};

// Counts of what was shown, for reports.
struct AdTally {
    int32_t shown = 0;
    int32_t finished = 0;
    int32_t skipped = 0;
    int32_t failed = 0;
};

// The advertising SDK as the game uses it. Everything is called on the main thread, and every
// notification and result is delivered from Update(), on the main thread, never from inside the
// call that caused it.
class IAdvertisingService {
public:
    using Listener = std::function<void(const AdNotification&)>;
    using ResultCallback = std::function<void(RewardedResult)>;

    virtual ~IAdvertisingService() = default;

    // Throws std::invalid_argument when the app key is unusable.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual void SetListener(Listener listener) = 0;
    virtual void SetRewardedResultCallback(ResultCallback callback) = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded(const std::string& placement) = 0;

    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual bool BannerShown() const = 0;

    // The advert on screen, or null. CloseAdvert is the screen's close button.
    virtual const AdvertOnScreen* OnScreen() const = 0;
    virtual void CloseAdvert() = 0;

    // Advances the SDK's own clock (real time: adverts run while the game stands still) and
    // delivers what is due.
    virtual void Update(double realSeconds) = 0;

    virtual const AdTally& Tally() const = 0;
};

}  // namespace Services
