#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level/ISpecialOfferCostumeRoot.h"

namespace Game {

// A podium with a ball wearing the costume on offer, stood beside the offer's card so the player
// sees the costume before paying for it. It belongs to that screen alone: left standing, it would
// be in the way on the road.
class SpecialOfferCostumeRoot final : public Engine::Component, public ISpecialOfferCostumeRoot {
public:
    Engine::Ref<Engine::GameObject> root;

    void Open() {
        if (Engine::GameObject* r = root.Get()) r->SetActive(true);
    }
    void Close() override {
        if (Engine::GameObject* r = root.Get()) r->SetActive(false);
    }
    bool IsOpen() const {
        Engine::GameObject* r = root.Get();
        return r && r->ActiveInHierarchy();
    }
};

}  // namespace Game
