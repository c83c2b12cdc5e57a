#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level/ISpecialOfferCostumeRoot.h"

namespace Game {

// The podium that shows the costume the one-time offer gives away: it opens with the offer's popup
// and is put away when the next level starts.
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
