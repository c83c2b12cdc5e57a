/*
 * Plays the part of an advertising SDK using timers and a seeded random generator. Initialize
 * starts a delay, and once Update has counted it down the interstitial and rewarded slots begin to
 * load; each slot then goes from loading to loaded to shown and back to loading. Calls that show
 * or close an advert change the state at once but only queue their notifications, which Update
 * hands to the listener and the result callback. Both kinds share one screen, so an open advert
 * blocks the other. All draws come from one generator, so the order of calls affects what each
 * draw gives.
 */
#include "services/ads/SimulatedAdvertisingService.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/storage/JsonLinesFile.h"

namespace Services {

// The switch has no default case, so compilers can warn about an enumerator left without a name. A
// value outside the enum gets "unknown".
const char* AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Initialized:
            return "initialized";
        case AdEvent::BannerLoaded:
            return "banner loaded";
        case AdEvent::BannerFailed:
            return "banner failed";
        case AdEvent::BannerClicked:
            return "banner clicked";
        case AdEvent::BannerExpanded:
            return "banner expanded";
        case AdEvent::BannerCollapsed:
            return "banner collapsed";
        case AdEvent::InterLoaded:
            return "interstitial loaded";
        case AdEvent::InterFailed:
            return "interstitial failed";
        case AdEvent::InterOpened:
            return "interstitial opened";
        case AdEvent::InterShown:
            return "interstitial shown";
        case AdEvent::InterClicked:
            return "interstitial clicked";
        case AdEvent::InterDismissed:
            return "interstitial dismissed";
        case AdEvent::InterClosed:
            return "interstitial closed";
        case AdEvent::InterExpired:
            return "interstitial expired";
        case AdEvent::RewardedLoaded:
            return "rewarded loaded";
        case AdEvent::RewardedFailed:
            return "rewarded failed";
        case AdEvent::RewardedOpened:
            return "rewarded opened";
        case AdEvent::RewardedShown:
            return "rewarded shown";
        case AdEvent::RewardedClicked:
            return "rewarded clicked";
        case AdEvent::RewardedFailedToPlay:
            return "rewarded failed to play";
        case AdEvent::RewardedReceived:
            return "rewarded received";
        case AdEvent::RewardedClosed:
            return "rewarded closed";
        case AdEvent::RewardedExpired:
            return "rewarded expired";
        case AdEvent::RewardedLeavingApplication:
            return "rewarded leaving application";
    }
    return "unknown";
}

namespace {
// The error codes the mediation layer reports for a load without an advert and a failed show.
constexpr int32_t NoFillCode = 204;
constexpr int32_t ShowFailedCode = 520;
}  // namespace

SimulatedAdvertisingService::SimulatedAdvertisingService(AdScript s,
                                                         std::optional<std::filesystem::path> logPath)
    : script(s), rng(s.seed) {
    if (logPath) log = std::make_unique<Engine::JsonLinesFile>(*logPath, "adverts");
}

// Defined here, where JsonLinesFile is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
SimulatedAdvertisingService::~SimulatedAdvertisingService() = default;

