/*
 * Turns the text of a level file into a LevelData, or into a list of errors and no level.
 * LoadLevelFile reads the text, ParseLevel bounds its size, and a fresh LevelParser reads the
 * sections in a fixed order. Later sections lean on earlier ones: side roads need the main road's
 * curve, objects need the side roads, the bonus position is checked against the objects, and
 * railways against the bonus and the side roads. A faulty section is reported and reading goes on,
 * and the error count at the end decides whether the level is handed back.
 */
#include "game/content/LevelLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/spline/SplineComputer.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/TextFile.h"
#include "game/content/ContentTuning.h"
#include "game/content/FieldReader.h"
#include "game/content/LevelLimits.h"

namespace Game {
namespace {

// The order must match ObjectKind: ReadObjects casts an index in this table to the enum, and
// ObjectKindName goes the other way. A new kind needs its name at the same position in both.
constexpr std::array<std::string_view, 8> KindNames = {"collectable", "enemy", "obstacle",   "speedBoost",
                                                       "glass",       "wall",  "decoration", "costumePreview"};
// Same order as the values 0 to 10 of ObstacleKind, for the same casts. One name too many does not
// compile, but one too few leaves an empty name at the end without a warning.
constexpr std::array<std::string_view, ObstacleKindCount> ObstacleNames = {
    "Default",      "Bump",      "Cylinder", "GroundSpike", "GroundSpikeTriple", "RotatorCenter",
    "RotatorStick", "SideSpike", "Smasher",  "Stabba",      "BreakableDoor"};
// Only membership is tested, since a shape stays a string in LevelObject, so the order here
// affects nothing but the error text.
constexpr std::array<std::string_view, 6> ShapeNames = {"cube", "sphere", "cylinder",
                                                        "cone", "torus",  "capsule"};

// Builds the quoted list for messages: the names left and right become "left", "right", with the
// comma put before each name but the first.
template <size_t N>
std::string OneOf(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    return out;
}

// The match is exact and case-sensitive. Nothing found gives -1, so callers must test the sign
// before they cast the index to an enum.
template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view value) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == value) return static_cast<int>(i);
    return -1;
}

// For messages only: 12.34 becomes "12.3 m". A number too long for the buffer is cut short by
// snprintf, not written past its end.
std::string Metres(double m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", m);
    return buf;
}

// One parser serves one level. branchFromGiven grows during Parse and is not cleared, so a second
// Parse on the same object would look up the first level's entries.
class LevelParser {
public:
    LevelParser(const std::string& file, LevelErrors& errors) : reader(file, errors) {}

    std::optional<LevelData> Parse(std::string_view text, const std::string& id) {
        // The error list is shared and may already hold problems from other levels, so success is
        // judged by whether this parse added any, not by whether the list is empty.
        const size_t before = reader.ErrorCount();
        Json doc;
        std::string parseError;
        // Without a document there is nothing to read on from, so this is the one error that ends
        // the parse at once.
        if (!Engine::ParseJsonObject(text, doc, parseError)) {
            reader.Error("", "not a usable JSON object: " + parseError);
            return std::nullopt;
        }
        LevelData level;
        level.file = reader.File();
        level.id = id;
        level.prefabName = "Level/" + id;
        reader.KnownKeys(
            doc, "", {"name", "playerLevel", "road", "sideRoads", "railways", "objects", "bonus", "look"});

        if (auto name = reader.String(doc, "", "name", true)) {
            if (name->empty()) reader.Error("name", "expected a non-empty name such as \"Level 3\"");
            level.name = *name;
        }
        ReadPlayerLevel(doc, level);
        // A faulty road does not stop the parse. It turns off the checks that measure positions
        // along the road, which would otherwise report errors that only follow from the first one.
        const bool roadOk = ReadRoad(doc, level);
        ReadSideRoads(doc, level);
        if (roadOk) PlaceSideRoads(level);
        ReadObjects(doc, level, roadOk);
        // Runs once all objects are read, because a follower may name an object that comes later
        // in the file.
        ResolveNames(level);
        ReadBonus(doc, level, roadOk);
        // Must come after ReadBonus, which sets the bonusAt the rails may not pass, and after
        // PlaceSideRoads, which sets the branch and merge positions they must keep clear of.
        ReadRailways(doc, level, roadOk);
        ReadLook(doc, level);
        // Many readers store a value even after reporting it as out of range. Dropping the whole
        // level here is what keeps such values from the caller.
        if (reader.ErrorCount() != before) return std::nullopt;
        return level;
    }

private:
    void ReadPlayerLevel(const Json& doc, LevelData& level) {
        const Json* range = reader.Member(doc, "", "playerLevel", true);
        if (!range || !reader.ExpectObject(*range, "playerLevel")) return;
        reader.KnownKeys(*range, "playerLevel", {"min", "max"});
        auto min = reader.Number(*range, "playerLevel", "min", true);
        auto max = reader.Number(*range, "playerLevel", "max", true);
        if (min && *min < 0)
            reader.Error("playerLevel.min", "expected 0 or more, found " + Json(*min).dump());
        // Equal bounds are refused as well: min 5 with max 5 is an error. The test is skipped when
        // either bound could not be read, as that has its own error already.
        if (min && max && *max <= *min)
            reader.Error("playerLevel.max", "expected more than playerLevel.min (" + Json(*min).dump() +
                                                "), found " + Json(*max).dump());
        if (min) level.minPlayerLevel = static_cast<float>(*min);
        if (max) level.maxPlayerLevel = static_cast<float>(*max);
    }

