#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystemUpdater.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// Below this a duration would make a looping system spin without advancing.
constexpr float MinDuration = 0.01f;

// Particle lists of systems gone, kept for the next system that plays: a pickup's burst is made
// with its level and first plays when it is picked up, and would otherwise ask the heap then, in
// the middle of a run, for a list just like the one the previous pickup's burst let go. A few
// modest lists are kept, so what stays reserved is small.
class SpareParticleLists {
public:
    static constexpr size_t MaxLists = 32;
    static constexpr size_t MaxCapacity = 512;

    SpareParticleLists() { lists.reserve(MaxLists); }
    ~SpareParticleLists() { closed = true; }
    SpareParticleLists(const SpareParticleLists&) = delete;
    SpareParticleLists& operator=(const SpareParticleLists&) = delete;

    static SpareParticleLists* Get() {
        if (closed) return nullptr;  // the program is ending: systems still going free their own
        static thread_local SpareParticleLists spares;
        return &spares;
    }

    void Give(std::vector<Particle>& list) {
        if (list.capacity() == 0 || list.capacity() > MaxCapacity) return;
        list.clear();
        if (lists.size() < MaxLists) {
            lists.push_back(std::move(list));
            return;
        }
        // Full: keep the larger list of the smallest kept one and this.
        auto smallest = std::min_element(lists.begin(), lists.end(), ByCapacity);
        if (smallest->capacity() < list.capacity()) std::swap(*smallest, list);
    }

    // Swaps in the smallest kept list that holds `count`; false if none does.
    bool Take(std::vector<Particle>& list, size_t count) {
        auto best = lists.end();
        for (auto it = lists.begin(); it != lists.end(); ++it)
            if (it->capacity() >= count && (best == lists.end() || it->capacity() < best->capacity()))
                best = it;
        if (best == lists.end()) return false;
        list.clear();
        std::swap(*best, list);
        if (best->capacity() == 0) {
            if (best != lists.end() - 1) *best = std::move(lists.back());
            lists.pop_back();
        }
        return true;
    }

private:
    static bool ByCapacity(const std::vector<Particle>& a, const std::vector<Particle>& b) {
        return a.capacity() < b.capacity();
    }
    static inline thread_local bool closed = false;
    std::vector<std::vector<Particle>> lists;
};

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (SpareParticleLists* spares = SpareParticleLists::Get()) spares->Give(particles);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    useAutoRandomSeed = false;
    randomSeed = seed;
    rng.InitState(seed);
}

void ParticleSystem::Awake() {
    if (useAutoRandomSeed) randomSeed = World::Current().System<ParticleSystemUpdater>().NextAutoSeed();
    rng.InitState(randomSeed);
}

void ParticleSystem::OnEnable() {
    ticket = RegisteredSet<ParticleSystem>::NewTicket();
    World::Current().System<ParticleSystemUpdater>().Register(this, ticket);
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A deactivated effect is put away, not finished: no stop action, and it starts afresh when
    // it comes back (pooled effects rely on that).
    ticket = 0;
    particles.clear();
    playing = emitting = paused = finishPending = false;
    delayLeft = 0.0f;
}

template <class F>
void ParticleSystem::ForFamily(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // Play, Stop and the rest run on every pickup and hit: a list of the family each time would
    // ask the heap each time.
    auto walk = [&f](auto& self, GameObject& go) -> void {
        if (!go.ActiveInHierarchy()) return;
        for (const auto& c : go.Components()) {
            if (c->IsDestroying()) continue;
            if (auto* s = dynamic_cast<ParticleSystem*>(c.get())) f(*s);
        }
        for (Transform* child : go.GetTransform().Children()) {
            GameObject& g = child->GetGameObject();
            if (!g.IsDestroying()) self(self, g);
        }
    };
    walk(walk, GetGameObject());
}

int ParticleSystem::PeakParticleCount() const {
    const int cap = std::max(0, main.maxParticles);
    const MinMaxFloat& life = main.startLifetime;
    const double longest = std::max(0.0f, life.random ? std::max(life.min, life.max) : life.min);
    if (!emission.enabled || !std::isfinite(longest)) return 0;
    const double duration = std::max(MinDuration, main.duration);
    // A looping system has the bursts of every cycle its longest-lived particle spans alive at once.
    const double cyclesAlive = main.looping ? std::ceil(longest / duration) + 1.0 : 1.0;
    double peak = 0.0;
    for (const auto& b : emission.bursts)
        peak += static_cast<double>(std::max(0, b.count)) * std::max(1, b.cycles) * cyclesAlive;
    if (emission.rateOverTime > 0.0f && std::isfinite(emission.rateOverTime))
        peak += std::ceil(static_cast<double>(emission.rateOverTime) *
                          (main.looping ? longest : std::min(longest, duration))) +
                2.0;
    return static_cast<int>(std::min(peak, static_cast<double>(cap)));
}

