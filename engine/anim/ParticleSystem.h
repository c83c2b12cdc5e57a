#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Particle.h"
#include "engine/anim/ParticleModules.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Random.h"

namespace Engine {

// A particle emitter and its simulation (drawing comes from a renderer reading Particles()). The
// ParticleSystemUpdater steps every enabled system once a frame in the animate phase.
//
// Life: Play starts the clock (after startDelay). A one-shot system emits for `duration` seconds, a
// looping one until Stop. A system is alive while it may still emit or has live particles; once it
// is neither it has finished, and its stopAction runs: Destroy destroys its object (children too),
// Disable deactivates the object, Callback raises OnStopped. Finishing waits for the particles of
// child systems as well, so destroying the parent never cuts a child effect short.
//
// Randomness comes from the system's own stream: with useAutoRandomSeed off, each Play from a stopped
// state reseeds it with randomSeed, so the same settings give the same particles every run.
//
// Simulation space: Local particles live in the Transform's frame and move with it; World particles
// are placed through the Transform when emitted and then stay where they are in the world.
class ParticleSystem : public Component {
public:
    // Gravity the gravityModifier scales, in world space.
    static inline Vec3 Gravity{0.0f, -9.81f, 0.0f};

    ParticleSystem() = default;
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleRotationOverLifetimeModule rotationOverLifetime;
    ParticleVelocityDampingModule velocityDamping;

    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;
    // Turns auto seeding off and reseeds the stream now.
    void SetRandomSeed(uint32_t seed);

    void Play(bool withChildren = true);
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits now, whether or not the system is playing.
    void Emit(int count);

    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    bool IsEmitting() const { return playing && !paused && emitting; }
    bool IsStopped() const { return !playing && particles.empty(); }
    bool IsAlive(bool withChildren = true) const;

    // Seconds into the current cycle (0 during the start delay).
    float Time() const { return time; }
    const std::vector<Particle>& Particles() const { return particles; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    Vec3 ParticleWorldPosition(const Particle& p) const;

    // Raised when the system finishes with stopAction Callback.
    Event<ParticleSystem&> OnStopped;

    // One simulation step; the updater calls it with the frame time. Without `looks` the step
    // keeps only what the game can observe of the system: the clock, emission (with every random
    // draw it makes), each particle's age and death, and finishing with its stop action. Where
    // living particles are, how fast they fly, their size, colour and spin stay as they were born,
    // for when nothing draws them.
    void Step(float deltaSeconds, bool looks = true);

    // For effect pools: puts an enabled system back as a newly made one starts. Its particles and
    // clock go, it takes the seed a new system takes when it wakes, joins the end of the update
    // order and plays if it plays on awake, so a reused effect plays exactly as a new copy would
    // (the auto seeds are drawn in the same order). Call it on each system of the effect in
    // hierarchy order, as waking visits them.
    void Rewind();

    // How many particles this system can hold at once with its settings (never above
    // maxParticles); Play reserves that much, so emitting does not grow the list.
    int PeakParticleCount() const;

    uint64_t RegistrationTicket() const { return ticket; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Calls f on this system, or with children on every active system below it too, in hierarchy
    // order (the systems GetComponentsInChildren lists), walking in place.
    template <class F>
    void ForFamily(bool withChildren, F&& f);
    bool SelfAlive() const { return (playing && (emitting || delayLeft > 0.0f)) || !particles.empty(); }
    void EmitOne();
    void EmitOverRange(float from, float to, float emitSeconds);
    void Finish();

    RandomStream rng;
    std::vector<Particle> particles;
    float time = 0.0f;
    float delayLeft = 0.0f;
    double rateAccumulator = 0.0;
    bool playing = false;
    bool emitting = false;
    bool paused = false;
    bool finishPending = false;  // played since the last finish; the stop action has yet to run
    uint64_t ticket = 0;
};

}  // namespace Engine
