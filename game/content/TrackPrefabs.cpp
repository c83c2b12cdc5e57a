// Builders of every track object. Each prefab's root stands on the road through a spline
// positioner (the level builder gives it the road, the distance and the sideways offset); what the
// ball touches is the "Body" child, which carries the trigger, the player detector and the shape,
// so a mover can turn or slide the body while the root stays put.
#include "game/content/TrackPrefabs.h"

#include <string>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/SplinePositioner.h"
#include "game/content/BallPrefabs.h"
#include "game/content/ContentLook.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/ContentTuning.h"
#include "game/content/PrefabBurst.h"
#include "game/content/PrefabChild.h"
#include "game/cosmetic/CosmeticPrefabs.h"
#include "game/level/BreakableController.h"
#include "game/level/CollectableController.h"
#include "game/level/Obstacles.h"
#include "game/level/PlayerDetector.h"
#include "game/level/Rotator.h"
#include "game/level/SpeedBoostController.h"
#include "game/level/WallBreakableController.h"
#include "game/player/NumberLevelText.h"

namespace Game {
namespace {

using namespace ContentLook;
using Engine::Vec3;

// The positioner on the root, and a body with a trigger box and a detector watching that positioner.
PlayerDetector& Body(Engine::GameObject& root, const Vec3& triggerSize, const Vec3& triggerCentre) {
    // The detector sits with the trigger on the body but is handed the positioner of the root. The
    // trigger's centre is in the body's own space, so the box follows when a mover turns or slides
    // the body.
    auto* positioner = root.AddComponent<Engine::SplinePositioner>();
    Engine::GameObject& body = Child(root, "Body");
    auto* box = body.AddComponent<Engine::BoxCollider>(triggerSize);
    box->SetCenter(triggerCentre);
    box->SetIsTrigger(true);
    auto* detector = body.AddComponent<PlayerDetector>();
    detector->positioner = positioner;
    return *detector;
}

// Body must have run on this root first, because the result of Find is used without a test. The
// glass and the wall below have no such child.
Engine::GameObject& BodyOf(Engine::GameObject& root) {
    return root.GetTransform().Find("Body")->GetGameObject();
}

// Works for any type with `playerDetector` and `damageAmount` members. The trigger's centre is
// raised by half its height so that its bottom rests on the road: a height of 1.2 puts the centre
// at 0.6. The cast drops a fraction in `damage`; the calls below keep the default of 1.
template <class T>
T& AddObstacle(Engine::GameObject& root, const Vec3& size, float damage = 1) {
    PlayerDetector& detector = Body(root, size, Vec3(0, size.y * 0.5f, 0));
    auto* obstacle = root.AddComponent<T>();
    obstacle->playerDetector = &detector;
    obstacle->damageAmount = static_cast<int32_t>(damage);
    return *obstacle;
}

// In each case AddObstacle comes first because it creates the body, and the shapes are then hung
// on that body. The shapes are for the eye; the trigger size passed to AddObstacle is what the
// ball meets, so a change to one usually needs a change to the other.
void BuildObstacle(Engine::GameObject& root, ObstacleKind kind) {
    const float w = ContentTuning::DefaultObstacleWidth(kind);
    switch (kind) {
        case ObstacleKind::Default: {
            AddObstacle<DefaultObstacle>(root, Vec3(w, 1.2f, 1));
            AddShape(BodyOf(root), "Block", Box(), Block, Vec3(0, 0.6f, 0), Vec3(w, 1.2f, 1));
            break;
        }
        case ObstacleKind::Bump: {
            AddObstacle<BumpObstacle>(root, Vec3(w, 0.5f, 1));
            // Centred on the road surface, so just the upper half shows as a hump.
            AddShape(BodyOf(root), "Hump", Sphere(), Bump, Vec3(0, 0, 0), Vec3(w, 0.8f, 1.4f));
            break;
        }
        case ObstacleKind::Cylinder: {
            // The width serves as the depth too, which keeps the pillar round.
            AddObstacle<CylinderObstacle>(root, Vec3(w, 2.0f, w));
            AddShape(BodyOf(root), "Pillar", Cylinder(), Block, Vec3(0, 1, 0), Vec3(w, 2, w));
            AddShape(BodyOf(root), "Cap", Sphere(), Danger, Vec3(0, 2, 0), Vec3(w * 0.6f));
            break;
        }
        case ObstacleKind::GroundSpike: {
            AddObstacle<GroundSpikeObstacle>(root, Vec3(w, 1.0f, 1));
            AddShape(BodyOf(root), "Base", Box(), Metal, Vec3(0, 0.05f, 0), Vec3(w, 0.1f, 1));
            AddShape(BodyOf(root), "Spike", Cone(), Metal, Vec3(0, 0.55f, 0), Vec3(w * 0.8f, 1.0f, 0.8f));
            break;
        }
        case ObstacleKind::GroundSpikeTriple: {
            AddObstacle<GroundSpikeTripleObstacle>(root, Vec3(w, 1.0f, 1));
            AddShape(BodyOf(root), "Base", Box(), Metal, Vec3(0, 0.05f, 0), Vec3(w, 0.1f, 1));
            // Three equal shares of the width: for a width of 3 the spikes stand at -1, 0 and 1,
            // each 0.9 wide, with 0.1 between them.
            for (int i = -1; i <= 1; ++i)
                AddShape(BodyOf(root), "Spike", Cone(), Metal, Vec3(static_cast<float>(i) * w / 3, 0.55f, 0),
                         Vec3(w / 3 * 0.9f, 1.0f, 0.8f));
            break;
        }
        case ObstacleKind::RotatorCenter: {
            AddObstacle<RotatorCenterObstacle>(root, Vec3(w, 0.8f, 0.5f));
            // A second arm: the body is a cross turning about its hub.
            auto* arm = BodyOf(root).AddComponent<Engine::BoxCollider>(Vec3(0.5f, 0.8f, w));
            arm->SetCenter(Vec3(0, 0.4f, 0));
            // Marked as a trigger like the first arm; left as a plain box, this arm would be
            // solid.
            arm->SetIsTrigger(true);
            AddShape(BodyOf(root), "Hub", Cylinder(), Metal, Vec3(0, 0.5f, 0), Vec3(0.6f, 1.0f, 0.6f));
            AddShape(BodyOf(root), "ArmA", Box(), Danger, Vec3(0, 0.45f, 0), Vec3(w, 0.3f, 0.3f));
            AddShape(BodyOf(root), "ArmB", Box(), Danger, Vec3(0, 0.45f, 0), Vec3(0.3f, 0.3f, w));
            break;
        }
        case ObstacleKind::RotatorStick: {
            AddObstacle<RotatorStickObstacle>(root, Vec3(w, 1.2f, 0.4f));
            AddShape(BodyOf(root), "Post", Cylinder(), Metal, Vec3(0, 0.75f, 0), Vec3(0.3f, 1.5f, 0.3f));
            AddShape(BodyOf(root), "Stick", Box(), Danger, Vec3(0, 0.9f, 0), Vec3(w, 0.25f, 0.25f));
            break;
        }
        case ObstacleKind::SideSpike: {
            AddObstacle<SideSpikeObstacle>(root, Vec3(w, 1.0f, 1));
            // The cone's height is set to the width because the quarter turn below lays that axis
            // across the road, where it then matches the trigger.
            Engine::GameObject& spike = AddShape(BodyOf(root), "Spike", Cone(), Metal, Vec3(0, 0.6f, 0), Vec3(0.8f, w, 0.8f));
            spike.GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));  // lies across the road
            AddShape(BodyOf(root), "Mount", Box(), Danger, Vec3(0, 0.6f, 0), Vec3(0.3f, 1.0f, 1.0f));
            break;
        }
        case ObstacleKind::Smasher: {
            AddObstacle<SmasherObstacle>(root, Vec3(w, 1.5f, 1.5f));
            // The hammer spans 0.25 to 1.25 m in height, while its trigger reaches down to the
            // road.
            AddShape(BodyOf(root), "Hammer", Box(), Danger, Vec3(0, 0.75f, 0), Vec3(w, 1.0f, 1.5f));
            AddShape(BodyOf(root), "Shaft", Cylinder(), Metal, Vec3(0, 2.0f, 0), Vec3(0.3f, 1.6f, 0.3f));
            break;
        }
        case ObstacleKind::Stabba: {
            AddObstacle<StabbaObstacle>(root, Vec3(w, 1.4f, 0.6f));
            AddShape(BodyOf(root), "Base", Box(), Metal, Vec3(0, 0.1f, 0), Vec3(w, 0.2f, 0.6f));
            Engine::GameObject& blade = AddShape(BodyOf(root), "Blade", Cone(), Danger, Vec3(0, 0.8f, 0),
                                                 Vec3(w * 0.5f, 1.2f, 0.15f));
            blade.GetTransform().SetLocalEulerAngles(Vec3(0, 0, 0));
            break;
        }
        case ObstacleKind::BreakableDoor: {
            // Built one metre wide; the level stretches it across the road.
            AddObstacle<BreakableDoorObstacle>(root, Vec3(1.0f, 2.5f, 0.4f));
            // As wide as the trigger, 1 m rather than `w`, so that one stretch fits both to the
            // road.
            AddShape(BodyOf(root), "Door", Box(), Door, Vec3(0, 1.25f, 0), Vec3(1.0f, 2.5f, 0.3f));
            // The door's face is at -0.15 and this bar starts just in front of it, so it is not
            // buried in the door.
            AddShape(BodyOf(root), "Cross", Box(), Engine::Color(0.4f, 0.25f, 0.12f, 1), Vec3(0, 1.25f, -0.18f),
                     Vec3(0.9f, 0.2f, 0.05f));
            break;
        }
    }
}

