/*
 * Checks whether a level can be won by rolling a simulated ball along a route and letting it pick
 * the best lane at each row of objects. Objects first become footprints, a stretch across the road
 * and a place along it, and RouteMap turns that place into route metres so that main and side road
 * objects sort on one axis. WalkGreedyPath groups the footprints into rows, tries lanes with
 * TryLane and carries the level, lane and clock on to the next row. WalkEveryRoute repeats the
 * walk for different side road choices and obstacle layouts.
 */
#include "game/content/PathChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include "engine/math/Saturating.h"
#include "game/content/ContentTuning.h"
#include "game/content/LevelLimits.h"

namespace Game {
namespace {

// Points into the level's object list, so the level must outlive it. MakeFootprint sets `at` in
// metres of the object's own road; WalkGreedyPath replaces it with route metres before sorting.
struct Footprint {
    const LevelObject* object = nullptr;
    double at = 0;   // where the ball meets it, in metres of route (see RouteMap)
    int road = -1;   // -1 the main road, else the side road's index
    float left = 0;     // lateral extent, metres from the centre line
    float right = 0;
};

constexpr float RowSpan = 1.5f;       // objects this close along the road are met together
constexpr float AvoidMargin = 0.25f;  // extra room kept from anything dangerous

// Gives the whole stretch an object may cover at some moment. An obstacle 2 m wide at side 1
// covers 0 to 2; if it also slides from -1 to 3, it covers -1 to 5, since the walk does not track
// where the mover is when the ball arrives.
Footprint MakeFootprint(const LevelObject& o, const PathSettings& s) {
    Footprint f;
    f.object = &o;
    f.at = o.at;
    float half = 0.5f;
    float from = 0, to = 0;
    switch (o.kind) {
        case ObjectKind::Collectable:
            half = ContentTuning::CollectableRadius;
            break;
        case ObjectKind::Enemy:
            half = ContentTuning::EnemyRadius;
            f.at = EnemyMeetingPoint(o, s);
            break;
        case ObjectKind::Obstacle:
            half = o.width * 0.5f;
            if (o.mover.type == MoverData::Type::MoverAndRotator) {
                from = std::min(o.mover.from, o.mover.to);
                to = std::max(o.mover.from, o.mover.to);
            }
            break;
        case ObjectKind::SpeedBoost:
            half = ContentTuning::BoosterWidth * 0.5f;
            break;
        case ObjectKind::Glass:
        case ObjectKind::Wall: half = o.width * 0.5f; break;
        case ObjectKind::Decoration:
        case ObjectKind::CostumePreview: half = 0; break;
    }
    f.left = o.side + from - half;
    f.right = o.side + to + half;
    return f;
}

// The damage rule of the number level: below 5 every hit costs one level; from 5 on a hit costs
// its damage but leaves at least 1.
int32_t AfterDamage(int32_t level, int32_t damage) {
    // Level 4 hit for 3 drops to 3, while level 7 hit for 10 would be -3 and becomes 1. A hit at
    // level 1 gives 0, which ends the walk in WalkGreedyPath.
    if (level < 5) return level - 1;
    const int32_t next = Engine::SatSub(level, damage);
    return next <= 0 ? 1 : next;
}

// Widening the object by the ball's radius lets the ball count as a point. Both comparisons are
// strict, so exactly grazing an edge is no overlap: with a footprint of 1 to 2 and a radius of
// 0.5, lane 0.5 is clear.
bool Overlaps(const Footprint& f, float lane, float ballRadius) {
    return lane > f.left - ballRadius && lane < f.right + ballRadius;
}

struct LaneResult {
    bool allowed = true;
    int32_t level = 0;
    int collected = 0, eaten = 0, avoidedEnemies = 0, avoidedObstacles = 0;
    std::vector<double> boosts;  // durations taken
    std::string taken;
    std::string blocker;  // what made it forbidden
};

// Plays the row in the order given, with the level changing as it goes: at level 5 a collectable
// of +3 ahead of an enemy of 8 lets the ball eat it and reach 16, while the same enemy ahead of
// the collectable blocks the lane. Gains need a sure touch, harm just a possible one.
LaneResult TryLane(const std::vector<Footprint>& row, float lane, int32_t level) {
    LaneResult r;
    r.level = level;
    auto note = [&](const std::string& s) { r.taken += (r.taken.empty() ? "" : ", ") + s; };
    for (const Footprint& f : row) {
        const LevelObject& o = *f.object;
        // What surely touches (the smallest ball) and what might (the largest ball and a margin).
        const bool touches = Overlaps(f, lane, ContentTuning::BallMinRadius);
        const bool mayTouch = Overlaps(f, lane, ContentTuning::BallMaxRadius + AvoidMargin);
        switch (o.kind) {
            case ObjectKind::Collectable:
                if (touches) {
                    r.level = Engine::SatAdd(r.level, o.amount);
                    ++r.collected;
                    note("collectable +" + std::to_string(o.amount));
                }
                break;
            case ObjectKind::Enemy:
                if (touches && r.level >= o.numberLevel) {
                    r.level = Engine::SatAdd(r.level, o.numberLevel);
                    ++r.eaten;
                    note("enemy " + std::to_string(o.numberLevel) + " eaten");
                } else if (mayTouch && r.level < o.numberLevel) {
                    // An enemy the ball cannot eat throws it back, even in a glancing touch.
                    r.allowed = false;
                    r.blocker = o.path + " (enemy " + std::to_string(o.numberLevel) + ")";
                } else if (!mayTouch && r.level < o.numberLevel) {
                    // Counts an enemy that would have blocked the lane; an edible one passed by is
                    // not counted.
                    ++r.avoidedEnemies;
                }
                // An edible enemy only brushed may or may not be eaten; counting no gain is safe.
                break;
            case ObjectKind::Obstacle:
                if (mayTouch) {
                    if (ContentTuning::ThrowsBack(o.obstacle)) {
                        r.allowed = false;
                        r.blocker = o.path + " (" + std::string(ObstacleKindName(o.obstacle)) + ")";
                    } else {
                        r.level = AfterDamage(r.level, o.damageAmount);
                        note(std::string(ObstacleKindName(o.obstacle)) + " -" +
                             std::to_string(o.damageAmount));
                    }
                } else {
                    ++r.avoidedObstacles;
                }
                break;
            case ObjectKind::SpeedBoost:
                if (touches) {
                    r.boosts.push_back(o.duration);
                    note("boost");
                }
                break;
            case ObjectKind::Glass:
            case ObjectKind::Wall:
            case ObjectKind::Decoration:
            case ObjectKind::CostumePreview: break;
        }
        // The ball gets no further than a blocker, so the rest of the row is not played.
        if (!r.allowed) break;
    }
    return r;
}

}  // namespace

// The values are matched by position and must follow the field order of PathSettings: start level,
// ball speed, enemy speed, lane step, side road speed.
PathSettings DefaultPathSettings() {
    return PathSettings{ContentTuning::BallStartNumberLevel, ContentTuning::BallDefaultSpeed,
                        ContentTuning::EnemyBallSpeed, 0.1f, ContentTuning::BallSideSpeed};
}

namespace {

// One coordinate along the chosen route, in metres the ball would cover at its main-road speed, so
// that the walk's clock reads route metres over that speed: a side road's metres count less, as
// the ball is faster there.
class RouteMap {
public:
    RouteMap(const LevelData& level, const PathSettings& settings, uint32_t taken)
        : level(level), taken(taken) {
        // With 12 m/s on the main road and 24 m/s on side roads the scale is 0.5: 48 m of side
        // road count as 24 route metres, and 24 / 12 gives the same 2 s as 48 / 24. A side road
        // speed of 0 or less falls back to 1 and avoids the division.
        scale = settings.sideRoadSpeed > 0 ? settings.ballSpeed / settings.sideRoadSpeed : 1.0;
        for (size_t i = 0; i < level.sideRoads.size(); ++i)
            if (Taken(i))
                for (size_t j = 0; j < i; ++j)
                    if (Taken(j) && Overlap(level.sideRoads[i], level.sideRoads[j])) valid = false;
    }
    bool Valid() const { return valid; }
    // The bound on `i` comes first because shifting a 32-bit value by 32 or more is undefined.
    bool Taken(size_t i) const { return i < 32 && (taken >> i) & 1u; }
    // Whether a main-road object at `at` is met on this route (not left behind by a side road).
    bool MetOnMain(double at) const {
        for (size_t i = 0; i < level.sideRoads.size(); ++i) {
            const SideRoadData& s = level.sideRoads[i];
            // Strict at both ends: an object exactly at the branch or the merge is still met.
            if (Taken(i) && at > s.branchAt && at < s.mergeAt) return false;
        }
        return true;
    }
    // Each taken side road that has merged by `at` swaps its main-road stretch for its own scaled
    // length. With a branch at 100, a merge at 130, 48 m of side road and a scale of 0.5, main
    // metre 150 becomes 150 + 24 - 30 = 144.
    double Main(double at) const {
        double r = at;
        for (size_t i = 0; i < level.sideRoads.size(); ++i) {
            const SideRoadData& s = level.sideRoads[i];
            if (Taken(i) && s.mergeAt <= at) r += s.length * scale - (s.mergeAt - s.branchAt);
        }
        return r;
    }
    double Side(size_t road, double metres) const {
        return Main(level.sideRoads[road].branchAt) + metres * scale;
    }

private:
    static bool Overlap(const SideRoadData& a, const SideRoadData& b) {
        // A road that branches exactly where another one merges does not overlap it.
        return a.branchAt < b.mergeAt && b.branchAt < a.mergeAt;
    }
    const LevelData& level;
    uint32_t taken;
    double scale = 1.0;
    bool valid = true;
};

}  // namespace

// Multiplies the numbers of choices, so 3 and 2 choices give 6 outcomes and no choices give 1. The
// cap is applied at each step, which keeps the running product from growing without limit.
size_t RandomOutcomeCount(const LevelData& level) {
    size_t count = 1;
    for (const LevelObject& o : level.objects)
        if (!o.sideChoices.empty()) count = std::min(count * o.sideChoices.size(), LevelLimits::MaxRandomOutcomes);
    return count;
}

// Reads the outcome number as digits, one for each obstacle with choices, the first obstacle being
// the lowest digit. With 3 and 2 choices, outcome 4 picks index 4 % 3 = 1, then 4 / 3 = 1 is left
// and picks index 1 % 2 = 1.
LevelData RandomOutcome(const LevelData& level, size_t outcome, std::string* described) {
    LevelData out = level;
    std::string text;
    for (LevelObject& o : out.objects) {
        if (o.sideChoices.empty()) continue;
        const size_t pick = outcome % o.sideChoices.size();
        outcome /= o.sideChoices.size();
        o.side = o.sideChoices[pick];
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s at side %g", o.path.c_str(), static_cast<double>(o.side));
        text += (text.empty() ? "" : ", ") + std::string(buf);
    }
    if (described) *described = text;
    return out;
}

// Side roads past the eighth are never taken here, which holds the choices to 256 for each
// outcome. Choice 0, the main road alone, is always valid, so each outcome adds at least one
// report.
std::vector<PathReport> WalkEveryRoute(const LevelData& level, const PathSettings& settings) {
    std::vector<PathReport> out;
    const size_t n = std::min<size_t>(level.sideRoads.size(), 8);
    const size_t outcomes = RandomOutcomeCount(level);
    for (size_t k = 0; k < outcomes; ++k) {
        std::string described;
        const LevelData laid = outcomes > 1 ? RandomOutcome(level, k, &described) : level;
        for (uint32_t taken = 0; taken < (1u << n); ++taken) {
            if (!RouteMap(laid, settings, taken).Valid()) continue;
            out.push_back(WalkGreedyPath(laid, settings, taken));
            out.back().outcome = described;
        }
    }
    return out;
}

// The two are `distanceToEnable` apart when the roll starts. Take 30 m, a ball at 10 m/s and an
// enemy at 5 m/s: rolling towards the ball, they close at 15 m/s and meet after 2 s, 10 m before
// the enemy's place; rolling away, they close at 5 m/s and meet after 6 s, 30 m beyond it.
double EnemyMeetingPoint(const LevelObject& enemy, const PathSettings& s) {
    const double d = enemy.distanceToEnable;
    switch (enemy.roll) {
        case EnemyRoll::Towards:
            return enemy.at - s.enemySpeed * d / (s.ballSpeed + s.enemySpeed);
        case EnemyRoll::Away:
            // An enemy at least as fast as the ball is never caught. Infinity says so, and
            // WalkGreedyPath leaves such enemies out.
            if (s.ballSpeed <= s.enemySpeed) return std::numeric_limits<double>::infinity();
            return enemy.at + s.enemySpeed * d / (s.ballSpeed - s.enemySpeed);
        case EnemyRoll::None:
            return enemy.at;
    }
    return enemy.at;
}

// Runs in three stages: footprints of the objects on this route, then the best lane for each row,
// then the last stretch to the bonus section. A failure returns early with the report filled up to
// that point, so `winnable` turns true just at the very end.
PathReport WalkGreedyPath(const LevelData& level, const PathSettings& settings, uint32_t sideRoadsTaken) {
    PathReport report;
    report.sideRoadsTaken = sideRoadsTaken;
    // A walk only proves something about a road the ball can finish at a speed that gets it there.
    if (auto backwards = RoadGoesBackwards(level.roadPoints, "road.points")) {
        report.failure = *backwards;
        return report;
    }
    // Written as a negated `>` so that a NaN speed is refused too; the speed is a divisor further
    // down.
    if (!(settings.ballSpeed > 0) || !std::isfinite(level.roadLength) || !std::isfinite(level.bonusAt) ||
        level.bonusAt <= 0) {
        report.failure = "road: the ball never reaches the bonus section (length " +
                         std::to_string(level.roadLength) + " m, speed " +
                         std::to_string(settings.ballSpeed) + " m/s)";
        return report;
    }
    const RouteMap route(level, settings, sideRoadsTaken);
    if (!route.Valid()) {
        report.failure = "the chosen side roads overlap";
        return report;
    }
    std::vector<Footprint> prints;
    for (const LevelObject& o : level.objects) {
        if (o.kind == ObjectKind::Decoration || o.kind == ObjectKind::CostumePreview) continue;
        int road = -1;
        if (!o.road.empty()) {
            for (size_t i = 0; i < level.sideRoads.size(); ++i)
                if (level.sideRoads[i].name == o.road) road = static_cast<int>(i);
            // A road name that matches no side road leaves -1, and the object is left out rather
            // than put on the main road.
            if (road < 0 || !route.Taken(static_cast<size_t>(road))) continue;  // not on this route
        }
        Footprint f = MakeFootprint(o, settings);
        f.road = road;
        if (road < 0) {
            if (!std::isfinite(f.at) || f.at > level.bonusAt) {
                if (o.kind == ObjectKind::Enemy) continue;  // rolls away before the ball reaches it
            }
            // This test has to come before the conversion: branch and merge points are in
            // main-road metres, which Main replaces with route metres.
            if (!route.MetOnMain(std::isfinite(f.at) ? f.at : o.at)) continue;
            if (std::isfinite(f.at)) f.at = route.Main(f.at);
        } else {
            const double length = level.sideRoads[static_cast<size_t>(road)].length;
            if (!std::isfinite(f.at) || f.at > length) {
                if (o.kind == ObjectKind::Enemy) continue;
            }
            // An enemy rolling towards the ball may have its meeting point before the side road
            // starts; the clamp puts it at the branch.
            f.at = route.Side(static_cast<size_t>(road),
                              std::clamp(std::isfinite(f.at) ? f.at : length, 0.0, length));
        }
        prints.push_back(f);
    }
    // Through a branch's window the ball keeps to the branch's half if it takes the side road, and
    // to the other half if it does not.
    struct Window {
        double from, to;
        BranchSide side;
    };
    std::vector<Window> avoid;
    for (size_t i = 0; i < level.sideRoads.size(); ++i) {
        const SideRoadData& s = level.sideRoads[i];
        if (!route.Taken(i))
            avoid.push_back({route.Main(s.branchAt), route.Main(s.branchAt + s.branchWindow), s.branchFrom});
    }
    // A stable sort keeps objects at the same spot in the level's order, which matters because
    // TryLane applies them one after another.
    std::stable_sort(prints.begin(), prints.end(), [](const Footprint& a, const Footprint& b) { return a.at < b.at; });

    const float mainBound = ContentTuning::RoadBound(level.roadWidth);
    int32_t lvl = settings.startLevel;
    report.lowestLevel = std::numeric_limits<int32_t>::max();
    report.highestLevel = lvl;
    report.narrowestGap = level.roadWidth;
    float lane = 0;
    bool gained = false;
    // Time: distance at the default speed, less what boosters save. A boost multiplies the speed by
    // 1.5 (1.05 when another one runs) for its duration.
    double boostEndsAt = -1;  // seconds, on the run's clock
    double clock = 0, lastAt = 0;
    double speed = settings.ballSpeed;
    // Moves the clock up to `at`, splitting the stretch where a boost runs out. At 10 m/s a boost
    // of 2 s gives 15 m/s, so 45 m take 2 s for the first 30 m and 1.5 s for the remaining 15 m.
    auto advanceTo = [&](double at) {
        double remaining = at - lastAt;
        while (remaining > 1e-9) {
            if (boostEndsAt > clock) {
                const double boostedMetres = (boostEndsAt - clock) * speed;
                if (boostedMetres >= remaining) {
                    clock += remaining / speed;
                    remaining = 0;
                } else {
                    clock = boostEndsAt;
                    remaining -= boostedMetres;
                    speed = settings.ballSpeed;
                }
            } else {
                speed = settings.ballSpeed;
                clock += remaining / speed;
                remaining = 0;
            }
        }
        lastAt = at;
    };

    size_t i = 0;
    while (i < prints.size()) {
        // The span is measured from the row's first object, not from the previous one, so a chain
        // of close objects cannot grow one endless row: places 10, 11, 11.4 and 11.6 give a row of
        // three, and 11.6 starts the next.
        size_t end = i + 1;
        while (end < prints.size() && prints[end].at - prints[i].at <= RowSpan) ++end;
        std::vector<Footprint> row(prints.begin() + static_cast<std::ptrdiff_t>(i),
                                   prints.begin() + static_cast<std::ptrdiff_t>(end));
        advanceTo(row.front().at);

        const int rowRoad = row.front().road;
        const float bound =
            rowRoad < 0 ? mainBound
                        : ContentTuning::RoadBound(level.sideRoads[static_cast<size_t>(rowRoad)].width);
        float laneMin = -bound, laneMax = bound;
        if (rowRoad < 0)
            for (const Window& w : avoid)
                if (row.front().at >= w.from && row.front().at <= w.to) {
                    // Sides left of the centre line are negative, so passing a left branch means
                    // keeping to 0 or above.
                    if (w.side == BranchSide::Left)
                        laneMin = std::max(laneMin, 0.0f);
                    else
                        laneMax = std::min(laneMax, 0.0f);
                }
        LaneResult best;
        best.allowed = false;
        float bestLane = lane;
        float runStart = 0, widest = 0;
        bool inRun = false;
        std::string blocker;
        // The small addition keeps rounding from dropping the last lane: a bound of 2 m and a step
        // of 0.1 give 40, hence 41 lanes from -2 to 2. The step must be above 0.
        const int lanes = static_cast<int>(std::floor(2 * bound / settings.lateralStep + 1e-4f));
        for (int k = 0; k <= lanes; ++k) {
            const float x = -bound + static_cast<float>(k) * settings.lateralStep;
            if (x < laneMin - 1e-4f || x > laneMax + 1e-4f) continue;
            LaneResult r = TryLane(row, x, lvl);
            if (r.allowed && !inRun) {
                inRun = true;
                runStart = x;
            }
            // Each lane counts as one step wide, so allowed lanes from 1.0 to 1.4 at a step of 0.1
            // make a gap of 0.5 m.
            if (inRun) widest = std::max(widest, x - runStart + settings.lateralStep);
            if (!r.allowed) {
                inRun = false;
                if (blocker.empty()) blocker = r.blocker;
                continue;
            }
            // The level decides first. Among equals the lane nearest the ball's present one wins,
            // and two equally near lanes leave the one tried first, on the left.
            const bool better = !best.allowed || r.level > best.level ||
                                (r.level == best.level && std::abs(x - lane) < std::abs(bestLane - lane));
            if (better) {
                best = r;
                bestLane = x;
            }
        }
        if (!best.allowed) {
            report.failure = "no lane gets past " + blocker + " at " +
                             std::to_string(static_cast<int>(row.front().at)) + " m with level " +
                             std::to_string(lvl);
            report.finalLevel = lvl;
            return report;
        }
        report.narrowestGap = std::min(report.narrowestGap, widest);
        lvl = best.level;
        lane = bestLane;
        report.collected += best.collected;
        if (rowRoad >= 0) report.sideRoadCollected += best.collected;
        report.enemiesEaten += best.eaten;
        report.enemiesAvoided += best.avoidedEnemies;
        report.obstaclesAvoided += best.avoidedObstacles;
        // A first boost takes 10 m/s to 15, and a second one taken while it runs takes that to
        // 15.75. The later end counts, so a short boost does not cut a long one.
        for (double d : best.boosts) {
            const bool running = boostEndsAt > clock;
            speed *= running ? 1.05 : 1.5;
            boostEndsAt = std::max(boostEndsAt, clock + d);
        }
        report.steps.push_back(PathStep{row.front().at, lane, lvl, best.taken});
        report.highestLevel = std::max(report.highestLevel, lvl);
        // Once set, `gained` stays set, so later losses count towards the lowest level while the
        // start level does not.
        if (lvl > settings.startLevel) gained = true;
        if (gained) report.lowestLevel = std::min(report.lowestLevel, lvl);
        if (lvl <= 0) {
            report.failure =
                "the level reaches 0 at " + std::to_string(static_cast<int>(row.front().at)) + " m";
            report.finalLevel = lvl;
            return report;
        }
        i = end;
    }
    advanceTo(route.Main(level.bonusAt));
    report.seconds = clock;
    report.finalLevel = lvl;
    // The ball never rose above its start level, so the placeholder maximum gives way to the final
    // level.
    if (report.lowestLevel == std::numeric_limits<int32_t>::max()) report.lowestLevel = lvl;
    report.winnable = true;
    return report;
}

}  // namespace Game
