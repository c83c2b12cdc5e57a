/*
 * Simulates the review flow with queues that Update drains, so callbacks run from there and not
 * inside the call that caused them. A stored launchDone means that the prompt is open; Answer
 * moves it to the finished queue.
 */
#include "services/review/SimulatedReviewService.h"

#include <algorithm>
#include <string>

#include "engine/storage/JsonLinesFile.h"

namespace Services {

SimulatedReviewService::SimulatedReviewService(std::optional<std::filesystem::path> path) {
    if (path) log = std::make_unique<Engine::JsonLinesFile>(*path, "review answers");
}

// Defined here because the header only declares JsonLinesFile, and destroying the unique_ptr needs
// the complete type.
SimulatedReviewService::~SimulatedReviewService() = default;

void SimulatedReviewService::RequestReviewFlow(RequestDone done) {
    ++requests;
    pending.push_back(std::move(done));
}

void SimulatedReviewService::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchDone done) {
    // One dialog at a time, as the platform has it: a second launch completes at once, unseen.
    if (!info || launchDone) {
        finished.push_back(std::move(done));
        return;
    }
    launchDone = std::move(done);
}

void SimulatedReviewService::Answer(int32_t stars) {
    if (!launchDone) return;
    // Out-of-range answers are pulled in, so 9 is counted and logged as 5.
    stars = std::clamp(stars, 0, 5);
    ++answers;
    lastAnswer = stars;
    if (log) log->Append(std::string("{\"stars\":") + std::to_string(stars) + "}");
    finished.push_back(std::move(launchDone));
    // A moved-from std::function has an unspecified state, and PromptOpen relies on this one being
    // empty.
    launchDone = nullptr;
}

void SimulatedReviewService::Update() {
    std::vector<RequestDone> requested;
    // Swapping first lets a callback request again without changing the vector being walked; the
    // new request waits for the next Update.
    requested.swap(pending);
    for (auto& done : requested) {
        if (!done) continue;
        if (failCode != 0)
            done(failCode, nullptr);
        else
            done(0, std::make_shared<ReviewInfo>(ReviewInfo{nextId++}));
    }
    std::vector<LaunchDone> ended;
    ended.swap(finished);
    for (auto& done : ended)
        if (done) done();
}

}  // namespace Services
