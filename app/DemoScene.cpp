#include "app/DemoScene.h"

#include <iomanip>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RoadMeshBuilder.h"
#include "engine/render/WorldLabel.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiObject.h"

namespace App {

using namespace Engine;

namespace {

constexpr float RoadWidth = 6.0f;
constexpr float RoadLength = 3000.0f;
constexpr float LaneLimit = RoadWidth * 0.5f - 0.6f;

struct Shared {
    DemoResult result;
    std::ostream* log = nullptr;
    bool visuals = false;
    MaterialPtr pickupMaterial;
    MeshPtr pickupMesh;
    void Say(const std::string& line) const {
        if (!log) return;
        *log << "[" << std::setw(5) << Time::FrameCount() << " " << std::fixed << std::setprecision(2)
             << Time::TimeSinceStart() << "s] " << line << "\n";
    }
};

Shared* shared = nullptr;

// Rolls forward at a steady speed and drifts towards its lane; a finger on the screen sets the lane.
class DemoBall : public Component {
public:
    float speed = 6.0f;
    float lane = 0.0f;
    int level = 1;
    bool steeredByPlayer = false;
    Ref<WorldLabel> label;
    Ref<Transform> body;

protected:
    void Start() override {
        shared->Say("ball starts rolling");
        if (Transform* b = body.Get())
            Tweens::DoRotateBy(*b, Vec3(1, 0, 0), 360.0f, 0.55f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Incremental);
    }
    void Update() override {
        Steer();
        Transform& t = GetTransform();
        Vec3 p = t.Position();
        p.z = std::min(p.z + speed * Time::DeltaTime(), RoadLength - 10.0f);
        p.x = MoveTowards(p.x, lane, (steeredByPlayer ? 12.0f : 3.0f) * Time::DeltaTime());
        t.SetPosition(p);
        if (WorldLabel* l = label.Get()) l->text = std::to_string(level);
    }

private:
    void Steer() {
        InputSystem* input = World::Current().GetSystem<InputSystem>();
        if (!input || input->ActiveFingers().empty()) {
            dragging = false;
            return;
        }
        const Finger& f = input->ActiveFingers().front();
        const float width = std::max(1.0f, static_cast<float>(input->ScreenSize().x));
        if (!dragging) {
            dragging = true;
            steeredByPlayer = true;
            dragStartX = f.screenPosition.x;
            laneAtStart = lane;
        }
        lane = Clamp(laneAtStart + (f.screenPosition.x - dragStartX) / width * 10.0f, -LaneLimit, LaneLimit);
    }
    bool dragging = false;
    float dragStartX = 0;
    float laneAtStart = 0;
};

// Waits until the ball passes it, then counts itself as collected or missed and goes away.
class DemoPickup : public Component {
public:
    Ref<DemoBall> ball;
    int amount = 1;

protected:
    void Update() override {
        DemoBall* b = ball.Get();
        if (!b) return;
        const Vec3 me = GetTransform().Position();
        const Vec3 it = b->GetTransform().Position();
        if (it.z < me.z) return;
        if (std::abs(it.x - me.x) < 1.0f) {
            b->level += amount;
            shared->result.collected++;
            shared->Say("collected +" + std::to_string(amount) + ", level " + std::to_string(b->level));
            // The ball swells for a moment; the pickup shrinks away and is cleared when it is gone.
            Tweens::DoPunchScale(b->GetTransform(), Vec3(0.3f), 0.3f);
            Tweens::DoScale(GetTransform(), 0.0f, 0.2f).SetEase(Ease::InQuad).OnKill([this] {
                shared->Say("pickup shrank away");
                Destroy(&GetGameObject());
            });
        } else {
            Destroy(&GetGameObject(), 1.0f);
        }
        ball.Reset();
    }
    void OnDestroy() override {
        if (shared) shared->result.destroyed++;
    }
};

// Drops pickups ahead of the ball on a timer and, until the player steers, picks the ball a lane.
class DemoSpawner : public Component {
public:
    Ref<DemoBall> ball;

protected:
    void Start() override { StartRoutine(SpawnLoop()); }

