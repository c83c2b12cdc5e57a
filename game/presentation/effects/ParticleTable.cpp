/*
 * Turns a JSON particle table into emitter blueprints and named effects, and registers the
 * blueprints as prefabs that can be built by name. Parsing runs in a fixed order: the blueprints,
 * then the child links between them, then the effects, which may only name blueprints still in the
 * table. Problems are recorded with a file, a path and what was expected, and a blueprint or
 * effect that fails its own parse is left out while the others still load. The shipped table goes
 * through these steps once, and its container is kept for later calls.
 */
#include "game/presentation/effects/ParticleTable.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Prefabs.h"
#include "engine/math/Color.h"
#include "engine/storage/Assets.h"
#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Game {

namespace {

using Json = nlohmann::json;

// Reads one object's fields, collecting every problem instead of stopping at the first.
class Reader {
public:
    // The error list is held by reference: it belongs to the table being parsed and must outlive
    // the reader.
    Reader(std::string file, std::vector<ParticleTableError>& errors)
        : file(std::move(file)), errors(errors) {}

    void Fail(const std::string& path, const std::string& expected) {
        errors.push_back({file, path, expected});
    }
    // Callers compare the count before and after an entry to learn whether anything in it failed,
    // which is why they can ignore the result of a single read.
    size_t ErrorCount() const { return errors.size(); }

