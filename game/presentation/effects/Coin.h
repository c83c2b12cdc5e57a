#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/effects/IPoolable.h"

namespace Game {

class PoolManager;

// One pooled coin picture of a burst: it falls for a moment under a simple gravity, flies to the
// money counter in half a second, shrinks away over the last 15% of the flight and reports its
// value on arrival.
//
// Positions are in the spawner's interface units with y up, measured from the spawner's centre
// (the element's anchoredPosition is the same point with y flipped, as the interface's y runs down).
// Fall speeds are per frame, so the fall's shape follows the frame rate (the game runs at 60).
class Coin final : public Engine::Component, public IPoolable {
public:
    static constexpr float FallDelayMin = 0.5f;
    static constexpr float FallDelayMax = 1.5f;
    static constexpr float DelayRate = 5.0f;
    static constexpr float Gravity = 5.5f;
    static constexpr float FlightRate = 2.0f;
    static constexpr float ShrinkFrom = 0.85f;

    using ScoreAction = std::function<void(int)>;

    void Build(const Engine::Vec3& pos, const Engine::Vec3& target, int addAmount, bool spread,
               PoolManager* poolManager, bool useGravity, ScoreAction onScoreAction,
               const Engine::ImagePtr& coinSprite);

    void Pool() override {}
    void Drop() override;

    Engine::Event<int> OnCoinScored;

    const Engine::Vec3& LocalPosition() const { return localPosition; }
    const Engine::Vec3& TargetPosition() const { return targetPos; }
    const Engine::Vec3& FlightStart() const { return startPos; }
    float AnimTimer() const { return animTimer; }
    float Delay() const { return delay; }
    int AddAmount() const { return addAmount; }
    Engine::Vec2 Velocity() const { return vel; }
    bool StartPosSet() const { return startPosSet; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetLocalPosition(const Engine::Vec3& p);

    int addAmount = 0;
    Engine::Vec3 targetPos{0.0f};
    Engine::Vec3 startPos{0.0f};
    Engine::Vec3 localPosition{0.0f};
    Engine::Vec2 vel{0.0f};
    float animTimer = 0.0f;
    float delay = 0.0f;
    bool startPosSet = false;
    Engine::Ref<PoolManager> poolManager;
    Engine::ScopedConnection onScoreLink;
    Engine::Ref<Engine::Ui::Image> image;
    Engine::Ref<Engine::Ui::RectTransform> rect;
    Engine::Vec3 localScale{1.0f};
};

}  // namespace Game
