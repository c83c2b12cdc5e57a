#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game {

// Copies of one-shot particle effects kept per prefab and played again, so a pickup or a hit in
// the middle of a run builds nothing and destroys nothing. A copy that has played out stays where
// it is, stopped and empty (it costs its systems a look each frame), until it is asked for again.
//
// A reused copy plays exactly as a new one: back to the pose its prefab gave it, every system
// rewound in hierarchy order so the auto seeds are drawn as a new copy draws them, and its systems
// and renderers at the end of the update and draw order, where a new copy's would be. Copies made
// ahead of time sleep under an inactive holder: they wake (and take their seeds) at first use,
// when a new copy would.
//
// Each prefab keeps at most MaxCopies; while all of them play, one more is made and destroyed
// when it has played out. Copies destroyed from outside (with their parent, say) are forgotten.
class EffectPool {
public:
    static constexpr int MaxCopies = 12;

    EffectPool() = default;
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    // Builds up to `count` sleeping copies of the prefab under `holder`, which must be inactive.
    void Prewarm(const std::string& prefab, int count, Engine::Transform& holder);

    // The prefab playing from its start under `parent`, as Engine::Instantiate(prefab, parent)
    // would make it. Null when the prefab cannot be built. A prefab without a particle system on
    // its root is not pooled: it is made new and destroys itself once played out.
    Engine::GameObject* Spawn(const std::string& prefab, Engine::Transform& parent);

    // For the owner's end: copies still playing finish and then destroy themselves, idle and
    // sleeping ones are destroyed now, and the pool forgets them all.
    void Release();

    int CopyCount(const std::string& prefab) const;
    // Copies that would be handed out now without building anything.
    int FreeCount(const std::string& prefab) const;

private:
    struct Copy {
        Engine::Ref<Engine::GameObject> object;
        Engine::Ref<Engine::ParticleSystem> system;
        Engine::Vec3 position{0.0f};
        Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Vec3 scale{1.0f};
        bool sleeping = false;
    };
    static bool Usable(const Copy& c);
    static bool Free(const Copy& c);
    static Copy Keep(Engine::GameObject& go, Engine::ParticleSystem& root, bool sleeping);
    static void Replay(Copy& c, Engine::Transform& parent);

    std::unordered_map<std::string, std::vector<Copy>> pools;
};

}  // namespace Game