void ParticleSystem::Rewind() {
    if (!Enabled() || !GetGameObject().ActiveInHierarchy() || IsDestroying()) return;
    particles.clear();
    playing = emitting = paused = finishPending = false;
    time = delayLeft = 0.0f;
    rateAccumulator = 0.0;
    // What waking and enabling a new copy does, in that order.
    ParticleSystem::Awake();
    ParticleSystem::OnEnable();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (SelfAlive()) return true;
    if (!withChildren) return false;
    // The same systems GetComponentsInChildren would list, walked in place: a finished effect
    // asks this every frame while it waits for its children, and a list each time adds up.
    auto anyOther = [this](auto& self, const GameObject& go) -> bool {
        if (!go.ActiveInHierarchy()) return false;
        for (const auto& c : go.Components()) {
            if (c->IsDestroying()) continue;
            if (const auto* s = dynamic_cast<const ParticleSystem*>(c.get());
                s && s != this && s->SelfAlive())
                return true;
        }
        for (const Transform* child : go.GetTransform().Children()) {
            const GameObject& g = child->GetGameObject();
            if (!g.IsDestroying() && self(self, g)) return true;
        }
        return false;
    };
    return anyOther(anyOther, GetGameObject());
}

void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& ps) {
        ParticleSystem* s = &ps;
        if (s->paused) {
            s->paused = false;
            return;
        }
        if (s->playing) return;
        const size_t peak = static_cast<size_t>(s->PeakParticleCount());
        if (s->particles.capacity() < peak) {
            SpareParticleLists* spares = SpareParticleLists::Get();
            // A spare list comes empty: only a list with nothing alive in it is swapped.
            if (!(s->particles.empty() && spares && spares->Take(s->particles, peak)))
                s->particles.reserve(peak);
        }
        s->playing = true;
        s->emitting = true;
        s->time = 0.0f;
        s->delayLeft = std::max(0.0f, s->main.startDelay);
        s->rateAccumulator = 0.0;
        s->finishPending = true;
        if (s->useAutoRandomSeed)
            s->randomSeed = World::Current().System<ParticleSystemUpdater>().NextAutoSeed();
        s->rng.InitState(s->randomSeed);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForFamily(withChildren, [clear](ParticleSystem& s) {
        s.playing = s.emitting = s.paused = false;
        s.delayLeft = 0.0f;
        if (clear) s.particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& s) {
        if (s.playing) s.paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& s) { s.particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

Vec3 ParticleSystem::ParticleWorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSimulationSpace::Local ? GetTransform().TransformPoint(p.position)
                                                                  : p.position;
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles.size()) >= std::max(0, main.maxParticles)) return;
    const float lifetime = main.startLifetime.Sample(rng);
    if (!(lifetime > 0.0f)) return;

    Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
        const float radius = std::max(0.0f, shape.radius);
        switch (shape.shape) {
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                const Vec3 p = rng.InsideUnitSphere();
                pos = p * radius;
                dir = glm::length(p) > 1e-6f ? glm::normalize(p) : rng.OnUnitSphere();
                if (shape.shape == ParticleShapeType::Hemisphere) {
                    pos.z = std::fabs(pos.z);
                    dir.z = std::fabs(dir.z);
                }
                break;
            }
            case ParticleShapeType::Cone: {
                const Vec2 d = rng.InsideUnitCircle();
                pos = Vec3(d * radius, 0.0f);
                const float spread = std::tan(Clamp(shape.angle, 0.0f, 89.0f) * Deg2Rad);
                dir = glm::normalize(Vec3(d.x * spread, d.y * spread, 1.0f));
                break;
            }
            case ParticleShapeType::Box: {
                // One draw per statement, last axis first: see RandomStream::InsideUnitCircle.
                const float z = rng.Value() - 0.5f;
                const float y = rng.Value() - 0.5f;
                const float x = rng.Value() - 0.5f;
                pos = Vec3(x, y, z) * shape.boxSize;
                break;
            }
        }
        if (shape.rotation != Vec3(0.0f)) {
            const Quat r = QuatFromEuler(shape.rotation);
            pos = r * pos;
            dir = r * dir;
        }
        pos += shape.position;
    }

    Particle p;
    p.lifetime = lifetime;
    p.velocity = dir * main.startSpeed.Sample(rng);
    p.position = pos;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(p.velocity);
    }
    p.startSize = p.size = main.startSize.Sample(rng);
    p.startColor = p.color = main.startColor.Sample(rng);
    p.rotation = main.startRotation.Sample(rng);
    p.angularVelocity =
        rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.Sample(rng) : 0.0f;
    if (sizeOverLifetime.enabled) p.size = p.startSize * sizeOverLifetime.size.Evaluate(0.0f);
    if (colorOverLifetime.enabled) p.color = p.startColor * colorOverLifetime.color.Evaluate(0.0f);
    particles.push_back(p);
}