bool SimulatedAdvertisingService::IsValidAppKey(const std::string& key) {
    if (key.size() != 9) return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Keeps the top 24 of the generator's 32 bits and divides by 2^24, giving a value from 0 up to but
// not including 1. Raw 0x80000000 becomes 8388608 / 16777216 = 0.5. Because callers test with `<`,
// a chance of 0 never hits and a chance of 1 always does.
double SimulatedAdvertisingService::Roll() {
    return static_cast<double>(rng() >> 8) * (1.0 / 16777216.0);
}

void SimulatedAdvertisingService::Initialize(const std::string& appKey) {
    // Never repeat the key itself: it is a credential.
    if (!IsValidAppKey(appKey))
        throw std::invalid_argument("the app key is not nine lower-case hexadecimal characters");
    // A repeated call does not restart the delay, though its key is still checked above and can
    // throw.
    if (initialized || initPending) return;
    initPending = true;
    initTimer = script.initSeconds;
}

// The reference holds only until the next call, since growing the vector may move its entries. A
// reused entry still has its old values, so the caller must set every field that Update will read.
SimulatedAdvertisingService::Delivery& SimulatedAdvertisingService::NextDelivery() {
    // The entries stay after delivery, their strings keep their room, and the next ones are written
    // over them: a steady game asks nothing of the heap here.
    if (queued == queue.size()) queue.emplace_back();
    return queue[queued++];
}

void SimulatedAdvertisingService::Notify(AdEvent event, const char* adUnit, int32_t errorCode, const char* message,
                                         std::string_view placement, int32_t amount) {
    Delivery& d = NextDelivery();
    d.isResult = false;
    d.notification.event = event;
    d.notification.adUnit = adUnit;
    d.notification.errorCode = errorCode;
    d.notification.message = message;
    d.notification.placement = placement;
    d.notification.amount = amount;
}

// A reused entry may still carry an old notification; isResult keeps Update from reading it.
void SimulatedAdvertisingService::Result(RewardedResult r) {
    Delivery& d = NextDelivery();
    d.isResult = true;
    d.result = r;
}

void SimulatedAdvertisingService::StartLoad(Slot& slot, double after) {
    slot.loaded = false;
    slot.loading = true;
    slot.timer = after;
}

// Counts a loading slot down and draws once when its time is up. Time left over is dropped: a step
// of 5 seconds on a 2-second load ends that load but takes nothing off a retry.
void SimulatedAdvertisingService::AdvanceLoad(Slot& slot, AdKind kind, double dt) {
    if (!slot.loading) return;
    slot.timer -= dt;
    if (slot.timer > 0) return;
    slot.loading = false;
    const bool interstitial = kind == AdKind::Interstitial;
    const char* unit = interstitial ? InterstitialUnit : RewardedUnit;
    if (Roll() < script.fill) {
        slot.loaded = true;
        Notify(interstitial ? AdEvent::InterLoaded : AdEvent::RewardedLoaded, unit, 0, "", "", 0);
    } else {
        Notify(interstitial ? AdEvent::InterFailed : AdEvent::RewardedFailed, unit, NoFillCode, "No fill",
                "", 0);
        // A miss is retried after a pause, as mediation layers back off.
        StartLoad(slot, script.loadSeconds * 2 + 1);
    }
}

// Callers must already have checked that the screen is free and drawn for failure. This takes two
// more values from the generator, the look and then the skip, so changing their number or order
// changes the later adverts of the same seed. plannedSkip is only recorded; nothing in this class
// closes the advert because of it.
void SimulatedAdvertisingService::Open(AdKind kind, const std::string& placement) {
    AdvertOnScreen ad;
    ad.kind = kind;
    ad.adUnit = kind == AdKind::Interstitial ? InterstitialUnit : RewardedUnit;
    ad.placement = placement;
    ad.brand = "Sample Advert " + std::to_string(++advertNumber);
    ad.look = static_cast<uint32_t>(rng());
    ad.seconds = kind == AdKind::Interstitial ? script.interstitialSeconds : script.rewardedSeconds;
    ad.plannedSkip = Roll() < script.skip;
    onScreen = ad;
    ++tally.shown;
}

void SimulatedAdvertisingService::ShowInterstitial() {
    // A call that cannot show anything is dropped without a notification.
    if (!initialized || !inter.loaded || onScreen) return;
    // The loaded advert is used up whether or not it plays. The next load starts below on failure,
    // otherwise in CloseAdvert.
    inter.loaded = false;
    if (Roll() < script.fail) {
        ++tally.failed;
        Notify(AdEvent::InterFailed, InterstitialUnit, ShowFailedCode, "Failed to show", "", 0);
        AdvertOnScreen failed;
        failed.kind = AdKind::Interstitial;
        failed.adUnit = InterstitialUnit;
        Log(failed, "failed");
        StartLoad(inter, script.loadSeconds);
        return;
    }
    Open(AdKind::Interstitial, "");
    Notify(AdEvent::InterOpened, InterstitialUnit, 0, "", "", 0);
    Notify(AdEvent::InterShown, InterstitialUnit, 0, "", "", 0);
}

void SimulatedAdvertisingService::ShowRewarded(const std::string& placement) {
    // When this returns early the result callback hears nothing either, so a caller should not
    // wait for a result without checking availability and the screen first.
    if (!initialized || !rewarded.loaded || onScreen) return;
    rewarded.loaded = false;
    if (Roll() < script.fail) {
        ++tally.failed;
        // Queued before the result, and deliveries keep their order, so the listener learns of the
        // failure before the result callback runs.
        Notify(AdEvent::RewardedFailedToPlay, RewardedUnit, ShowFailedCode, "Failed to show", placement, 0);
        Result(RewardedResult::Failed);
        AdvertOnScreen failed;
        failed.kind = AdKind::Rewarded;
        failed.adUnit = RewardedUnit;
        failed.placement = placement;
        Log(failed, "failed");
        StartLoad(rewarded, script.loadSeconds);
        return;
    }
    Open(AdKind::Rewarded, placement);
    Notify(AdEvent::RewardedOpened, RewardedUnit, 0, "", placement, 0);
    Notify(AdEvent::RewardedShown, RewardedUnit, 0, "", placement, 0);
}

void SimulatedAdvertisingService::CloseAdvert() {
    if (!onScreen) return;
    // Copied before the reset because the tally, the log and the notifications below still need
    // its values.
    const AdvertOnScreen ad = *onScreen;
    onScreen.reset();
    // With a length of 10 seconds, closing at 9.9 counts as skipped and closing at 10 as finished.
    const bool finished = ad.Done();
    ++(finished ? tally.finished : tally.skipped);
    Log(ad, finished ? "finished" : "skipped");
    if (ad.kind == AdKind::Interstitial) {
        Notify(AdEvent::InterDismissed, InterstitialUnit, 0, "", "", 0);
        Notify(AdEvent::InterClosed, InterstitialUnit, 0, "", "", 0);
        StartLoad(inter, script.loadSeconds);
        return;
    }
    // Closed goes out before the reward, so a listener must not take it to mean that no reward
    // will follow. The result comes last in both cases.
    Notify(AdEvent::RewardedClosed, RewardedUnit, 0, "", ad.placement, 0);
    if (finished) {
        Notify(AdEvent::RewardedReceived, RewardedUnit, 0, "", ad.placement, 1);
        Result(RewardedResult::Finished);
    } else {
        Result(RewardedResult::Skipped);
    }
    StartLoad(rewarded, script.loadSeconds);
}

// Before initialization has finished the request is dropped, not remembered. Calling again during
// a load restarts the countdown; once the banner is loaded, it has no effect on it.
void SimulatedAdvertisingService::LoadBanner() {
    if (!initialized) return;
    bannerRequested = true;
    if (!bannerLoaded) bannerTimer = script.loadSeconds;
}

// bannerHidden is left alone, so a banner hidden before this stays hidden after its next load
// until ShowBanner is called.
void SimulatedAdvertisingService::DestroyBanner() {
    bannerRequested = false;
    bannerLoaded = false;
}

// Timers advance first and deliveries go out last, so whatever falls due in this step is heard of
// in the same call. A negative step counts as zero, which keeps the timers from running backwards.
void SimulatedAdvertisingService::Update(double dt) {
    if (dt < 0) dt = 0;
    if (initPending) {
        initTimer -= dt;
        if (initTimer <= 0) {
            initPending = false;
            initialized = true;
            Notify(AdEvent::Initialized, "", 0, "", "", 0);
            StartLoad(inter, script.loadSeconds);
            StartLoad(rewarded, script.loadSeconds);
        }
    }
    // The step that finishes initialization also counts in full towards the new loads. With init=1
    // and load=2, a single step of 2 seconds delivers Initialized and then both load outcomes.
    if (initialized) {
        AdvanceLoad(inter, AdKind::Interstitial, dt);
        AdvanceLoad(rewarded, AdKind::Rewarded, dt);
        if (bannerRequested && !bannerLoaded) {
            bannerTimer -= dt;
            if (bannerTimer <= 0) {
                if (Roll() < script.fill) {
                    bannerLoaded = true;
                    Notify(AdEvent::BannerLoaded, BannerUnit, 0, "", "", 0);
                } else {
                    Notify(AdEvent::BannerFailed, BannerUnit, NoFillCode, "No fill", "", 0);
                    // The same pause as for the slots: 2 * 2 + 1 = 5 seconds by default. The added
                    // second keeps a load time of 0 from retrying on every Update.
                    bannerTimer = script.loadSeconds * 2 + 1;
                }
            }
        }
    }
    // Reaching its full length does not close an advert. It stays until CloseAdvert, so elapsed
    // can pass `seconds`.
    if (onScreen) onScreen->elapsed += dt;
    // Deliveries may ask for more (a closed advert's handler playing the next): those wait a frame.
    // The lists trade places, so what a delivery queues goes to the one not being walked.
    queue.swap(delivering);
    // The count is taken and `queued` set to zero before the first callback, so new entries start
    // at the front of the other list. Entries beyond the count are old ones kept for their
    // storage. A handler must not call Update, which would swap the lists under this loop.
    const size_t count = std::exchange(queued, 0);
    for (size_t i = 0; i < count; ++i) {
        const Delivery& d = delivering[i];
        if (d.isResult) {
            // With no callback set, the entry is dropped rather than kept for later.
            if (resultCallback) resultCallback(d.result);
        } else if (listener) {
            listener(d.notification);
        }
    }
}

// ordered_json writes the keys in the order they are set here. An empty placement is left out, as
// it is for interstitials.
void SimulatedAdvertisingService::Log(const AdvertOnScreen& ad, const char* result) {
    if (!log) return;
    nlohmann::ordered_json line;
    line["kind"] = ad.kind == AdKind::Interstitial ? "interstitial" : "rewarded";
    line["adUnit"] = ad.adUnit;
    if (!ad.placement.empty()) line["placement"] = ad.placement;
    line["result"] = result;
    line["seconds"] = ad.seconds;
    line["watched"] = ad.elapsed;
    line["number"] = advertNumber;
    log->Append(line.dump());
}

}  // namespace Services
