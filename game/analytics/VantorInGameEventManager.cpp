/*
 * Collects events from any thread and turns them into posted batches. One-time events go straight
 * into a queue; a spanning event waits in the map of starts until it is finished, expires or is
 * forced to end, and then enters a second queue. The loop's turn moves expired events over,
 * empties both queues and posts their content as one document. All of it works on one shared
 * state, with separate locks for the configuration, the maps and each queue.
 */
#include "game/analytics/VantorInGameEventManager.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "engine/storage/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/analytics/StudioClock.h"
#include "game/analytics/StudioRequest.h"
#include "game/analytics/VantorInGameEventDtos.h"

namespace Game {

namespace {

struct Start {
    std::string value;
    std::string description;
    StudioClock::Wall stamp;
    StudioClock::Monotonic at;
};

// The point in time decides the expiry; the number of seconds is kept only for the timeout text.
struct Expiry {
    StudioClock::Monotonic at;
    int seconds;  // after the start that recorded it
};

template <class T>
class BoundedQueue {
public:
    // Never blocks on a full queue: with 1024 records waiting, the next push removes the oldest
    // and raises the count by one.
    void Push(T item) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(item));
        while (items.size() > VantorInGameEventManager::MaxQueuedRecords) {
            items.pop_front();
            ++dropped;
        }
    }
    // Swaps the whole content out under the lock, so threads that record events wait only for the
    // swap and not for the batch to be built.
    std::deque<T> TakeAll() {
        std::lock_guard lock(mutex);
        return std::exchange(items, {});
    }
    bool Empty() const {
        std::lock_guard lock(mutex);
        return items.empty();
    }
    uint64_t Dropped() const {
        std::lock_guard lock(mutex);
        return dropped;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        items.clear();
        dropped = 0;
    }

private:
    mutable std::mutex mutex;
    std::deque<T> items;
    uint64_t dropped = 0;
};

// Queues are pushed to while spanningEventsLock is held, so that lock comes before a queue's own
// mutex. The queues take no other lock, which rules out a deadlock between the two; keep that
// order when adding code.
struct State {
    std::mutex configLock;  // appId, token, poster, playerId
    std::string appId;
    std::string token;
    std::shared_ptr<Services::IHttpPoster> poster;
    std::string playerId;

    std::atomic<bool> initialized{false};
    std::atomic<int> level{0};
    std::atomic<bool> shouldStop{false};
    std::atomic<uint64_t> droppedUnsent{0};
    std::atomic<uint64_t> batches{0};

    BoundedQueue<VantorInGameOneTimeEventDto> oneTime;
    BoundedQueue<VantorInGameSpanningEventDto> spanning;

    std::mutex spanningEventsLock;  // the two maps below
    std::map<std::string, Start, std::less<>> starts;
    std::map<std::string, Expiry, std::less<>> expirations;
};

State& S() {
    static State state;
    return state;
}

int SavedLevel() {
    return Engine::PreferenceStore::Instance().GetInt(VantorInGameEventManager::CurrentLevelKey, 0);
}

// The flag is tested again under the lock because another thread may have finished in between. It
// is set last, so whoever sees it true also sees the player id and level. The id is read once and
// a later change in the store goes unnoticed until Reset.
void InitializeIfNeeded() {
    State& s = S();
    if (s.initialized.load()) return;
    std::lock_guard lock(s.configLock);
    if (s.initialized.load()) return;
    s.playerId = Engine::PreferenceStore::Instance().GetString(VantorInGameEventManager::PlayerIdKey);
    s.level = SavedLevel();
    s.initialized = true;
}

// An end 24 hours before the start marks the event as not finished: a start stamped
// 2024-03-05T14:00 gets the end 2024-03-04T14:00.
VantorInGameSpanningEventDto Unfinished(const std::string& key, const Start& start, std::string endValue,
                                        std::string endDescription) {
    return {key,
            start.value,
            std::move(endValue),
            start.stamp,
            start.stamp - std::chrono::hours(24),
            start.description,
            std::move(endDescription)};
}