void ParticleSystem::EmitOverRange(float from, float to, float emitSeconds) {
    if (!emission.enabled) return;
    if (emission.rateOverTime > 0.0f && std::isfinite(emission.rateOverTime)) {
        rateAccumulator += static_cast<double>(emission.rateOverTime) * static_cast<double>(emitSeconds);
        // The small allowance keeps 60 steps of 1/6 particle from summing to 9.9999 and losing one.
        const double whole = std::floor(rateAccumulator + 1e-6);
        rateAccumulator = std::max(0.0, rateAccumulator - whole);
        Emit(static_cast<int>(std::min(whole, 1.0e6)));
    }
    for (const auto& b : emission.bursts) {
        const int cycles = std::max(1, b.cycles);
        for (int c = 0; c < cycles; ++c) {
            const float at = b.time + static_cast<float>(c) * std::max(0.0f, b.repeatInterval);
            if (from <= at && at < to) Emit(b.count);
        }
    }
}

void ParticleSystem::Step(float deltaSeconds, bool looks) {
    if (paused || !(deltaSeconds >= 0.0f) || !std::isfinite(deltaSeconds)) return;
    if (!playing && particles.empty() && !finishPending) return;
    const float dt = deltaSeconds * std::max(0.0f, main.simulationSpeed);

    // Live particles first, so the ones born this step start at age 0.
    if (!particles.empty() && !looks) {
        // Only ages: they alone decide which particles live on, and so when the system is done.
        size_t out = 0;
        for (size_t i = 0; i < particles.size(); ++i) {
            Particle& p = particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            if (out != i) particles[out] = p;
            ++out;
        }
        particles.resize(out);
    } else if (!particles.empty()) {
        Vec3 gravity = Gravity * main.gravityModifier;
        if (main.simulationSpace == ParticleSimulationSpace::Local && gravity != Vec3(0.0f))
            gravity = GetTransform().InverseTransformDirection(gravity);
        const float keep =
            velocityDamping.enabled ? std::pow(Clamp01(1.0f - velocityDamping.drag), dt) : 1.0f;
        size_t out = 0;
        for (size_t i = 0; i < particles.size(); ++i) {
            Particle p = particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.velocity = (p.velocity + gravity * dt) * keep;
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
            const float n = p.NormalizedAge();
            if (sizeOverLifetime.enabled) p.size = p.startSize * sizeOverLifetime.size.Evaluate(n);
            if (colorOverLifetime.enabled) p.color = p.startColor * colorOverLifetime.color.Evaluate(n);
            particles[out++] = p;
        }
        particles.resize(out);
    }

    if (playing && emitting) {
        float left = dt;
        if (delayLeft > 0.0f) {
            const float used = std::min(left, delayLeft);
            delayLeft -= used;
            left -= used;
        }
        const float duration = std::max(MinDuration, main.duration);
        for (int guard = 0; left > 0.0f && emitting && guard < 1000; ++guard) {
            const float span = std::min(left, duration - time);
            EmitOverRange(time, time + span, span);
            time += span;
            left -= span;
            if (time >= duration) {
                if (main.looping) {
                    time = 0.0f;
                } else {
                    time = duration;
                    emitting = false;
                }
            }
        }
    }

    if (playing && !emitting && particles.empty()) playing = false;
    if (finishPending && !SelfAlive() && !IsAlive(true)) Finish();
}

void ParticleSystem::Finish() {
    finishPending = false;
    playing = emitting = false;
    switch (main.stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Destroy:
            World::Current().Destroy(&GetGameObject());
            break;
        case ParticleStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleStopAction::Callback:
            OnStopped.Invoke(*this);
            break;
    }
}

}  // namespace Engine
