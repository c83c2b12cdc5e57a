// The two scene utilities the level's remote look goes through: they write the renderer's own
// settings, and a sky is swapped only when it paints something different.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderSettings.h"
#include "game/remote/GeneralHelperRemote.h"
#include "game/remote/ResourceContainer.h"

namespace {

namespace Helper = Game::GeneralHelperRemote;
using Engine::Color;
using Engine::Material;
using Engine::RenderSettings;

// The render settings are shared by the whole process, so they are reset on both sides of a test:
// before it, to start from the defaults, and after it, so that no sky or fog colour reaches a
// later test.
class RemoteVisuals : public ::testing::Test {
protected:
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }
    // The tests compare the pointers returned here, which tells them which material is in use and
    // not merely which colours it has.
    static Engine::MaterialPtr Sky(Color top, Color horizon, Color bottom, float exponent = 0.8f) {
        return Material::CreateSkybox(top, horizon, bottom, exponent);
    }
};

const Color Dusk{0.9f, 0.4f, 0.2f, 1.0f};
const Color Haze{0.8f, 0.7f, 0.6f, 1.0f};
const Color Night{0.1f, 0.1f, 0.3f, 1.0f};

TEST_F(RemoteVisuals, TheSkyboxAndFogColourGoToTheRenderersSettings) {
    const Engine::MaterialPtr dusk = Sky(Dusk, Haze, Night);
    Helper::ChangeSkybox(dusk);
    Helper::ChangeFogColor(Haze);
    EXPECT_EQ(RenderSettings::Current().skybox, dusk);
    EXPECT_EQ(RenderSettings::Current().fogColor, Haze);
    // Setting the colour must not touch the flag, which still has the value that Reset() gave it.
    EXPECT_FALSE(RenderSettings::Current().fog) << "switching the fog on is the level's business";
}

TEST_F(RemoteVisuals, NoMaterialOrOneThatIsNoSkyLeavesTheSkyShown) {
    const Engine::MaterialPtr day = Sky(Engine::Colors::Blue, Engine::Colors::White, Engine::Colors::White);
    Helper::ChangeSkybox(day);
    Helper::ChangeSkybox(nullptr);
    EXPECT_EQ(RenderSettings::Current().skybox, day);
    // A lit material is a valid pointer of the wrong shader kind, so this exercises a different
    // condition from the null above.
    Helper::ChangeSkybox(Material::Create(Engine::ShaderKind::Lit, Dusk));
    EXPECT_EQ(RenderSettings::Current().skybox, day);
}

// A level loaded again (or a remote list naming the level's own sky) hands over a material with
// the colours already shown: the renderer keeps the one it has.
TEST_F(RemoteVisuals, ASkyIsSwappedOnlyWhenItsColoursChange) {
    const Engine::MaterialPtr shown = Sky(Dusk, Haze, Night);
    Helper::ChangeSkybox(shown);
    struct Case {
        const char* what;
        Engine::MaterialPtr offered;
        bool swapped;
    };
    // The rows that expect a swap each change one input against Dusk, Haze, Night and the default
    // exponent 0.8. A comparison that overlooked one of the four would therefore fail on the row
    // for that input.
    const std::vector<Case> cases = {
        {"the same material", shown, false},
        {"a copy with the same colours", Sky(Dusk, Haze, Night), false},
        {"another top", Sky(Night, Haze, Night), true},
        {"another horizon", Sky(Dusk, Night, Night), true},
        {"another bottom", Sky(Dusk, Haze, Dusk), true},
        {"another exponent", Sky(Dusk, Haze, Night, 2.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written directly, not through ChangeSkybox, so that each row starts from the same sky
        // whatever the row before it left behind.
        RenderSettings::Current().skybox = shown;
        Helper::ChangeSkybox(c.offered);
        // Pointer equality gives the copy row its meaning: the colours match but the objects
        // differ, so it passes only if the renderer kept the first one.
        EXPECT_EQ(RenderSettings::Current().skybox, c.swapped ? c.offered : shown);
    }
}

TEST(ResourceContainer, HandsItsManagerTemplatesToTheHandler) {
    auto container = std::make_shared<Game::ResourceContainer>();
    container->managerContainer.managerList = {"Managers/Audio", "Managers/Pool", "Managers/Popup"};
    // Reading through a pointer to the const interface shows that the container converts to it and
    // that the list can be fetched without write access. The comparison also fixes the order of
    // the names.
    std::shared_ptr<const VantorCore::IManagerContainer> asHandlerSeesIt = container;
    EXPECT_EQ(asHandlerSeesIt->GetManagers(),
              (std::vector<std::string>{"Managers/Audio", "Managers/Pool", "Managers/Popup"}));
    EXPECT_EQ(container->CosmeticResource(), nullptr);
    EXPECT_EQ(container->ParticleContainer(), nullptr);
}

}  // namespace
