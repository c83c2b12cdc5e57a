#include "app/AutoPlayer.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/ObstacleBase.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/UIManager.h"

namespace App {

using namespace Engine;
using VantorCore::GameState;

namespace {

// How far ahead the steering looks, and how it weighs what it sees.
constexpr float LookAheadMetres = 22.0f;
constexpr float LaneHalfWidth = 0.9f;
constexpr float PixelsPerFrame = 18.0f;

// Where a world point lies relative to the road: metres ahead of the ball and metres to the side.
struct RoadPlace {
    float ahead = 0;
    float side = 0;
};

bool Active(const Component* c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroying();
}

}  // namespace

Vec2 AutoPlayer::ScreenCentre() const {
    const Vec2 size = World::Current().System<InputSystem>().ScreenSize();
    return Vec2(size.x * 0.5f, size.y * 0.35f);
}

void AutoPlayer::PressButtonCentre(const Component* button) {
    const auto* rect = button ? button->GetComponent<Ui::RectTransform>() : nullptr;
    if (!rect || !rect->LaidOut() || !input) return;
    const Vec2 size = World::Current().System<InputSystem>().ScreenSize();
    const Vec2 topLeft = rect->ScreenRect().Center();
    input->Tap(Vec2(topLeft.x, size.y - topLeft.y), 0, 0, 2);
    cooldownFrames = 30;
}

float AutoPlayer::ChooseSide(float currentSide, float bound) const {
    Game::PlayerManager* player = Game::PlayerManager::Instance();
    SplineFollower* follower = player ? player->Follower() : nullptr;
    SplineComputer* road = follower ? follower->GetSpline() : nullptr;
    if (!road) return currentSide;
    const double here = follower->GetPercent();
    const float length = static_cast<float>(road->Length());
    auto place = [&](const Vec3& world) {
        const SplineSample s = road->Project(world);
        return RoadPlace{static_cast<float>((s.percent - here) * length),
                         glm::dot(world - s.position, s.right)};
    };
    // What lies ahead, placed on the road once; then every candidate lane is weighed against it.
    struct Thing {
        RoadPlace at;
        float value;
        float halfWidth;
    };
    std::vector<Thing> ahead;
    auto consider = [&](const Component* c, float value, float halfWidth) {
        const RoadPlace p = place(c->GetTransform().Position());
        if (p.ahead >= 0.5f && p.ahead <= LookAheadMetres) ahead.push_back({p, value, halfWidth});
    };
    const int level = player->NumberLevel();
    World& world = World::Current();
    for (auto* c : world.FindAll<Game::CollectableController>())
        if (Active(c) && !c->ForSideRoad()) consider(c, static_cast<float>(c->Amount()), LaneHalfWidth);
    for (auto* e : world.FindAll<Game::EnemyBase>())
        if (Active(e))
            consider(
                e,
                e->NumberLevel() <= level ? static_cast<float>(e->NumberLevel()) : -40.0f - e->DamageAmount(),
                LaneHalfWidth + 0.3f);
    for (auto* o : world.FindAll<Game::ObstacleBase>())
        if (Active(o)) consider(o, -25.0f - o->DamageAmount(), LaneHalfWidth + 0.6f);

    float bestSide = currentSide;
    float bestScore = -1e9f;
    for (float side = -bound; side <= bound + 1e-3f; side += 0.25f) {
        float score = -0.05f * std::abs(side - currentSide);  // prefer staying put when nothing matters
        for (const Thing& t : ahead)
            if (std::abs(t.at.side - side) <= t.halfWidth)
                score += t.value * (1.0f - t.at.ahead / (LookAheadMetres * 1.5f));
        if (score > bestScore) {
            bestScore = score;
            bestSide = side;
        }
    }
    return bestSide;
}

void AutoPlayer::Steer() {
    Game::PlayerManager* player = Game::PlayerManager::Instance();
    if (!player || !input) return;
    const float side = player->GetTransform().LocalPosition().x;
    const float target = ChooseSide(side, 2.6f);
    // A held finger moved sideways steers; at the screen's edge it lifts and starts again mid-screen.
    const float error = target - side;
    const float step = Clamp(error * 40.0f, -PixelsPerFrame, PixelsPerFrame);
    const Vec2 size = World::Current().System<InputSystem>().ScreenSize();
    if (!fingerDown) {
        finger = ScreenCentre();
        input->Press(finger);
        fingerDown = true;
        return;
    }
    finger.x += step;
    if (finger.x < size.x * 0.1f || finger.x > size.x * 0.9f) {
        input->Release(finger);
        fingerDown = false;
        return;
    }
    input->Move(finger);
}

void AutoPlayer::Update() {
    if (cooldownFrames > 0) {
        --cooldownFrames;
        return;
    }
    World& world = World::Current();
    auto* state = world.Find<VantorCore::GameStateHandler>();
    auto* ui = world.Find<Game::UIManager>();
    auto* gm = world.Find<Game::GameManager>();
    if (!state || !ui || !gm) return;
    if (Game::PlayerManager* player = Game::PlayerManager::Instance())
        tally.bestNumberLevel = std::max(tally.bestNumberLevel, player->NumberLevel());
    if (gm->ActiveSaveData()) {
        tally.levelNumber = gm->ActiveSaveData()->levelNumber;
        if (auto* score = gm->ScoreManager()) tally.money = score->GameScore();
    }

    const bool winShown = ui->winPanel && ui->winPanel->ActiveInHierarchy();
    const bool failShown = ui->gameOverPanel && ui->gameOverPanel->ActiveInHierarchy();
    if (winShown || failShown) {
        if (fingerDown) {
            input->Release(finger);
            fingerDown = false;
        }
        if (phase != Phase::OnEndScreen) {
            phase = Phase::OnEndScreen;
            (winShown ? tally.wins : tally.fails)++;
            cooldownFrames = 60;  // let the screen settle, as a player would read it
            return;
        }
        PressButtonCentre(winShown ? static_cast<Component*>(ui->nextLevelButton.Get())
                                   : static_cast<Component*>(ui->restartButton.Get()));
        return;
    }
    switch (state->CurrentState()) {
        case GameState::Init:
            // A new level waits for its first touch. A press that did not start it (the level was
            // still coming up) is lifted and tried again a moment later.
            if (phase == Phase::Playing || phase == Phase::OnEndScreen) {
                if (fingerDown) input->Release(finger);
                fingerDown = false;
                phase = Phase::Waiting;
                cooldownFrames = 30;
                return;
            }
            if (!Game::PlayerManager::Instance()) break;
            if (!fingerDown) {
                finger = ScreenCentre();
                input->Press(finger);
                fingerDown = true;
                pressFrames = 0;
            } else if (++pressFrames > 20) {
                input->Release(finger);
                fingerDown = false;
                cooldownFrames = 20;
            }
            break;
        case GameState::InGame:
            if (phase != Phase::Playing) ++tally.levelsStarted;
            phase = Phase::Playing;
            Steer();
            break;
        default:
            break;
    }
}

std::string AutoPlayer::Summary() const {
    std::ostringstream out;
    out << tally.levelsStarted << " levels started, " << tally.wins << " won, " << tally.fails << " failed; "
        << "level number " << tally.levelNumber << ", money " << tally.money << ", best ball level "
        << tally.bestNumberLevel;
    return out.str();
}

}  // namespace App
