/*
 * Passes level reports and custom events on to the receivers that have been set, skipping those
 * that are absent. The receivers sit in one shared Wiring record, filled by the setters and
 * emptied by ResetWiring. A level report first stores the level in the preferences and then
 * notifies; a start also checks for an attribution milestone, and a completion runs the review
 * check last.
 */
#include "game/analytics/PublisherEvents.h"

#include "engine/storage/PreferenceStore.h"
#include "game/analytics/EventKeys.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/core/Singleton.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

namespace {
struct Wiring {
    // The three pointers are not owned: a receiver must outlive its place here or be unset first.
    Services::IPublisherAnalytics* publisher = nullptr;
    Services::IAttribution* attribution = nullptr;
    IStudioLevelEvents* studio = nullptr;
    std::function<void(int)> rateUsCheck;
    std::function<std::optional<int>()> levelNumber;
};

Wiring& W() {
    static Wiring wiring;
    return wiring;
}

std::optional<int> SavedLevelNumber() {
    // A source that is set has the final word: if it returns no number, the save is not tried
    // instead.
    if (W().levelNumber) return W().levelNumber();
    IGameFlow* gm = IGameFlow::Find();
    if (!gm || !gm->ActiveSaveData()) return std::nullopt;
    return gm->ActiveSaveData()->levelNumber;
}

void RememberLevel(int levelIndex) {
    Engine::PreferenceStore::Instance().SetInt(PublisherEvents::CurrentLevelKey, levelIndex);
}
}  // namespace

const std::map<int, std::string>& PublisherEvents::AttributionDict() {
    static const std::map<int, std::string> dict = {{10, AttributionKeys::AttributionLevel10},
                                                    {20, AttributionKeys::AttributionLevel20},
                                                    {30, AttributionKeys::AttributionLevel30},
                                                    {40, AttributionKeys::AttributionLevel40},
                                                    {50, AttributionKeys::AttributionLevel50}};
    return dict;
}

void PublisherEvents::LevelStarted(int levelIndex) {
    RememberLevel(levelIndex);
    if (W().publisher) W().publisher->LevelStarted(levelIndex, nullptr);
    if (W().studio) W().studio->LevelStarted();
    CheckAttributionLevel(levelIndex);
}

void PublisherEvents::LevelCompleted(int levelIndex) {
    RememberLevel(levelIndex);
    if (W().publisher) W().publisher->LevelCompleted(levelIndex, nullptr);
    if (W().studio) W().studio->LevelCompleted();
    // Comes after the completion reports, so the event that a review request sends follows them.
    if (W().rateUsCheck) W().rateUsCheck(levelIndex);
}

void PublisherEvents::LevelFailed(int levelIndex) {
    RememberLevel(levelIndex);
    if (W().studio) W().studio->LevelFailed();
    if (W().publisher) W().publisher->LevelFailed(levelIndex, nullptr);
}

void PublisherEvents::VantorEvent(const std::string& key, const std::optional<VantorParams>& param,
                                  bool decreaseLevel) {
    const std::optional<int> saved = SavedLevelNumber();
    // A saved level of 7 is reported as 7 with decreaseLevel and as 8 without it; with no level
    // known the report carries -1.
    const int level = saved ? *saved + (decreaseLevel ? 0 : 1) : -1;
    if (!W().publisher) return;
    if (param) {
        // The bag is local, so the pointer handed over is good only until CustomEvent returns.
        const Services::ParamBag bag = param->ConvertToParams();
        W().publisher->CustomEvent(key, level, &bag);
    } else {
        W().publisher->CustomEvent(key, level, nullptr);
    }
}

bool PublisherEvents::DebugEventsOn() {
    return PublisherExtension::GetRemoteBool(AdsDebugRemoteKey, false);
}

void PublisherEvents::VantorEventDebug(const std::string& key, const std::optional<VantorParams>& param,
                                       bool decreaseLevel) {
    // The switch is read anew on each call and is off by default.
    if (!DebugEventsOn()) return;
    VantorEvent(DebugPrefix + key, param, decreaseLevel);
}

void PublisherEvents::CheckAttributionLevel(int levelIndex) {
    const auto& dict = AttributionDict();
    auto it = dict.find(levelIndex);
    // Only an exact match counts: level 10 sends its token and level 11 sends nothing. Nothing is
    // remembered here, so starting level 10 again sends it again.
    if (it != dict.end() && W().attribution) W().attribution->TrackEvent(it->second);
}

void PublisherEvents::SetPublisher(Services::IPublisherAnalytics* publisher) {
    W().publisher = publisher;
}
void PublisherEvents::SetAttribution(Services::IAttribution* attribution) {
    W().attribution = attribution;
}
void PublisherEvents::SetStudioEvents(IStudioLevelEvents* studio) {
    W().studio = studio;
}
void PublisherEvents::SetRateUsCheck(std::function<void(int)> check) {
    // Passing nullptr leaves an empty function, which LevelCompleted tests for;
    // StoreReview::Uninstall relies on this.
    W().rateUsCheck = std::move(check);
}
void PublisherEvents::SetLevelNumberSource(std::function<std::optional<int>()> source) {
    W().levelNumber = std::move(source);
}
void PublisherEvents::ResetWiring() {
    // Also drops the level number source, so SavedLevelNumber goes back to reading the save.
    W() = Wiring{};
}

}  // namespace Game
