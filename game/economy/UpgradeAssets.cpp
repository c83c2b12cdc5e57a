/*
 * Turns the two JSON upgrade files into upgrade objects and button assets, collecting every
 * problem found as a file, field path and expectation. Text goes from ReadAsset to ParseTyped,
 * which checks the document's type, and then through FieldCheck objects that read the fields of
 * each JSON object. Callers judge success by whether the error list grew, not by the return value.
 * The framework list is all or nothing, while the start upgrades begin as the built-in ones and
 * are overwritten field by field. StartUpgradeOrDefault keeps the start upgrades in a process-wide
 * cache that is filled on first use.
 */
#include "game/economy/UpgradeAssets.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/storage/Assets.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Game {

namespace {

using Json = nlohmann::ordered_json;

// Reads the fields of one JSON object, each against what it must be, collecting what is wrong.
class FieldCheck {
public:
    // The JSON object and the error list are held by reference, so both must outlive the check.
    // The path is the object's own place in the document, empty for the root, so a field of the
    // root is reported as "/type".
    FieldCheck(const Json& object, std::string file, std::string path, std::vector<UpgradeAssetError>& errors)
        : object(object), file(std::move(file)), path(std::move(path)), errors(errors) {}

    void Fail(const std::string& field, const std::string& expected) {
        errors.push_back({file, path + "/" + field, expected});
    }
    // Marks the field as known even when it is absent, so RefuseUnknown can list it among the
    // fields that could have been given. The pointer leads into the checked object and is null
    // when the field is missing.
    const Json* Take(const std::string& field) {
        known.push_back(field);
        auto it = object.find(field);
        return it == object.end() ? nullptr : &*it;
    }
    // As in the other readers, the target is written only when the value passes, so whatever the
    // caller put there first acts as the default. An optional field may be left out, but giving it
    // as "" is an error.
    void String(const std::string& field, std::string& target, bool required = false) {
        const Json* v = Take(field);
        if (!v) {
            if (required) Fail(field, "a string (required)");
            return;
        }
        if (!v->is_string() || v->get<std::string>().empty()) {
            Fail(field, "a non-empty string, got " + v->dump());
            return;
        }
        target = v->get<std::string>();
    }
    void Bool(const std::string& field, bool& target) {
        const Json* v = Take(field);
        if (!v) return;
        if (!v->is_boolean()) {
            Fail(field, "true or false, got " + v->dump());
            return;
        }
        target = v->get<bool>();
    }
    // The type is tested before the value is read, because reading a number out of a JSON string
    // would throw. 3.0 is refused, as it is not stored as an integer. The bounds must lie within
    // int32_t, or the final cast could change the value.
    void Int(const std::string& field, int32_t& target, int64_t min, int64_t max) {
        const Json* v = Take(field);
        if (!v) return;
        if (!v->is_number_integer() || v->get<int64_t>() < min || v->get<int64_t>() > max) {
            Fail(field, "a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                            ", got " + v->dump());
            return;
        }
        target = static_cast<int32_t>(v->get<int64_t>());
    }
    void Float(const std::string& field, float& target, double min, double max) {
        const Json* v = Take(field);
        if (!v) return;
        // The range is tested on the double, before it is narrowed to float.
        const bool ok = v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= min &&
                        v->get<double>() <= max;
        if (!ok) {
            Fail(field, "a finite number from " + Json(min).dump() + " to " + Json(max).dump() + ", got " +
                            v->dump());
            return;
        }
        target = static_cast<float>(v->get<double>());
    }
    // A list of [time, value] pairs, finite, times strictly increasing, at least one key.
    void Curve(const std::string& field, Engine::Curve& target, bool required) {
        const Json* v = Take(field);
        if (!v) {
            if (required) Fail(field, "a curve: a list of [time, value] keys (required)");
            return;
        }
        const std::string what =
            "a curve: a non-empty list of [time, value] keys of finite numbers, times increasing";
        if (!v->is_array() || v->empty()) {
            Fail(field, what + ", got " + v->dump());
            return;
        }
        // Keys gather in a local curve that replaces the target only after the last one passes, so
        // a bad key never leaves the target half filled.
        Engine::Curve curve;
        // Starting at minus infinity lets the first key have any finite time, negative ones
        // included.
        double lastTime = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& key = (*v)[i];
            const bool pair = key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number() &&
                              std::isfinite(key[0].get<double>()) && std::isfinite(key[1].get<double>());
            // Equal times are refused too: in [[0, 1], [0, 2]] the second key fails since 0 <= 0,
            // and the error path ends in "/1". Reading stops at the first bad key.
            if (!pair || key[0].get<double>() <= lastTime) {
                errors.push_back(
                    {file, path + "/" + field + "/" + std::to_string(i), what + ", got " + key.dump()});
                return;
            }
            lastTime = key[0].get<double>();
            curve.AddKey(static_cast<float>(key[0].get<double>()), static_cast<float>(key[1].get<double>()));
        }
        target = std::move(curve);
    }
    // Every field not asked for is refused: a misspelt key would otherwise be silently ignored.
    void RefuseUnknown() {
        // Must run after every Take for this object, since a field not yet asked for would be
        // reported as unknown.
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool ok = false;
            for (const auto& k : known) ok = ok || k == it.key();
            if (!ok) {
                std::string list;
                for (const auto& k : known) list += (list.empty() ? "\"" : ", \"") + k + "\"";
                Fail(it.key(), "no such field (known fields: " + list + ")");
            }
        }
    }

private:
    const Json& object;
    std::string file;
    std::string path;
    std::vector<UpgradeAssetError>& errors;
    std::vector<std::string> known;
};

