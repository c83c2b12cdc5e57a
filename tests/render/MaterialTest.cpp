/*
 * Pins how a Material exposes its values through both property names and typed accessors, how its
 * kind and render queue interact, and how MeshRenderers hold materials in slots and enter the draw
 * list. The material tests work on bare materials, while the renderer tests build a World to own
 * the objects their components sit on. The draw list is reached through a static call rather than
 * through that World, so the exact counts in the last test hold only while no other renderer is
 * registered.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {
namespace {

TEST(MaterialTest, NamedColoursMapOntoTheTypedFields) {
    auto m = Material::Create(ShaderKind::Lit, Colors::Red);
    EXPECT_EQ(m->GetColor("_Color"), Colors::Red);
    // "_BaseColor" and "_Color" are two names for one value: a write through either must be seen
    // through the other and through the unnamed getter.
    m->SetColor("_BaseColor", Colors::Blue);
    EXPECT_EQ(m->GetColor(), Colors::Blue);
    EXPECT_EQ(m->GetColor("_Color"), Colors::Blue);
    m->SetColor("_EmissionColor", Color(0.5f, 0, 0, 1));
    EXPECT_EQ(m->Emission(), Color(0.5f, 0, 0, 1));
    m->SetVector("_Tiling", Vec4(2, 3, 0, 0));
    EXPECT_EQ(m->GetVector("_Tiling"), Vec4(2, 3, 0, 0));
    m->SetFloat("_Smoothness", 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.25f);
    EXPECT_TRUE(m->HasProperty("_Tiling"));
    EXPECT_TRUE(m->HasProperty("_Smoothness"));
    EXPECT_TRUE(m->HasProperty("_BaseColor"));
    EXPECT_FALSE(m->HasProperty("_Missing"));
    // Reading an unset name is no error: a vector comes back as zero and a colour as white.
    EXPECT_EQ(m->GetVector("_Missing"), Vec4(0));
    EXPECT_EQ(m->GetColor("_Missing"), Colors::White);
    auto tex = std::make_shared<Image>(2, 2);
    m->SetTexture("_MainTex", tex);
    EXPECT_EQ(m->Texture(), tex);
}

TEST(MaterialTest, KindsPickTheirQueueAndKeywordsToggleEmission) {
    EXPECT_EQ(Material(ShaderKind::Lit).GetRenderQueue(), RenderQueue::Geometry);
    EXPECT_TRUE(Material(ShaderKind::Transparent).IsTransparent());
    EXPECT_FALSE(Material(ShaderKind::Unlit).IsTransparent());
    Material m(ShaderKind::Lit);
    m.SetKind(ShaderKind::Transparent);
    EXPECT_TRUE(m.IsTransparent());
    // One past Geometry, because Geometry is the Lit kind's own queue and a reset by the next
    // SetKind would otherwise go unnoticed.
    m.SetRenderQueue(RenderQueue::Geometry + 1);
    m.SetKind(ShaderKind::Lit);  // a queue set by hand stays
    EXPECT_EQ(m.GetRenderQueue(), RenderQueue::Geometry + 1);
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
}

TEST(MaterialTest, SkyboxCarriesItsGradientAndClonesAreNewMaterials) {
    auto sky = Material::CreateSkybox(Colors::Blue, Colors::White, Colors::Gray, 0);
    EXPECT_EQ(sky->Kind(), ShaderKind::Skybox);
    EXPECT_EQ(sky->SkyTop(), Colors::Blue);
    EXPECT_EQ(sky->SkyHorizon(), Colors::White);
    EXPECT_EQ(sky->SkyBottom(), Colors::Gray);
    EXPECT_FLOAT_EQ(sky->SkyExponent(), 1.0f);  // a zero exponent is no gradient at all: refused
    auto copy = sky->Clone();
    EXPECT_NE(copy->Id(), sky->Id());
    // Writing to the clone must leave the original's blue top alone, which shows that the two do
    // not share their values.
    copy->SetColor("_TopColor", Colors::Red);
    EXPECT_EQ(sky->SkyTop(), Colors::Blue);
}

TEST(MeshRendererTest, SlotArrayIsACopyThatIsAssignedBack) {
    World world;
    auto road = Material::Create(ShaderKind::Lit, Colors::White);
    auto side = Material::Create(ShaderKind::Lit, Colors::Red);
    auto* mr = world.CreateObject("Road")->AddComponent<MeshRenderer>(Primitives::Box(), road);
    mr->SetMaterials({road, side});
    auto slots = mr->Materials();
    auto replacement = Material::Create(ShaderKind::Lit, Colors::Green);
    slots[1] = replacement;
    EXPECT_EQ(mr->MaterialAt(1), side) << "editing the copy must not touch the renderer";
    mr->SetMaterials(slots);
    EXPECT_EQ(mr->MaterialAt(1), replacement);
    EXPECT_EQ(mr->SharedMaterial(), road);
    // Replaces slot 0 only: the slots go from road and replacement to side and replacement, so the
    // count stays 2.
    mr->SetSharedMaterial(side);
    EXPECT_EQ(mr->MaterialCount(), 2);
    EXPECT_EQ(mr->MaterialAt(0), side);
    EXPECT_EQ(mr->MaterialAt(5), nullptr);
    // Shared by pointer: changing the material changes it for every holder.
    side->SetColor(Colors::Blue);
    EXPECT_EQ(mr->SharedMaterial()->GetColor(), Colors::Blue);
    EXPECT_FALSE(mr->castShadows);
}

TEST(MeshRendererTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    World world;
    // Held by reference, so each check below sees the list as it is then.
    auto& drawn = RenderRegistry<MeshRenderer>::Items();
    GameObject* go = world.CreateObject("A");
    auto* a = go->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create());
    auto* b = world.CreateObject("B")->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create());
    EXPECT_EQ(drawn.size(), 2u);
    a->SetEnabled(false);
    EXPECT_EQ(drawn, std::vector<MeshRenderer*>{b});
    a->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(drawn, std::vector<MeshRenderer*>{b});
    go->SetActive(true);
    // Only the count is compared, so the order in which a renderer rejoins the list is left open.
    EXPECT_EQ(drawn.size(), 2u);
    Destroy(&b->GetGameObject());
    // Destroy is followed by a flush before the list is read, so the check covers the state once
    // pending destroys have been carried out.
    world.FlushDestroys();
    EXPECT_EQ(drawn, std::vector<MeshRenderer*>{a});
}

}  // namespace
}  // namespace Engine
