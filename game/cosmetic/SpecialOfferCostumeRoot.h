#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level/ISpecialOfferCostumeRoot.h"

namespace Game {

// Holds the podium that turns the offered costume on a ball beside the costume offer's card, so the
// player sees what they would get. Only that popup raises it; a level getting ready lowers it again,
// so it never stays up into the next run.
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
