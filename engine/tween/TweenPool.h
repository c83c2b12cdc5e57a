#pragma once

// The storage and playback of every tween of one TweenSystem. Records live in fixed-size chunks
// that never move, so a callback may create tweens (they wait for the next pass) or kill them
// (their slot is recycled only at the start of the next pass) while the pool is being walked.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenRecord.h"

namespace Engine {
class Object;
}

namespace Engine::detail {

class TweenPool {
public:
    static constexpr uint32_t ChunkSize = 256;

    TweenPool();
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // A new active record, playing, with the given kind; it first moves on the next update pass.
    uint32_t Allocate(TweenKind kind, float duration);
    TweenRecord& Hot(uint32_t index) { return chunks[index / ChunkSize]->hot[index % ChunkSize]; }
    TweenCold& Cold(uint32_t index) { return chunks[index / ChunkSize]->cold[index % ChunkSize]; }
    // The active record with this generation, or null.
    TweenRecord* Find(uint32_t index, uint32_t generation);

    void Update(float deltaTime, float unscaledDeltaTime);

    void Kill(uint32_t index, bool complete);
    void Complete(uint32_t index);
    void Restart(uint32_t index, bool includeDelay);
    void ApplyFrom(uint32_t index);
    bool AddToSequence(uint32_t sequence, uint32_t child, double at);
    bool AddCallbackToSequence(uint32_t sequence, double at, TweenCallback callback);
    bool AddIntervalToSequence(uint32_t sequence, double seconds);

    int KillMatching(const Ref<Object>& targetOrOwner, bool complete);
    int KillAll(bool complete);
    bool AnyMatching(const Ref<Object>& targetOrOwner);
    int ActiveCount() const { return activeTopLevel; }

private:
    struct Chunk {
        std::array<TweenRecord, ChunkSize> hot;
        std::array<TweenCold, ChunkSize> cold;
    };

    void Step(uint32_t index, float deltaTime);
    void GoTo(uint32_t index, double position, bool callbacks);
    bool Startup(uint32_t index);
    void Apply(uint32_t index);
    void ApplyValue(uint32_t index, int64_t loop, float eased);
    void ApplySequence(uint32_t index, bool jump);
    void Sweep(uint32_t sequence, double from, double to);
    void Rewind(uint32_t sequence);
    void RewindChild(uint32_t child);
    void ChildGoTo(uint32_t child, double local);
    void CompleteInternal(uint32_t index);
    void KillInternal(uint32_t index);
    bool Fire(uint32_t index, TweenCallback TweenCold::*which, uint32_t generation, uint32_t revision);
    bool Alive(uint32_t index, uint32_t generation) { return Hot(index).generation == generation; }
    bool Alive(uint32_t index, uint32_t generation, uint32_t revision) {
        const TweenRecord& r = Hot(index);
        return r.generation == generation && r.revision == revision;
    }
    bool TargetGone(const TweenRecord& r) const;
    float Eased(uint32_t index, float t);
    void ReleasePending();

    std::vector<std::unique_ptr<Chunk>> chunks;
    uint32_t used = 0;
    std::vector<uint32_t> freeList;
    std::vector<uint32_t> pendingRelease;
    std::vector<uint32_t> releasing;
    int activeTopLevel = 0;
    uint32_t pass = 0;
    bool updating = false;
};

}  // namespace Engine::detail