void BuildCollectable(Engine::GameObject& root) {
    // The path checker takes its footprint from the same radius, so the trigger built here and the
    // checker's idea of a pickup stay in step.
    const float r = ContentTuning::CollectableRadius;
    PlayerDetector& detector = Body(root, Vec3(r * 2, 1.2f, r * 2), Vec3(0, 0.6f, 0));
    auto* collectable = root.AddComponent<CollectableController>();
    collectable->playerDetector = &detector;
    // A blue gem standing on its tip, spinning, with its amount printed above.
    Engine::GameObject& gem = Child(BodyOf(root), "Gem", Vec3(0, 0.6f, 0));
    // Two cones base to base: with centres at 0.2 and -0.2 and a height of 0.4 each, the bases
    // meet at the gem's middle. The lower one is turned over so that its tip points down.
    AddShape(gem, "Top", Cone(), Collectable, Vec3(0, 0.2f, 0), Vec3(r * 2, 0.4f, r * 2));
    AddShape(gem, "Bottom", Cone(), Collectable, Vec3(0, -0.2f, 0), Vec3(r * 2, 0.4f, r * 2))
        .GetTransform()
        .SetLocalEulerAngles(Vec3(180, 0, 0));
    // Placed on the gem alone, so the trigger on the body does not turn with it.
    auto* spin = gem.AddComponent<Rotator>();
    spin->rotateAngle = 90;
    // The worn costume may dress the gems too.
    CosmeticPrefabs::DecorateCollectable(root, gem.GetTransform());
    // Given the root rather than the gem, so that the number does not spin.
    collectable->amountText = &AddNumberLabel(root, Vec3(0, 1.5f, 0), 0.45f);
    // The sparkle of the pickup, left behind when it is taken.
    collectable->particleList.emplace_back(
        &AddBurst(root, "CollectBurst", Collectable, ParticleShapeLook::Spark, 12, Vec3(0, 0.6f, 0)));
}