    // `measure`, when given, is the spline the length is taken from, kept by the caller.
    bool ReadPoints(const Json& holder, const std::string& path, std::vector<Engine::Vec3>& out,
                    double& length, Engine::SplineComputer* measure = nullptr) {
        const Json* points = reader.Member(holder, path, "points", true);
        if (!points) return false;
        const std::string pointsPath = FieldReader::Join(path, "points");
        if (!points->is_array() || points->size() < 2) {
            reader.Error(pointsPath, "expected an array of at least two points [x, y, z], found " +
                                         FieldReader::Describe(*points));
            return false;
        }
        // Checked before any point is read, so an oversized array costs one error instead of work
        // and messages for each entry.
        if (points->size() > LevelLimits::MaxRoadPoints) {
            reader.Error(pointsPath, "expected at most " + std::to_string(LevelLimits::MaxRoadPoints) +
                                         " points, found " + std::to_string(points->size()));
            return false;
        }
        // The loop goes on past a bad point so that all of them are reported. After a failure
        // `out` may hold some good points, but `length` is still the 0 the callers start with, and
        // later code tests that length before it uses the points.
        bool ok = true;
        for (size_t i = 0; i < points->size(); ++i) {
            auto p = reader.Point((*points)[i], FieldReader::Index(pointsPath, i));
            if (!p) {
                ok = false;
                continue;
            }
            if (std::abs(p->x) > LevelLimits::MaxCoordinate || std::abs(p->y) > LevelLimits::MaxCoordinate ||
                std::abs(p->z) > LevelLimits::MaxCoordinate) {
                reader.Error(
                    FieldReader::Index(pointsPath, i),
                    "expected coordinates within " + Metres(LevelLimits::MaxCoordinate) + " of the origin");
                ok = false;
                continue;
            }
            // Compared with the last point kept, so after an unreadable point the distance is
            // taken to the one before it. Height counts too: (0, 0, 0) and (0, 0.3, 0.3) are about
            // 0.42 m apart and are refused.
            if (!out.empty() && glm::distance(out.back(), *p) < 0.5f) {
                reader.Error(FieldReader::Index(pointsPath, i),
                             "expected a point at least 0.5 m from the one before");
                ok = false;
            }
            out.push_back(*p);
        }
        if (!ok) return false;
        if (measure) {
            measure->SetPoints(out);
            length = measure->Length();
        } else {
            length = RoadLength(out);
        }
        return length > 0;
    }

    // The main road's spline, built once from its points: measuring the road, placing side roads
    // along it and checking where they leave and rejoin it all ask the same curve.
    const Engine::SplineComputer& MainRoad(const LevelData& level) {
        // ReadRoad normally leaves the spline in place, so this builds one only when it is
        // missing. It does not notice later changes, so roadPoints must be final before the first
        // call.
        if (!mainRoad) {
            mainRoad = std::make_unique<Engine::SplineComputer>();
            mainRoad->SetPoints(level.roadPoints);
        }
        return *mainRoad;
    }

    bool ReadRoad(const Json& doc, LevelData& level) {
        const Json* road = reader.Member(doc, "", "road", true);
        if (!road || !reader.ExpectObject(*road, "road")) return false;
        reader.KnownKeys(*road, "road", {"width", "points"});
        // A bad width is noted in `ok` and the points are still read, so both kinds of mistake
        // appear in one pass.
        bool ok = true;
        if (auto w = reader.Number(*road, "road", "width", true)) {
            if (*w < 2 || *w > 30) {
                reader.Error("road.width", "expected a width from 2 to 30 metres, found " + Json(*w).dump());
                ok = false;
            }
            level.roadWidth = static_cast<float>(*w);
        } else {
            ok = false;
        }
        // Created before the points are known because ReadPoints fills it while measuring. On
        // failure it is dropped, so MainRoad cannot hand out a curve that was refused.
        mainRoad = std::make_unique<Engine::SplineComputer>();
        if (!ReadPoints(*road, "road", level.roadPoints, level.roadLength, mainRoad.get())) {
            mainRoad.reset();
            return false;
        }
        if (auto backwards = RoadGoesBackwards(level.roadPoints, "road.points")) {
            // The text arrives as "road.points[3]: expected ...", and LevelError keeps path and
            // message apart, so it is split at the first ": ". The curve and length stay set
            // although the road is refused, which lets ReadAlong go on checking its pairs.
            const auto colon = backwards->find(": ");
            reader.Error(backwards->substr(0, colon), backwards->substr(colon + 2));
            return false;
        }
        return ok;
    }

    void ReadSideRoads(const Json& doc, LevelData& level) {
        const Json* roads = reader.Member(doc, "", "sideRoads", false);
        if (!roads) return;
        if (!roads->is_array()) {
            reader.Error("sideRoads",
                         "expected an array of side roads, found " + FieldReader::Describe(*roads));
            return;
        }
        // The limit also bounds the pairwise overlap test in PlaceSideRoads, whose work grows with
        // the square of the number of side roads.
        if (roads->size() > LevelLimits::MaxSideRoads) {
            reader.Error("sideRoads", "expected at most " + std::to_string(LevelLimits::MaxSideRoads) +
                                          " side roads, found " + std::to_string(roads->size()));
            return;
        }
        std::set<std::string> names;
        for (size_t i = 0; i < roads->size(); ++i) {
            const std::string path = FieldReader::Index("sideRoads", i);
            const Json& r = (*roads)[i];
            // An entry that is not an object is left out, so positions in level.sideRoads can fall
            // behind those in the file. side.path keeps the file's own index for messages.
            if (!reader.ExpectObject(r, path)) continue;
            reader.KnownKeys(r, path, {"name", "width", "points", "along", "branch", "merge"});
            SideRoadData side;
            side.path = path;
            if (auto name = reader.String(r, path, "name", true)) {
                side.name = *name;
                // An empty name is reported as such and kept out of the set, so two unnamed roads
                // are not also called duplicates of each other.
                if (name->empty())
                    reader.Error(FieldReader::Join(path, "name"), "expected a non-empty name");
                else if (!names.insert(*name).second)
                    reader.Error(FieldReader::Join(path, "name"),
                                 "duplicate side road name \"" + *name + "\"");
            }
            if (auto w = reader.Number(r, path, "width", true)) {
                if (*w < 1 || *w > 30)
                    reader.Error(FieldReader::Join(path, "width"), "expected a width from 1 to 30 metres");
                side.width = static_cast<float>(*w);
            }
            // With neither field given, the ReadPoints branch runs and reports "points" as
            // missing. With both given, neither is read, and the road keeps a length of 0.
            if (r.contains("along")) {
                if (r.contains("points"))
                    reader.Error(FieldReader::Join(path, "along"),
                                 "expected either \"points\" or \"along\", not both");
                else
                    ReadAlong(r, path, level, side);
            } else {
                ReadPoints(r, path, side.points, side.length);
            }
            // Call this once for each road that is pushed, just before the push. It appends the
            // branchFromGiven entry that PlaceSideRoads looks up by the road's index.
            ReadBranch(r, path, side);
            level.sideRoads.push_back(std::move(side));
        }
    }

