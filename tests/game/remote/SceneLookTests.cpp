/*
 * Checks that the sky and fog helpers write to the look of the current Engine::World and have no
 * effect when there is none. The tests never pass a world to the helpers: constructing one on the
 * stack is enough to make it current, and its look ends with it. The last test is separate and
 * covers the manager list of ResourceContainer.
 */
#include "game/remote/SceneLook.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "game/remote/GeneralHelperRemote.h"
#include "game/remote/ResourceContainer.h"

namespace {

namespace Helper = Game::GeneralHelperRemote;

TEST(SceneLook, SkyboxAndFogColourGoToTheCurrentWorld) {
    Engine::World world;
    const Game::SkyboxMaterial dusk{"Dusk", Engine::Color{0.9f, 0.4f, 0.2f, 1.0f},
                                    Engine::Color{0.1f, 0.1f, 0.3f, 1.0f}};
    Helper::ChangeSkybox(&dusk);
    Helper::ChangeFogColor(Engine::Color{0.62f, 0.83f, 1.0f, 1.0f});

    const Game::SceneLookSystem* system = world.GetSystem<Game::SceneLookSystem>();
    // The test never adds this system itself, so it must exist by the time the helpers have run;
    // ASSERT stops before the pointer is used if it doesn't.
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->look.skybox.has_value());
    EXPECT_EQ(system->look.skybox->name, "Dusk");
    EXPECT_EQ(system->look.skybox->top, dusk.top);
    EXPECT_EQ(system->look.skybox->bottom, dusk.bottom);
    EXPECT_EQ(system->look.fogColor, (Engine::Color{0.62f, 0.83f, 1.0f, 1.0f}));
}

TEST(SceneLook, NoMaterialLeavesTheSkybox) {
    Engine::World world;
    const Game::SkyboxMaterial day{"Day", Engine::Colors::Blue, Engine::Colors::White};
    Helper::ChangeSkybox(&day);
    Helper::ChangeSkybox(nullptr);
    ASSERT_NE(Game::CurrentSceneLook(), nullptr);
    ASSERT_TRUE(Game::CurrentSceneLook()->skybox.has_value());
    EXPECT_EQ(Game::CurrentSceneLook()->skybox->name, "Day");
}

TEST(SceneLook, EachWorldStartsWithItsOwnLook) {
    {
        // The inner scope destroys the first world before the second is built, so the red fog can
        // reach the second only if the look outlives its world.
        Engine::World first;
        Helper::ChangeFogColor(Engine::Colors::Red);
        EXPECT_EQ(Game::CurrentSceneLook()->fogColor, Engine::Colors::Red);
    }
    Engine::World second;
    // Comparing with a default-constructed look, not a literal colour, keeps the test valid when
    // the default changes.
    const Game::SceneLook fresh;
    EXPECT_EQ(Game::CurrentSceneLook()->fogColor, fresh.fogColor);
    EXPECT_FALSE(Game::CurrentSceneLook()->skybox.has_value());
    EXPECT_FALSE(Game::CurrentSceneLook()->fogEnabled);
}

TEST(SceneLook, WithoutAWorldTheUtilitiesDoNothing) {
    // A precondition: with a world still alive, the calls below would write to it and the test
    // would no longer cover the case without one.
    ASSERT_EQ(Engine::World::TryCurrent(), nullptr);
    const Game::SkyboxMaterial day{"Day", Engine::Colors::Blue, Engine::Colors::White};
    Helper::ChangeSkybox(&day);
    Helper::ChangeFogColor(Engine::Colors::Red);
    EXPECT_EQ(Game::CurrentSceneLook(), nullptr);
}

TEST(ResourceContainer, HandsItsManagerTemplatesToTheHandler) {
    auto container = std::make_shared<Game::ResourceContainer>();
    container->managerContainer.managerList = {"Managers/Audio", "Managers/Pool", "Managers/Popup"};
    std::shared_ptr<const VantorCore::IManagerContainer> asHandlerSeesIt = container;
    EXPECT_EQ(asHandlerSeesIt->GetManagers(),
              (std::vector<std::string>{"Managers/Audio", "Managers/Pool", "Managers/Popup"}));
    EXPECT_EQ(container->CosmeticResource(), nullptr);
    EXPECT_EQ(container->ParticleContainer(), nullptr);
}

}  // namespace
