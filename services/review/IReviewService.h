#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Services {

// The result of a review-flow request: what launching the rating dialog needs.
struct ReviewInfo {
    uint64_t id = 0;
};

// The platform's in-app review service: first request a review flow, then launch it with what the
// request gave. Both complete later, from Update(), on the main thread.
class IReviewService {
public:
    using RequestDone = std::function<void(int32_t errorCode, std::shared_ptr<ReviewInfo> info)>;
    using LaunchDone = std::function<void()>;

    virtual ~IReviewService() = default;
    virtual void RequestReviewFlow(RequestDone done) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchDone done) = 0;
    virtual void Update() = 0;

    // The rating dialog shown right now, for the game's own prompt to draw; Answer closes it with
    // 1 to 5 stars, or 0 for "not now".
    virtual bool PromptOpen() const = 0;
    virtual void Answer(int32_t stars) = 0;
};

}  // namespace Services