    // A side road drawn the way the main road is read: "along": [[metres along the main road,
    // metres to its side], ...], each point further along than the one before.
    void ReadAlong(const Json& r, const std::string& path, const LevelData& level, SideRoadData& side) {
        // Reading through a const object needs the key to be there; ReadSideRoads calls this only
        // after contains("along").
        const Json& along = r["along"];
        const std::string ap = FieldReader::Join(path, "along");
        if (!along.is_array() || along.size() < 2) {
            reader.Error(
                ap, "expected an array of at least two [metres along, metres to the side] pairs, found " +
                        FieldReader::Describe(along));
            return;
        }
        // Remembered so that PlaceSideRoads, which sees only finished points, can name the field
        // the file really used.
        side.pointsField = "along";
        if (level.roadPoints.size() < 2 || level.roadLength <= 0) return;  // the road's own error says why
        const Engine::SplineComputer& main = MainRoad(level);
        bool ok = true;
        // Starts at -1 so that a first point at 0 passes the spacing test below, as 0 is not under
        // -1 + 0.5.
        double last = -1;
        for (size_t i = 0; i < along.size(); ++i) {
            const Json& pair = along[i];
            const std::string pp = FieldReader::Index(ap, i);
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) {
                reader.Error(
                    pp, "expected [metres along, metres to the side], found " + FieldReader::Describe(pair));
                ok = false;
                continue;
            }
            const double at = pair[0].get<double>();
            const double sideways = pair[1].get<double>();
            // The extra 1e-6 lets a point written at the road's very end pass despite rounding in
            // the measured length.
            if (!std::isfinite(at) || !std::isfinite(sideways) || at < 0 || at > level.roadLength + 1e-6) {
                reader.Error(pp, "expected metres along from 0 to the road's " + Metres(level.roadLength) +
                                     " and a finite side, found " + pair.dump());
                ok = false;
                continue;
            }
            // A refused pair does not move `last`: with 0, 10, 10.2 and 10.6, the third is refused
            // and the fourth is measured from 10 and accepted. This test also catches a point that
            // goes back.
            if (at < last + 0.5) {
                reader.Error(pp, "expected a point at least 0.5 m further along than the one before");
                ok = false;
                continue;
            }
            last = at;
            // The file gives metres but the curve is evaluated by percent, hence the conversion.
            // The offset is applied to the sample at that place, so the same sideways value
            // follows the main road through its bends.
            side.points.push_back(main.Evaluate(main.DistanceToPercent(at))
                                      .Offset(Engine::Vec2(static_cast<float>(sideways), 0.0f)));
        }
        if (!ok) {
            // An empty list with a length of 0 makes PlaceSideRoads skip this road, so a bad pair
            // does not cause further errors about where it starts or ends.
            side.points.clear();
            return;
        }
        // Measured on the side road's own points, not as the difference of the "along" values,
        // because a road that swings out is longer than the stretch it passes.
        side.length = RoadLength(side.points);
    }

    // The optional "branch" {"from": "left"|"right", "window": metres} and "merge" {"window": metres}.
    void ReadBranch(const Json& r, const std::string& path, SideRoadData& side) {
        // Appended before anything can fail, so each side road has its entry whatever "branch"
        // holds. It stays false until a valid "from" is read, and PlaceSideRoads then takes the
        // side from the starting point.
        branchFromGiven.push_back(false);
        if (const Json* branch = reader.Member(r, path, "branch", false)) {
            const std::string bp = FieldReader::Join(path, "branch");
            if (reader.ExpectObject(*branch, bp)) {
                reader.KnownKeys(*branch, bp, {"from", "window"});
                if (auto from = reader.String(*branch, bp, "from", false)) {
                    // The order must match BranchSide, since the index is cast to it below.
                    constexpr std::array<std::string_view, 2> sides = {"left", "right"};
                    const int k = IndexOf(sides, *from);
                    if (k < 0)
                        reader.Error(FieldReader::Join(bp, "from"),
                                     "expected one of " + OneOf(sides) + ", found \"" + *from + "\"");
                    else {
                        side.branchFrom = static_cast<BranchSide>(k);
                        branchFromGiven.back() = true;
                    }
                }
                if (auto w = reader.Number(*branch, bp, "window", false)) {
                    if (*w < 1 || *w > 30)
                        reader.Error(FieldReader::Join(bp, "window"), "expected 1 to 30 metres");
                    side.branchWindow = *w;
                }
            }
        }
        // Without "merge", or without its "window", the 4 m default of SideRoadData stays. The
        // branch window keeps its 6 m in the same way.
        if (const Json* merge = reader.Member(r, path, "merge", false)) {
            const std::string mp = FieldReader::Join(path, "merge");
            if (reader.ExpectObject(*merge, mp)) {
                reader.KnownKeys(*merge, mp, {"window"});
                if (auto w = reader.Number(*merge, mp, "window", false)) {
                    if (*w < 1 || *w > 30)
                        reader.Error(FieldReader::Join(mp, "window"), "expected 1 to 30 metres");
                    side.mergeWindow = *w;
                }
            }
        }
    }

    // Where each side road leaves and rejoins the main road: its first and last points must lie on
    // the main road, the branch before the merge.
    void PlaceSideRoads(LevelData& level) {
        // Needs a main road that passed its checks, which is why Parse calls this only when roadOk
        // is set.
        const Engine::SplineComputer& main = MainRoad(level);
        const float half = level.roadWidth * 0.5f;
        for (size_t i = 0; i < level.sideRoads.size(); ++i) {
            SideRoadData& side = level.sideRoads[i];
            // Such a road already has an error of its own, and without usable points there is
            // nothing to place.
            if (side.points.size() < 2 || side.length <= 0) continue;
            const std::string pointsPath = FieldReader::Join(side.path, side.pointsField);
            auto onRoad = [&](const Engine::Vec3& p, size_t index, const char* what, double& at,
                              float& lateral) {
                // The point is projected onto the main road's curve, which gives its distance
                // along the road. `lateral` is signed by the sample's right vector, so a negative
                // value means left of the centre line.
                const Engine::SplineSample s = main.Project(p);
                at = main.PercentToDistance(s.percent);
                lateral = glm::dot(p - s.position, s.right);
                const float away = glm::distance(p, s.position);
                // This distance includes height. On a 6 m road the limit is 3 m, so a point 2 m to
                // the side and 2.5 m above the centre line is about 3.2 m away and is refused. The
                // millimetre on top absorbs rounding.
                if (away > half + 1e-3f) {
                    reader.Error(FieldReader::Index(pointsPath, index),
                                 std::string("expected the side road to ") + what +
                                     " on the main road (within " + Json(half).dump() +
                                     " m of its centre line), found " + Metres(away) + " away");
                    return false;
                }
                return true;
            };
            float startSide = 0, endSide = 0;
            const bool startOk = onRoad(side.points.front(), 0, "start", side.branchAt, startSide);
            const bool endOk =
                onRoad(side.points.back(), side.points.size() - 1, "end", side.mergeAt, endSide);
            // Both ends are tested before giving up, so a road that misses at its start and its
            // end gets two errors in one pass.
            if (!startOk || !endOk) continue;
            // With no "from" written, the starting point decides: 1.2 m left of the centre gives
            // -1.2 and so Left. Within a millimetre of the centre line the sign means nothing, so
            // the file has to say it.
            if (i < branchFromGiven.size() && !branchFromGiven[i]) {
                if (std::abs(startSide) < 1e-3f)
                    reader.Error(FieldReader::Join(side.path, "branch"),
                                 "expected \"from\" (\"left\" or \"right\") for a side road that starts on "
                                 "the centre line");
                side.branchFrom = startSide < 0 ? BranchSide::Left : BranchSide::Right;
            }
            // A road that branches at 50 m with a 6 m window may rejoin at 56 m at the earliest.
            // Otherwise the ball could still be choosing the branch where it has already ended.
            if (side.mergeAt < side.branchAt + side.branchWindow)
                reader.Error(pointsPath,
                             "expected the side road to rejoin the main road after its branch window (" +
                                 Metres(side.branchAt + side.branchWindow) + "), but it rejoins at " +
                                 Metres(side.mergeAt));
            if (side.mergeWindow > side.length * 0.5)
                reader.Error(FieldReader::Join(side.path, "merge.window"),
                             "expected at most half the side road's " + Metres(side.length));
            // Looking only at earlier roads compares each pair once, and the two-way test works
            // whatever their order in the file. With one road from 10 to 40 m, another starting at
            // 40.5 m is refused, since 40.5 is under 41, while one starting at 41 m passes.
            for (size_t j = 0; j < i; ++j) {
                const SideRoadData& other = level.sideRoads[j];
                if (other.length > 0 && side.branchAt < other.mergeAt + 1.0 &&
                    other.branchAt < side.mergeAt + 1.0)
                    reader.Error(side.path, "overlaps " + other.path + " (\"" + other.name + "\", " +
                                                Metres(other.branchAt) + " to " + Metres(other.mergeAt) +
                                                "); a fork must rejoin before the next one");
            }
        }
    }

    // "railways": [{"from": metres, "to": metres}] along the main road, apart from each other and
    // from the side roads' branch and merge windows.
    void ReadRailways(const Json& doc, LevelData& level, bool roadOk) {
        const Json* rails = reader.Member(doc, "", "railways", false);
        if (!rails) return;
        if (!rails->is_array()) {
            reader.Error("railways", "expected an array of railways, found " + FieldReader::Describe(*rails));
            return;
        }
        for (size_t i = 0; i < rails->size(); ++i) {
            const std::string path = FieldReader::Index("railways", i);
            const Json& r = (*rails)[i];
            if (!reader.ExpectObject(r, path)) continue;
            reader.KnownKeys(r, path, {"from", "to"});
            auto from = reader.Number(r, path, "from", true);
            auto to = reader.Number(r, path, "to", true);
            // Number has already reported whichever is missing or of the wrong type, so the entry
            // is dropped without another error.
            if (!from || !to) continue;
            RailwayData rail{path, *from, *to};
            if (*from < 0) {
                reader.Error(FieldReader::Join(path, "from"),
                             "expected 0 metres or more, found " + Json(*from).dump());
                continue;
            }
            // Rails that start at 20 m must reach at least 28 m. The same test catches a "to" that
            // lies before "from".
            if (*to < *from + MinRailwayLength) {
                reader.Error(FieldReader::Join(path, "to"), "expected at least " + Metres(MinRailwayLength) +
                                                                " past \"from\" (" + Metres(*from) +
                                                                "), found " + Metres(*to));
                continue;
            }
            // bonusAt is only worth comparing with when the road was accepted. After a failed road
            // it may be 0, and each railway would seem to pass the bonus section.
            if (roadOk && *to > level.bonusAt) {
                reader.Error(FieldReader::Join(path, "to"),
                             "expected the rails to end before the bonus section at " +
                                 Metres(level.bonusAt) + ", found " + Metres(*to));
                continue;
            }
            // The gap is added to whichever railway comes first. Beside one from 20 to 30 m, rails
            // starting at 33 m clash and rails starting at 34 m do not. Entries dropped above are
            // not in the list, but one that overlaps is still stored and compared with those after
            // it.
            for (const RailwayData& other : level.railways)
                if (rail.from < other.to + RailwayGap && other.from < rail.to + RailwayGap)
                    reader.Error(path, "overlaps " + other.path + " (" + Metres(other.from) + " to " +
                                           Metres(other.to) + "); keep " + Metres(RailwayGap) +
                                           " between railways");
            for (const SideRoadData& side : level.sideRoads) {
                // The branch is treated as a stretch as long as its window, the merge as a single
                // place. With a branch at 50 m, a 6 m window and a merge at 80 m, rails must end
                // by 46 m, lie between 60 and 76 m, or start from 84 m on. Rails on the main road
                // beside a side road are therefore allowed.
                const double branchEnd = side.branchAt + side.branchWindow;
                const bool nearBranch =
                    rail.from < branchEnd + RailwayGap && side.branchAt < rail.to + RailwayGap;
                const bool nearMerge =
                    rail.from < side.mergeAt + RailwayGap && side.mergeAt < rail.to + RailwayGap;
                if (nearBranch || nearMerge)
                    reader.Error(path, "overlaps where " + side.path + " (\"" + side.name + "\") " +
                                           (nearBranch ? "branches off at " + Metres(side.branchAt)
                                                       : "rejoins at " + Metres(side.mergeAt)) +
                                           "; the ball cannot change road on rails");
            }
            level.railways.push_back(rail);
        }
    }

    // `at`: metres from the road's start, or a percent of its length written as "40%".
    std::optional<double> ReadAt(const Json& object, const std::string& path, double length,
                                 bool lengthKnown) {
        const Json* at = reader.Member(object, path, "at", true);
        if (!at) return std::nullopt;
        const std::string atPath = FieldReader::Join(path, "at");
        double metres = 0;
        if (at->is_number()) {
            metres = at->get<double>();
        } else if (at->is_string() && at->get<std::string>().ends_with('%')) {
            // strtod needs zero-terminated text and `end` points into it, so the string is kept in
            // a local for as long as both are used.
            const std::string s = at->get<std::string>();
            char* end = nullptr;
            const double pct = std::strtod(s.c_str(), &end);
            // The number must end exactly at the '%'. In "40%" parsing stops at index 2, which is
            // size - 1, while "40 %" stops at the space and is refused. A lone "%" would pass that
            // comparison, so the size is tested as well.
            if (end != s.c_str() + s.size() - 1 || s.size() < 2 || !std::isfinite(pct) || pct < 0 ||
                pct > 100) {
                reader.Error(atPath, "expected a percent from \"0%\" to \"100%\", found " +
                                         FieldReader::Describe(*at));
                return std::nullopt;
            }
            // When the road failed, `length` may be 0 and the percent then gives 0. That does no
            // harm, as the road's error already refuses the level.
            metres = pct / 100.0 * length;
        } else {
            reader.Error(atPath,
                         "expected metres along the road (a number) or a percent such as \"40%\", found " +
                             FieldReader::Describe(*at));
            return std::nullopt;
        }
        if (!std::isfinite(metres) || metres < 0) {
            reader.Error(atPath, "expected 0 metres or more, found " + at->dump());
            return std::nullopt;
        }
        // The 1e-6 keeps "100%" and a distance written as the full length from failing on
        // rounding. With an unknown length the test is skipped, since each object would seem to
        // lie past the end.
        if (lengthKnown && metres > length + 1e-6) {
            reader.Error(atPath,
                         "beyond the road's end: " + Metres(metres) + " along a road of " + Metres(length));
            return std::nullopt;
        }
        return metres;
    }

    void ReadMover(const Json& object, const std::string& path, MoverData& mover) {
        const Json* m = reader.Member(object, path, "mover", false);
        if (!m) return;
        const std::string mp = FieldReader::Join(path, "mover");
        if (!reader.ExpectObject(*m, mp)) return;
        // These positions are the case labels below, not the values of MoverData::Type, which
        // begins with None. A new type needs an entry here and a case of its own.
        constexpr std::array<std::string_view, 4> types = {"rotator", "upDown", "scaler", "moverAndRotator"};
        auto type = reader.String(*m, mp, "type", true);
        if (!type) return;
        switch (IndexOf(types, *type)) {
            case 0:
                mover.type = MoverData::Type::Rotator;
                // Each type lists only the fields it uses, so a "height" on a rotator is reported
                // instead of being ignored.
                reader.KnownKeys(*m, mp, {"type", "speed"});
                // The fallback covers a missing speed. A speed of the wrong type gets it too, but
                // that has been reported and the level is refused.
                mover.speed = static_cast<float>(reader.Number(*m, mp, "speed", false).value_or(120));
                break;
            case 1:
                mover.type = MoverData::Type::UpDown;
                reader.KnownKeys(*m, mp, {"type", "speed", "height"});
                mover.speed = static_cast<float>(reader.Number(*m, mp, "speed", false).value_or(3));
                mover.height = static_cast<float>(reader.Number(*m, mp, "height", false).value_or(2));
                break;
            case 2:
                mover.type = MoverData::Type::Scaler;
                reader.KnownKeys(*m, mp, {"type", "speed", "amount"});
                mover.speed = static_cast<float>(reader.Number(*m, mp, "speed", false).value_or(1));
                mover.amount = static_cast<float>(reader.Number(*m, mp, "amount", false).value_or(0.15));
                break;
            case 3:
                mover.type = MoverData::Type::MoverAndRotator;
                reader.KnownKeys(*m, mp, {"type", "speed", "from", "to"});
                mover.speed = static_cast<float>(reader.Number(*m, mp, "speed", false).value_or(3));
                // Both ends of the range are required, so the 0 only fills the gap after an error
                // has been noted.
                mover.from = static_cast<float>(reader.Number(*m, mp, "from", true).value_or(0));
                mover.to = static_cast<float>(reader.Number(*m, mp, "to", true).value_or(0));
                break;
            default:
                reader.Error(FieldReader::Join(mp, "type"), "expected one of " + OneOf(types) + ", found " +
                                                                FieldReader::Describe(Json(*type)));
                return;
        }
        // Holds for all four types, since an unknown type has returned above. Zero is refused
        // along with negative speeds.
        if (mover.speed <= 0) reader.Error(FieldReader::Join(mp, "speed"), "expected a speed above 0");
    }

    // "follow": "player" or another object's "name"; "offset": [x, y, z] metres from it.
    void ReadFollow(const Json& o, const std::string& path, LevelObject& obj) {
        auto follow = reader.String(o, path, "follow", false);
        // Also reached when "follow" has the wrong type. obj.follow then stays empty, and
        // ReadObject goes on to treat the decoration as one that stands at its own place.
        if (!follow) {
            if (o.contains("offset"))
                reader.Error(FieldReader::Join(path, "offset"), "expected only with \"follow\"");
            return;
        }
        if (follow->empty()) {
            reader.Error(FieldReader::Join(path, "follow"), "expected \"" + std::string(FollowPlayer) +
                                                                "\" or the name of another object");
            return;
        }
        // Whether the name exists cannot be told yet, because the object may come later in the
        // file; ResolveNames checks it.
        obj.follow = *follow;
        if (const Json* offset = reader.Member(o, path, "offset", false)) {
            const std::string op = FieldReader::Join(path, "offset");
            if (auto p = reader.Point(*offset, op)) {
                // The limit is on the straight-line distance, not on each axis: (20, 20, 15) is
                // about 32 m long and is refused, though no part of it is above 30.
                if (glm::length(*p) > MaxFollowOffset)
                    reader.Error(op, "expected an offset within " + Metres(MaxFollowOffset) +
                                         " of what it follows");
                obj.offset = *p;
            }
        }
    }

    // "sideChoices": [metres, ...], two or more places across the road, each on it.
    void ReadSideChoices(const Json& o, const std::string& path, float width, LevelObject& obj) {
        // The const lookup needs the key to exist; ReadObject calls this only after
        // contains("sideChoices").
        const Json& choices = o["sideChoices"];
        const std::string cp = FieldReader::Join(path, "sideChoices");
        if (!choices.is_array() || choices.size() < 2 || choices.size() > LevelLimits::MaxSideChoices) {
            reader.Error(cp, "expected an array of 2 to " + std::to_string(LevelLimits::MaxSideChoices) +
                                 " sideways offsets, found " + FieldReader::Describe(choices));
            return;
        }
        // The limit is for the obstacle's centre: on a 6 m road the choices may run from -3 to 3,
        // whatever the obstacle's own width.
        const float half = width * 0.5f;
        for (size_t i = 0; i < choices.size(); ++i) {
            const Json& c = choices[i];
            if (!c.is_number() || !std::isfinite(c.get<double>()) || std::abs(c.get<double>()) > half) {
                reader.Error(FieldReader::Index(cp, i), "expected a sideways offset within the road (" +
                                                            Json(-half).dump() + " to " + Json(half).dump() +
                                                            " m), found " + FieldReader::Describe(c));
                // Drops the choices read so far, so a half-read list is not counted as random
                // outcomes in ResolveNames.
                obj.sideChoices.clear();
                return;
            }
            obj.sideChoices.push_back(static_cast<float>(c.get<double>()));
        }
        // Code that looks only at `side` still finds a valid place, the first of the choices.
        obj.side = obj.sideChoices.front();
    }

    // Names are unique, and what a follower names is there (and is not itself a follower).
    void ResolveNames(LevelData& level) {
        // The pointers lead into level.objects, so nothing may be added to that list while this
        // map is in use.
        std::map<std::string, const LevelObject*> named;
        for (const LevelObject& o : level.objects) {
            if (o.name.empty()) continue;
            // emplace keeps the first object under a name and changes nothing for a second one, so
            // the message can point back to where the name was first used.
            auto [it, fresh] = named.emplace(o.name, &o);
            if (!fresh)
                reader.Error(FieldReader::Join(o.path, "name"),
                             "duplicate object name \"" + o.name + "\" (already " + it->second->path + ")");
        }
        size_t outcomes = 1;
        // A second pass, because each name has to be in the map before a follower's target is
        // looked up.
        for (const LevelObject& o : level.objects) {
            // The counts multiply: three obstacles with 4 choices each give 64 outcomes and pass,
            // and one more with 2 choices gives 128 and is refused. Capping the product after each
            // step keeps a long list from overflowing it, so the number in the message may be the
            // cap, not the true product.
            if (!o.sideChoices.empty()) outcomes = std::min(outcomes * o.sideChoices.size(), size_t{1} << 20);
            if (o.follow.empty() || o.follow == FollowPlayer) continue;
            const std::string fp = FieldReader::Join(o.path, "follow");
            auto it = named.find(o.follow);
            // The order of the tests matters: an object that follows itself also has a follow set,
            // so it must be caught before the last test to get the clearer message. Refusing
            // targets that follow something, even the player, rules out chains and loops.
            if (it == named.end())
                reader.Error(fp, "no object named \"" + o.follow + "\" in objects (give one a \"name\", or "
                                 "follow \"" + std::string(FollowPlayer) + "\")");
            else if (it->second == &o)
                reader.Error(fp, "an object cannot follow itself");
            else if (!it->second->follow.empty())
                reader.Error(fp, "\"" + o.follow + "\" (" + it->second->path +
                                     ") follows something itself; expected an object that keeps its place");
        }
        if (outcomes > LevelLimits::MaxRandomOutcomes)
            reader.Error("objects", "expected at most " + std::to_string(LevelLimits::MaxRandomOutcomes) +
                                        " ways the obstacles with \"sideChoices\" can fall together, found " +
                                        std::to_string(outcomes));
    }

    void ReadObjects(const Json& doc, LevelData& level, bool roadOk) {
        const Json* objects = reader.Member(doc, "", "objects", true);
        if (!objects) return;
        if (!objects->is_array()) {
            reader.Error("objects", "expected an array of objects, found " + FieldReader::Describe(*objects));
            return;
        }
        // Refused before the loop, so a huge array is not read object by object.
        if (objects->size() > LevelLimits::MaxObjects) {
            reader.Error("objects", "expected at most " + std::to_string(LevelLimits::MaxObjects) +
                                        " objects, found " + std::to_string(objects->size()));
            return;
        }
        for (size_t i = 0; i < objects->size(); ++i) {
            const std::string path = FieldReader::Index("objects", i);
            const Json& o = (*objects)[i];
            if (!reader.ExpectObject(o, path)) continue;
            auto kindName = reader.String(o, path, "kind", true);
            // The kind decides which fields are allowed and required, so without it nothing else
            // in the object can be judged.
            if (!kindName) continue;
            const int kindIndex = IndexOf(KindNames, *kindName);
            if (kindIndex < 0) {
                reader.Error(FieldReader::Join(path, "kind"),
                             "unknown kind " + FieldReader::Describe(o["kind"]) + " (expected one of " +
                                 OneOf(KindNames) + ")");
                continue;
            }
            LevelObject obj;
            obj.kind = static_cast<ObjectKind>(kindIndex);
            obj.path = path;
            ReadObject(o, path, level, roadOk, obj);
            // Stored even when its fields had errors, so a follower that names this object does
            // not also get a "no object named" error.
            level.objects.push_back(std::move(obj));
        }
    }

    void ReadObject(const Json& o, const std::string& path, const LevelData& level, bool roadOk,
                    LevelObject& obj) {
        auto field = [&](std::string_view key) { return FieldReader::Join(path, key); };
        // These three start out as the main road's, and only a collectable on a side road replaces
        // them. The checks on "at" and "side" further down use whichever road they then describe.
        double length = level.roadLength;
        float width = level.roadWidth;
        bool lengthKnown = roadOk;
        switch (obj.kind) {
            case ObjectKind::Collectable:
                reader.KnownKeys(o, path, {"kind", "name", "at", "side", "amount", "road"});
                if (auto road = reader.String(o, path, "road", false)) {
                    obj.road = *road;
                    if (const SideRoadData* side = level.FindSideRoad(*road)) {
                        length = side->length;
                        width = side->width;
                        // A side road that could not be read has a length of 0. Treating that as
                        // unknown keeps its collectables from being reported as beyond the road's
                        // end.
                        lengthKnown = side->length > 0;
                    } else {
                        reader.Error(field("road"), "no side road named \"" + *road + "\" in sideRoads");
                        // The length still held is the main road's, which says nothing about a
                        // road that was not found, so the end check is turned off.
                        lengthKnown = false;
                    }
                }
                if (auto amount = reader.Integer(o, path, "amount", true)) {
                    if (*amount < 1 || *amount > 10)
                        reader.Error(field("amount"), "expected a whole number from 1 to 10, found " +
                                                          std::to_string(*amount));
                    obj.amount = *amount;
                }
                break;
            case ObjectKind::Enemy: {
                reader.KnownKeys(
                    o, path,
                    {"kind", "name", "at", "side", "numberLevel", "damageAmount", "distanceToEnable", "roll"});
                if (auto n = reader.Integer(o, path, "numberLevel", true)) {
                    if (*n < 1)
                        reader.Error(field("numberLevel"), "expected 1 or more, found " + std::to_string(*n));
                    obj.numberLevel = *n;
                }
                // The value an enemy keeps when the file gives no "damageAmount"; the shared code
                // below the switch reads the field.
                obj.damageAmount = 3;
                if (auto d = reader.Number(o, path, "distanceToEnable", false)) {
                    if (*d < 0) reader.Error(field("distanceToEnable"), "expected 0 metres or more");
                    obj.distanceToEnable = static_cast<float>(*d);
                }
                if (auto roll = reader.String(o, path, "roll", false)) {
                    // The order must match EnemyRoll, since the index is cast to it.
                    constexpr std::array<std::string_view, 3> rolls = {"towards", "away", "none"};
                    const int r = IndexOf(rolls, *roll);
                    if (r < 0)
                        reader.Error(field("roll"),
                                     "expected one of " + OneOf(rolls) + ", found \"" + *roll + "\"");
                    else
                        obj.roll = static_cast<EnemyRoll>(r);
                }
                break;
            }
            case ObjectKind::Obstacle:
                reader.KnownKeys(o, path,
                                 {"kind", "name", "type", "at", "side", "sideChoices", "damageAmount", "width", "mover"});
                if (auto type = reader.String(o, path, "type", true)) {
                    const int t = IndexOf(ObstacleNames, *type);
                    if (t < 0)
                        reader.Error(field("type"), "unknown obstacle type \"" + *type +
                                                        "\" (expected one of " + OneOf(ObstacleNames) + ")");
                    else
                        obj.obstacle = static_cast<ObstacleKind>(t);
                }
                ReadMover(o, path, obj.mover);
                break;
            case ObjectKind::SpeedBoost:
                reader.KnownKeys(o, path, {"kind", "name", "at", "side", "duration"});
                if (auto d = reader.Number(o, path, "duration", false)) {
                    if (*d <= 0 || *d > 30)
                        reader.Error(field("duration"), "expected seconds above 0 and at most 30");
                    obj.duration = static_cast<float>(*d);
                }
                break;
            case ObjectKind::Glass:
            case ObjectKind::Wall:
                // These two have no fields of their own to read here; "width" is handled further
                // down, together with the obstacles.
                reader.KnownKeys(o, path, {"kind", "name", "at", "side", "width"});
                break;
            case ObjectKind::Decoration:
                reader.KnownKeys(o, path, {"kind", "name", "at", "side", "shape", "size", "mover", "follow", "offset"});
                if (auto shape = reader.String(o, path, "shape", true)) {
                    if (IndexOf(ShapeNames, *shape) < 0)
                        reader.Error(field("shape"),
                                     "expected one of " + OneOf(ShapeNames) + ", found \"" + *shape + "\"");
                    obj.shape = *shape;
                }
                if (auto s = reader.Number(o, path, "size", false)) {
                    if (*s <= 0 || *s > 20)
                        reader.Error(field("size"), "expected a size above 0 and at most 20 metres");
                    obj.size = static_cast<float>(*s);
                }
                ReadMover(o, path, obj.mover);
                // Must run before the test on obj.follow below, which decides whether "at" and
                // "side" are read at all.
                ReadFollow(o, path, obj);
                break;
            case ObjectKind::CostumePreview:
                // A gate across the whole road.
                reader.KnownKeys(o, path, {"kind", "name", "at"});
                break;
        }
        if (obj.kind == ObjectKind::Enemy || obj.kind == ObjectKind::Obstacle) {
            // An obstacle has to state its damage, while an enemy may leave it out and keep the 3
            // set above.
            const bool required = obj.kind == ObjectKind::Obstacle;
            if (auto dmg = reader.Integer(o, path, "damageAmount", required)) {
                if (*dmg < 0)
                    reader.Error(field("damageAmount"), "expected 0 or more, found " + std::to_string(*dmg));
                obj.damageAmount = *dmg;
            }
        }
        // The name "player" is reserved because ResolveNames takes it as the ball without looking
        // among the objects, so an object with that name could never be followed.
        if (auto n = reader.String(o, path, "name", false)) {
            if (n->empty())
                reader.Error(field("name"), "expected a non-empty name");
            else if (*n == FollowPlayer)
                reader.Error(field("name"), "\"" + std::string(FollowPlayer) +
                                                "\" is the player's ball; expected another name");
            obj.name = *n;
        }
        // A follower keeps to what it follows; where it would stand on the road means nothing.
        const bool follows = !obj.follow.empty();
        if (follows) {
            // Both keys are allowed for decorations in general, so KnownKeys lets them through and
            // they have to be refused here when the decoration follows something.
            for (std::string_view key : {"at", "side"})
                if (o.contains(key))
                    reader.Error(field(key), "a decoration that follows keeps its \"offset\" from what it "
                                             "follows; expected no \"" + std::string(key) + "\"");
            return;
        }
        if (auto at = ReadAt(o, path, length, lengthKnown)) obj.at = *at;
        // Decorations stand beside the road; everything else must be on it.
        const bool sideRequired = obj.kind == ObjectKind::Collectable || obj.kind == ObjectKind::Enemy ||
                                  obj.kind == ObjectKind::Decoration;
        // Only obstacles get this far with the field, as KnownKeys has reported it on the other
        // kinds. When both fields are given neither is read, and `side` stays 0.
        if (obj.kind == ObjectKind::Obstacle && o.contains("sideChoices")) {
            if (o.contains("side"))
                reader.Error(field("sideChoices"), "expected either \"side\" or \"sideChoices\", not both");
            else
                ReadSideChoices(o, path, width, obj);
        } else if (auto side = reader.Number(o, path, "side", sideRequired)) {
            obj.side = static_cast<float>(*side);
            // Tests the object's centre only: on a 6 m road, 3 passes and 3.1 is refused. Kinds
            // that may leave "side" out stand on the centre line, at 0.
            const float half = width * 0.5f;
            if (obj.kind != ObjectKind::Decoration && std::abs(obj.side) > half)
                reader.Error(field("side"), "expected a sideways offset within the road (" +
                                                Json(-half).dump() + " to " + Json(half).dump() +
                                                " m), found " + Json(*side).dump());
        }
        if (obj.kind == ObjectKind::Obstacle || obj.kind == ObjectKind::Glass ||
            obj.kind == ObjectKind::Wall) {
            if (auto w = reader.Number(o, path, "width", false)) {
                // The upper bound is the road's full width wherever the object stands, so a width
                // of 6 on a 6 m road is accepted.
                if (*w <= 0 || *w > width)
                    reader.Error(field("width"), "expected a width above 0 and at most the road's " +
                                                     Json(width).dump() + " m, found " + Json(*w).dump());
                obj.width = static_cast<float>(*w);
            } else {
                // Zero stands for the whole road. A RotatorCenter gets its 3 m, while a
                // BreakableDoor, glass or a wall comes out as 0 here and takes the road's width in
                // the next step.
                obj.width = obj.kind == ObjectKind::Obstacle
                                ? ContentTuning::DefaultObstacleWidth(obj.obstacle)
                                : 0.0f;
                if (obj.width <= 0) obj.width = width;
            }
        }
    }

    void ReadBonus(const Json& doc, LevelData& level, bool roadOk) {
        // Set before the early returns, because ReadRailways compares with bonusAt even when the
        // file has no "bonus".
        level.bonusAt = level.roadLength;
        const Json* bonus = reader.Member(doc, "", "bonus", false);
        if (!bonus || !reader.ExpectObject(*bonus, "bonus")) return;
        reader.KnownKeys(*bonus, "bonus", {"at"});
        if (auto at = ReadAt(*bonus, "bonus", level.roadLength, roadOk)) {
            level.bonusAt = *at;
            // After a failed road, object positions written as percents may all have become 0, so
            // comparing them would say nothing.
            if (!roadOk) return;
            // Objects on side roads are left out because their `at` is measured along another
            // curve, and decorations because they do not stand on the road. An object exactly at
            // the bonus position is allowed, and only the first one past it in file order is
            // reported.
            for (const LevelObject& o : level.objects) {
                if (o.road.empty() && o.kind != ObjectKind::Decoration && o.at > *at) {
                    reader.Error("bonus.at",
                                 "expected the bonus section after every object on the road, but " + o.path +
                                     " is at " + Metres(o.at) + ", past " + Metres(*at));
                    break;
                }
            }
        }
    }

    void ReadLook(const Json& doc, LevelData& level) {
        const Json* look = reader.Member(doc, "", "look", false);
        if (!look || !reader.ExpectObject(*look, "look")) return;
        reader.KnownKeys(
            *look, "look",
            {"road", "side", "sideRoad", "sideRoadSide", "sideRoadSecondSide", "fog", "ground", "sky"});
        LevelLook& l = level.look;
        // Writes only when a colour was read, so an absent field keeps the default from LevelLook
        // and a file may change just one colour.
        auto colour = [&](const Json& holder, std::string_view path, std::string_view key,
                          Engine::Color& out) {
            if (auto c = reader.Colour(holder, path, key, false)) out = *c;
        };
        colour(*look, "look", "road", l.road);
        colour(*look, "look", "side", l.side);
        colour(*look, "look", "sideRoad", l.sideRoad);
        colour(*look, "look", "sideRoadSide", l.sideRoadSide);
        colour(*look, "look", "sideRoadSecondSide", l.sideRoadSecondSide);
        colour(*look, "look", "fog", l.fog);
        colour(*look, "look", "ground", l.ground);
        // The file nests the three sky colours in an object of their own, while LevelLook holds
        // them as plain fields beside the others.
        if (const Json* sky = reader.Member(*look, "look", "sky", false)) {
            if (reader.ExpectObject(*sky, "look.sky")) {
                reader.KnownKeys(*sky, "look.sky", {"top", "horizon", "bottom"});
                colour(*sky, "look.sky", "top", l.skyTop);
                colour(*sky, "look.sky", "horizon", l.skyHorizon);
                colour(*sky, "look.sky", "bottom", l.skyBottom);
            }
        }
    }

    static constexpr float MaxFollowOffset = 30.0f;
    static constexpr double MinRailwayLength = 8.0;
    // Metres kept clear between one railway and the next, and between rails and the places where a
    // side road leaves or rejoins.
    static constexpr double RailwayGap = 4.0;

    FieldReader reader;
    std::vector<bool> branchFromGiven;  // per side road, whether "branch.from" was written
    std::unique_ptr<Engine::SplineComputer> mainRoad;  // see MainRoad
};

}  // namespace

