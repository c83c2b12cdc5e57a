#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Game {

// What a level file holds once it has been read and checked. Everything is in metres: along the
// road from its start (`at`) and sideways from its centre line (`side`, positive to the right).

// CostumePreview: the try-on gate, shown only on the level where a level-end reward completes.
enum class ObjectKind { Collectable, Enemy, Obstacle, SpeedBoost, Glass, Wall, Decoration, CostumePreview };

// The eleven obstacle kinds, numbered as the player manager's obstacle types.
enum class ObstacleKind : int32_t {
    Default = 0,
    Bump = 1,
    Cylinder = 2,
    GroundSpike = 3,
    GroundSpikeTriple = 4,
    RotatorCenter = 5,
    RotatorStick = 6,
    SideSpike = 7,
    Smasher = 8,
    Stabba = 9,
    BreakableDoor = 10,
};
inline constexpr int ObstacleKindCount = 11;

// How an enemy ball moves once the player comes near.
enum class EnemyRoll { Towards, Away, None };

// Optional animation of an obstacle or decoration.
struct MoverData {
    enum class Type { None, Rotator, UpDown, Scaler, MoverAndRotator };
    Type type = Type::None;
    float speed = 0;   // degrees per second (rotator), metres per second (up-down, mover), cycles per second (scaler)
    float height = 0;  // up-down: how far it rises
    float from = 0;    // mover: sideways range relative to `side`
    float to = 0;
    float amount = 0;  // scaler: +/- fraction of the size
};

// What a decoration that follows names to mean the player's ball.
inline constexpr std::string_view FollowPlayer = "player";

struct LevelObject {
    ObjectKind kind = ObjectKind::Collectable;
    std::string path;  // "objects[3]", for messages about it later
    std::string name;  // optional; what a follower names to follow this object
    double at = 0;     // metres along its road
    float side = 0;
    std::string road;  // empty: the main road; otherwise a side road's name
    // Collectable.
    int32_t amount = 1;
    // Enemy.
    int32_t numberLevel = 1;
    int32_t damageAmount = 3;  // enemies and obstacles
    float distanceToEnable = 20;
    EnemyRoll roll = EnemyRoll::Towards;
    // Obstacle.
    ObstacleKind obstacle = ObstacleKind::Default;
    // When not empty, the obstacle stands at one of these sideways offsets, picked at random when
    // the level is made (`side` is then the first of them).
    std::vector<float> sideChoices;
    float width = 0;  // across the road; 0 until resolved to the kind's default
    // Speed booster.
    float duration = 2;
    // Decoration.
    std::string shape;
    float size = 1;
    MoverData mover;
    // A decoration that follows: `FollowPlayer` or another object's name; it keeps `offset` (metres,
    // on the world's axes) from what it follows instead of standing at `at` and `side`.
    std::string follow;
    Engine::Vec3 offset{0};
};

// A side road leaves the main road where its first point lies on it and rejoins it where its last
// point does. The ball takes it by being on the branch's half of the main road within `branchWindow`
// metres past the branch point; it comes back over the last `mergeWindow` metres of the side road.
enum class BranchSide { Left, Right };

struct SideRoadData {
    std::string name;
    std::string path;                    // "sideRoads[1]", for messages about it later
    std::string pointsField = "points";  // or "along", as the file gave them
    float width = 3;
    std::vector<Engine::Vec3> points;
    double length = 0;
    BranchSide branchFrom = BranchSide::Left;
    double branchWindow = 6;  // metres along the main road
    double mergeWindow = 4;   // metres at the side road's end
    double branchAt = 0;      // metres along the main road, where the first point projects
    double mergeAt = 0;       // metres along the main road, where the last point projects
};

// A stretch of the main road laid with rails: between `from` and `to` (metres along the main road)
// the ball is a free physics body rolling on them.
struct RailwayData {
    std::string path;  // "railways[0]"
    double from = 0;
    double to = 0;
};

struct LevelLook {
    Engine::Color road{0.96f, 0.95f, 0.92f, 1};
    Engine::Color side{0.35f, 0.38f, 0.48f, 1};
    Engine::Color sideRoad{0.90f, 0.90f, 0.86f, 1};
    Engine::Color sideRoadSide{0.30f, 0.33f, 0.42f, 1};
    Engine::Color sideRoadSecondSide{0.25f, 0.27f, 0.35f, 1};
    Engine::Color fog{0.62f, 0.83f, 1.0f, 1};
    // The land the road runs over, beside and below it: a soft meadow green, darker than any road.
    Engine::Color ground{0.48f, 0.72f, 0.42f, 1};
    Engine::Color skyTop{0.35f, 0.60f, 0.95f, 1};
    Engine::Color skyHorizon{0.75f, 0.88f, 1.0f, 1};
    Engine::Color skyBottom{0.95f, 0.95f, 1.0f, 1};
};

struct LevelData {
    std::string file;        // as given to the loader, for messages
    std::string id;          // the file name without ".json", e.g. "003"
    std::string prefabName;  // "Level/" + id
    std::string name;        // "Level 3"
    float minPlayerLevel = 1;
    float maxPlayerLevel = 60;
    float roadWidth = 6;
    std::vector<Engine::Vec3> roadPoints;
    double roadLength = 0;
    std::vector<LevelObject> objects;  // in file order
    std::vector<SideRoadData> sideRoads;
    std::vector<RailwayData> railways;
    double bonusAt = 0;  // where the bonus section attaches; the road's end unless authored
    LevelLook look;

    const LevelObject* FindObject(std::string_view objectName) const {
        for (const auto& o : objects)
            if (!o.name.empty() && o.name == objectName) return &o;
        return nullptr;
    }

    const SideRoadData* FindSideRoad(std::string_view roadName) const {
        for (const auto& r : sideRoads)
            if (r.name == roadName) return &r;
        return nullptr;
    }
};

std::string_view ObjectKindName(ObjectKind kind);
std::string_view ObstacleKindName(ObstacleKind kind);
// The design's component class for each obstacle kind ("RotatorStickObstacle").
std::string ObstacleClassName(ObstacleKind kind);

}  // namespace Game