// Gives the document only if it is one JSON object whose "type" is exactly the wanted one.
// Otherwise it adds one error and returns nullopt, so a file of the wrong kind does not also
// produce an error for each of its fields.
std::optional<Json> ParseTyped(std::string_view text, const std::string& file, const std::string& type,
                               std::vector<UpgradeAssetError>& errors) {
    Json doc;
    std::string error;
    if (!Engine::ParseJsonObject(text, doc, error)) {
        errors.push_back({file, "/", "one JSON object (" + error + ")"});
        return std::nullopt;
    }
    auto it = doc.find("type");
    if (it == doc.end() || !it->is_string() || it->get<std::string>() != type) {
        errors.push_back(
            {file, "/type", "\"" + type + "\"" + (it == doc.end() ? "" : ", got " + it->dump())});
        return std::nullopt;
    }
    return doc;
}

// The position in the list becomes the enum value, "Water" giving 3, so the names must stay in the
// order of UpgradeType. The match is exact, letter case included.
std::optional<UpgradeType> UpgradeTypeFrom(const std::string& s) {
    static const char* names[] = {"Player", "Department", "Vehicle", "Water", "Volunteer"};
    for (int i = 0; i < 5; ++i)
        if (s == names[i]) return static_cast<UpgradeType>(i);
    return std::nullopt;
}

// Relies on the order of SpeedTargets in the same way as UpgradeTypeFrom does on its enum.
std::optional<SpeedTargets> SpeedTargetFrom(const std::string& s) {
    static const char* names[] = {"PlayerMoveSpeed", "PlayerFireClearSpeed", "VolunteerRecruitmentSpeed",
                                  "SiloFillSpeed"};
    for (int i = 0; i < 4; ++i)
        if (s == names[i]) return static_cast<SpeedTargets>(i);
    return std::nullopt;
}

std::optional<std::string> ReadAsset(const std::string& name, std::string& file,
                                     std::vector<UpgradeAssetError>& errors) {
    const std::filesystem::path path = UpgradeAssets::Directory() / name;
    // Set before reading, so the caller has the path for its messages and a failed read is
    // reported under it.
    file = path.string();
    std::string error;
    auto content = Engine::ReadText(path, &error);
    if (!content) {
        errors.push_back(
            {file, "/", "a readable upgrade file" + (error.empty() ? std::string() : " (" + error + ")")});
        return std::nullopt;
    }
    return std::move(content->text);
}

// The assets are indexed by the value of StartTypes.
struct StartCache {
    bool loaded = false;
    std::array<StartUpgradeAsset, 4> assets;
};
StartCache& TheStartCache() {
    static StartCache cache;
    return cache;
}

}  // namespace

std::filesystem::path UpgradeAssets::Directory() {
    return Engine::Assets::Root() / "upgrades";
}

