#pragma once

#include <functional>

#include "engine/math/Math.h"
#include "game/economy/StartTypes.h"

namespace Engine {
class GameObject;
}

namespace Game {

class StartUpgradeButton;

namespace PopupPrefabs {

// The popup layer of the game scene: the popup manager with its templates, the one-time offer and
// the generic offer controller.
inline constexpr const char* PopupCanvas = "UI/PopupCanvas";
inline constexpr const char* OfferCentered = "Popups/OfferCentered";
inline constexpr const char* OfferCentered2 = "Popups/OfferCentered2";
inline constexpr const char* Offer = "Popups/Offer";
inline constexpr const char* OfferCard = "Popups/OfferCard";
inline constexpr const char* MiniOffer = "Popups/MiniOffer";
inline constexpr const char* OfferChoice = "Popups/OfferChoice";
inline constexpr const char* UpgradeMenu = "Popups/UpgradeMenu";
inline constexpr const char* UpgradeMenuSingle = "Popups/UpgradeMenuSingle";
inline constexpr const char* UpgradeCard = "Popups/UpgradeCard";
inline constexpr const char* UpgradeReminder = "Popups/UpgradeReminder";
inline constexpr const char* Cooldown = "Popups/Cooldown";

// Builds one start or end upgrade button under `parent` (the content's builder, so the choice
// popup's buttons look like the start panel's).
using UpgradeButtonBuilder =
    std::function<StartUpgradeButton*(Engine::GameObject* parent, StartTypes type, Engine::Vec2 position)>;

// Registers every popup template; `buttons` builds the choice popup's shield and power buttons.
void Register(UpgradeButtonBuilder buttons);

}  // namespace PopupPrefabs

}  // namespace Game
