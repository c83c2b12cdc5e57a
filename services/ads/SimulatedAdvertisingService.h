#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "services/ads/AdScript.h"
#include "services/ads/IAdvertisingService.h"

namespace Engine {
class JsonLinesFile;
}

namespace Services {

// An advertising SDK of our own, with no network: it initialises after a delay, loads one
// interstitial and one rewarded advert at a time (found with the script's fill rate, retried after
// a miss), shows them as adverts of a made-up advertiser that run for a set time and can be closed
// early, and sends the notifications a mediation SDK sends, in its order: opened, shown, then
// closed and, for a rewarded advert watched to the end, the reward; a loaded advert may fail to
// play instead. Every advert shown is logged as a JSON line.
class SimulatedAdvertisingService final : public IAdvertisingService {
public:
    static constexpr const char* InterstitialUnit = "sim-interstitial";
    static constexpr const char* RewardedUnit = "sim-rewarded";
    static constexpr const char* BannerUnit = "sim-banner";

    // `log` (adverts.jsonl) may be empty: nothing is written.
    explicit SimulatedAdvertisingService(AdScript script,
                                         std::optional<std::filesystem::path> log = std::nullopt);
    ~SimulatedAdvertisingService() override;

    // An app key as the mediation layer issues them: nine lower-case hexadecimal characters.
    static bool IsValidAppKey(const std::string& key);

    void Initialize(const std::string& appKey) override;
    void SetListener(Listener listener) override { this->listener = std::move(listener); }
    void SetRewardedResultCallback(ResultCallback callback) override { resultCallback = std::move(callback); }

    bool IsInterstitialReady() const override { return inter.loaded; }
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override { return rewarded.loaded; }
    void ShowRewarded(const std::string& placement) override;

    void LoadBanner() override;
    void DestroyBanner() override;
    void HideBanner() override { bannerHidden = true; }
    void ShowBanner() override { bannerHidden = false; }
    bool BannerShown() const override { return bannerLoaded && !bannerHidden; }

    const AdvertOnScreen* OnScreen() const override { return onScreen ? &*onScreen : nullptr; }
    void CloseAdvert() override;
    void Update(double realSeconds) override;
    const AdTally& Tally() const override { return tally; }

    const AdScript& Script() const { return script; }
    bool IsInitialized() const { return initialized; }

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
        double timer = 0;
    };
    double Roll();
    void StartLoad(Slot& slot, double after);
    void AdvanceLoad(Slot& slot, AdKind kind, double dt);
    // A notification or a rewarded result waiting for the next Update, as the SDK delivers on its
    // own thread and the game hears of it a frame later.
    struct Delivery {
        bool isResult = false;
        RewardedResult result = RewardedResult::Failed;
        AdNotification notification;
    };
    Delivery& NextDelivery();
    void Notify(AdEvent event, const char* adUnit, int32_t errorCode, const char* message,
                std::string_view placement, int32_t amount);
    void Result(RewardedResult r);
    void Open(AdKind kind, const std::string& placement);
    void Log(const AdvertOnScreen& ad, const char* result);

    AdScript script;
    std::mt19937 rng;
    std::unique_ptr<Engine::JsonLinesFile> log;
    Listener listener;
    ResultCallback resultCallback;
    std::vector<Delivery> queue;       // the first `queued` entries wait for the next Update
    std::vector<Delivery> delivering;  // the list Update walks, kept for its room
    size_t queued = 0;
    bool initialized = false;
    bool initPending = false;
    double initTimer = 0;
    Slot inter;
    Slot rewarded;
    bool bannerRequested = false;
    bool bannerLoaded = false;
    bool bannerHidden = false;
    double bannerTimer = 0;
    std::optional<AdvertOnScreen> onScreen;
    AdTally tally;
    uint32_t advertNumber = 0;
};

}  // namespace Services
