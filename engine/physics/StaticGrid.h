#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"

namespace Engine {
class Collider;
}

namespace Engine::detail {

// The broad phase of colliders that do not move on their own: a uniform grid over the ground plane
// (X and Z; roads are long and flat). Each collider sits in every cell its bounds touch; one that
// would touch a great many cells is kept in a short list every query walks instead. Only lookups
// touch the hash map, never its iteration order, so results do not depend on it.
class StaticGrid {
public:
    explicit StaticGrid(float cellSize = 4.0f) : cell(cellSize), inv(1.0f / cellSize) {}

    struct Span {
        int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool oversize = false;
        bool operator==(const Span&) const = default;
        // Whether a query over `area` can see what is filed under this span.
        bool Reaches(const Span& area) const {
            return oversize || (x0 <= area.x1 && area.x0 <= x1 && z0 <= area.z1 && area.z0 <= z1);
        }
    };
    // Where a collider with these bounds would be filed: its cells, or the oversize list.
    Span SpanFor(const Bounds& b) const;
    void Insert(Collider* c, const Span& span);
    void Remove(Collider* c, const Span& span);

    // Calls f(Collider*) for every collider filed in the cells `b` touches and for the oversize ones;
    // a collider may come more than once. Returns false (calling nothing) when `b` covers too many
    // cells to be worth it: the caller then walks every static collider.
    template <class F>
    bool Query(const Bounds& b, F&& f) const {
        Span s;
        if (!CellsOf(b, s) || static_cast<int64_t>(s.x1 - s.x0 + 1) * (s.z1 - s.z0 + 1) > MaxQueryCells)
            return false;
        for (Collider* c : oversize) f(c);
        for (int32_t x = s.x0; x <= s.x1; ++x)
            for (int32_t z = s.z0; z <= s.z1; ++z) {
                auto it = cells.find(Key(x, z));
                if (it == cells.end()) continue;
                for (Collider* c : it->second) f(c);
            }
        return true;
    }
    size_t CellCount() const { return cells.size(); }

private:
    static constexpr int64_t MaxInsertCells = 1024;
    static constexpr int64_t MaxQueryCells = 1024;
    static constexpr size_t CellRoom = 8;
    static uint64_t Key(int32_t x, int32_t z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    }
    bool CellsOf(const Bounds& b, Span& s) const;

    float cell;
    float inv;
    using Cells = std::unordered_map<uint64_t, std::vector<Collider*>>;
    Cells cells;
    // Nodes of cells that emptied, kept for the next new cell: a collider moving along the road
    // leaves cells behind and enters new ones without allocating.
    std::vector<Cells::node_type> spare;
    std::vector<Collider*> oversize;
};

}  // namespace Engine::detail
