// The player ball and the enemy balls. Both roll through a spline follower: the player's is the
// level's player holder (the ball sits under it and slides sideways in its local x), an enemy's is
// on its own root, offset sideways on the road.
#include <memory>
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/WorldLabel.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/BallPrefabs.h"
#include "game/content/ContentLook.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/ContentTuning.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/input/HorizontalSwerveSettings.h"
#include "game/level/BreakableActor.h"
#include "game/level/EnemyBase.h"
#include "game/level/PlayerDetector.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallManager.h"
#include "game/player/NumberLevelText.h"
#include "game/player/PlayerManager.h"

namespace Game {
namespace {

using namespace ContentLook;

Engine::GameObject& Child(Engine::GameObject& parent, const char* name, const Engine::Vec3& at = Engine::Vec3(0)) {
    Engine::GameObject* go = Engine::World::Current().CreateObject(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition(at);
    return *go;
}

}  // namespace

NumberLevelText& AddNumberLabel(Engine::GameObject& parent, const Engine::Vec3& at, float size) {
    Engine::GameObject& holder = Child(parent, "Label", at);
    auto* text = holder.AddComponent<NumberLevelText>();
    auto* label = holder.AddComponent<Engine::WorldLabel>("", size, LabelText);
    label->billboard = true;
    Engine::Ref<Engine::WorldLabel> drawn(label);
    // The rules write the text; the label only draws it.
    text->OnTextChanged.Connect([drawn](const std::string& t) {
        if (Engine::WorldLabel* l = drawn.Get()) l->text = t;
    });
    return *text;
}

std::shared_ptr<const HorizontalSwerveSettings> PlayerSwerveSettings() {
    static const std::shared_ptr<const HorizontalSwerveSettings> settings = [] {
        auto s = std::make_shared<HorizontalSwerveSettings>();
        s->swerveSpeed = 1.0f;
        s->minDistanceToMove = 0.012f;  // metres sideways per pixel of finger travel
        s->minSwerveDelta = 1.0f;
        return s;
    }();
    return settings;
}

void BuildPlayerBall(Engine::GameObject& root) {
    auto* player = root.AddComponent<PlayerManager>();
    player->startNumberLevel = ContentTuning::BallStartNumberLevel;
    root.AddComponent<BallManager>();
    auto* locomotion = root.AddComponent<BallLocomotion>();
    locomotion->isPlayer = true;
    auto* steering = root.AddComponent<HorizontalSwerveInputController>();
    steering->swerveSettings = PlayerSwerveSettings();
    steering->targetTransform = &root.GetTransform();
    steering->rotateObject = true;
    player->SetPlayerController(steering);

    // The ball's body: the detectors of the track recognise its collider's object as the player.
    auto* collider = root.AddComponent<Engine::SphereCollider>(0.5f);
    collider->SetCenter(Engine::Vec3(0, 0.5f, 0));
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    root.AddComponent<BreakableActor>();

    Engine::GameObject& bump = Child(root, "Bump");
    Engine::GameObject& visual = AddShape(bump, "Ball", Sphere(), Player, Engine::Vec3(0, 0.5f, 0));
    // A band round the ball shows it spinning.
    AddShape(visual, "Band", Torus(), Engine::Color(0.85f, 0.45f, 0.05f, 1), Engine::Vec3(0), Engine::Vec3(1.02f))
        .GetTransform()
        .SetLocalEulerAngles(Engine::Vec3(0, 0, 90));
    locomotion->SetBumpTransform(&bump.GetTransform());
    locomotion->SetTargetTransform(&visual.GetTransform());

    player->SetNumberLevelTextHolder(&AddNumberLabel(root, Engine::Vec3(0, 1.5f, 0), 0.8f));
    player->SetCameraTarget(&Child(root, "CameraTarget", Engine::Vec3(0, 0.5f, 0)).GetTransform());
}

void BuildEnemyBall(Engine::GameObject& root) {
    auto* follower = root.AddComponent<Engine::SplineFollower>();
    follower->follow = false;
    follower->followSpeed = 0;
    auto* detector = root.AddComponent<PlayerDetector>();
    detector->follower = follower;
    detector->distanceToEnable = 20;
    auto* collider = root.AddComponent<Engine::SphereCollider>(ContentTuning::EnemyRadius);
    collider->SetCenter(Engine::Vec3(0, ContentTuning::EnemyRadius, 0));
    collider->SetIsTrigger(true);

    root.AddComponent<BallManager>();
    auto* locomotion = root.AddComponent<BallLocomotion>();
    locomotion->isPlayer = false;
    locomotion->stayOnStart = true;  // waits until the player comes near, then rolls
    locomotion->staySpeed = 0;
    locomotion->SetFollower(follower);

    auto* enemy = root.AddComponent<EnemyBase>();
    enemy->follower = follower;
    enemy->playerDetector = detector;

    Engine::GameObject& spin = Child(root, "Spin", Engine::Vec3(0, ContentTuning::EnemyRadius, 0));
    const float d = ContentTuning::EnemyRadius * 2;
    Engine::GameObject& green = AddShape(spin, "GreenSphere", Sphere(), EnemyEdible, Engine::Vec3(0), Engine::Vec3(d));
    Engine::GameObject& red = AddShape(spin, "RedSphere", Sphere(), EnemyStronger, Engine::Vec3(0), Engine::Vec3(d));
    // Beyond colour: a stronger enemy wears a spiky crown and a dark ring, an edible one is smooth.
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject& spike = AddShape(red, "Spike", Cone(), Engine::Color(0.35f, 0.05f, 0.05f, 1),
                                             Engine::Vec3(0), Engine::Vec3(0.18f, 0.35f, 0.18f));
        const float a = glm::radians(60.0f * static_cast<float>(i));
        spike.GetTransform().SetLocalPosition(Engine::Vec3(std::cos(a) * 0.35f, 0.42f, std::sin(a) * 0.35f));
        spike.GetTransform().SetLocalEulerAngles(Engine::Vec3(std::sin(a) * 35.0f, 0, -std::cos(a) * 35.0f));
    }
    AddShape(red, "Ring", Torus(), Engine::Color(0.25f, 0.02f, 0.02f, 1), Engine::Vec3(0), Engine::Vec3(1.25f));
    red.SetActive(false);
    locomotion->SetTargetTransform(&spin.GetTransform());
    locomotion->SetBumpTransform(&spin.GetTransform());

    Engine::GameObject& text = Child(root, "TextPosition", Engine::Vec3(0, d + 0.6f, 0));
    Engine::GameObject& greenBg =
        AddShape(text, "GreenTextBg", Box(), EnemyEdible, Engine::Vec3(0, 0, 0.05f), Engine::Vec3(1.4f, 0.6f, 0.05f));
    Engine::GameObject& redBg =
        AddShape(text, "RedTextBg", Box(), EnemyStronger, Engine::Vec3(0, 0, 0.05f), Engine::Vec3(1.6f, 0.7f, 0.05f));
    redBg.SetActive(false);
    enemy->numberLevelTextHolder = &AddNumberLabel(text, Engine::Vec3(0), 0.5f);
    enemy->textPositionSetter = &text.GetTransform();
    enemy->greenSphere = &green;
    enemy->redSphere = &red;
    enemy->greenTextBg = &greenBg;
    enemy->redTextBg = &redBg;
}

}  // namespace Game
