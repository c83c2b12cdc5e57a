#include "game/content/PhysicsParts.h"

#include <algorithm>
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/SplineComputer.h"

namespace Game {

void AddGroundColliders(Engine::GameObject& road, const Engine::SplineComputer& spline, float width) {
    constexpr double Step = 8.0;
    const double length = spline.Length();
    for (double d = 0; d < length; d += Step) {
        const double mid = std::min(length, d + Step * 0.5);
        const auto s = spline.Evaluate(spline.DistanceToPercent(mid));
        Engine::GameObject* piece = Engine::World::Current().CreateObject("Ground", &road.GetTransform());
        piece->GetTransform().SetPositionAndRotation(s.position, s.Rotation());
        const float len = static_cast<float>(std::min(Step, length - d)) + 0.2f;
        piece->AddComponent<Engine::BoxCollider>(Engine::Vec3(width, 0.5f, len))->SetCenter(Engine::Vec3(0, -0.25f, 0));
        for (float side : {-1.0f, 1.0f})
            piece->AddComponent<Engine::BoxCollider>(Engine::Vec3(0.25f, 0.4f, len))
                ->SetCenter(Engine::Vec3(side * (width * 0.5f + 0.125f), 0.2f, 0));
    }
}

}  // namespace Game