void BuildSpeedBoost(Engine::GameObject& root) {
    // Shared with the path checker, which takes half of this width to each side of the pad.
    const float w = ContentTuning::BoosterWidth;
    PlayerDetector& detector = Body(root, Vec3(w, 0.6f, 2), Vec3(0, 0.3f, 0));
    auto* boost = root.AddComponent<SpeedBoostController>();
    boost->playerDetector = &detector;
    // Raised by half its thickness, so the pad lies on the road instead of sinking into it.
    AddShape(BodyOf(root), "Pad", Box(), Booster, Vec3(0, 0.03f, 0), Vec3(w, 0.06f, 2));
    // Chevrons pointing down the road.
    for (int i = 0; i < 2; ++i)
        AddShape(BodyOf(root), "Arrow", Cone(), Engine::Color(1, 1, 1, 1), Vec3(0, 0.1f, -0.4f + 0.8f * static_cast<float>(i)),
                 Vec3(0.8f, 0.6f, 0.1f))
            .GetTransform()
            .SetLocalEulerAngles(Vec3(90, 0, 0));
}

// Glass across the road: the ball shatters it into falling pieces.
void BuildGlass(Engine::GameObject& root) {
    // Unlike the other pieces, glass has its positioner and trigger on the root itself, with no
    // body and no player detector; the controller is given the trigger directly.
    root.AddComponent<Engine::SplinePositioner>();
    auto* trigger = root.AddComponent<Engine::BoxCollider>(Vec3(1, 2.5f, 0.4f));
    trigger->SetCenter(Vec3(0, 1.25f, 0));
    trigger->SetIsTrigger(true);
    auto* glass = root.AddComponent<BreakableController>();
    glass->mCollider = trigger;
    Engine::GameObject& pane = AddShape(root, "Pane", Box(), Glass, Vec3(0, 1.25f, 0), Vec3(1, 2.5f, 0.1f), true);
    glass->onePiece = &pane;
    // Two rows of four pieces that tile the pane. Piece 5 is in column 5 % 4 = 1 and row 5 / 4 =
    // 1, so it stands at -0.125 across and 1.8 up.
    for (int i = 0; i < 8; ++i) {
        Engine::GameObject& piece = AddShape(root, "Piece", Box(), Glass,
                                             Vec3(-0.375f + 0.25f * static_cast<float>(i % 4), 0.6f + 1.2f * static_cast<float>(i / 4), 0),
                                             Vec3(0.25f, 1.2f, 0.1f), true);
        piece.AddComponent<Engine::BoxCollider>();
        auto* body = piece.AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, so that a piece does not fall by itself before the glass
        // breaks.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        // The pieces fill the same space as the pane, so they start switched off and the whole
        // pane is what shows.
        piece.SetActive(false);
        glass->pieceList.push_back(body);
    }
}

