#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/TweenPool.h"

namespace Engine {

namespace {

// The systems alive now, with their serials: a handle that outlived its World must not reach into
// freed memory, nor into a new system that happens to sit at the same address.
struct LiveSystem {
    TweenSystem* system;
    uint64_t serial;
};
std::vector<LiveSystem>& LiveSystems() {
    static std::vector<LiveSystem> live;
    return live;
}
uint64_t nextSerial = 1;

}  // namespace

TweenSystem::TweenSystem() : pool(std::make_unique<detail::TweenPool>()), serial(nextSerial++) {
    LiveSystems().push_back({this, serial});
}

TweenSystem::~TweenSystem() {
    auto& live = LiveSystems();
    live.erase(
        std::remove_if(live.begin(), live.end(), [this](const LiveSystem& s) { return s.system == this; }),
        live.end());
    // The World is closing: its objects are gone already, so the tweens go without callbacks.
    pool.reset();
}

TweenSystem* TweenSystem::Resolve(const TweenId& id) {
    if (!id.system) return nullptr;
    for (const LiveSystem& s : LiveSystems())
        if (s.system == id.system && s.serial == id.systemSerial) return s.system;
    return nullptr;
}

void TweenSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    pool->Update(deltaTime, unscaledDeltaTime);
}

int TweenSystem::ActiveCount() const {
    return pool->ActiveCount();
}

int TweenSystem::Kill(Object* targetOrOwner, bool complete) {
    if (!targetOrOwner) return 0;
    return pool->KillMatching(Ref<Object>(targetOrOwner), complete);
}

int TweenSystem::KillAll(bool complete) {
    return pool->KillAll(complete);
}

bool TweenSystem::IsTweening(Object* targetOrOwner) const {
    if (!targetOrOwner) return false;
    return pool->AnyMatching(Ref<Object>(targetOrOwner));
}

}  // namespace Engine