    // Like the other readers here, writes out only on success, so a default already in the field
    // survives a bad value.
    bool Number(const Json& j, const std::string& path, float& out) {
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            Fail(path, "a number");
            return false;
        }
        out = j.get<float>();
        return true;
    }
    bool NonNegative(const Json& j, const std::string& path, float& out) {
        float v = 0;
        if (!Number(j, path, v)) return false;
        if (v < 0) {
            Fail(path, "a number of at least 0");
            return false;
        }
        out = v;
        return true;
    }
    // A constant or a [min, max] pair.
    void Range(const Json& obj, const char* key, const std::string& path, Engine::MinMaxFloat& out,
               bool nonNegative) {
        // An absent key is not an error; the default stays.
        if (!obj.contains(key)) return;
        const Json& j = obj[key];
        const std::string p = path + "." + key;
        if (j.is_array()) {
            float a = 0, b = 0;
            if (j.size() != 2) return Fail(p, "a number or a [min, max] pair");
            // Reading stops at the first bad end, so a pair gives at most one error, and the range
            // changes only when both ends are good.
            bool ok = nonNegative ? NonNegative(j[0], p + "[0]", a) && NonNegative(j[1], p + "[1]", b)
                                  : Number(j[0], p + "[0]", a) && Number(j[1], p + "[1]", b);
            if (ok) out = Engine::MinMaxFloat::Between(a, b);
            return;
        }
        float v = 0;
        if (nonNegative ? NonNegative(j, p, v) : Number(j, p, v)) out = Engine::MinMaxFloat(v);
    }
    bool Vec3(const Json& j, const std::string& path, Engine::Vec3& out) {
        if (!j.is_array() || j.size() != 3) {
            Fail(path, "an [x, y, z] array");
            return false;
        }
        // Filled on the side first, so out changes as a whole or not at all.
        Engine::Vec3 v;
        for (int i = 0; i < 3; ++i)
            if (!Number(j[static_cast<size_t>(i)], path + "[" + std::to_string(i) + "]", v[i])) return false;
        out = v;
        return true;
    }
    bool Color(const Json& j, const std::string& path, Engine::Color& out) {
        if (j.is_string()) {
            // Text that is not a colour falls through to the same error as a value that is not
            // text.
            if (auto c = Engine::ColorFromHex(j.get<std::string>())) {
                out = *c;
                return true;
            }
        }
        Fail(path, "a colour like \"#ffcc00\" or \"#ffcc0080\"");
        return false;
    }
    bool Bool(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) {
            Fail(path, "true or false");
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    bool Int(const Json& j, const std::string& path, int& out, int min, int max) {
        // Both limits are allowed values. The number is compared as a long long before it is
        // narrowed to int, and one written with a fraction, even 3.0, is refused because the
        // parser stores it as floating point.
        if (!j.is_number_integer() || j.get<long long>() < min || j.get<long long>() > max) {
            Fail(path, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return false;
        }
        out = static_cast<int>(j.get<long long>());
        return true;
    }
    bool String(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string() || j.get<std::string>().empty()) {
            Fail(path, "a non-empty text");
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    // [[t, v], ...] keys with t in 0..1.
    bool Keys(const Json& j, const std::string& path, std::vector<std::pair<float, Json>>& out) {
        // The limit is the gradient's, but it holds for size curves too, as they are read through
        // the same method.
        if (!j.is_array() || j.empty() || j.size() > Engine::Gradient::MaxKeys) {
            Fail(path, "a list of 1 to 8 [time, value] keys");
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            if (!j[i].is_array() || j[i].size() != 2) {
                Fail(p, "a [time, value] pair");
                return false;
            }
            float t = 0;
            if (!Number(j[i][0], p + "[0]", t)) return false;
            if (t < 0 || t > 1) {
                Fail(p + "[0]", "a time from 0 to 1");
                return false;
            }
            // The value stays raw JSON because only the caller knows whether it should be a number
            // or a colour. Keys read before a failure remain in out, so the caller must ignore the
            // list when the result is false.
            out.emplace_back(t, j[i][1]);
        }
        return true;
    }

private:
    std::string file;
    std::vector<ParticleTableError>& errors;
};

// A piecewise-linear curve through the keys: each tangent is the slope towards its neighbour.
Engine::Curve LinearCurve(const std::vector<std::pair<float, float>>& keys) {
    // For keys (0, 1), (0.5, 2), (1, 0) the middle key gets an in tangent of 2 and an out tangent
    // of -4, which makes both pieces straight. The outer sides of the first and last keys have no
    // neighbour and get 0.
    std::vector<Engine::Keyframe> frames;
    for (size_t i = 0; i < keys.size(); ++i) {
        Engine::Keyframe k;
        k.time = keys[i].first;
        k.value = keys[i].second;
        auto slope = [&](size_t a, size_t b) {
            const float dt = keys[b].first - keys[a].first;
            // Keys at practically the same time give a flat tangent instead of a division by zero.
            return dt > 1e-6f ? (keys[b].second - keys[a].second) / dt : 0.0f;
        };
        k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        k.outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
        frames.push_back(k);
    }
    return Engine::Curve(std::move(frames));
}

// Changes only the fields the object names. A bad number or vector is recorded but does not make
// the result false; the caller relies on the error count instead.
bool ParseShape(Reader& r, const Json& j, const std::string& path, Engine::ParticleShapeModule& shape) {
    if (!j.is_object()) {
        r.Fail(path, "an object");
        return false;
    }
    if (j.contains("type")) {
        static const std::map<std::string, Engine::ParticleShapeType> types{
            {"sphere", Engine::ParticleShapeType::Sphere},
            {"hemisphere", Engine::ParticleShapeType::Hemisphere},
            {"cone", Engine::ParticleShapeType::Cone},
            {"box", Engine::ParticleShapeType::Box}};
        // The type is checked first because asking the JSON library for text from another kind of
        // value throws.
        const auto it = j["type"].is_string() ? types.find(j["type"].get<std::string>()) : types.end();
        if (it == types.end()) {
            r.Fail(path + ".type", "one of \"sphere\", \"hemisphere\", \"cone\", \"box\"");
            return false;
        }
        shape.shape = it->second;
    }
    if (j.contains("radius")) r.NonNegative(j["radius"], path + ".radius", shape.radius);
    if (j.contains("angle")) r.NonNegative(j["angle"], path + ".angle", shape.angle);
    if (j.contains("box")) r.Vec3(j["box"], path + ".box", shape.boxSize);
    if (j.contains("position")) r.Vec3(j["position"], path + ".position", shape.position);
    if (j.contains("rotation")) r.Vec3(j["rotation"], path + ".rotation", shape.rotation);
    return true;
}

void ParseBlueprint(Reader& r, const std::string& name, const Json& j, const std::string& path,
                    std::map<std::string, ParticleBlueprint>& out) {
    // Everything is read into a local blueprint, and this count decides at the end whether it is
    // stored.
    const size_t before = r.ErrorCount();
    if (!j.is_object()) return r.Fail(path, "an object describing an emitter");
    ParticleBlueprint b;
    b.name = name;
    // One-shot by default: an effect plays, fades and goes away unless it says it loops.
    b.main.looping = false;
    // Each of these stands until its key replaces it. With the rate at 0, an entry that lists only
    // bursts has no steady stream beside them.
    b.main.duration = 1.0f;
    b.main.startLifetime = 1.0f;
    b.main.startSpeed = 1.0f;
    b.main.startSize = 0.3f;
    b.emission.rateOverTime = 0.0f;
    // A missing key leaves the field at its default, and the flag chooses whether negative values
    // are refused. Gravity may be negative; times, rates and sizes may not.
    auto num = [&](const char* key, float& field, bool nonNeg) {
        if (j.contains(key))
            nonNeg ? r.NonNegative(j[key], path + "." + key, field)
                   : r.Number(j[key], path + "." + key, field);
    };
    num("duration", b.main.duration, true);
    num("delay", b.main.startDelay, true);
    num("gravity", b.main.gravityModifier, false);
    num("rate", b.emission.rateOverTime, true);
    num("sizeScale", b.sizeScale, true);
    if (j.contains("looping")) r.Bool(j["looping"], path + ".looping", b.main.looping);
    if (j.contains("unscaledTime")) r.Bool(j["unscaledTime"], path + ".unscaledTime", b.main.useUnscaledTime);
    r.Range(j, "lifetime", path, b.main.startLifetime, true);
    r.Range(j, "speed", path, b.main.startSpeed, false);
    r.Range(j, "size", path, b.main.startSize, true);
    r.Range(j, "rotation", path, b.main.startRotation, false);
    // Spin and drag belong to modules that are switched on by the mere presence of their key.
    if (j.contains("spin")) {
        b.rotationOverLifetime.enabled = true;
        r.Range(j, "spin", path, b.rotationOverLifetime.angularVelocity, false);
    }
    if (j.contains("drag")) {
        b.velocityDamping.enabled = true;
        num("drag", b.velocityDamping.drag, true);
        // The read above refuses negative values, so this completes the 0 to 1 range.
        if (b.velocityDamping.drag > 1.0f) r.Fail(path + ".drag", "a fraction from 0 to 1");
    }
    if (j.contains("maxParticles"))
        r.Int(j["maxParticles"], path + ".maxParticles", b.main.maxParticles, 1, 10000);
    if (j.contains("space")) {
        const Json& s = j["space"];
        // Comparing JSON with a text is simply false for other kinds of value, so a number here
        // ends in the error branch without a type check.
        if (s == "world")
            b.main.simulationSpace = Engine::ParticleSimulationSpace::World;
        else if (s == "local")
            b.main.simulationSpace = Engine::ParticleSimulationSpace::Local;
        else
            r.Fail(path + ".space", "\"local\" or \"world\"");
    }
    if (j.contains("colors")) {
        const Json& c = j["colors"];
        const std::string p = path + ".colors";
        Engine::Color a{1.0f}, bcol{1.0f};
        // Exactly two items mean a range between two colours. Anything else has to be a single
        // colour text, so a list of three is an error.
        if (c.is_array() && c.size() == 2) {
            if (r.Color(c[0], p + "[0]", a) && r.Color(c[1], p + "[1]", bcol))
                b.main.startColor = Engine::MinMaxColor::Between(a, bcol);
        } else if (r.Color(c, p, a)) {
            b.main.startColor = Engine::MinMaxColor(a);
        }
    }
    if (j.contains("bursts")) {
        const Json& bs = j["bursts"];
        if (!bs.is_array()) {
            r.Fail(path + ".bursts", "a list of [time, count] or [time, count, cycles, interval]");
        } else {
            for (size_t i = 0; i < bs.size(); ++i) {
                const std::string p = path + ".bursts[" + std::to_string(i) + "]";
                const Json& e = bs[i];
                // For example [0.5, 10, 3, 0.2] reads as time 0.5, count 10, 3 cycles and a repeat
                // interval of 0.2. The last two only come together, so three items are refused.
                if (!e.is_array() || (e.size() != 2 && e.size() != 4)) {
                    r.Fail(p, "[time, count] or [time, count, cycles, interval]");
                    continue;
                }
                Engine::ParticleBurst burst;
                if (!r.NonNegative(e[0], p + "[0]", burst.time) ||
                    !r.Int(e[1], p + "[1]", burst.count, 0, 1000))
                    continue;
                // A bad burst is skipped so that the ones after it are still checked and reported;
                // the recorded error keeps the whole blueprint out anyway.
                if (e.size() == 4 && (!r.Int(e[2], p + "[2]", burst.cycles, 1, 100) ||
                                      !r.NonNegative(e[3], p + "[3]", burst.repeatInterval)))
                    continue;
                b.emission.bursts.push_back(burst);
            }
        }
    }
    if (j.contains("shape")) ParseShape(r, j["shape"], path + ".shape", b.shape);
    if (j.contains("sizeOverLife")) {
        std::vector<std::pair<float, Json>> keys;
        if (r.Keys(j["sizeOverLife"], path + ".sizeOverLife", keys)) {
            std::vector<std::pair<float, float>> values;
            for (size_t i = 0; i < keys.size(); ++i) {
                float v = 0;
                if (r.NonNegative(keys[i].second, path + ".sizeOverLife[" + std::to_string(i) + "][1]", v))
                    values.emplace_back(keys[i].first, v);
            }
            // One bad value drops the curve, since joining the remaining keys would give a
            // different shape.
            if (values.size() == keys.size()) {
                b.sizeOverLifetime.enabled = true;
                b.sizeOverLifetime.size = LinearCurve(values);
            }
        }
    }
    // Declared outside both branches because the colour and alpha keys, read from separate fields,
    // end up in one gradient.
    std::vector<Engine::GradientColorKey> colorKeys;
    std::vector<Engine::GradientAlphaKey> alphaKeys;
    if (j.contains("colorOverLife")) {
        std::vector<std::pair<float, Json>> keys;
        if (r.Keys(j["colorOverLife"], path + ".colorOverLife", keys)) {
            for (size_t i = 0; i < keys.size(); ++i) {
                Engine::Color c{1.0f};
                // Only red, green and blue are kept: the last two digits of "#ffcc0080" have no
                // effect here, and opacity over life comes from alphaOverLife.
                if (r.Color(keys[i].second, path + ".colorOverLife[" + std::to_string(i) + "][1]", c))
                    colorKeys.push_back({Engine::Vec3(c), keys[i].first});
            }
        }
    }
    if (j.contains("alphaOverLife")) {
        std::vector<std::pair<float, Json>> keys;
        if (r.Keys(j["alphaOverLife"], path + ".alphaOverLife", keys)) {
            for (size_t i = 0; i < keys.size(); ++i) {
                float a = 0;
                // Values above 1 are clamped, not refused, so 1.5 reads as 1; negative ones are
                // errors.
                if (r.NonNegative(keys[i].second, path + ".alphaOverLife[" + std::to_string(i) + "][1]", a))
                    alphaKeys.push_back({std::min(a, 1.0f), keys[i].first});
            }
        }
    }
    if (!colorKeys.empty() || !alphaKeys.empty()) {
        b.colorOverLifetime.enabled = true;
        b.colorOverLifetime.color = Engine::Gradient(colorKeys, alphaKeys);
    }
    if (j.contains("look")) {
        // A value that is not text takes the same path as an unknown name, as both leave the look
        // empty.
        const auto look =
            j["look"].is_string() ? ParticleLook::FromName(j["look"].get<std::string>()) : std::nullopt;
        if (look)
            b.look = *look;
        else
            r.Fail(path + ".look", "one of \"dot\", \"spark\", \"ring\", \"star\", \"chunk\", \"confetti\"");
    }
    if (j.contains("mode")) {
        const Json& m = j["mode"];
        if (m == "billboard")
            b.mode = ParticleRenderer::Mode::Billboard;
        else if (m == "flat")
            b.mode = ParticleRenderer::Mode::Flat;
        else if (m == "tumble")
            b.mode = ParticleRenderer::Mode::Tumble;
        else
            r.Fail(path + ".mode", "one of \"billboard\", \"flat\", \"tumble\"");
    }
    if (j.contains("position")) r.Vec3(j["position"], path + ".position", b.position);
    if (j.contains("children")) {
        const Json& c = j["children"];
        if (!c.is_array()) {
            r.Fail(path + ".children", "a list of emitter names");
        } else {
            for (size_t i = 0; i < c.size(); ++i) {
                std::string child;
                // Only the form of the name is checked here. Whether such an emitter exists is
                // checked once all of them are read, so a parent may stand before its child in the
                // file.
                if (r.String(c[i], path + ".children[" + std::to_string(i) + "]", child))
                    b.children.push_back(child);
            }
        }
    }
    // Any error recorded since the start keeps the blueprint out, even one in an optional field,
    // so a half-read emitter never enters the table.
    if (r.ErrorCount() == before) out[name] = std::move(b);
}

void ParseParticle(Reader& r, const Json& j, const std::string& path,
                   const std::map<std::string, ParticleBlueprint>& blueprints, std::vector<Particle>& out) {
    // The same rule as for blueprints: the effect is kept only if no error is added while reading
    // it.
    const size_t before = r.ErrorCount();
    if (!j.is_object()) return r.Fail(path, "an object describing a named effect");
    Particle p;
    // A malformed name has already been reported by the read, so only a missing one is added here,
    // giving one error either way. Without a name the other fields are not looked at.
    if (!j.contains("particleName") || !r.String(j["particleName"], path + ".particleName", p.particleName)) {
        if (!j.contains("particleName")) r.Fail(path + ".particleName", "the effect's name");
        return;
    }
    if (!j.contains("blueprintList") || !j["blueprintList"].is_array()) {
        r.Fail(path + ".blueprintList", "a list of emitter names");
    } else {
        const Json& list = j["blueprintList"];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string lp = path + ".blueprintList[" + std::to_string(i) + "]";
            std::string name;
            if (!r.String(list[i], lp, name)) continue;
            // The map holds what passed parsing and the cycle check, so an effect that names a
            // rejected emitter is refused as well.
            if (!blueprints.count(name)) {
                r.Fail(lp, "the name of an emitter in \"blueprints\" (\"" + name + "\" is not one)");
                continue;
            }
            // Stored under the prefab name, the same one RegisterPrefabs uses, so the two must
            // keep going through PrefabName.
            p.blueprintList.push_back(ParticleBlueprint::PrefabName(name));
        }
    }
    if (j.contains("offset")) r.Vec3(j["offset"], path + ".offset", p.offset);
    if (j.contains("checkCameraDir")) r.Bool(j["checkCameraDir"], path + ".checkCameraDir", p.checkCameraDir);
    if (j.contains("cameraDistance"))
        r.Number(j["cameraDistance"], path + ".cameraDistance", p.cameraDistance);
    if (r.ErrorCount() == before) out.push_back(std::move(p));
}

// Children that lead back to their own emitter would build forever.
void CheckCycles(Reader& r, std::map<std::string, ParticleBlueprint>& blueprints) {
    // Names are gathered here and erased after the loop, because erasing inside it would destroy
    // the entry the loop is standing on.
    std::set<std::string> bad;
    for (const auto& [name, b] : blueprints) {
        // Walks down from each emitter in turn, carrying the depth: the emitter itself is 0 and
        // its children are 1.
        std::vector<std::pair<std::string, int>> stack{{name, 0}};
        std::set<std::string> seen;
        while (!stack.empty()) {
            auto [n, depth] = stack.back();
            stack.pop_back();
            auto it = blueprints.find(n);
            if (it == blueprints.end()) continue;
            for (const std::string& c : it->second.children) {
                // If a lists b and b lists a, the walk from a meets a again under b, and the walk
                // from b does the same, so both are dropped. An emitter reached at depth 9 or more
                // that still has children also marks the starting one.
                if (c == name || depth > 8) {
                    bad.insert(name);
                    break;
                }
                // Each name is followed once. This ends the walk on loops that do not pass through
                // the start, such as a to b to c and back to b, where only b and c are marked.
                if (seen.insert(c).second) stack.emplace_back(c, depth + 1);
            }
        }
        // An unknown child is reported, but its parent stays in the table; the lookup used when
        // building answers null for that name.
        for (const std::string& c : b.children)
            if (!blueprints.count(c))
                r.Fail("blueprints." + name + ".children", "emitter names (\"" + c + "\" is not one)");
    }
    for (const std::string& n : bad) {
        r.Fail("blueprints." + n + ".children", "no emitter that contains itself");
        blueprints.erase(n);
    }
}

}  // namespace

// Gives back a table in every case, so the caller has to look at its errors to learn what was left
// out. A missing section is reported without stopping the other from being read.
ParticleTable ParticleTable::Parse(std::string_view jsonText, const std::string& file) {
    ParticleTable table;
    Reader r(file, table.errors);
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // next.
    Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        r.Fail("(file)", "a JSON object with \"blueprints\" and \"particles\"");
        return table;
    }
    if (!root.contains("blueprints") || !root["blueprints"].is_object()) {
        r.Fail("blueprints", "an object of emitters by name");
    } else {
        for (const auto& [name, j] : root["blueprints"].items())
            ParseBlueprint(r, name, j, "blueprints." + name, table.blueprints);
        // Must come after all blueprints are read, since children may refer forward, and before
        // the effects, which are checked against what is left.
        CheckCycles(r, table.blueprints);
    }
    if (!root.contains("particles") || !root["particles"].is_array()) {
        r.Fail("particles", "a list of named effects");
    } else {
        const Json& list = root["particles"];
        for (size_t i = 0; i < list.size(); ++i)
            ParseParticle(r, list[i], "particles[" + std::to_string(i) + "]", table.blueprints,
                          table.particles);
    }
    return table;
}