    Routine SpawnLoop() {
        co_await WaitForSeconds{0.5f};
        for (int wave = 1;; ++wave) {
            DemoBall* b = ball.Get();
            if (!b) co_return;
            const float side = static_cast<float>(Random::Range(-1, 2)) * 1.5f;
            const Vec3 at(side, 0.5f, b->GetTransform().Position().z + 14.0f);
            GameObject* go = Instantiate("Demo/Pickup", at, QuatFromEuler(Vec3(0, 45, 0)));
            go->GetTransform().SetLocalScale(Vec3(0.0f));
            Tweens::DoScale(go->GetTransform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
            auto* pickup = go->GetComponent<DemoPickup>();
            pickup->ball = b;
            pickup->amount = Random::Range(1, 4);
            if (WorldLabel* l = go->GetComponentInChildren<WorldLabel>())
                l->text = "+" + std::to_string(pickup->amount);
            shared->result.spawned++;
            co_await WaitForSeconds{Random::Range(0.4f, 0.9f)};
            if (wave % 3 == 0 && !b->steeredByPlayer) {
                b->lane = static_cast<float>(Random::Range(-1, 2)) * 1.5f;
                shared->Say("ball steers to lane " + std::to_string(static_cast<int>(b->lane / 1.5f)));
            }
        }
    }
};

// Keeps the camera behind and above the ball, a little to its side, smoothly.
class DemoCameraFollow : public Component {
public:
    Ref<Transform> target;

protected:
    void LateUpdate() override {
        Transform* t = target.Get();
        if (!t) return;
        const Vec3 focus = t->Position();
        const Vec3 want(focus.x * 0.4f, 6.0f, focus.z - 8.5f);
        Transform& me = GetTransform();
        const float k = 1.0f - std::exp(-8.0f * Time::DeltaTime());
        me.SetPosition(glm::mix(me.Position(), want, k));
        me.LookAt(Vec3(focus.x * 0.6f, 0.5f, focus.z + 6.0f));
    }
};

// Shows the ball's level and how many pickups it has caught.
class DemoHud : public Component {
public:
    Ref<DemoBall> ball;
    Ref<Ui::Label> levelLabel;
    Ref<Ui::Label> hint;

protected:
    void Update() override {
        DemoBall* b = ball.Get();
        if (!b) return;
        if (Ui::Label* l = levelLabel.Get()) l->SetText("<b>LEVEL " + std::to_string(b->level) + "</b>");
        if (Ui::Label* h = hint.Get(); h && b->steeredByPlayer) h->GetGameObject().SetActive(false);
    }
};

void BuildLook(World& world, DemoBall& ball) {
    RenderSettings::Reset();
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color(0.66f, 0.84f, 1.0f, 1.0f);
    rs.fogStartDistance = 30.0f;
    rs.fogEndDistance = 90.0f;
    rs.skybox = Material::CreateSkybox(Color(0.30f, 0.52f, 0.95f, 1), Color(0.66f, 0.84f, 1.0f, 1),
                                       Color(0.85f, 0.90f, 0.95f, 1), 0.8f);
    rs.ambientLight = Color(0.42f, 0.42f, 0.48f, 1);

    GameObject* sun = world.CreateObject("Sun");
    sun->AddComponent<Light>(Color(1, 0.97f, 0.92f, 1), 1.0f);
    sun->GetTransform().SetEulerAngles(Vec3(55, -25, 0));

    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>()->fieldOfView = 60;
    camGo->GetTransform().SetPosition(Vec3(0, 6, -8.5f));
    camGo->AddComponent<DemoCameraFollow>()->target = &ball.GetTransform();

    std::vector<RoadFrame> frames;
    for (float z = -20.0f; z <= RoadLength; z += 10.0f)
        frames.push_back({Vec3(0, 0, z), Vec3(1, 0, 0), Vec3(0, 1, 0), RoadWidth});
    GameObject* road = world.CreateObject("Road");
    auto* rr = road->AddComponent<MeshRenderer>();
    rr->SetMesh(RoadMeshBuilder().Build(frames));
    rr->SetMaterials({Material::Create(ShaderKind::Lit, Color(0.97f, 0.95f, 0.91f, 1)),
                      Material::Create(ShaderKind::Lit, Color(0.95f, 0.45f, 0.50f, 1))});
    GameObject* ground = world.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>(Primitives::Plane(RoadLength + 200.0f, 8),
                                       Material::Create(ShaderKind::Lit, Color(0.55f, 0.80f, 0.52f, 1)));
    ground->GetTransform().SetPosition(Vec3(0, -0.8f, RoadLength * 0.5f));

    // The interface: the level at the top, a hint at the bottom until the first drag.
    GameObject* canvasGo = Ui::CreateUiObject("HUD");
    canvasGo->AddComponent<Ui::Canvas>();
    canvasGo->AddComponent<Ui::CanvasScaler>();
    GameObject* badge = Ui::CreateUiObject("LevelBadge", canvasGo);
    Ui::RectOf(badge)->Place(Vec2(0.5f, 0.0f), Vec2(520, 130), Vec2(0, 150));
    auto* badgeImage = badge->AddComponent<Ui::Image>();
    const Ui::SlicedSprite panel = Ui::SpriteFactory::RoundedRect(40);
    badgeImage->SetSprite(panel);
    badgeImage->color = Color(0.12f, 0.16f, 0.32f, 0.85f);
    GameObject* levelGo = Ui::CreateUiObject("LevelText", badge);
    Ui::RectOf(levelGo)->Stretch();
    auto* levelLabel = levelGo->AddComponent<Ui::Label>();
    levelLabel->fontSize = 64;
    levelLabel->color = Colors::White;
    GameObject* hintGo = Ui::CreateUiObject("Hint", canvasGo);
    Ui::RectOf(hintGo)->Place(Vec2(0.5f, 1.0f), Vec2(900, 120), Vec2(0, -260));
    auto* hint = hintGo->AddComponent<Ui::Label>();
    hint->SetText("Drag to steer");
    hint->fontSize = 60;
    hint->color = Color(0.10f, 0.14f, 0.30f, 1);
    auto* hud = canvasGo->AddComponent<DemoHud>();
    hud->ball = &ball;
    hud->levelLabel = levelLabel;
    hud->hint = hint;
}

}  // namespace

struct DemoScene::State {
    Shared data;
};

DemoScene::DemoScene(World& world, DemoOptions options) : state(new State) {
    state->data.log = options.log;
    state->data.visuals = options.visuals;
    shared = &state->data;
    if (options.visuals) {
        state->data.pickupMesh = Primitives::Box(Vec3(0.8f));
        state->data.pickupMaterial = Material::Create(ShaderKind::Lit, Color(0.25f, 0.55f, 1.0f, 1));
    }
    Prefabs::Register("Demo/Pickup", [](GameObject& root) {
        root.AddComponent<DemoPickup>();
        if (!shared->visuals) return;
        root.AddComponent<MeshRenderer>(shared->pickupMesh, shared->pickupMaterial);
        GameObject* tag = root.GetScene()->CreateObject("Amount", &root.GetTransform());
        tag->GetTransform().SetLocalPosition(Vec3(0, 1.0f, 0));
        auto* label = tag->AddComponent<WorldLabel>("+1", 0.7f, Color(0.10f, 0.30f, 0.75f, 1));
        label->billboard = true;
    });
    world.Scenes().Register("Demo", [](Scene& scene) {
        GameObject* ballObject = scene.CreateObject("Ball");
        ballObject->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
        auto* ball = ballObject->AddComponent<DemoBall>();
        if (shared->visuals) {
            GameObject* body = scene.CreateObject("Body", &ballObject->GetTransform());
            body->AddComponent<MeshRenderer>(Primitives::Sphere(0.5f),
                                             Material::Create(ShaderKind::Lit, Color(1.0f, 0.78f, 0.18f, 1)));
            ball->body = &body->GetTransform();
            GameObject* tag = scene.CreateObject("Level", &ballObject->GetTransform());
            tag->GetTransform().SetLocalPosition(Vec3(0, 1.15f, 0));
            auto* label = tag->AddComponent<WorldLabel>("1", 0.8f, Color(0.10f, 0.14f, 0.30f, 1));
            label->billboard = true;
            ball->label = label;
        }
        scene.CreateObject("Spawner")->AddComponent<DemoSpawner>()->ball = ball;
    });
    world.Scenes().LoadScene("Demo");
    if (options.visuals) BuildLook(world, *world.Find<DemoBall>());
    state->data.Say("scene Demo loaded");
}

DemoScene::~DemoScene() {
    Prefabs::Unregister("Demo/Pickup");
    if (shared == &state->data) shared = nullptr;
    delete state;
}

DemoResult DemoScene::Result() const {
    DemoResult r = state->data.result;
    r.frames = static_cast<int>(Time::FrameCount());
    r.tweensRunning = Tweens::ActiveCount();
    if (auto* ball = World::Current().Find<DemoBall>()) r.level = ball->level;
    return r;
}

}  // namespace App
