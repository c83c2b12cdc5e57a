#pragma once
// A small world for popups: money, the owner of the progress record (a real save in a private data
// folder), remote values, the shipped popup layer with its templates, and adverts held until the
// test says how they end.
#include "engine/core/Prefabs.h"
#include "engine/ui/Selectable.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupPrefabs.h"
#include "tests/game/MoneyWorld.h"

namespace PopupTests {

using GameTests::HeldAdverts;
using GameTests::SaveHost;

class PopupWorld : public GameTests::MoneyWorld {
protected:
    PopupWorld() : MoneyWorld("vantor-popups-") {}
    void SetUp() override {
        MoneyWorld::SetUp();
        Game::PopupPrefabs::Register(nullptr);
    }
    // The shipped popup layer; answers its manager.
    Game::PopupManager* Popups() {
        Engine::GameObject* canvas = Engine::Instantiate(Game::PopupPrefabs::PopupCanvas);
        Frames(1);
        return canvas ? canvas->GetComponent<Game::PopupManager>() : nullptr;
    }
    HeldAdverts* Adverts() { return world->CreateObject("Adverts")->AddComponent<HeldAdverts>(); }
    static void Click(Engine::Ui::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    static bool Shown(const Engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
};

}  // namespace PopupTests