// The value must be one of the enum's own, because it is used as an index without a range check.
std::string_view ObjectKindName(ObjectKind kind) {
    return KindNames[static_cast<size_t>(kind)];
}

std::string_view ObstacleKindName(ObstacleKind kind) {
    const auto i = static_cast<size_t>(kind);
    // Accepts numbers that are no obstacle kind and gives "?" for them. A negative one becomes a
    // very large index in the cast and ends up there too.
    return i < ObstacleNames.size() ? ObstacleNames[i] : std::string_view("?");
}

// Joins the table's name with the suffix, as in "SmasherObstacle"; a value outside the enum gives
// "?Obstacle".
std::string ObstacleClassName(ObstacleKind kind) {
    return std::string(ObstacleKindName(kind)) + "Obstacle";
}

// Builds a spline only to measure it and then drops it. The main road avoids this by keeping the
// one it was measured with, since later steps ask the same curve again.
double RoadLength(const std::vector<Engine::Vec3>& points) {
    Engine::SplineComputer spline;
    spline.SetPoints(points);
    return spline.Length();
}

std::optional<LevelData> ParseLevel(std::string_view text, const std::string& file, const std::string& id,
                                    LevelErrors& errors) {
    // Tested before the JSON is parsed, which is where a huge text would cost time and memory.
    // LoadLevelFile passes the same limit to its read, but text can also come here directly.
    if (text.size() > LevelLimits::MaxFileBytes) {
        errors.push_back(LevelError{file, "",
                                    "expected a level file of at most " +
                                        std::to_string(LevelLimits::MaxFileBytes) + " bytes, found " +
                                        std::to_string(text.size())});
        return std::nullopt;
    }
    // A new parser for each level, so no curve or branch note is carried over from the one before.
    LevelParser parser(file, errors);
    return parser.Parse(text, id);
}

std::optional<LevelData> LoadLevelFile(const std::filesystem::path& path, LevelErrors& errors) {
    std::string readError;
    auto content = Engine::ReadText(path, &readError, LevelLimits::MaxFileBytes);
    // A file that cannot be read becomes an error with an empty path, meaning the file as a whole.
    // The reason is added only when the reader gave one.
    if (!content) {
        errors.push_back(
            LevelError{path.string(), "", "cannot be read" + (readError.empty() ? "" : ": " + readError)});
        return std::nullopt;
    }
    // The id is the file name without its extension: "003.json" gives the id "003" and so the
    // prefab name "Level/003". Two files with the same name in different folders would therefore
    // share a prefab name.
    return ParseLevel(content->text, path.string(), path.stem().string(), errors);
}

}  // namespace Game
