#pragma once

namespace Engine {
class GameObject;
}

namespace Game {

class ICosmeticData;

// The gate on the road that lets the ball try on the reward it is about to win.
class ICostumePreviewTrigger {
public:
    virtual ~ICostumePreviewTrigger() = default;
    // The preview model the gate built, or null.
    virtual Engine::GameObject* CurrentCostumeObject() const = 0;
    virtual const ICosmeticData* CosmeticData() const = 0;
};

}  // namespace Game
