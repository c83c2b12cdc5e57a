#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Game {

class ICosmeticData;

// An opened popup: what runs when it closes, and the description on its card.
class IPopup {
public:
    virtual ~IPopup() = default;
    virtual void AddOnClosed(std::function<void()> callback) = 0;
    virtual void ChangeDescription(const std::string& description) = 0;
};

// The reward the level offers at its end, with what claiming it does.
struct CosmeticOfferRequest {
    const ICosmeticData* item = nullptr;
    Engine::GameObject* previewObject = nullptr;
    std::vector<std::function<void()>> OnClaimedAction;
};

// The popups the level opens.
class IPopupManager {
public:
    virtual ~IPopupManager() = default;
    virtual void OpenOneTimeSpecialOffer() = 0;
    virtual void CloseOneTimeSpecialOffer() = 0;
    // The centred offer popup for a cosmetic, or null when it could not open.
    virtual IPopup* OpenOfferPopupCentered(std::shared_ptr<CosmeticOfferRequest> offer) = 0;
    // The end-upgrade choice; null when it does not open (for example below its level threshold).
    virtual IPopup* OpenOfferChoice(bool skipLevelCheck) = 0;
};

}  // namespace Game
