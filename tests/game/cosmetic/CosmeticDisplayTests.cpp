/*
 * Tests what the player sees of cosmetics: the objects on the ball, the decoration of
 * collectables, rings, trails, the store podium, the try-on gate, the special offer and the icons.
 * The tests with a catalogue register its prefabs, and those that need the current choice also
 * start the manager, change the costume or accessory there and look at what the wearers made of
 * it. Frames are run between a change and a check, since components start and removed objects
 * leave while the world runs. The offer and icon tests work on plain values without a world.
 */
#include <gtest/gtest.h>

#include "CosmeticTestSupport.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/VantorObjectHelper.h"
#include "game/cosmetic/CosmeticControllers.h"
#include "game/cosmetic/CosmeticIcon.h"
#include "game/cosmetic/CosmeticOffer.h"
#include "game/cosmetic/CosmeticPrefabs.h"
#include "game/cosmetic/CostumePreviewTrigger.h"
#include "game/cosmetic/SpecialOfferCostumeRoot.h"
#include "game/cosmetic/StoreCosmeticController.h"
#include "game/player/PlayerCostumeController.h"
#include "game/player/PlayerManager.h"

namespace {

using CosmeticTestSupport::CosmeticFixture;

// Counts the renderers in the whole subtree and gives 0 for null. An absent object and one with
// nothing to draw therefore look the same here, so a test that cares about the difference has to
// check the pointer too.
size_t Renderers(const Engine::GameObject* go) {
    return go ? go->GetComponentsInChildren<Engine::MeshRenderer>().size() : 0;
}

// A ball with the wearers the game gives it, and a collectable next to it, over the small catalogue.
class WearersTest : public CosmeticFixture {
protected:
    // The prefabs and the manager have to be ready before the frames at the end run, because in
    // those frames the wearers start and put on the current costume. The component pointers are
    // fetched last and stay valid as long as the ball and the collectable exist.
    void SetUp() override {
        CosmeticFixture::SetUp();
        auto resources = Catalogue();
        Game::CosmeticPrefabs::Register(*resources);
        StartManager(resources);
        ball = world.CreateObject("Ball");
        // Costumes are placed under this object and their trails under the next one. Keeping the
        // two parents apart lets the tests count the children of each.
        wear = world.CreateObject("Size", &ball->GetTransform());
        trail = world.CreateObject("Trail", &ball->GetTransform());
        Game::CosmeticPrefabs::DressBall(*ball, wear->GetTransform(), trail->GetTransform());
        collectable = world.CreateObject("Collectable");
        Game::CosmeticPrefabs::DecorateCollectable(*collectable, collectable->GetTransform());
        world.RunFrames(2);
        costumes = ball->GetComponent<Game::PlayerCostumeWearer>();
        accessories = ball->GetComponent<Game::AccessoryController>();
        decoration = collectable->GetComponent<Game::CostumeCollectableParticleController>();
    }

