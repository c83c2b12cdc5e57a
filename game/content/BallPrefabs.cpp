// The player ball and the enemy balls. Both roll through a spline follower: the player's is the
// level's player holder (the ball sits under it and slides sideways in its local x), an enemy's is
// on its own root, offset sideways on the road.
#include "game/content/BallPrefabs.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/WorldLabel.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/ContentLook.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/ContentTuning.h"
#include "game/content/PrefabChild.h"
#include "game/cosmetic/CosmeticPrefabs.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/input/HorizontalSwerveSettings.h"
#include "game/level/BreakableActor.h"
#include "game/level/EnemyBase.h"
#include "game/level/LevelTextHolder.h"
#include "game/level/PlayerDetector.h"
#include "game/level/RoadManager.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallManager.h"
#include "game/player/BallScaleHandler.h"
#include "game/player/NumberLevelText.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerBonusCollision.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerPhysicHandler.h"
#include "game/player/ShieldController.h"
#include "game/presentation/camera/PlayerCameraTargetSetter.h"
#include "game/presentation/effects/ParticleManager.h"

namespace Game {
namespace {

// The width of the white rim round the ball's number, in line heights.
constexpr float BallLabelRim = 0.18f;

using namespace ContentLook;

// A kinematic body that moves with its parent object.
void AddRidingBody(Engine::GameObject& go) {
    auto* body = go.AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
}

// The hit squashes the ball for a moment; the podium state only names the landing (the jump
// itself is a tween). The animator starts switched off, so the ball's rest pose is the game's.
void AddBallAnimation(PlayerManager& player, BallLocomotion& locomotion, Engine::GameObject& animated) {
    static const Engine::AnimatorControllerPtr controller = [] {
        auto hit = std::make_shared<Engine::AnimationClip>(PlayerAnimation::HitState, 0.3f);
        auto squash = [](float v) {
            return Engine::Curve(
                {Engine::Keyframe{0.0f, 1.0f}, Engine::Keyframe{0.1f, v}, Engine::Keyframe{0.3f, 1.0f}});
        };
        hit->SetCurve("", std::string(Engine::AnimationClip::LocalScaleY), squash(0.75f));
        hit->SetCurve("", std::string(Engine::AnimationClip::LocalScaleX), squash(1.15f));
        hit->SetCurve("", std::string(Engine::AnimationClip::LocalScaleZ), squash(1.15f));
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddState(Engine::AnimatorState{"Idle", nullptr});
        c->AddState(Engine::AnimatorState{PlayerAnimation::HitState, hit});
        c->AddState(Engine::AnimatorState{PlayerAnimation::BonusPlatformState, nullptr});
        return Engine::AnimatorControllerPtr(c);
    }();
    auto* animator = animated.AddComponent<Engine::Animator>();
    animator->SetController(controller);
    auto* animation = animated.AddComponent<PlayerAnimation>();
    animation->SetAnimator(animator);
    animation->SetAnimationRoot(&animated.GetTransform());
    animation->SetBallLocomotion(&locomotion);
    player.SetPlayerAnimation(animation);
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
    // The road carries two things side by side under the holder: the ball, which steers within the
    // road's bound, and the point the cameras follow, which steers with the same finger but within
    // a narrower bound of its own, so on a wide road the view follows the ball only part of the way.
    Engine::GameObject& ball = Child(root, "Ball");
    auto* player = ball.AddComponent<PlayerManager>();
    player->startNumberLevel = ContentTuning::BallStartNumberLevel;
    ball.AddComponent<BallManager>();
    auto* locomotion = ball.AddComponent<BallLocomotion>();
    locomotion->isPlayer = true;
    auto* steering = ball.AddComponent<HorizontalSwerveInputController>();
    steering->swerveSettings = PlayerSwerveSettings();
    steering->targetTransform = &ball.GetTransform();
    steering->rotateObject = true;
    player->SetPlayerController(steering);

    // The ball's body: the detectors of the track recognise its collider's object as the player.
    auto* collider = ball.AddComponent<Engine::SphereCollider>(0.5f);
    collider->SetCenter(Engine::Vec3(0, 0.5f, 0));
    auto* body = ball.AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    ball.AddComponent<BreakableActor>();

    // The ball's own animations: the squash of a hit and the jump onto the podium move this part
    // (and all the ball shows), while the ball's root keeps to the road.
    Engine::GameObject& animated = Child(ball, "Animation");
    AddBallAnimation(*player, *locomotion, animated);

    Engine::GameObject& bump = Child(animated, "Bump");
    // The scale handler sizes and lifts "Size"; the model inside has radius 1 at size 1, so the
    // ball always stands on the road (at the smallest size, 0.5, it is the ball of radius 0.5).
    Engine::GameObject& size = Child(bump, "Size", Engine::Vec3(0, 0.5f, 0));
    size.GetTransform().SetLocalScale(Engine::Vec3(0.5f));
    Engine::GameObject& visual = AddShape(size, "Ball", Sphere(), Player, Engine::Vec3(0), Engine::Vec3(2));
    // Its shadow lies just above the road under the ball (radius 1 here) and grows with it.
    AddBlobShadow(size, Engine::Vec3(0, -0.97f, 0), 2.3f);
    // A band round the ball shows it spinning.
    AddShape(visual, "Band", Torus(), Engine::Color(0.85f, 0.45f, 0.05f, 1), Engine::Vec3(0), Engine::Vec3(1.02f))
        .GetTransform()
        .SetLocalEulerAngles(Engine::Vec3(0, 0, 90));
    locomotion->SetBumpTransform(&bump.GetTransform());
    locomotion->SetTargetTransform(&visual.GetTransform());
    // What the ball wears sits on "Size", so it grows with the ball but does not roll with it; a
    // costume's trail follows behind, at a size of its own.
    Engine::GameObject& trail = Child(ball, "Trail", Engine::Vec3(0, 0.5f, 0));
    CosmeticPrefabs::DressBall(ball, size.GetTransform(), trail.GetTransform());

    // The label's own root is what the ball hides at death and at the end of the bonus section.
    Engine::GameObject& labelRoot = Child(ball, "LabelRoot");
    NumberLevelText& label = AddNumberLabel(labelRoot, Engine::Vec3(0, 1.75f, 0), 0.8f);
    // In the bonus section the ball's number stands in front of the walls' numbers, in the same ink:
    // a broad white rim, filling the digits' holes too, keeps it on top and whole over them.
    if (auto* drawn = label.GetComponent<Engine::WorldLabel>()) {
        drawn->outlineColor = Engine::Colors::White;
        drawn->outlineWidth = BallLabelRim;
    }
    player->SetNumberLevelTextHolder(&label);
    // The label pulses as the level rises.
    auto* pulse = labelRoot.AddComponent<LevelTextHolder>();
    pulse->holderTransform = &labelRoot.GetTransform();
    player->SetLevelTextHolder(pulse);
    // Where the worn costume's trail hangs: it rides with the ball, and jumps with it to the podium.
    player->SetTrailRoot(&Child(ball, "TrailRoot", Engine::Vec3(0, 0.5f, 0)).GetTransform());
    // The camera's target rides beside the ball, not on it: were it the ball's child its own steering
    // would add to the ball's and move it twice. It keeps to the road's centre height as the ball's
    // root does (its steering and the rails put it there); the cameras follow and aim at a point
    // half a metre up, the middle of the smallest ball, looking down the road at the camera's pitch.
    Engine::GameObject& cameraTarget = Child(root, "CameraTarget");
    auto* cameraSteering = cameraTarget.AddComponent<HorizontalSwerveInputController>();
    cameraSteering->swerveSettings = PlayerSwerveSettings();
    cameraSteering->targetTransform = &cameraTarget.GetTransform();
    cameraSteering->SetXBound(RoadManager::CameraTargetBound);
    cameraSteering->leader = steering;
    player->SetCameraTargetController(cameraSteering);
    player->SetCameraTarget(&cameraTarget.GetTransform());
    Engine::GameObject& aim = Child(cameraTarget, "Aim", Engine::Vec3(0, 0.5f, 0));
    aim.GetTransform().SetLocalEulerAngles(Engine::Vec3(25, 0, 0));
    player->SetCameraTargetSetter(aim.AddComponent<PlayerCameraTargetSetter>());

    // The named effects (collect, eat, crash, speed, level up, bonus power) play at the ball and
    // ride along with it; the manager is on the ball's root, where the ball's rules look for it.
    Engine::GameObject& effects = Child(ball, "Particles");
    ball.AddComponent<ParticleManager>()->particleRoot = &effects.GetTransform();

    // Physics mode on rails: a solid sphere of the same size takes over from the main collider and
    // the body turns dynamic; the handler steers it with the swerves the controller reports then.
    auto* physicsSphere = ball.AddComponent<Engine::SphereCollider>(0.5f);
    physicsSphere->SetCenter(Engine::Vec3(0, 0.5f, 0));
    physicsSphere->SetFriction(0.0f);
    physicsSphere->SetEnabled(false);
    auto* physics = ball.AddComponent<PlayerPhysicHandler>();
    physics->mRigidbody = body;
    physics->collisionSphere = physicsSphere;
    physics->triggerSphere = collider;
    physics->horizontalSwerveSettings = PlayerSwerveSettings();
    physics->cameraTarget = &cameraTarget.GetTransform();
    physics->ballLocomotion = locomotion;
    physics->playerController = steering;
    physics->cameraTargetController = cameraSteering;
    physics->cameraTargetSetter = aim.GetComponent<PlayerCameraTargetSetter>();
    steering->SetPhysicHandler(physics);
    cameraSteering->SetPhysicHandler(physics);

    auto* scale = ball.AddComponent<BallScaleHandler>();
    scale->collider = collider;
    scale->extraSphereColliders.emplace_back(physicsSphere);
    scale->targetTransform = &size.GetTransform();
    scale->levelTextHolder = &label.GetTransform();

    // The collider the bonus pieces know as the player. It is a trigger on a body of its own (as is
    // the shield bubble): the track's detectors take any collider of the ball's body for the ball, so
    // on that body it would count each hit twice, and as a solid it would shove the track's pieces.
    Engine::GameObject& bonus = Child(ball, "BonusCollision");
    AddRidingBody(bonus);
    auto* bonusCollider = bonus.AddComponent<Engine::SphereCollider>(0.5f);
    bonusCollider->SetCenter(Engine::Vec3(0, 0.5f, 0));
    bonusCollider->SetIsTrigger(true);  // it detects the bonus pieces; the main collider does the pushing
    auto* bonusCollision = bonus.AddComponent<PlayerBonusCollision>();
    bonusCollision->bonusCollisionCollider = bonusCollider;
    bonusCollision->playerManager = player;

    // The shield bubble, authored for a ball of size 1 (the ball scales it when it is shown). Its
    // collider is a trigger so that it never pushes the pieces the ball itself has to touch.
    Engine::GameObject& shield = AddShape(ball, "ShieldField", Sphere(), ShieldBubble, Engine::Vec3(0, 1, 0),
                                          Engine::Vec3(2.6f), true);
    AddRidingBody(shield);
    auto* shieldCollider = shield.AddComponent<Engine::SphereCollider>(0.5f);
    shieldCollider->SetIsTrigger(true);
    shield.AddComponent<ShieldController>()->rippleParent = &shield.GetTransform();
    shield.SetActive(false);
    player->SetPlayerShieldField(&shield);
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

    // As on the player's ball, the scale handler sizes and lifts "Size" by the enemy's level within
    // the level's range; the model inside has radius 1 at size 1.
    Engine::GameObject& size = Child(root, "Size", Engine::Vec3(0, ContentTuning::EnemyRadius, 0));
    size.GetTransform().SetLocalScale(Engine::Vec3(ContentTuning::EnemyRadius));
    Engine::GameObject& spin = Child(size, "Spin");
    AddBlobShadow(size, Engine::Vec3(0, -0.97f, 0), 2.3f);
    const float d = 2.0f;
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

    Engine::GameObject& text =
        Child(root, "TextPosition",
              Engine::Vec3(0,
                           ContentTuning::EnemyRadius * BallScaleHandler::LabelHeightPerAmount +
                               BallScaleHandler::LabelHeightOffset,
                           0));
    Engine::GameObject& greenBg =
        AddShape(text, "GreenTextBg", Box(), EnemyEdible, Engine::Vec3(0, 0, 0.05f), Engine::Vec3(1.4f, 0.6f, 0.05f));
    Engine::GameObject& redBg =
        AddShape(text, "RedTextBg", Box(), EnemyStronger, Engine::Vec3(0, 0, 0.05f), Engine::Vec3(1.6f, 0.7f, 0.05f));
    redBg.SetActive(false);
    NumberLevelText& tagText = AddNumberLabel(text, Engine::Vec3(0), 0.5f);
    enemy->numberLevelTextHolder = &tagText;
    // White on a dark rim reads on the green and the red backing alike, and far down the road.
    if (auto* tag = tagText.GetComponent<Engine::WorldLabel>()) {
        tag->color = Engine::Colors::White;
        tag->outlineColor = Engine::Color(0.08f, 0.09f, 0.14f, 1.0f);
        tag->outlineWidth = 0.07f;
    }
    enemy->textPositionSetter = &text.GetTransform();
    enemy->greenSphere = &green;
    enemy->redSphere = &red;
    enemy->greenTextBg = &greenBg;
    enemy->redTextBg = &redBg;

    // Only what the player sees grows: the collider keeps the size every road is checked with, so a
    // gap the level's check leaves open stays open for any enemy level.
    auto* scale = root.AddComponent<BallScaleHandler>();
    scale->targetTransform = &size.GetTransform();
    scale->levelTextHolder = &text.GetTransform();
}

}  // namespace Game