// A brick wall the ball bursts through.
void BuildWall(Engine::GameObject& root) {
    // Laid out like the glass, with positioner and trigger on the root.
    root.AddComponent<Engine::SplinePositioner>();
    auto* trigger = root.AddComponent<Engine::BoxCollider>(Vec3(1, 2.0f, 0.6f));
    trigger->SetCenter(Vec3(0, 1.0f, 0));
    trigger->SetIsTrigger(true);
    auto* wall = root.AddComponent<WallBreakableController>();
    wall->mCollider = trigger;
    // One parent for all the bricks, so that the controller can handle the wall as a single piece.
    Engine::GameObject& bricks = Child(root, "Bricks");
    // Sixteen bricks in cells of 0.25 by 0.5 m, each a little smaller than its cell so that joints
    // show. Rows alternate in colour, starting with the lighter one at the bottom, and the top row
    // ends just under the trigger's 2 m.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            AddShape(bricks, "Brick", Box(), row % 2 ? Wall : Engine::Color(0.75f, 0.38f, 0.30f, 1),
                     Vec3(-0.375f + 0.25f * static_cast<float>(col), 0.25f + 0.5f * static_cast<float>(row), 0),
                     Vec3(0.24f, 0.48f, 0.5f));
    wall->onePiece = &bricks;
    // A broken wall bursts into bricks of both colours.
    wall->breakParticleList.emplace_back(
        &AddBurst(root, "BrickBurst", Wall, ParticleShapeLook::Chunk, 16, Vec3(0, 1.0f, 0)));
    wall->breakParticleList.emplace_back(&AddBurst(root, "BrickBurstLight",
                                                   Engine::Color(0.75f, 0.38f, 0.30f, 1),
                                                   ParticleShapeLook::Chunk, 10, Vec3(0, 1.0f, 0)));
}

}  // namespace

// Registration below builds its names here, so code that looks up an obstacle should call this too
// rather than spell the name out. Kinds are told apart by ObstacleKindName alone, so those names
// must differ.
std::string PrefabNames::Obstacle(ObstacleKind kind) {
    return "Track/Obstacle/" + std::string(ObstacleKindName(kind));
}

// Ties names to builder functions; no object is built at this point. A new kind of track piece has
// to be added here before a level can ask for it by name.
void RegisterTrackPrefabs() {
    Engine::Prefabs::Register(PrefabNames::PlayerBall, BuildPlayerBall);
    Engine::Prefabs::Register(PrefabNames::EnemyBall, BuildEnemyBall);
    Engine::Prefabs::Register(PrefabNames::Collectable, BuildCollectable);
    Engine::Prefabs::Register(PrefabNames::SpeedBoost, BuildSpeedBoost);
    Engine::Prefabs::Register(PrefabNames::Glass, BuildGlass);
    Engine::Prefabs::Register(PrefabNames::Wall, BuildWall);
    for (int k = 0; k < ObstacleKindCount; ++k) {
        // Relies on the kinds being numbered from 0 without gaps. A new kind also needs a case in
        // BuildObstacle, otherwise its prefab is an empty root.
        const auto kind = static_cast<ObstacleKind>(k);
        // The kind is captured by value because the registered function outlives this loop.
        Engine::Prefabs::Register(PrefabNames::Obstacle(kind), [kind](Engine::GameObject& root) { BuildObstacle(root, kind); });
    }
}

}  // namespace Game