void CheckExpirations() {
    State& s = S();
    const auto now = StudioClock::Now();
    std::lock_guard lock(s.spanningEventsLock);
    for (auto it = s.expirations.begin(); it != s.expirations.end();) {
        // An expiry is due only once its moment has passed: started at 100 s with 30 seconds
        // allowed, the event is still kept at exactly 130 s and times out at the first check after
        // that.
        if (it->second.at >= now) {
            ++it;
            continue;
        }
        if (auto start = s.starts.find(it->first); start != s.starts.end()) {
            std::string description = VantorInGameEventManager::TimeoutDescription;
            // TimeoutDescription has to contain "{0}", or replace throws on the position that was
            // not found. With 30 seconds the text reads "Timeout after 30".
            description.replace(description.find("{0}"), 3, std::to_string(it->second.seconds));
            s.spanning.Push(Unfinished(it->first, start->second, "", std::move(description)));
            s.starts.erase(start);
        }
        it = s.expirations.erase(it);
    }
}

// Copies identity and transport under the lock, then builds and posts outside it. The copied
// pointer keeps the transport alive even if Detach runs meanwhile.
void SendEvents(std::deque<VantorInGameOneTimeEventDto> oneTime,
                std::deque<VantorInGameSpanningEventDto> spanning) {
    State& s = S();
    VantorInGameEventDto dto;
    std::shared_ptr<Services::IHttpPoster> poster;
    std::string token;
    {
        std::lock_guard lock(s.configLock);
        dto.AppId = s.appId;
        dto.UserId = s.playerId;
        poster = s.poster;
        token = s.token;
    }
    // One level stands for the whole batch, read at sending time, not when each event was
    // recorded.
    dto.Level = s.level.load();
    for (const auto& e : oneTime) dto.OneTimeEvents.push_back(e.ToText());
    for (const auto& e : spanning) dto.SpanningEvents.push_back(e.ToText());
    if (!poster) {
        s.droppedUnsent += oneTime.size() + spanning.size();
        return;
    }
    // The transport takes it from here; it counts and logs what it cannot deliver.
    if (poster->Post(MakeStudioRequest(VantorInGameEventManager::EventPath, token, dto.ToJson())))
        ++s.batches;
}

// The queues are emptied one after the other, so an event recorded in between may go out with the
// next batch. Empty queues produce no post.
void Consume() {
    State& s = S();
    auto oneTime = s.oneTime.TakeAll();
    auto spanning = s.spanning.TakeAll();
    if (oneTime.empty() && spanning.empty()) return;
    SendEvents(std::move(oneTime), std::move(spanning));
}

}  // namespace

void VantorInGameEventManager::LevelStarted(const std::string& eventValue) {
    // Refreshed before the event is queued, since the saved level is otherwise read only at first
    // use; events of other kinds go out under the level of the last such report.
    S().level = SavedLevel();
    EventHappened(LEVEL_STARTED, eventValue, "");
}

void VantorInGameEventManager::LevelCompleted(const std::string& eventValue) {
    S().level = SavedLevel();
    EventHappened(LEVEL_COMPLETED, eventValue, "");
}

void VantorInGameEventManager::LevelFailed(const std::string& eventValue) {
    S().level = SavedLevel();
    EventHappened(LEVEL_FAILED, eventValue, "");
}

void VantorInGameEventManager::EventHappened(const std::string& eventKey, const std::string& eventValue,
                                             const std::string& eventDescription) {
    InitializeIfNeeded();
    S().oneTime.Push({eventKey, eventValue, StudioClock::WallNow(), eventDescription});
}

void VantorInGameEventManager::EventStarted(const std::string& eventKey, const std::string& eventStartValue,
                                            const std::string& eventStartDescription,
                                            int expiresAfterXSeconds) {
    InitializeIfNeeded();
    State& s = S();
    // Both clocks are read before the lock is taken, so waiting for it does not shift the start.
    const auto now = StudioClock::Now();
    const auto stamp = StudioClock::WallNow();
    std::lock_guard lock(s.spanningEventsLock);
    // A second start of a running event keeps the first.
    if (s.starts.find(eventKey) == s.starts.end())
        s.starts.emplace(eventKey, Start{eventStartValue, eventStartDescription, stamp, now});
    // Checked apart from the start: a repeated start can add an expiry to a running event that has
    // none, counted from the repeat. Started at 0 s without one and again at 10 s with 30, it is
    // due at 40 s.
    if (expiresAfterXSeconds > 0 && s.expirations.find(eventKey) == s.expirations.end())
        s.expirations.emplace(eventKey,
                              Expiry{now + std::chrono::seconds(expiresAfterXSeconds), expiresAfterXSeconds});
}