// Goes on after a bad entry so that one call reports the problems of all entries, yet returns an
// empty list if it added even one error. A caller never gets a catalogue with some upgrades
// missing.
std::vector<std::shared_ptr<const UpgradeBase>> UpgradeAssets::ParseFrameworkUpgrades(
    std::string_view text, const std::string& file, std::vector<UpgradeAssetError>& errors) {
    std::vector<std::shared_ptr<const UpgradeBase>> result;
    // The list may already hold errors from another file, so only growth from here on counts
    // against this one.
    const size_t before = errors.size();
    auto doc = ParseTyped(text, file, "UpgradeCatalogue", errors);
    if (!doc) return result;
    FieldCheck top(*doc, file, "", errors);
    top.Take("type");
    const Json* list = top.Take("upgrades");
    top.RefuseUnknown();
    if (!list || !list->is_array()) {
        errors.push_back({file, "/upgrades", "a list of upgrades"});
        return result;
    }
    std::vector<std::string> keys;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = "/upgrades/" + std::to_string(i);
        const Json& entry = (*list)[i];
        if (!entry.is_object()) {
            errors.push_back({file, path, "an object describing an upgrade"});
            continue;
        }
        const size_t entryErrors = errors.size();
        FieldCheck f(entry, file, path, errors);
        std::string kind = "UpgradeBase";
        f.String("kind", kind);
        UpgradeDefinition d;
        // Starts as a valid name, so a value that is not a string gives one error from String and
        // not a second one from the lookup.
        std::string typeName = "Player";
        f.String("upgradeType", typeName);
        if (auto t = UpgradeTypeFrom(typeName))
            d.upgradeType = *t;
        else
            f.Fail("upgradeType",
                   "one of Player, Department, Vehicle, Water, Volunteer, got \"" + typeName + "\"");
        f.String("upgradeKeyName", d.upgradeKeyName, true);
        f.String("upgradeSprite", d.upgradeSprite);
        f.String("upgradeText", d.upgradeText, true);
        f.Float("startCost", d.startCost, 0.0, 1e9);
        f.Int("costMultiplier", d.costMultiplier, 0, 100000000);
        f.Int("maxLevelForMoney", d.maxLevelForMoney, 0, 100000);
        f.Int("maxReachableLevel", d.maxReachableLevel, 0, 100000);
        f.Bool("isSinglePurchase", d.isSinglePurchase);
        f.Bool("isTemporaryForSession", d.isTemporaryForSession);
        f.Bool("isResettable", d.isResettable);
        f.Bool("manuelStart", d.manuelStart);
        f.Bool("purchaseByOnlyRewarded", d.purchaseByOnlyRewarded);
        f.Bool("hasGlobalMultiplier", d.hasGlobalMultiplier);
        Engine::Curve speedCurve;
        bool roundToInt = false;
        std::string target = "PlayerMoveSpeed";
        // The speed fields are asked for only here, so an upgrade of another kind that carries a
        // speedCurve is refused by RefuseUnknown below.
        if (kind == "UpgradeSpeed") {
            f.Curve("speedCurve", speedCurve, true);
            f.Bool("roundToInt", roundToInt);
            f.String("speedTarget", target);
            if (!SpeedTargetFrom(target))
                f.Fail("speedTarget",
                       "one of PlayerMoveSpeed, PlayerFireClearSpeed, VolunteerRecruitmentSpeed, "
                       "SiloFillSpeed, got \"" +
                           target + "\"");
        } else if (kind != "UpgradeBase" && kind != "UpgradeTest" && kind != "UpgradeZone") {
            f.Fail("kind",
                   "one of UpgradeBase, UpgradeSpeed, UpgradeZone, UpgradeTest, got \"" + kind + "\"");
        }
        f.RefuseUnknown();
        // Only keys of entries that passed are compared, so of two upgrades with the same key the
        // later one is reported.
        for (const auto& k : keys)
            if (k == d.upgradeKeyName)
                f.Fail("upgradeKeyName", "a key no earlier upgrade uses, got \"" + k + "\"");
        if (errors.size() != entryErrors) continue;
        keys.push_back(d.upgradeKeyName);
        // The target can be dereferenced without a test: an unknown speedTarget has added an
        // error, and the entry was skipped above.
        if (kind == "UpgradeSpeed")
            result.push_back(
                std::make_shared<UpgradeSpeed>(d, speedCurve, roundToInt, *SpeedTargetFrom(target)));
        else if (kind == "UpgradeZone")
            result.push_back(std::make_shared<UpgradeZone>(d));
        else if (kind == "UpgradeTest")
            result.push_back(std::make_shared<UpgradeTest>(d));
        else
            result.push_back(std::make_shared<UpgradeBase>(d));
    }
    // Entries that passed are dropped too when another entry, or the top level, had an error.
    if (errors.size() != before) result.clear();
    return result;
}

