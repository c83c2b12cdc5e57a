#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "game/economy/IAdReward.h"
#include "game/economy/StartTypes.h"
#include "game/economy/StartUpgradeBase.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
class Label;
}  // namespace Ui
}  // namespace Engine

namespace Game {

// One start or end upgrade on the interface: shows its level and price, buys a level with money
// when the balance reaches the price and otherwise offers levels for a rewarded advert, then saves,
// reports and tells every other built button to refresh.
class StartUpgradeButton : public Engine::Component {
public:
    // The text shown when a rewarded purchase finds no advert to play.
    static constexpr const char* NoAdvertText = "no advert available";

    StartTypes startTypes = StartTypes::Income;
    Engine::Ref<Engine::Ui::Button> targetButton;
    Engine::Ref<Engine::Ui::Label> upgradeLevelTextField;
    Engine::Ref<Engine::Ui::Label> upgradePriceTextField;
    Engine::Ref<Engine::Ui::Label> extraRewardedTextField;
    Engine::Ref<Engine::GameObject> disableRoot;
    std::vector<Engine::Ref<Engine::GameObject>> openOnRewarded;
    std::vector<Engine::Ref<Engine::GameObject>> closeOnRewarded;
    std::shared_ptr<Engine::Curve> priceCurve = std::make_shared<Engine::Curve>();
    std::shared_ptr<Engine::Curve> valueCurve = std::make_shared<Engine::Curve>();
    std::string prefixForExtra = "+";
    std::string suffixForExtra;
    // Written after the price; a button that draws a coin beside the price leaves it empty.
    std::string priceSuffix = "$";
    Engine::Ref<Engine::GameObject> extraRoot;
    // The idle motion: enabled at every build, disabled with the button.
    Engine::Ref<Engine::Component> animator;
    std::vector<Engine::Ref<Engine::GameObject>> disableOnBuild;

    void SetStartType(StartTypes target) { startTypes = target; }
    void Build();
    void UpdateButton();
    void CheckChange();
    void Upgrade(int32_t value);
    void OnUpgrade();
    void TurnPrice();
    void TurnRewarded();

    int32_t GetPrice() const;
    int32_t GetLevel() const { return currentUpgrade ? currentUpgrade->GetLevel() : 0; }
    float GetValueFloat() const { return currentUpgrade ? currentUpgrade->GetValueFloat() : 0.0f; }
    int32_t GetValue() const { return currentUpgrade ? currentUpgrade->GetValue() : 0; }

    // The rewarded advert's outcome.
    void OnReward();
    void OnRewardFailed();
    void OnRewardSkipped();
    std::string GetRewardName() const { return std::string(StartTypeName(startTypes)); }
    float GetRewardAmount() const { return static_cast<float>(GetValue()); }

    StartTypes StartType() const { return startTypes; }
    bool IsRewarded() const { return isRewarded; }
    // Waiting for an advert's outcome: purchase is off until it comes.
    bool AwaitingAdvert() const { return awaitingAdvert; }
    StartUpgradeBase* CurrentUpgrade() const { return currentUpgrade.get(); }

    // Raised after every applied purchase of this button (money, advert or grant), with the levels.
    Engine::Event<StartUpgradeButton&, int32_t> OnUpgradeApplied;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowTexts();
    void SetPurchaseEnabled(bool enabled);
    bool SaveProgress();
    void ConnectClick();

    std::unique_ptr<StartUpgradeBase> currentUpgrade;
    bool isRewarded = false;
    bool awaitingAdvert = false;
    // One link to the process-wide purchase notification, however often the button is built.
    Engine::ScopedConnection purchasedLink;
    Engine::ScopedConnection clickLink;
    Engine::Ref<Engine::Ui::Button> clickTarget;
};

}  // namespace Game
