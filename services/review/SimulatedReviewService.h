#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "services/review/IReviewService.h"

namespace Engine {
class JsonLinesFile;
}

namespace Services {

// A review service of our own: a request succeeds a frame later (or fails with the given code, for
// tests), a launch opens a rating prompt that the game draws, and the answer is written as a JSON
// line (review.jsonl) and ends the launch.
class SimulatedReviewService final : public IReviewService {
public:
    explicit SimulatedReviewService(std::optional<std::filesystem::path> log = std::nullopt);
    ~SimulatedReviewService() override;

    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchDone done) override;
    void Update() override;
    bool PromptOpen() const override { return static_cast<bool>(launchDone); }
    void Answer(int32_t stars) override;

    // Every request from now on fails with this code (0: they succeed).
    void FailRequestsWith(int32_t code) { failCode = code; }
    int32_t Requests() const { return requests; }
    int32_t Answers() const { return answers; }
    int32_t LastAnswer() const { return lastAnswer; }

private:
    std::unique_ptr<Engine::JsonLinesFile> log;
    std::vector<RequestDone> pending;
    LaunchDone launchDone;
    std::vector<LaunchDone> finished;
    int32_t failCode = 0;
    int32_t requests = 0;
    int32_t answers = 0;
    int32_t lastAnswer = -1;
    uint64_t nextId = 1;
};

}  // namespace Services
