#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/StaticGrid.h"

using namespace Engine;
using Engine::detail::StaticGrid;

namespace {

Bounds Around(float x, float z, float half = 0.5f) {
    return Bounds{Vec3(x - half, 0.0f, z - half), Vec3(x + half, 1.0f, z + half)};
}

std::vector<Collider*> Found(const StaticGrid& grid, const Bounds& area) {
    std::vector<Collider*> out;
    EXPECT_TRUE(grid.Query(area, [&](Collider* c) { out.push_back(c); }));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Colliders moving from cell to cell: the cells they leave hand their storage to the cells they
// enter, and every query still finds exactly what is filed where it looks.
TEST(StaticGridTest, CellsLeftBehindAreReusedForNewOnesWithoutMixingUp) {
    World world;
    std::array<Collider*, 3> c{};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = world.CreateObject("Box")->AddComponent<BoxCollider>(Vec3(1.0f));
    StaticGrid grid(4.0f);
    struct Place {
        Collider* who;
        float x, z;
    };
    std::vector<Place> filed;
    auto file = [&](Collider* who, float x, float z) {
        grid.Insert(who, grid.SpanFor(Around(x, z)));
        filed.push_back({who, x, z});
    };
    auto unfile = [&](Collider* who) {
        auto it = std::find_if(filed.begin(), filed.end(), [&](const Place& p) { return p.who == who; });
        ASSERT_NE(it, filed.end());
        grid.Remove(who, grid.SpanFor(Around(it->x, it->z)));
        filed.erase(it);
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // Every cell the colliders have been in, or might wrongly still be found in.
        for (float x : {2.0f, 22.0f, 42.0f, 62.0f, 82.0f})
            for (float z : {2.0f, 22.0f, 42.0f}) {
                std::vector<Collider*> expected;
                for (const Place& p : filed)
                    if (p.x == x && p.z == z) expected.push_back(p.who);
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(Found(grid, Around(x, z, 0.1f)), expected) << "at " << x << ", " << z;
            }
    };

    file(c[0], 2, 2);
    file(c[1], 2, 2);
    file(c[2], 22, 2);
    check("filed");
    EXPECT_EQ(grid.CellCount(), 2u);
    // Walk them along the road: each move empties one cell and fills another.
    const std::vector<Place> moves = {{c[0], 42, 2},  {c[1], 42, 22}, {c[2], 62, 42}, {c[0], 82, 2},
                                      {c[1], 2, 2},   {c[2], 22, 2},  {c[0], 42, 22}, {c[2], 82, 42}};
    for (const Place& m : moves) {
        unfile(m.who);
        file(m.who, m.x, m.z);
        check("moved");
    }
    EXPECT_EQ(grid.CellCount(), 3u);  // emptied cells are gone from the map
    for (Collider* who : c) unfile(who);
    check("all gone");
    EXPECT_EQ(grid.CellCount(), 0u);
}

}  // namespace
