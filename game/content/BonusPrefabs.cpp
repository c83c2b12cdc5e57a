// The bonus section's pieces: the manager with its own straight spline, the end with its gate and
// three podiums, the high-score sign, the two kinds of wall with their blocks, and the road pieces.
// Colours run along a bright ramp from the first wall to the end; every label is drawn facing the
// camera so "FINISH", "Lv 24" and the block numbers read from the chase camera.
#include "game/content/BonusPrefabs.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"
#include "game/bonus/BonusBreakable.h"
#include "game/bonus/BonusCube.h"
#include "game/bonus/BonusEnd.h"
#include "game/bonus/BonusEndPodium.h"
#include "game/bonus/BonusHighScore.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/BonusPaint.h"
#include "game/bonus/BonusPlayerDetection.h"
#include "game/bonus/BonusRoad.h"
#include "game/bonus/BonusWallAlternative.h"
#include "game/bonus/BonusWallDefault.h"
#include "game/content/ContentLook.h"
#include "game/content/PrefabChild.h"
#include "game/player/ShieldInteractable.h"

namespace Game {
namespace {

using Engine::Vec3;
using namespace ContentLook;

// The width as a float, 8 metres. The wall triggers, road pieces, finish gate and high-score sign
// take their x sizes and offsets from it, so they stay lined up when BonusRoadWidth changes.
constexpr float Road = static_cast<float>(BonusRoadWidth);
constexpr float Spacing = 10.0f;

// Hangs a camera-facing label on its own child object. The result is the label component rather
// than the object, so a caller can keep its address, as BuildBreakable does for myText.
Engine::WorldLabel& AddLabel(Engine::GameObject& parent, const char* name, const Vec3& at, float size,
                             const std::string& text) {
    Engine::GameObject& go = Child(parent, name, at);
    auto* label = go.AddComponent<Engine::WorldLabel>(text, size, LabelText);
    label->billboard = true;
    return *label;
}

// The colour keys pair a colour with a position and must stay in rising order from 0 to 1.
// Position 0.45, for instance, lies midway between the yellow key at 0.36 and the green one at
// 0.54. BuildManager hands the result to the manager as finishGradient.
Engine::Gradient SectionGradient() {
    // Red through orange, yellow, green and cyan to violet.
    return Engine::Gradient({{Vec3(1.00f, 0.23f, 0.30f), 0.00f},
                             {Vec3(1.00f, 0.55f, 0.10f), 0.18f},
                             {Vec3(1.00f, 0.86f, 0.12f), 0.36f},
                             {Vec3(0.30f, 0.90f, 0.35f), 0.54f},
                             {Vec3(0.12f, 0.82f, 0.95f), 0.72f},
                             {Vec3(0.35f, 0.45f, 1.00f), 0.86f},
                             {Vec3(0.78f, 0.35f, 1.00f), 1.00f}},
                            {{1.0f, 0.0f}});
}

// The detector keeps the positioner's address, so the positioner has to exist first and live as
// long as the detector. Walls and the end use the same distances, 6 and 14, but the end passes
// false for checkFarAway.
BonusPlayerDetection& AddDetector(Engine::GameObject& root, Engine::SplinePositioner& positioner, float enable,
                                  float farAway, bool checkFarAway) {
    auto* detector = root.AddComponent<BonusPlayerDetection>();
    detector->positioner = &positioner;
    detector->distanceToEnable = enable;
    detector->distanceToFarAway = farAway;
    detector->checkFarAway = checkFarAway;
    return *detector;
}

// A bonus piece's look: white shared materials, its colour in the renderer's tint (see PaintPiece),
// so the section's pieces batch whatever colours the gradient gives them.
Engine::GameObject& AddPiece(Engine::GameObject& parent, std::string_view name, const ShapeMesh& mesh,
                             const Engine::Color& colour, const Vec3& position = Vec3(0), const Vec3& scale = Vec3(1)) {
    // MaterialFor caches by colour, so asking for white returns one shared material here. Passing
    // the piece's own colour instead would add a cached material for each new colour and split the
    // batches.
    Engine::GameObject& look = AddShape(parent, name, mesh, Engine::Colors::White, position, scale);
    PaintPiece(look.GetComponent<Engine::MeshRenderer>(), colour);
    return look;
}

// The look is a child while the collider and body sit on the root, both centred on the origin.
// Only the mass is set on the body, whereas BuildBreakable also makes its body kinematic and turns
// gravity off.
void BuildCube(Engine::GameObject& root) {
    Engine::GameObject& look = AddPiece(root, "Look", Box(), Wall);
    root.AddComponent<Engine::BoxCollider>(Vec3(1));
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->SetMass(0.5f);
    auto* cube = root.AddComponent<BonusCube>();
    cube->myRenderer = look.GetComponent<Engine::MeshRenderer>();
    // A block blown at a shielded ball ripples the bubble and is gone.
    root.AddComponent<ShieldInteractable>();
}

// The root's origin is the foot of the block. Mesh and trigger both sit under Model, raised by
// half a metre, so they span y 0 to 1. Scaling Model therefore stretches the block upward from its
// foot: at a y scale of 2 it spans 0 to 2.
void BuildBreakable(Engine::GameObject& root) {
    Engine::GameObject& model = Child(root, "Model");
    Engine::GameObject& look = AddPiece(model, "Look", Box(), Wall, Vec3(0, 0.5f, 0));
    auto* collider = model.AddComponent<Engine::BoxCollider>(Vec3(1));
    // This must match the look's offset, or the trigger would no longer cover the drawn box.
    collider->SetCenter(Vec3(0, 0.5f, 0));
    collider->SetIsTrigger(true);
    auto* body = root.AddComponent<Engine::Rigidbody>();
    // A kinematic body is not moved by forces or contacts, so the block stays where its transform
    // puts it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // The money sign above the block: a gold coin standing on its edge.
    Engine::GameObject& money = Child(root, "Money");
    // The cylinder's axis is y, so the scale makes a disc 0.9 across and 0.12 thick. The quarter
    // turn about x then points its flat faces along z.
    AddShape(money, "Coin", Cylinder(), Player, Vec3(0), Vec3(0.9f, 0.12f, 0.9f))
        .GetTransform()
        .SetLocalEulerAngles(Vec3(90, 0, 0));
    // The coin's face lies at z -0.06, half its thickness, so -0.1 keeps the sign just in front of
    // it instead of buried inside.
    AddLabel(money, "Sign", Vec3(0, 0, -0.1f), 0.6f, "$");
    Engine::GameObject& shards = Child(root, "BreakShards", Vec3(0, 1.2f, 0));
    Engine::GameObject& shardLook = AddPiece(shards, "Shard", Box(), Wall, Vec3(0), Vec3(0.3f));
    // The shard is switched off so it is not drawn, but the object still exists, and the renderer
    // pointer stored below stays usable.
    shardLook.SetActive(false);

    auto* block = root.AddComponent<BonusBreakable>();
    block->modelRoot = &model.GetTransform();
    block->myRenderer = look.GetComponent<Engine::MeshRenderer>();
    block->myBreakParticleRenderer = shardLook.GetComponent<Engine::MeshRenderer>();
    // The number hangs from the root and not from Model, so a scale put on Model does not stretch
    // the text.
    block->myText = &AddLabel(root, "Number", Vec3(0, 0, -0.05f), 1.0f, "");
    block->moneyObject = &money;
}

// Shared by both wall builders. The root must already carry a SplinePositioner, because the
// pointer found here is dereferenced without a check; both callers add it as their first step.
void BuildWallCommon(Engine::GameObject& root, BonusWallBase& wall, float height) {
    auto* positioner = root.GetComponent<Engine::SplinePositioner>();
    AddDetector(root, *positioner, 6.0f, 14.0f, true);
    auto* collider = root.AddComponent<Engine::BoxCollider>(Vec3(Road, height, 1.0f));
    // Raising the centre by half the height stands the trigger on the road: a height of 3 covers y
    // 0 to 3, not -1.5 to 1.5.
    collider->SetCenter(Vec3(0, height * 0.5f, 0));
    collider->SetIsTrigger(true);
    wall.myCollider = collider;
    wall.hasAdditionalGravity = true;
    wall.additionalGravityForce = 0.15f;
}

void BuildWallDefault(Engine::GameObject& root) {
    root.AddComponent<Engine::SplinePositioner>();
    auto* wall = root.AddComponent<BonusWallDefault>();
    wall->bonusCubeBlueprint = BonusPrefabNames::Cube;
    wall->roadWidth = BonusRoadWidth;
    wall->width = BonusRoadWidth;  // one-metre blocks: the placeholder covers the grid exactly
    // Keep this in step with the 3.0f given to BuildWallCommon below: three rows of one-metre
    // blocks need a trigger three metres high.
    wall->height = 3;
    wall->explosionForce = 14.0f;
    BuildWallCommon(root, *wall, 3.0f);
    // One metre above the top of the trigger, and at z -0.6 just clear of its face at -0.5.
    wall->multiplierText = &AddLabel(root, "Label", Vec3(0, 4.0f, -0.6f), 1.4f, "");
}

// Uses the same fields as the default wall, but bonusCubeBlueprint names the breakable block and
// the grid is three wide and one high. Its trigger is 2.5 metres high, not derived from that grid.
void BuildWallAlternative(Engine::GameObject& root) {
    root.AddComponent<Engine::SplinePositioner>();
    auto* wall = root.AddComponent<BonusWallAlternative>();
    wall->bonusCubeBlueprint = BonusPrefabNames::Breakable;
    wall->roadWidth = BonusRoadWidth;
    wall->width = 3;
    wall->height = 1;
    BuildWallCommon(root, *wall, 2.5f);
}

void BuildBonusRoad(Engine::GameObject& root) {
    root.AddComponent<Engine::SplinePositioner>();
    // Two metres long before scaling: the manager scales it to one spacing.
    Engine::GameObject& look = AddPiece(root, "Look", Box(), Wall, Vec3(0, -0.04f, 0), Vec3(Road, 0.1f, 2.0f));
    // The collider is as wide and as long as the look, so a scale on the root stretches both
    // alike. At 2 metres long, a piece covers a Spacing of 10 with a z scale of 5.
    auto* collider = root.AddComponent<Engine::BoxCollider>(Vec3(Road, 0.5f, 2.0f));
    collider->SetCenter(Vec3(0, -0.26f, 0));
    auto* road = root.AddComponent<BonusRoad>();
    road->myRenderer = look.GetComponent<Engine::MeshRenderer>();
    road->splinePositioner = root.GetComponent<Engine::SplinePositioner>();
    // The second material is the kerb colour, tinted with the piece as well.
    if (Engine::MeshRenderer* r = road->myRenderer.Get()) {
        // This is a local copy of the list, so the added slot takes effect only through
        // SetMaterials.
        auto slots = r->Materials();
        slots.push_back(MaterialFor(Engine::Colors::White));
        r->SetMaterials(std::move(slots));
    }
}

// Builds both finishes up front and hands them to BonusEnd, then links that component into the
// manager, which must therefore exist before this call.
void BuildEnd(Engine::GameObject& end, BonusManager& manager) {
    auto* positioner = end.AddComponent<Engine::SplinePositioner>();
    auto& detector = AddDetector(end, *positioner, 6.0f, 14.0f, false);
    auto* collider = end.AddComponent<Engine::BoxCollider>(Vec3(Road, 3.0f, 1.0f));
    collider->SetCenter(Vec3(0, 1.5f, 0));
    collider->SetIsTrigger(true);
    auto* bonusEnd = end.AddComponent<BonusEnd>();
    bonusEnd->splinePositioner = positioner;
    bonusEnd->playerDetection = &detector;

    // Default: a finish gate of two posts and a bar.
    Engine::GameObject& gate = Child(end, "FinishGate");
    // Posts 5 metres tall are centred at 2.5 so they stand on y 0. Their outer faces lie at x -4.2
    // and 4.2, which is why the bar is Road + 0.4 = 8.4 long.
    AddShape(gate, "PostL", Box(), Metal, Vec3(-Road * 0.5f, 2.5f, 0), Vec3(0.4f, 5, 0.4f));
    AddShape(gate, "PostR", Box(), Metal, Vec3(Road * 0.5f, 2.5f, 0), Vec3(0.4f, 5, 0.4f));
    AddShape(gate, "Bar", Box(), Player, Vec3(0, 5.0f, 0), Vec3(Road + 0.4f, 0.6f, 0.4f));
    bonusEnd->defaultObject = &gate;

    // Alternative: three podiums of different shapes, one shown per completed section.
    const char* names[] = {"PodiumRound", "PodiumSquare", "PodiumStar"};
    // The addresses stay valid because the mesh functions return references to static objects. The
    // order must match the names above, since one index picks from both.
    const ShapeMesh* meshes[] = {&Cylinder(), &Box(), &Torus()};
    for (int i = 0; i < 3; ++i) {
        // The three podiums share one spot, 3 metres past the gate, so they overlap if more than
        // one is shown.
        Engine::GameObject& podium = Child(end, names[i], Vec3(0, 0, 3.0f));
        Engine::GameObject& base = AddPiece(podium, "Base", *meshes[i], Wall, Vec3(0, 0.6f, 0), Vec3(4.0f, 1.2f, 4.0f));
        Engine::GameObject& step = AddPiece(podium, "Step", Box(), Wall, Vec3(0, 1.4f, 0), Vec3(2.2f, 0.4f, 2.2f));
        AddLabel(podium, "Sign", Vec3(0, 3.6f, 0), 1.2f, "FINISH");
        auto* p = podium.AddComponent<BonusEndPodium>();
        // The step is 0.4 high and centred at 1.4, so its upper face is at 1.6, exactly where Top
        // is placed. Change them together.
        p->podiumInteractionTransform = &Child(podium, "Top", Vec3(0, 1.6f, 0)).GetTransform();
        bonusEnd->alternativeObjectList.emplace_back(p);
        // Two renderers go in per podium, so podium i owns entries 2i and 2i + 1 of this list:
        // podium 1 has 2 and 3.
        bonusEnd->alternativeBonusEndRendererList.emplace_back(base.GetComponent<Engine::MeshRenderer>());
        bonusEnd->alternativeBonusEndRendererList.emplace_back(step.GetComponent<Engine::MeshRenderer>());
    }
    manager.bonusEnd = bonusEnd;
}

// The sign stands 0.6 metres outside the road edge, at x 4.6. Its parts have renderers but no
// colliders, so nothing can bump into it.
void BuildHighScore(Engine::GameObject& sign, BonusManager& manager) {
    auto* positioner = sign.AddComponent<Engine::SplinePositioner>();
    AddShape(sign, "Post", Box(), Metal, Vec3(Road * 0.5f + 0.6f, 1.5f, 0), Vec3(0.2f, 3, 0.2f));
    AddShape(sign, "Flag", Box(), Player, Vec3(Road * 0.5f + 0.6f, 2.8f, 0), Vec3(1.6f, 0.8f, 0.08f));
    AddLabel(sign, "Text", Vec3(Road * 0.5f + 0.6f, 3.7f, 0), 0.7f, "BEST");
    auto* highScore = sign.AddComponent<BonusHighScore>();
    highScore->splinePositioner = positioner;
    manager.highScoreObject = highScore;
}

void BuildManager(Engine::GameObject& root) {
    auto* positioner = root.AddComponent<Engine::SplinePositioner>();
    // The manager is added before the children because BuildEnd and BuildHighScore write their
    // components into it. Roads and walls are given only as prefab names, which
    // RegisterBonusPrefabs ties to their builders.
    auto* manager = root.AddComponent<BonusManager>();
    manager->splinePositioner = positioner;
    manager->roadBlueprint = BonusPrefabNames::Road;
    manager->bonusWallDefaultBlueprint = BonusPrefabNames::WallDefault;
    manager->bonusWallAlternativeBlueprint = BonusPrefabNames::WallAlternative;
    manager->finishGradient = SectionGradient();
    manager->distanceBetweenObjects = Spacing;
    manager->startOffset = Spacing;

    // Straight ahead from the road's end; the manager lengthens it to fit the walls it builds.
    Engine::GameObject& splineObject = Child(root, "BonusSpline");
    auto* spline = splineObject.AddComponent<Engine::SplineComputer>();
    // In local space the points move and turn with the root, so the path can be laid straight
    // along z here wherever the section is placed.
    spline->SetSpace(Engine::SplineComputer::Space::Local);
    spline->SetPoints(std::vector<Vec3>{Vec3(0), Vec3(0, 0, 300)});
    manager->splineComputer = spline;

    BuildEnd(Child(root, "BonusEnd"), *manager);
    BuildHighScore(Child(root, "HighScore"), *manager);
}

}  // namespace

// Ties names to builder functions without building a piece here. The blueprint fields use the same
// constants, so a changed name stays matched on both sides.
void RegisterBonusPrefabs() {
    Engine::Prefabs::Register(BonusPrefabNames::Manager, BuildManager);
    Engine::Prefabs::Register(BonusPrefabNames::WallDefault, BuildWallDefault);
    Engine::Prefabs::Register(BonusPrefabNames::WallAlternative, BuildWallAlternative);
    Engine::Prefabs::Register(BonusPrefabNames::Cube, BuildCube);
    Engine::Prefabs::Register(BonusPrefabNames::Breakable, BuildBreakable);
    Engine::Prefabs::Register(BonusPrefabNames::Road, BuildBonusRoad);
}

}  // namespace Game
