/*
 * Moves one coin through a burst, from Build to payout. Build resets the state and picks a random
 * start velocity and fall time; Update then runs the fall, the flight to the target and the
 * shrink, pays on arrival and gives the coin back to its pool. Drop undoes what the flight changed
 * (parent, position, scale) and switches the object off, so Awake must have recorded the starting
 * scale first.
 */
#include "game/presentation/effects/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "game/presentation/effects/PoolManager.h"

namespace Game {

void Coin::Awake() {
    image = GetComponent<Engine::Ui::Image>();
    rect = GetComponent<Engine::Ui::RectTransform>();
    localScale = GetTransform().LocalScale();
}

void Coin::SetLocalPosition(const Engine::Vec3& p) {
    localPosition = p;
    if (Engine::Ui::RectTransform* r = rect.Get())
        r->anchoredPosition = Engine::Vec2(p.x, -p.y);
    else
        GetTransform().SetLocalPosition(p);
}

void Coin::Build(const Engine::Vec3& pos, const Engine::Vec3& target, int amount, bool spread,
                 PoolManager* pool, bool useGravity, ScoreAction onScoreAction,
                 const Engine::ImagePtr& coinSprite) {
    addAmount = amount;
    targetPos = target;
    startPos = pos;
    // The link from the previous use must go first, or a reused coin could pay through an old
    // handler.
    onScoreLink.Disconnect();
    if (onScoreAction) onScoreLink = OnCoinScored.Connect(std::move(onScoreAction));
    poolManager = pool;
    if (coinSprite) {
        if (Engine::Ui::Image* img = image.Get()) img->sprite = coinSprite;
    }
    const float m = spread ? -2.0f : -1.0f;
    vel.x = 2.0f * Engine::Random::Range(m, -m);
    vel.y = 2.0f * Engine::Random::Range(m, -m);
    SetLocalPosition(pos);
    delay = Engine::Random::Range(FallDelayMin, FallDelayMax);
    // The random draws above happen either way; without gravity they are discarded and the flight
    // begins on the next Update.
    if (!useGravity) {
        delay = 0.0f;
        vel = Engine::Vec2(0.0f);
    }
    // A reused coin would otherwise fly from where its first burst left it.
    startPosSet = false;
    animTimer = 0.0f;
}

void Coin::Update() {
    const float dt = Engine::Time::DeltaTime();
    // The delay counts down at 5 per second, so a drawn value of 0.5 to 1.5 gives a fall of 0.1 to
    // 0.3 seconds.
    delay -= DelayRate * dt;
    if (delay > 0.0f) {
        vel.y -= Gravity * dt;
        SetLocalPosition(localPosition + Engine::Vec3(vel.x, vel.y, 0.0f));
        return;
    }
    // The flight starts wherever the fall ended, which replaces the start point given to Build.
    if (!startPosSet) {
        startPos = localPosition;
        startPosSet = true;
    }
    animTimer += FlightRate * dt;
    SetLocalPosition(glm::mix(startPos, targetPos, Engine::Clamp01(animTimer)));
    if (animTimer > ShrinkFrom) {
        // At animTimer 0.925 the fraction is 0.075 / 0.15 = 0.5, so the scale is one half.
        const float k = Engine::Lerp(1.0f, 0.0f, (animTimer - ShrinkFrom) / (1.0f - ShrinkFrom));
        GetTransform().SetLocalScale(Engine::Vec3(k));
    }
    if (animTimer > 1.0f) {
        // Must run before the disconnect below, or the handler given to Build would miss the
        // payout.
        OnCoinScored.Invoke(addAmount);
        addAmount = 0;
        animTimer = 0.0f;
        onScoreLink.Disconnect();
        if (PoolManager* pool = poolManager.Get())
            pool->HideObject(this);
        else
            GetGameObject().SetActive(false);
    }
}

void Coin::Drop() {
    Engine::Transform& t = GetTransform();
    if (PoolManager* pool = poolManager.Get()) t.SetParent(&pool->GetTransform(), false);
    SetLocalPosition(Engine::Vec3(0.0f));
    t.SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(localScale);
    GetGameObject().SetActive(false);
}

}  // namespace Game
