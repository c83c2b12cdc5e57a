/*
 * Drives a simulated advertising service through whole advert cycles without waiting for real
 * time, and checks the script that configures it and the settings that supply its app key. A test
 * builds the service from a short script, attaches listeners, initialises it and then steps it
 * with fixed frames, since delays, loads and notifications only move on in Update. Initialisation
 * must finish before the adverts load, and an advert must be loaded before it can be shown. Tests
 * clear the recorded trace after this set-up, so that the comparison afterwards covers just the
 * show and its ending.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/JsonLinesFile.h"
#include "services/ads/AdScript.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/SimulatedAdvertisingService.h"

using Services::AdEvent;
using Services::AdScript;
using Services::RewardedResult;
using Services::SimulatedAdvertisingService;

namespace {

// A key that Initialize accepts. The refusal test uses variants that differ from it in case,
// length or letters.
constexpr const char* Key = "7c0e91fa2";
constexpr double Frame = 1.0 / 60.0;

// Initialising takes 0.5 s and loading another 0.5 s, so both adverts are ready after about 1.0 s;
// tests that advance 1.2 s rely on this. Skip chance and seed keep the script's defaults.
AdScript Quick(double fill = 1.0, double fail = 0.0) {
    AdScript s;
    s.fill = fill;
    s.fail = fail;
    s.initSeconds = 0.5;
    s.loadSeconds = 0.5;
    s.interstitialSeconds = 2.0;
    s.rewardedSeconds = 3.0;
    return s;
}

// Records every notification and result, in order, as short names.
struct Recorder {
    // Notifications and results share one list, so a comparison also proves their order relative
    // to each other.
    std::vector<std::string> seen;
    // Both callbacks capture this, so the recorder must stay alive and in place for as long as the
    // service is being updated.
    void Attach(SimulatedAdvertisingService& sdk) {
        sdk.SetListener(
            [this](const Services::AdNotification& n) { seen.emplace_back(Services::AdEventName(n.event)); });
        sdk.SetRewardedResultCallback(
            [this](RewardedResult r) { seen.emplace_back("result " + std::to_string(static_cast<int>(r))); });
    }
};

// Runs whole frames until the summed time reaches the target, so it can overshoot by about a
// frame: 0.1 s is six or seven updates, depending on rounding. Tests therefore keep clear of exact
// deadlines, for example 0.4 s and then 0.6 s around a 0.5 s delay.
void Advance(SimulatedAdvertisingService& sdk, double seconds) {
    for (double t = 0; t < seconds; t += Frame) sdk.Update(Frame);
}

// The process id keeps test processes running side by side out of each other's files, and removing
// the folder first clears leftovers from an earlier run. The caller deletes it at the end.
std::filesystem::path TempFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("vantor-ads-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(AdScriptTest, ParsesEachKeyAndRefusesWhatItCannotUse) {
    struct Case {
        const char* text;
        bool ok;
        const char* errorPart;
    };
    // Spaces around keys and values are allowed, and an empty text is valid because it changes
    // nothing. Chances must lie from 0 to 1, so 1.5 and -0.1 are refused, while 99999 is a number
    // but too many seconds.
    const Case cases[] = {
        {"fill=0.8,fail=0.1,skip=0.2", true, ""},
        {" fill = 1 , rewarded=0.5 ,init=0,load=0,inter=1,seed=9", true, ""},
        {"", true, ""},
        {"fill=1.5", false, "fill: expected a chance from 0 to 1"},
        {"fail=-0.1", false, "fail: expected a chance"},
        {"skip=abc", false, "skip: expected a number"},
        {"fill", false, "expected KEY=VALUE"},
        {"colour=3", false, "unknown"},
        {"seed=1.5", false, "seed: expected a whole number"},
        {"inter=99999", false, "inter: expected seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = AdScript::Parse(c.text, {}, error);
        EXPECT_EQ(script.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
        }
    }
    std::string error;
    // The second argument is the base script, which supplies the values of keys the text leaves
    // out.
    const auto s = AdScript::Parse("fill=0.8,fail=0.1,skip=0.2,rewarded=4", {}, error);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->fill, 0.8);
    EXPECT_DOUBLE_EQ(s->fail, 0.1);
    EXPECT_DOUBLE_EQ(s->skip, 0.2);
    EXPECT_DOUBLE_EQ(s->rewardedSeconds, 4.0);
    EXPECT_DOUBLE_EQ(s->interstitialSeconds, AdScript{}.interstitialSeconds);  // left out: the base's
}

TEST(SimulatedAdvertisingTest, RefusesAnUnusableAppKeyWithoutRepeatingIt) {
    SimulatedAdvertisingService sdk(Quick());
    for (const char* bad : {"", "7C0E91FA2", "7c0e91fa", "7c0e91fa2x", "zzzzzzzzz"}) {
        // Caught by hand because the message itself is examined: it must not contain the rejected
        // key.
        try {
            sdk.Initialize(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::invalid_argument& e) {
            // An empty string is found at position 0 of any text, so the search would fail for the
            // empty key whatever the message said.
            if (*bad) {
                EXPECT_EQ(std::string(e.what()).find(bad), std::string::npos);
            }
        }
    }
    // Earlier refusals must not leave the service unable to accept a good key.
    EXPECT_NO_THROW(sdk.Initialize(Key));
}

TEST(SimulatedAdvertisingTest, InitialisesAfterItsDelayAndLoadsBothAdverts) {
    SimulatedAdvertisingService sdk(Quick());
    Recorder rec;
    rec.Attach(sdk);
    sdk.Initialize(Key);
    Advance(sdk, 0.4);
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_FALSE(sdk.IsInitialized());
    Advance(sdk, 0.2);
    // At about 0.6 s the 0.5 s initialisation is over but the loads, which start after it, are
    // not: they end near 1.0 s.
    ASSERT_EQ(rec.seen, std::vector<std::string>{"initialized"});
    EXPECT_FALSE(sdk.IsInterstitialReady());
    Advance(sdk, 0.6);
    EXPECT_TRUE(sdk.IsInterstitialReady());
    EXPECT_TRUE(sdk.IsRewardedAvailable());
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"initialized", "interstitial loaded", "rewarded loaded"}));
}

TEST(SimulatedAdvertisingTest, WithoutFillNothingBecomesReadyAndShowingDoesNothing) {
    SimulatedAdvertisingService sdk(Quick(0.0));
    Recorder rec;
    rec.Attach(sdk);
    sdk.Initialize(Key);
    Advance(sdk, 5.0);
    EXPECT_FALSE(sdk.IsRewardedAvailable());
    EXPECT_FALSE(sdk.IsInterstitialReady());
    EXPECT_NE(std::find(rec.seen.begin(), rec.seen.end(), "rewarded failed"), rec.seen.end());
    rec.seen.clear();
    // Asking for an advert that never loaded must neither put one on screen nor report a result.
    sdk.ShowRewarded("RW_Spin");
    Advance(sdk, 0.1);
    EXPECT_EQ(sdk.OnScreen(), nullptr);
    // With a start position of 0, rfind matches only at the beginning, so this tests for entries
    // that start with "result".
    for (const auto& s : rec.seen) EXPECT_EQ(s.rfind("result", 0), std::string::npos) << s;
}

// The order a mediation SDK sends: opened, shown, closed and then the reward, each delivered from
// Update, never from inside the call that caused it.
TEST(SimulatedAdvertisingTest, RewardedAdvertsNotifyInTheSdkOrderForEachEnding) {
    struct Case {
        const char* name;
        double fail;
        double watch;  // seconds before the close button; <0: nothing to close
        std::vector<std::string> expected;
        int finished, skipped, failed;
    };
    // The rewarded advert lasts 3.0 s, so closing after 3.1 s earns the reward and result 2, while
    // closing after 1.0 s gives result 1 and no reward. A fail chance of 1.0 makes the show fail,
    // with result 0.
    const std::vector<Case> cases = {
        {"watched",
         0.0,
         3.1,
         {"rewarded opened", "rewarded shown", "rewarded closed", "rewarded received", "result 2"},
         1,
         0,
         0},
        {"closed early",
         0.0,
         1.0,
         {"rewarded opened", "rewarded shown", "rewarded closed", "result 1"},
         0,
         1,
         0},
        {"failed to play", 1.0, -1.0, {"rewarded failed to play", "result 0"}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SimulatedAdvertisingService sdk(Quick(1.0, c.fail));
        Recorder rec;
        rec.Attach(sdk);
        sdk.Initialize(Key);
        Advance(sdk, 1.2);
        ASSERT_TRUE(sdk.IsRewardedAvailable()) << c.name;
        rec.seen.clear();
        sdk.ShowRewarded("RW_Spin");
        EXPECT_TRUE(rec.seen.empty()) << c.name << ": delivered inside the call";
        if (c.watch >= 0) {
            // The advert is on screen as soon as the call returns, although its notifications wait
            // for the next update.
            ASSERT_NE(sdk.OnScreen(), nullptr) << c.name;
            EXPECT_EQ(sdk.OnScreen()->placement, "RW_Spin");
            Advance(sdk, c.watch);
            sdk.CloseAdvert();
        }
        // CloseAdvert only queues the ending; this single update must deliver all of it.
        sdk.Update(Frame);
        EXPECT_EQ(rec.seen, c.expected) << c.name;
        EXPECT_EQ(sdk.OnScreen(), nullptr);
        EXPECT_EQ(sdk.Tally().finished, c.finished) << c.name;
        EXPECT_EQ(sdk.Tally().skipped, c.skipped) << c.name;
        EXPECT_EQ(sdk.Tally().failed, c.failed) << c.name;
        // Showing uses up the loaded advert, and one frame is far less than the 0.5 s a new load
        // takes.
        EXPECT_FALSE(sdk.IsRewardedAvailable()) << c.name << ": one advert, one show";
    }
}

// Every field of a notification arrives as it was sent, whatever was queued before it, and an
// advert asked for from inside a delivery is heard of on the next update, not during this one.
TEST(SimulatedAdvertisingTest, NotificationsKeepTheirFieldsAndOnesSentWhileDeliveringWaitAnUpdate) {
    SimulatedAdvertisingService sdk(Quick(1.0, 0.0));
    std::vector<std::string> seen;
    bool showOnClose = true;
    const auto line = [](AdEvent e, const std::string& unit, int code, const std::string& message,
                         const std::string& placement, int amount) {
        return std::string(Services::AdEventName(e)) + "|" + unit + "|" + std::to_string(code) + "|" + message +
               "|" + placement + "|" + std::to_string(amount);
    };
    sdk.SetListener([&](const Services::AdNotification& n) {
        seen.push_back(line(n.event, n.adUnit, n.errorCode, n.message, n.placement, n.amount));
        // The flag limits the nested request to the first close. It is made while the reward and
        // the result are still to come in the same update, so it tests that the queue can grow
        // during delivery.
        if (n.event == AdEvent::RewardedClosed && showOnClose) {
            showOnClose = false;
            sdk.ShowInterstitial();
        }
    });
    sdk.SetRewardedResultCallback([&](RewardedResult r) { seen.push_back("result " + std::to_string(static_cast<int>(r))); });
    sdk.Initialize(Key);
    Advance(sdk, 1.2);
    ASSERT_TRUE(sdk.IsRewardedAvailable());
    ASSERT_TRUE(sdk.IsInterstitialReady());
    seen.clear();
    const std::string placement = "RW_SpinTheWheelForAPrize";
    sdk.ShowRewarded(placement);
    Advance(sdk, 3.1);
    sdk.CloseAdvert();
    sdk.Update(Frame);
    const std::string rewarded = SimulatedAdvertisingService::RewardedUnit;
    const std::string inter = SimulatedAdvertisingService::InterstitialUnit;
    // Only the received notification carries an amount of 1, and the result follows it. Nothing
    // from the interstitial may appear yet, though it was requested at the close.
    EXPECT_EQ(seen, (std::vector<std::string>{line(AdEvent::RewardedOpened, rewarded, 0, "", placement, 0),
                                              line(AdEvent::RewardedShown, rewarded, 0, "", placement, 0),
                                              line(AdEvent::RewardedClosed, rewarded, 0, "", placement, 0),
                                              line(AdEvent::RewardedReceived, rewarded, 0, "", placement, 1),
                                              "result 2"}));
    seen.clear();
    sdk.Update(Frame);
    EXPECT_EQ(seen, (std::vector<std::string>{line(AdEvent::InterOpened, inter, 0, "", "", 0),
                                              line(AdEvent::InterShown, inter, 0, "", "", 0)}))
        << "the interstitial shown from inside a delivery";
    seen.clear();
    sdk.Update(Frame);
    EXPECT_TRUE(seen.empty()) << "each notification is delivered once";
}

TEST(SimulatedAdvertisingTest, InterstitialsOpenAndCloseAndEveryShownAdvertIsLogged) {
    const auto dir = TempFolder("log");
    {
        // The inner scope destroys the service before the log is read, so the check does not
        // depend on when lines are flushed.
        SimulatedAdvertisingService sdk(Quick(), dir / "adverts.jsonl");
        Recorder rec;
        rec.Attach(sdk);
        sdk.Initialize(Key);
        Advance(sdk, 1.2);
        rec.seen.clear();
        sdk.ShowInterstitial();
        // 2.1 s exceeds the interstitial's 2.0 s, so it is logged as finished; the rewarded advert
        // below is closed after 0.5 s of its 3.0 s and logged as skipped.
        Advance(sdk, 2.1);
        sdk.CloseAdvert();
        sdk.Update(Frame);
        EXPECT_EQ(rec.seen, (std::vector<std::string>{"interstitial opened", "interstitial shown",
                                                      "interstitial dismissed", "interstitial closed"}));
        Advance(sdk, 1.0);
        sdk.ShowRewarded("RW_Spin");
        Advance(sdk, 0.5);
        sdk.CloseAdvert();
        sdk.Update(Frame);
    }
    const auto lines = Engine::JsonLinesFile::ReadObjects(dir / "adverts.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["kind"], "interstitial");
    EXPECT_EQ(first["result"], "finished");
    EXPECT_EQ(second["kind"], "rewarded");
    EXPECT_EQ(second["placement"], "RW_Spin");
    EXPECT_EQ(second["result"], "skipped");
    std::filesystem::remove_all(dir);
}

TEST(SimulatedAdvertisingTest, TheSameScriptAndSeedGiveTheSameAdverts) {
    auto play = [](uint32_t seed) {
        // Chances strictly between 0 and 1 let the seed decide the outcomes; with 0 or 1 different
        // seeds would behave alike.
        AdScript s = Quick(0.6, 0.3);
        s.skip = 0.5;
        s.seed = seed;
        SimulatedAdvertisingService sdk(s);
        Recorder rec;
        rec.Attach(sdk);
        sdk.Initialize(Key);
        for (int i = 0; i < 20; ++i) {
            Advance(sdk, 2.0);
            sdk.ShowRewarded("x");
            // Some rounds have no advert on screen, because a load or show failed. Recording the
            // planned skip makes that random choice part of the compared trace too.
            if (const auto* ad = sdk.OnScreen())
                rec.seen.push_back(ad->plannedSkip ? "plan skip" : "plan watch");
            Advance(sdk, 3.1);
            sdk.CloseAdvert();
        }
        return rec.seen;
    };
    EXPECT_EQ(play(4), play(4));
    EXPECT_NE(play(4), play(5));
}

TEST(AdsSettingsTest, TheAppKeyComesFromTheEnvironmentThenTheSettingsThenTheShippedDefaults) {
    const auto dir = TempFolder("settings");
    const auto settings = dir / "settings.json";
    const auto shipped = dir / "shipped.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(shipped) << R"({"ads": {"appKey": "7c0e91fa2"}})";
    // Replaces the real environment lookup, so a variable set on the machine cannot change the
    // outcome.
    auto noEnv = [](const char*) -> const char* { return nullptr; };
    // The settings file does not exist yet, so a missing file must fall through to the shipped
    // defaults.
    EXPECT_EQ(Services::AdsSettings::Load(settings, shipped, noEnv).appKey, "7c0e91fa2");
    std::ofstream(settings) << R"({"publisher": {"gameId": "g"}, "ads": {"appKey": "0123456789"}})";
    EXPECT_EQ(Services::AdsSettings::Load(settings, shipped, noEnv).appKey, "0123456789");
    auto env = [](const char* name) -> const char* {
        return std::string(name) == "VANTOR_ADS_APP_KEY" ? "abcdefabc" : nullptr;
    };
    EXPECT_EQ(Services::AdsSettings::Load(settings, shipped, env).appKey, "abcdefabc");
    // A key of the wrong type is ignored (and the shipped one used), never echoed.
    std::ofstream(settings) << R"({"ads": {"appKey": 12}})";
    // Rewriting truncated the settings file, so the earlier valid key is gone and the shipped one
    // is next in line.
    const auto s = Services::AdsSettings::Load(settings, shipped, noEnv);
    EXPECT_EQ(s.appKey, "7c0e91fa2");
    // The description says that a key is set without showing it.
    EXPECT_EQ(s.Describe(), "app key set");
    std::filesystem::remove_all(dir);
}
