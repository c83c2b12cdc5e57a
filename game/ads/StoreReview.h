#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Services {
class IReviewService;
struct ReviewInfo;
}  // namespace Services

namespace Engine {
class GameObject;
namespace Ui {
class Button;
}
}  // namespace Engine

namespace Game {

class IGameFlow;

// The store-review request after chosen levels: the first at "mt_rate_us", the second at
// "mt_rate_us_2" (both 2 by default), each made once per install (flags in the save) unless the
// completed level is the threshold itself.
class StoreReview {
public:
    static int32_t ReviewShowLevelNumber();
    static int32_t ReviewShowLevelNumber2();
    // Called after every completed level.
    static void CheckRateUs(int32_t levelIndex);
    static void RateUs(IGameFlow& gm, int32_t tryCount);

    // The platform's review service; without one, requests are made of nobody and end at once.
    static void SetService(std::shared_ptr<Services::IReviewService> service);
    static Services::IReviewService* Service();
    // Hooks CheckRateUs to the level-completed report.
    static void Install();
    static void Uninstall();
};

// One review request: asks the review service for a flow, launches it, and removes its own object
// when the flow is over (or failed), so no request outlives its answer.
class AndroidReviewer final : public Engine::Component {
public:
    void PlayReview();
    bool Finished() const { return finished; }

private:
    void End();
    std::shared_ptr<Services::ReviewInfo> playReviewInfo;
    bool finished = false;
};

// The rating prompt the review stand-in shows in the game: five stars and "not now".
class RatePrompt final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> root;
    std::vector<Engine::Ref<Engine::Ui::Button>> starButtons;
    Engine::Ref<Engine::Ui::Button> notNowButton;
    bool Shown() const;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Game
