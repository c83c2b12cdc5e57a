/*
 * Lays invisible boxes along a spline so that physics bodies have a road to rest on, and builds
 * the trigger gates of railway zones. Both collider builders cut the road into short straight
 * pieces, because a box cannot bend; each piece takes its place and rotation from the spline and
 * becomes a child of the object passed in.
 */
#include "game/content/PhysicsParts.h"

#include <algorithm>
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"
#include "game/content/ContentTuning.h"
#include "game/level/PlayerDetector.h"
#include "game/level/RailwayZone.h"

namespace Game {

void AddGroundColliders(Engine::GameObject& road, const Engine::SplineComputer& spline, float width) {
    constexpr double Step = 8.0;
    const double length = spline.Length();
    for (double d = 0; d < length; d += Step) {
        const double mid = std::min(length, d + Step * 0.5);
        const auto s = spline.Evaluate(spline.DistanceToPercent(mid));
        Engine::GameObject* piece = Engine::World::Current().CreateObject("Ground", &road.GetTransform());
        piece->GetTransform().SetPositionAndRotation(s.position, s.Rotation());
        // The extra 0.2 m makes neighbouring pieces overlap, so that bends open no cracks between
        // them.
        const float len = static_cast<float>(std::min(Step, length - d)) + 0.2f;
        // Half the box's height below the spline, so its top face is level with the road.
        piece->AddComponent<Engine::BoxCollider>(Engine::Vec3(width, 0.5f, len))->SetCenter(Engine::Vec3(0, -0.25f, 0));
        // Low kerbs on both sides. For a width of 4 the centre is at 2.125, which puts the inner
        // face exactly on the road's edge at 2.
        for (float side : {-1.0f, 1.0f})
            piece->AddComponent<Engine::BoxCollider>(Engine::Vec3(0.25f, 0.4f, len))
                ->SetCenter(Engine::Vec3(side * (width * 0.5f + 0.125f), 0.2f, 0));
    }
}

void AddRailColliders(Engine::GameObject& parent, const Engine::SplineComputer& spline, double from,
                      double to) {
    constexpr double Step = 2.0;
    // From 10 to 15 this gives pieces of 2, 2 and 1 m centred at 11, 13 and 14.5. The tolerance
    // stops rounding from adding a sliver at the end.
    for (double d = from; d < to - 1e-6; d += Step) {
        const double len = std::min(Step, to - d);
        const auto s = spline.Evaluate(spline.DistanceToPercent(d + len * 0.5));
        Engine::GameObject* piece =
            Engine::World::Current().CreateObject("RailCollider", &parent.GetTransform());
        piece->GetTransform().SetPositionAndRotation(s.position, s.Rotation());
        for (float side : {-1.0f, 1.0f})
            piece
                ->AddComponent<Engine::BoxCollider>(Engine::Vec3(
                    ContentTuning::RailWidth, ContentTuning::RailHeight, static_cast<float>(len) + 0.02f))
                ->SetCenter(
                    Engine::Vec3(side * ContentTuning::RailOffset, ContentTuning::RailHeight * 0.5f, 0));
    }
}

Engine::GameObject& AddRailwayGate(Engine::GameObject& parent, Engine::SplineComputer& spline, double at,
                                   float width, bool isEnter) {
    Engine::GameObject* gate = Engine::World::Current().CreateObject(isEnter ? "RailwayEnter" : "RailwayExit",
                                                                     &parent.GetTransform());
    auto* positioner = gate->AddComponent<Engine::SplinePositioner>();
    positioner->SetSpline(&spline);
    positioner->SetDistance(at);
    // Reaches half a metre past each edge of the road and, with its centre raised by 2, from 1 m
    // below to 5 m above it.
    auto* trigger = gate->AddComponent<Engine::BoxCollider>(Engine::Vec3(width + 1.0f, 6.0f, 0.6f));
    trigger->SetCenter(Engine::Vec3(0, 2.0f, 0));
    trigger->SetIsTrigger(true);
    auto* detector = gate->AddComponent<PlayerDetector>();
    detector->positioner = positioner;
    detector->distanceToEnable = -1.0f;  // it listens for contact only
    auto* zone = gate->AddComponent<RailwayZone>();
    zone->isEnter = isEnter;
    zone->playerDetector = detector;
    return *gate;
}

}  // namespace Game