// An unreadable file gives an empty table with one error, so callers handle it just like a file
// with bad content.
ParticleTable ParticleTable::LoadFile(const std::string& path) {
    std::string why;
    auto text = Engine::ReadText(path, &why);
    if (!text) {
        ParticleTable table;
        table.errors.push_back(
            {path, "(file)", "a readable particle table" + (why.empty() ? "" : " (" + why + ")")});
        return table;
    }
    return Parse(text->text, path);
}

std::string ParticleTable::ShippedPath() {
    return Engine::Assets::Path("particles/particles.json");
}

// The pointer leads into this table's own map, so it is valid only while the table and that entry
// exist. Takes the plain name, not the prefab name.
const ParticleBlueprint* ParticleTable::FindBlueprint(const std::string& name) const {
    auto it = blueprints.find(name);
    return it == blueprints.end() ? nullptr : &it->second;
}

void ParticleTable::RegisterPrefabs() const {
    // The builders can run long after this table is gone, so they share one copy of the
    // blueprints, and each holds a reference that keeps it alive.
    auto shared = std::make_shared<const std::map<std::string, ParticleBlueprint>>(blueprints);
    for (const auto& [name, b] : *shared) {
        // Entries of a std::map do not move, and this copy is const, so the pointer stays good as
        // long as the shared copy does.
        const ParticleBlueprint* bp = &b;
        Engine::Prefabs::Register(
            ParticleBlueprint::PrefabName(name), [shared, bp](Engine::GameObject& root) {
                // Children are looked up by plain name in the same copy, so an emitter is built
                // with the children it was registered with.
                bp->Build(root, [&](const std::string& child) -> const ParticleBlueprint* {
                    auto it = shared->find(child);
                    return it == shared->end() ? nullptr : &it->second;
                });
            });
    }
}

std::shared_ptr<ParticleContainer> ParticleTable::MakeContainer() const {
    return std::make_shared<ParticleContainer>(particles);
}

// The first call reads the file, logs its errors and registers the prefabs; later calls return the
// same container without reading again.
std::shared_ptr<ParticleContainer> ParticleTable::Shipped() {
    static std::shared_ptr<ParticleContainer> container;
    if (!container) {
        const ParticleTable table = LoadFile(ShippedPath());
        // Errors do not stop the load: the good entries are still used, and an unreadable file
        // leaves an empty container that is kept like any other.
        for (const auto& e : table.Errors()) Engine::Log::Error("Particle table: " + e.Message());
        // The effects refer to their emitters by prefab name, so the prefabs are registered before
        // the container is handed out.
        table.RegisterPrefabs();
        container = table.MakeContainer();
    }
    return container;
}

}  // namespace Game
