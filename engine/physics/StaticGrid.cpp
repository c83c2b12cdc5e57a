#include "engine/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

namespace Engine::detail {

namespace {
constexpr float Limit = 1.0e6f;  // cells beyond this many from the origin share the edge cell
int32_t CellCoord(float v) {
    return static_cast<int32_t>(std::clamp(std::floor(v), -Limit, Limit));
}
}  // namespace

bool StaticGrid::CellsOf(const Bounds& b, Span& s) const {
    if (!std::isfinite(b.min.x) || !std::isfinite(b.min.z) || !std::isfinite(b.max.x) ||
        !std::isfinite(b.max.z))
        return false;
    s.x0 = CellCoord(b.min.x * inv);
    s.z0 = CellCoord(b.min.z * inv);
    s.x1 = CellCoord(b.max.x * inv);
    s.z1 = CellCoord(b.max.z * inv);
    return true;
}

StaticGrid::Span StaticGrid::SpanFor(const Bounds& b) const {
    Span s;
    if (!CellsOf(b, s) || static_cast<int64_t>(s.x1 - s.x0 + 1) * (s.z1 - s.z0 + 1) > MaxInsertCells) {
        s = Span{};
        s.oversize = true;
    }
    return s;
}

void StaticGrid::Insert(Collider* c, const Span& s) {
    if (s.oversize) {
        oversize.push_back(c);
        return;
    }
    for (int32_t x = s.x0; x <= s.x1; ++x)
        for (int32_t z = s.z0; z <= s.z1; ++z) {
            const uint64_t key = Key(x, z);
            auto it = cells.find(key);
            if (it == cells.end()) {
                if (spare.empty()) {
                    it = cells.try_emplace(key).first;
                    // Room for a few at once, so a node passed on from cell to cell seldom grows.
                    it->second.reserve(CellRoom);
                } else {
                    // An emptied cell's node, list room and all, becomes this one.
                    auto node = std::move(spare.back());
                    spare.pop_back();
                    node.key() = key;
                    it = cells.insert(std::move(node)).position;
                }
            }
            it->second.push_back(c);
        }
}

void StaticGrid::Remove(Collider* c, const Span& s) {
    auto drop = [c](std::vector<Collider*>& list) {
        auto it = std::find(list.begin(), list.end(), c);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (s.oversize) {
        // Keep the oversize list in insertion order: queries walk it first.
        auto it = std::find(oversize.begin(), oversize.end(), c);
        if (it != oversize.end()) oversize.erase(it);
        return;
    }
    for (int32_t x = s.x0; x <= s.x1; ++x)
        for (int32_t z = s.z0; z <= s.z1; ++z) {
            auto it = cells.find(Key(x, z));
            if (it == cells.end()) continue;
            drop(it->second);
            if (it->second.empty()) spare.push_back(cells.extract(it));
        }
}

}  // namespace Engine::detail