void VantorInGameEventManager::EventFinished(const std::string& eventKey, const std::string& eventEndValue,
                                             const std::string& eventEndDescription) {
    State& s = S();
    const auto stamp = StudioClock::WallNow();
    std::lock_guard lock(s.spanningEventsLock);
    auto it = s.starts.find(eventKey);
    // An end without a running start is ignored, which also covers an event that has already timed
    // out or been forced to end.
    if (it == s.starts.end()) return;
    s.spanning.Push({eventKey, it->second.value, eventEndValue, it->second.stamp, stamp,
                     it->second.description, eventEndDescription});
    s.starts.erase(it);
    // The expiry belonged to this run of the event; left behind it would cut a later start short.
    s.expirations.erase(eventKey);
}

void VantorInGameEventManager::ForceAllEventsToFinish(const std::string& endValue,
                                                      const std::string& endDescription) {
    State& s = S();
    {
        std::lock_guard lock(s.spanningEventsLock);
        for (const auto& [key, start] : s.starts)
            s.spanning.Push(Unfinished(key, start, endValue, endDescription));
        s.starts.clear();
        s.expirations.clear();
    }
    // Runs after the maps are unlocked, so other threads can start and finish events while the
    // batch is built and posted.
    Consume();
}

// Only sets a flag that the loop reads before its next turn. Events can still be queued
// afterwards, and the flag stays set until Reset.
void VantorInGameEventManager::StopImmediately() {
    S().shouldStop = true;
}

bool VantorInGameEventManager::ShouldStop() {
    return S().shouldStop.load();
}

bool VantorInGameEventManager::LoopQueues() {
    // Comes before the queue check so that an event timing out now goes into this turn's batch.
    CheckExpirations();
    State& s = S();
    if (!s.initialized.load() || (s.oneTime.Empty() && s.spanning.Empty())) return true;
    Consume();
    return false;
}

// Events queued earlier are kept and go out with the identity and transport set here, since both
// are read when a batch is sent.
void VantorInGameEventManager::Configure(std::string appID, std::string token,
                                         std::shared_ptr<Services::IHttpPoster> poster) {
    State& s = S();
    std::lock_guard lock(s.configLock);
    s.appId = std::move(appID);
    s.token = std::move(token);
    s.poster = std::move(poster);
}

void VantorInGameEventManager::Detach() {
    State& s = S();
    std::lock_guard lock(s.configLock);
    // Gives up only this client's share of the transport; other owners can go on using it.
    s.poster.reset();
}

void VantorInGameEventManager::Reset() {
    State& s = S();
    {
        std::lock_guard lock(s.configLock);
        s.appId.clear();
        s.token.clear();
        s.poster.reset();
        s.playerId.clear();
        // Makes the next recorded event read the player id and level from the store again.
        s.initialized = false;
    }
    s.level = 0;
    s.shouldStop = false;
    s.droppedUnsent = 0;
    s.batches = 0;
    s.oneTime.Clear();
    s.spanning.Clear();
    std::lock_guard lock(s.spanningEventsLock);
    s.starts.clear();
    s.expirations.clear();
}

bool VantorInGameEventManager::Initialized() {
    return S().initialized.load();
}

int VantorInGameEventManager::Level() {
    return S().level.load();
}

size_t VantorInGameEventManager::RunningEvents() {
    State& s = S();
    std::lock_guard lock(s.spanningEventsLock);
    return s.starts.size();
}

uint64_t VantorInGameEventManager::DroppedRecords() {
    State& s = S();
    // The three counters are read one after another, so the sum can lag slightly while other
    // threads record events.
    return s.droppedUnsent.load() + s.oneTime.Dropped() + s.spanning.Dropped();
}

uint64_t VantorInGameEventManager::BatchesSent() {
    return S().batches.load();
}

}  // namespace Game