// All four kinds are required. On errors the result can mix file values with built-in ones, so the
// caller must look at the error list before using it.
std::array<StartUpgradeAsset, 4> UpgradeAssets::ParseStartUpgrades(std::string_view text,
                                                                   const std::string& file,
                                                                   std::vector<UpgradeAssetError>& errors) {
    // Optional fields the file leaves out keep their built-in values: without suffixForExtra,
    // Income still shows " LEVELS".
    std::array<StartUpgradeAsset, 4> result = BuiltInStartUpgrades();
    auto doc = ParseTyped(text, file, "StartUpgrades", errors);
    if (!doc) return result;
    FieldCheck top(*doc, file, "", errors);
    top.Take("type");
    const Json* upgrades = top.Take("upgrades");
    top.RefuseUnknown();
    if (!upgrades || !upgrades->is_object()) {
        errors.push_back({file, "/upgrades", "an object with Income, Level, Shield and Power"});
        return result;
    }
    FieldCheck kinds(*upgrades, file, "/upgrades", errors);
    // The index serves as enum value, as JSON name through StartTypeName and as array position, so
    // all three must agree.
    for (int i = 0; i < 4; ++i) {
        const auto type = static_cast<StartTypes>(i);
        const std::string name(StartTypeName(type));
        const Json* entry = kinds.Take(name);
        if (!entry || !entry->is_object()) {
            kinds.Fail(name, "an object with the upgrade's name, icon and curves (required)");
            continue;
        }
        FieldCheck f(*entry, file, "/upgrades/" + name, errors);
        StartUpgradeAsset& a = result[static_cast<size_t>(i)];
        f.String("name", a.name, true);
        f.String("icon", a.icon);
        f.Curve("valueCurve", a.valueCurve, true);
        f.Curve("priceCurve", a.priceCurve, true);
        f.String("prefixForExtra", a.prefixForExtra);
        f.String("suffixForExtra", a.suffixForExtra);
        f.RefuseUnknown();
    }
    kinds.RefuseUnknown();
    return result;
}

// An unreadable file gives an empty list and one error.
std::vector<std::shared_ptr<const UpgradeBase>> UpgradeAssets::LoadFrameworkUpgrades(
    std::vector<UpgradeAssetError>& errors) {
    std::string file;
    auto text = ReadAsset(FrameworkFile, file, errors);
    return text ? ParseFrameworkUpgrades(*text, file, errors)
                : std::vector<std::shared_ptr<const UpgradeBase>>{};
}

// An unreadable file gives the built-in upgrades and one error, so the four assets are filled in
// either way.
std::array<StartUpgradeAsset, 4> UpgradeAssets::LoadStartUpgrades(std::vector<UpgradeAssetError>& errors) {
    std::string file;
    auto text = ReadAsset(StartFile, file, errors);
    return text ? ParseStartUpgrades(*text, file, errors) : BuiltInStartUpgrades();
}

// The array order must follow StartTypes. Both curves have the same type, so swapping them would
// still compile: the value curve comes first with keys from time 0, then the price curve with keys
// from time 1. For INCOME the value goes from 1 at time 0 to 5 at time 40, and the price from 60
// at time 1 to 6000 at time 50.
std::array<StartUpgradeAsset, 4> UpgradeAssets::BuiltInStartUpgrades() {
    auto curve = [](std::initializer_list<std::pair<float, float>> keys) {
        Engine::Curve c;
        for (auto [t, v] : keys) c.AddKey(t, v);
        return c;
    };
    std::array<StartUpgradeAsset, 4> a;
    a[0] = {"INCOME", "Coin",   curve({{0, 1}, {40, 5}}), curve({{1, 60}, {10, 600}, {50, 6000}}),
            "+",      " LEVELS"};
    a[1] = {"START LEVEL", "ArrowUp", curve({{0, 0}, {50, 50}}), curve({{1, 50}, {10, 500}, {50, 5000}}),
            "+",           " LEVELS"};
    a[2] = {"SHIELD", "Shield", curve({{0, 0}, {10, 10}}), curve({{1, 80}, {10, 800}, {40, 4000}}),
            "+",      " LEVELS"};
    a[3] = {"POWER", "Star",   curve({{0, 0}, {18, 18}}), curve({{1, 100}, {10, 1000}, {40, 5000}}),
            "+",     " LEVELS"};
    return a;
}

// The reference leads into the cache. ClearCache overwrites the assets in place, so do not hold on
// to it across that call.
const StartUpgradeAsset& UpgradeAssets::StartUpgradeOrDefault(StartTypes type) {
    StartCache& cache = TheStartCache();
    if (!cache.loaded) {
        std::vector<UpgradeAssetError> errors;
        cache.assets = LoadStartUpgrades(errors);
        if (!errors.empty()) {
            for (const auto& e : errors) Engine::Log::Error("Upgrades: " + e.Message());
            // One error anywhere discards the whole file, so authored and built-in upgrades are
            // not mixed on the buttons.
            cache.assets = BuiltInStartUpgrades();
        }
        // Set after a failed load as well, so a broken file is read and logged once and not tried
        // again until ClearCache.
        cache.loaded = true;
    }
    return cache.assets[static_cast<size_t>(type)];
}

// Reads both files afresh and keeps only the errors; the cache is neither used nor filled.
std::vector<UpgradeAssetError> UpgradeAssets::ValidateShipped() {
    std::vector<UpgradeAssetError> errors;
    (void)LoadFrameworkUpgrades(errors);
    (void)LoadStartUpgrades(errors);
    return errors;
}

// The next StartUpgradeOrDefault reads the file again.
void UpgradeAssets::ClearCache() {
    TheStartCache() = StartCache{};
}

}  // namespace Game
