/*
 * Drives the simulated review flow through request, launch and answer, and checks that callbacks
 * run from Update, not inside the call that asked for them. An answer becomes one JSON line in the
 * file given to the constructor, while a failed request hands back its code with a null info.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/storage/JsonLinesFile.h"
#include "services/review/SimulatedReviewService.h"

TEST(SimulatedReviewTest, ARequestThenALaunchOpensThePromptAndTheAnswerIsRecorded) {
    const auto dir = std::filesystem::temp_directory_path() / ("vantor-review-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Services::SimulatedReviewService review(dir / "review.jsonl");
    int launched = 0;
    review.RequestReviewFlow([&](int32_t error, std::shared_ptr<Services::ReviewInfo> info) {
        ASSERT_EQ(error, 0);
        // Launching from inside the request callback means one Update both delivers the info and
        // opens the prompt.
        review.LaunchReviewFlow(info, [&] { ++launched; });
    });
    EXPECT_FALSE(review.PromptOpen());
    review.Update();
    EXPECT_TRUE(review.PromptOpen());
    review.Answer(4);
    EXPECT_EQ(launched, 0);  // completes on the next update, not inside the answer
    review.Update();
    EXPECT_EQ(launched, 1);
    EXPECT_FALSE(review.PromptOpen());
    const auto lines = Engine::JsonLinesFile::ReadObjects(dir / "review.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "{\"stars\":4}");
    std::filesystem::remove_all(dir);
}

TEST(SimulatedReviewTest, AFailedRequestReportsItsCodeAndOpensNothing) {
    Services::SimulatedReviewService review;
    review.FailRequestsWith(-100);
    // Starts at 0 so that reading -100 afterwards proves the callback ran.
    int32_t code = 0;
    review.RequestReviewFlow([&](int32_t error, std::shared_ptr<Services::ReviewInfo> info) {
        code = error;
        EXPECT_EQ(info, nullptr);
    });
    review.Update();
    EXPECT_EQ(code, -100);
    EXPECT_FALSE(review.PromptOpen());
}