    Engine::GameObject* ball = nullptr;
    Engine::GameObject* wear = nullptr;
    Engine::GameObject* trail = nullptr;
    Engine::GameObject* collectable = nullptr;
    Game::PlayerCostumeWearer* costumes = nullptr;
    Game::AccessoryController* accessories = nullptr;
    Game::CostumeCollectableParticleController* decoration = nullptr;
};

TEST_F(WearersTest, TheDefaultsPutNothingVisibleOnTheBall) {
    ASSERT_TRUE(costumes->IsStarted());
    // Nothing has been chosen in this test, so the wearer found the default costume by itself when
    // it started.
    EXPECT_EQ(costumes->ShownCostume(), "Classic");
    // The default costume is an empty costume object: the ball keeps its own look.
    ASSERT_NE(costumes->GetCosmeticObject(), nullptr);
    EXPECT_EQ(Renderers(&costumes->GetCosmeticObject()->GetGameObject()), 0u);
    // Wearing no accessory creates nothing at all.
    EXPECT_EQ(accessories->GetCosmeticObject(), nullptr);
    EXPECT_EQ(decoration->CurrentObject(), nullptr);
}

TEST_F(WearersTest, ChoosingACostumeReplacesTheBallsObjectTheDecorationAndTheTrail) {
    manager->ChangeCurrentCostume("Stripes");
    world.RunFrames(1);
    Game::CosmeticObject* worn = costumes->GetCosmeticObject();
    ASSERT_NE(worn, nullptr);
    // The costume hangs under the size object and not directly under the ball, so it follows the
    // size object's transform.
    EXPECT_EQ(&worn->GetTransform().Parent()->GetGameObject(), wear);
    EXPECT_GT(Renderers(&worn->GetGameObject()), 0u);
    // One costume object at a time.
    EXPECT_EQ(wear->GetTransform().ChildCount(), 1);
    // Its trail went under the ball's trail parent.
    EXPECT_EQ(trail->GetTransform().ChildCount(), 1);
    // The collectables wear its decoration.
    ASSERT_NE(decoration->CurrentObject(), nullptr);
    EXPECT_GT(Renderers(decoration->CurrentObject()), 0u);

    // A costume without a decoration takes the old one off and puts nothing on.
    manager->ChangeCurrentCostume("Robot");
    // This frame lets the removed objects leave their parents before the children are counted.
    world.RunFrames(1);
    EXPECT_EQ(decoration->CurrentObject(), nullptr);
    EXPECT_EQ(collectable->GetTransform().ChildCount(), 0);
    EXPECT_EQ(wear->GetTransform().ChildCount(), 1);
    EXPECT_EQ(trail->GetTransform().ChildCount(), 0);  // the old trail went with its costume
}

TEST_F(WearersTest, AnAccessoryComesOnAndNoAccessoryTakesItOff) {
    manager->ChangeCurrentAccessory("Hat");
    world.RunFrames(1);
    ASSERT_NE(accessories->GetCosmeticObject(), nullptr);
    EXPECT_GT(Renderers(&accessories->GetCosmeticObject()->GetGameObject()), 0u);
    manager->ChangeCurrentAccessory("None");
    world.RunFrames(1);
    // Looks at everything under the size object, so a hat left behind there would be seen even if
    // the controller no longer pointed to it. The default costume has no renderers and adds
    // nothing to the count.
    EXPECT_EQ(Renderers(wear), 0u);
}

TEST_F(WearersTest, ADisabledWearerTakesItsObjectOffAndPutsTheWornOneBackWhenEnabled) {
    manager->ChangeCurrentCostume("Stripes");
    costumes->SetEnabled(false);
    world.RunFrames(1);
    EXPECT_EQ(costumes->GetCosmeticObject(), nullptr);
    manager->ChangeCurrentCostume("Robot");  // not heard while disabled
    // The change to Robot was missed, so the wearer can show it only by taking the current costume
    // from the manager again when it is enabled. Putting back the costume it wore last would give
    // Stripes.
    costumes->SetEnabled(true);
    world.RunFrames(1);
    EXPECT_EQ(costumes->ShownCostume(), "Robot");
}

// The rings of a costume appear as the ball grows: with the default range and three rings at 0.6,
// 0.9 and 1.2.
struct RingCase {
    float scale;
    int shown;
};

// WithParamInterface adds the parameter to a fixture that is already a test class. TestWithParam
// would bring in a second Test base.
class EvolutionRings : public CosmeticFixture, public ::testing::WithParamInterface<RingCase> {};

TEST_P(EvolutionRings, ShowOneMoreRingPerStepOfScale) {
    Engine::GameObject* root = world.CreateObject("Costume");
    auto* costume = root->AddComponent<Game::CostumeObject>();
    std::vector<Engine::GameObject*> rings;
    for (int i = 0; i < 3; ++i) {
        rings.push_back(world.CreateObject("Ring", &root->GetTransform()));
        costume->evolationRing.emplace_back(rings.back());
    }
    // After this frame the rings are hidden, which is the state that OnScaleChanged starts from.
    world.RunFrames(1);
    // A step of 0.3 puts the rings at 0.6, at 0.6 + 0.3 = 0.9 and at 0.6 + 2 * 0.3 = 1.2.
    EXPECT_FLOAT_EQ(costume->PerScaleEvolationRing(), 0.3f);
    for (auto* r : rings) EXPECT_FALSE(r->ActiveSelf());
    costume->OnScaleChanged(GetParam().scale);
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        // The rings come on in list order: for a count of 2, rings 0 and 1 are active and ring 2
        // is not.
        EXPECT_EQ(rings[i]->ActiveSelf(), i < GetParam().shown) << i;
        shown += rings[i]->ActiveSelf();
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// At 0.6 no ring shows and at 0.61 one does, so a threshold has to be passed and not just reached.
// 0.95 is above 0.6 and 0.9 but below 1.2, which gives two rings. Beyond 1.2 the count stays at 3,
// as there are no more rings to show.
INSTANTIATE_TEST_SUITE_P(Scales, EvolutionRings,
                         ::testing::Values(RingCase{0.5f, 0}, RingCase{0.6f, 0}, RingCase{0.61f, 1},
                                           RingCase{0.95f, 2}, RingCase{1.21f, 3}, RingCase{1.4f, 3}));

TEST_F(CosmeticFixture, ATrailMovesUnderItsNewParentAtItsOwnScale) {
    Engine::GameObject* root = world.CreateObject("Costume");
    auto* costume = root->AddComponent<Game::CostumeObject>();
    Engine::GameObject* trailObject = world.CreateObject("Trail", &root->GetTransform());
    costume->trailTransform = &trailObject->GetTransform();
    // The three components differ, so swapped axes or a scale left at 1 would be noticed.
    costume->targetTrailScale = Engine::Vec3(2.0f, 1.0f, 0.5f);
    Engine::GameObject* parent = world.CreateObject("BallTrail");
    // From here on the trail is no longer a child of the costume, so destroying the costume's
    // object does not reach it through the hierarchy. The costume has to remove it itself.
    costume->ChangeTrailParent(&parent->GetTransform());
    EXPECT_EQ(trailObject->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(trailObject->GetTransform().LocalScale(), Engine::Vec3(2.0f, 1.0f, 0.5f));
    // Taking the costume off takes the trail with it, wherever it is.
    Engine::Destroy(root);
    world.RunFrames(1);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

TEST_F(CosmeticFixture, TheStorePodiumShowsTheWornCostumeThenSilhouettesForLockedItems) {
    auto resources = Catalogue();
    Game::CosmeticPrefabs::Register(*resources);
    StartManager(resources);
    // Chosen before the podium exists, so the podium has to read the current costume and cannot
    // rely on hearing of a change.
    manager->ChangeCurrentCostume("Robot");
    Engine::GameObject* podiumObject = Engine::Instantiate(Game::CosmeticPrefabs::StorePodium);
    auto* podium = podiumObject->GetComponent<Game::StoreCosmeticController>();
    world.RunFrames(1);
    EXPECT_EQ(podium->CurrentObject(), nullptr);  // it waits a moment for the store
    world.RunFrames(20);
    ASSERT_NE(podium->CurrentObject(), nullptr);
    // The object's name tells which version stands there: Cosmetic/Shop for the item itself and
    // Cosmetic/Siluet for the silhouette of a locked one.
    EXPECT_EQ(podium->CurrentObject()->Name(), "Cosmetic/Shop/Robot");

    // Spots is shown but locked: its silhouette stands in.
    podium->OnSelect(*manager->GetSpecificCostumeData("Spots"), false);
    // No frame is run after OnSelect, so the current object must change within the call.
    EXPECT_EQ(podium->CurrentObject()->Name(), "Cosmetic/Siluet/Spots");
    // An accessory stands larger and higher.
    podium->OnSelect(*manager->GetSpesificAccessoryData("Cap"), true);
    const Engine::Transform& t = podium->CurrentObject()->GetTransform();
    EXPECT_EQ(podium->CurrentObject()->Name(), "Cosmetic/Shop/Cap");
    EXPECT_EQ(t.LocalScale(), Engine::Vec3(1.2f));
    EXPECT_EQ(t.LocalPosition(), Engine::Vec3(0, 1, 0));
    world.RunFrames(1);
    // Robot, Spots and Cap have stood here in turn. After a frame only the last may be left under
    // the parent.
    EXPECT_EQ(podium->targetParent->ChildCount(), 1);
}

// The try-on gate, on a level where the reward completes and on one where it does not.
class PreviewGateTest : public CosmeticFixture {
protected:
    // Creates the gate for one level. The number counts from 0, so 1 stands for level 2, and it is
    // stored before StartManager so that the manager starts on that level. The gate comes last,
    // when the prefabs are registered and the manager runs.
    Game::CostumePreviewTrigger* Gate(int32_t playedLevelNumber) {
        auto resources = Catalogue();
        Game::CosmeticPrefabs::Register(*resources);
        levelNumber = playedLevelNumber;
        StartManager(resources);
        float percent = 0.0f;
        manager->GetNextEndRewardedCosmeticData(percent);
        gate = Engine::Instantiate(Game::CosmeticPrefabs::PreviewGate)
                   ->GetComponent<Game::CostumePreviewTrigger>();
        return gate;
    }
    // A ball the track's detectors know, with its wearer.
    Game::PlayerManager* Ball() {
        Engine::GameObject* root = world.CreateObject("Player");
        auto* player = root->AddComponent<Game::PlayerManager>();
        root->AddComponent<Engine::SphereCollider>(0.5f);
        Engine::GameObject* size = world.CreateObject("Size", &root->GetTransform());
        Engine::GameObject* trailParent = world.CreateObject("Trail", &root->GetTransform());
        Game::CosmeticPrefabs::DressBall(*root, size->GetTransform(), trailParent->GetTransform());
        // Kept for the tests, which hand it to OnTriggerEnter themselves, so Ball must be called
        // before collider is used. The collider and the PlayerManager are on the same object, with
        // the wearer that DressBall adds for it.
        collider = root->GetComponent<Engine::SphereCollider>();
        return player;
    }
    Game::CostumePreviewTrigger* gate = nullptr;
    Engine::SphereCollider* collider = nullptr;
};

TEST_F(PreviewGateTest, StaysHiddenAndShutWhereTheRewardIsNotComplete) {
    Gate(0);  // level 1 of the span up to Stripes at level 2
    // The other gate test finds its gate open after 70 frames, so after 90 the waiting time can no
    // longer be what keeps this one shut.
    world.RunFrames(90);
    EXPECT_FALSE(gate->CanTrigger());
    EXPECT_FALSE(gate->root->ActiveSelf());
    EXPECT_EQ(gate->CurrentCostumeObject(), nullptr);
    Ball();
    world.RunFrames(2);
    // Even a real player's collider must have no effect on a shut gate. The call is made directly,
    // so the ball does not have to be moved into the gate.
    gate->OnTriggerEnter(*collider);
    EXPECT_FALSE(gate->IsTriggered());
}

TEST_F(PreviewGateTest, OpensWithThePreviewWhereTheRewardCompletesAndDressesTheBallOnce) {
    Gate(1);  // level 2: Stripes completes here
    world.RunFrames(30);
    EXPECT_FALSE(gate->CanTrigger());  // it waits a second first
    // Together with the 30 frames before, this makes 70, which is enough for the wait to end.
    world.RunFrames(40);
    ASSERT_TRUE(gate->CanTrigger());
    EXPECT_TRUE(gate->root->ActiveSelf());
    ASSERT_NE(gate->CurrentCostumeObject(), nullptr);
    EXPECT_EQ(gate->CosmeticData()->CosmeticName(), "Stripes");

    Game::PlayerManager* player = Ball();
    // Lets the ball's wearer start and put on the current costume first, so the preview has to
    // replace a costume that is already worn.
    world.RunFrames(2);
    gate->OnTriggerEnter(*collider);
    EXPECT_TRUE(gate->IsTriggered());
    // The gate shuts and hides itself after one use, so a second entry finds it unable to trigger.
    EXPECT_FALSE(gate->CanTrigger());
    EXPECT_FALSE(gate->root->ActiveSelf());
    auto* wearer = player->GetComponent<Game::PlayerCostumeWearer>();
    EXPECT_EQ(wearer->ShownCostume(), "Stripes");
    // Tried on, not chosen.
    EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, "Classic");
}

TEST(CosmeticOffer, DescribesItsItemOrNothing) {
    Game::CosmeticOffer none(nullptr, nullptr);
    // Without a costume or an accessory the offer still answers, with the text Null and no sprite.
    EXPECT_EQ(none.GetOfferName(), "Null");
    EXPECT_EQ(none.GetOfferSprite(), nullptr);
    Game::CostumeData item;
    item.cosmeticName = "Stripes";
    // Differs from cosmeticName, so the check below shows that the offer goes by the store name.
    item.storeName = "Blue Stripes";
    item.SetCosmeticSprite(std::make_shared<Engine::Image>(2, 2));
    Game::CosmeticOffer offer(&item, nullptr);
    EXPECT_EQ(offer.GetOfferName(), "Blue Stripes");
    EXPECT_EQ(offer.GetOfferSprite(), item.CosmeticSprite());
    // The item was given no price and no flags, so the offer cannot be bought with money and its
    // amounts are 0.
    EXPECT_FALSE(offer.CanPurchaseWithMoney());
    EXPECT_EQ(offer.GetPurchaseMoneyAmount(), 0);
    EXPECT_EQ(offer.GetRewardedCountToUnlock(), 0);
    EXPECT_EQ(offer.GetDuration(), 0.0f);
}

TEST_F(CosmeticFixture, TheSpecialOfferStandOpensAndCloses) {
    auto resources = Catalogue();
    Game::CosmeticPrefabs::Register(*resources);
    auto* stand = Engine::Instantiate(Game::CosmeticPrefabs::SpecialOfferStand)
                      ->GetComponent<Game::SpecialOfferCostumeRoot>();
    // Checked before Open as well, since a stand that was open from the start would otherwise pass
    // the next check.
    EXPECT_FALSE(stand->IsOpen());
    stand->Open();
    EXPECT_TRUE(stand->IsOpen());
    stand->Close();
    EXPECT_FALSE(stand->IsOpen());
}

TEST(CosmeticIcon, IsDrawnFromTheModelAsColourSilhouetteAndOutline) {
    Game::CosmeticPart hat;
    hat.shape = Game::CosmeticPart::Shape::Cone;
    hat.colour = Engine::Color(1, 0, 0, 1);
    hat.at = Engine::Vec3(0, 1.4f, 0);
    // The same part is drawn twice at the same size, with the style as the only difference, so the
    // two pictures can be compared pixel by pixel.
    const auto colour = Game::CosmeticIcon::Render({hat}, false, Game::CosmeticIcon::Style::Colour, 32);
    const auto ink = Game::CosmeticIcon::Render({hat}, false, Game::CosmeticIcon::Style::Silhouette, 32);
    auto covered = [](const Engine::Image& image) {
        int n = 0;
        // Index 3 is the alpha byte. A pixel counts as covered as soon as its alpha is not 0, so a
        // half-transparent edge counts in full.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += image.At(x, y)[3] != 0;
        return n;
    };
    // The same shape in both, above the middle where the hat sits, red in one and dark in the other.
    EXPECT_GT(covered(*colour), 0);
    EXPECT_EQ(covered(*colour), covered(*ink));
    // The picture is 32 by 32, so 16, 16 is its middle, which stays empty because the hat sits
    // higher, at 1.4. Rows are counted from the top, so 16, 6 lies ten rows above the middle and
    // falls on the hat.
    EXPECT_EQ(colour->At(16, 16)[3], 0);
    const uint8_t* tip = colour->At(16, 6);
    // The limit of 100 leaves room for shading to darken the red. Green has to be exactly 0, as
    // the part's colour has none.
    EXPECT_GT(tip[0], 100);
    EXPECT_EQ(tip[1], 0);
    EXPECT_LT(ink->At(16, 6)[0], 60);
}

}  // namespace
