#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level/ISpecialOfferCostumeRoot.h"

namespace Game {

// The stand that shows off the costume a first-run offer gives away: opened with that offer, put
// away when a new level starts.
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
