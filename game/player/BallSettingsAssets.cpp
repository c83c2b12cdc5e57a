/*
 * Loads the ball's tuning assets from JSON, checks them strictly and keeps the usable ones in a
 * process-wide cache keyed by asset name. A load goes through LoadCached, which reads the text
 * with ReadAsset and hands it to one of the Parse functions; these check the type, then the
 * fields, and return an object only if both pass. Problems travel in one error list that is
 * appended to, so each step compares its size before and after to find its own. The OrDefault
 * functions sit on top and put built-in values into the same cache when a load fails.
 */
#include "game/player/BallSettingsAssets.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/storage/Assets.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Game {
namespace {

using Json = nlohmann::ordered_json;

// The state shared by all the static functions. The maps are keyed by asset name without the
// folder, so their entries hold only for the directory they were read from. std::less<> lets a
// string_view be looked up without building a string first.
struct Cache {
    std::optional<std::filesystem::path> directory;
    std::map<std::string, std::shared_ptr<const BallSettings>, std::less<>> ball;
    std::map<std::string, std::shared_ptr<const BallCrashAnimationSettings>, std::less<>> crash;
    std::map<std::string, std::shared_ptr<const BallBumpAnimationSettings>, std::less<>> bump;
};
Cache& TheCache() {
    // Built on first use, so it is ready even if a static initialiser elsewhere asks for settings.
    static Cache cache;
    return cache;
}

// A field the file may carry: where its value goes and the range it must lie in.
struct FloatField {
    const char* key;
    float* target;
    float min;
    bool minExclusive;
    float max;
};

// Words a field's limits for the error messages: an exclusive minimum of 0 and a maximum of 100
// give "a finite number > 0.0 and <= 100.0".
std::string RangeText(const FloatField& f) {
    std::string lower = (f.minExclusive ? "> " : ">= ") + Json(f.min).dump();
    return "a finite number " + lower + " and <= " + Json(f.max).dump();
}

// Reads the object's fields into their targets; true when nothing was wrong. Every field must be
// there (a file holding only its type would otherwise pass as the built-in values) and unknown ones
// are refused, since a misspelt key would otherwise be silently ignored.
bool ReadFields(const Json& doc, const std::string& file, std::string_view type,
                std::vector<FloatField> fields, std::vector<SettingsFileError>& errors) {
    // The list may already hold errors from CheckType or from other files, so success is judged by
    // growth and not by the list being empty.
    const size_t before = errors.size();
    auto typeIt = doc.find("type");
    if (typeIt == doc.end() || !typeIt->is_string()) {
        errors.push_back({file, "/type", "a string naming the asset type (\"" + std::string(type) + "\")"});
    }
    std::string known = "\"type\"";
    for (const auto& f : fields) known += std::string(", \"") + f.key + "\"";
    // Walks the file's own keys and carries on after a bad one, so a single pass reports all the
    // faulty fields. Good values are written to their targets even when another field fails; the
    // callers then drop the whole object.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "type") continue;
        const FloatField* field = nullptr;
        for (const auto& f : fields)
            if (it.key() == f.key) field = &f;
        if (!field) {
            errors.push_back({file, "/" + it.key(), "no such field (known fields: " + known + ")"});
            continue;
        }
        // Numbers written as strings and booleans are refused, while integers are accepted and
        // widened to double. The minimum may be exclusive: 0 fails for ballMoveSpeed but passes
        // for ballTurnSpeed.
        const Json& v = it.value();
        bool ok = v.is_number();
        double d = ok ? v.get<double>() : 0.0;
        ok = ok && std::isfinite(d) && (field->minExclusive ? d > field->min : d >= field->min) &&
             d <= field->max;
        if (!ok) {
            errors.push_back({file, "/" + it.key(), RangeText(*field) + ", got " + v.dump()});
            continue;
        }
        *field->target = static_cast<float>(d);
    }
    // The loop above saw only keys that are present, so missing ones need this second pass in the
    // other direction.
    for (const auto& f : fields)
        if (!doc.contains(f.key))
            errors.push_back({file, std::string("/") + f.key, "a field (" + RangeText(f) + ")"});
    return errors.size() == before;
}

// Gives the parsed object, or nothing after adding one error for the file as a whole, since
// without an object there are no fields to check.
std::optional<Json> ParseObject(std::string_view text, const std::string& file,
                                std::vector<SettingsFileError>& errors) {
    Json doc;
    std::string error;
    if (!Engine::ParseJsonObject(text, doc, error)) {
        errors.push_back({file, "/", "one JSON object (" + error + ")"});
        return std::nullopt;
    }
    return doc;
}

// Tells whether the file's type is one the caller accepts and passes the name back in `found`. A
// missing or non-string type returns true and leaves `found` empty; ReadFields reports that case
// and fails the file, so it is not listed twice.
bool CheckType(const Json& doc, const std::string& file, std::initializer_list<std::string_view> allowed,
               std::vector<SettingsFileError>& errors, std::string& found) {
    auto it = doc.find("type");
    if (it == doc.end() || !it->is_string()) return true;  // reported with the fields
    found = it->get<std::string>();
    for (auto a : allowed)
        if (found == a) return true;
    // For two allowed types the text reads "BallSettings" or "PlayerBallSettings", each name in
    // quotes, followed by what was found.
    std::string list;
    for (auto a : allowed) list += (list.empty() ? "\"" : " or \"") + std::string(a) + "\"";
    errors.push_back({file, "/type", list + ", got \"" + found + "\""});
    return false;
}

std::filesystem::path SearchDirectory() {
    return Engine::Assets::Root() / "balls";
}

std::optional<std::string> ReadAsset(std::string_view name, std::string& file,
                                     std::vector<SettingsFileError>& errors) {
    const std::filesystem::path path = BallSettingsAssets::Directory() / (std::string(name) + ".json");
    // Set before reading, so the path is known both to the error below and to the caller, which
    // passes it on to the parser.
    file = path.string();
    std::string error;
    auto content = Engine::ReadText(path, &error);
    if (!content) {
        errors.push_back({file, "/",
                          "a readable settings file for \"" + std::string(name) + "\"" +
                              (error.empty() ? std::string() : " (" + error + ")")});
        return std::nullopt;
    }
    return std::move(content->text);
}

// Logs the errors from index `from` on; earlier ones belong to previous loads that shared the list
// and were logged then.
void Report(const std::vector<SettingsFileError>& errors, size_t from) {
    for (size_t i = from; i < errors.size(); ++i) Engine::Log::Error("Ball settings: " + errors[i].Message());
}

// The common path of the three Load functions. A cached name returns at once without touching the
// disk or the error list. A failure is logged and not cached here, so the next load of that name
// reads the file again.
template <class T, class Parse>
std::shared_ptr<const T> LoadCached(std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
                                    std::string_view name, std::vector<SettingsFileError>* errorsOut,
                                    Parse parse) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::vector<SettingsFileError> local;
    // Without a caller's list the errors go to a local one, so they still reach the log.
    std::vector<SettingsFileError>& errors = errorsOut ? *errorsOut : local;
    const size_t before = errors.size();
    std::string file;
    std::shared_ptr<T> loaded;
    if (auto text = ReadAsset(name, file, errors)) loaded = parse(*text, file, errors);
    if (!loaded) {
        Report(errors, before);
        return nullptr;
    }
    // The name comes from the request, not from the file: a "name" key in the JSON would be
    // refused as an unknown field. It is set before the object is shared as const.
    loaded->name = std::string(name);
    cache.emplace(std::string(name), loaded);
    return loaded;
}

}  // namespace

void BallSettingsAssets::SetDirectory(std::filesystem::path directory) {
    TheCache().directory = std::move(directory);
    // Entries read from the previous folder would otherwise still answer for the same names.
    ClearCache();
}

std::filesystem::path BallSettingsAssets::Directory() {
    auto& c = TheCache();
    // An empty path counts as not set, so SetDirectory with one returns to the default folder. The
    // default is worked out on each call and not stored.
    if (!c.directory || c.directory->empty()) return SearchDirectory();
    return *c.directory;
}

std::shared_ptr<BallSettings> BallSettingsAssets::ParseBallSettings(std::string_view text,
                                                                    const std::string& file,
                                                                    std::vector<SettingsFileError>& errors) {
    auto doc = ParseObject(text, file, errors);
    if (!doc) return nullptr;
    std::string type;
    // A wrong type does not stop the parse: the fields are still read, so one attempt reports both
    // kinds of error.
    const bool typeOk = CheckType(*doc, file, {"BallSettings", "PlayerBallSettings"}, errors, type);
    // The class must be chosen before the fields are read, as their targets point into this
    // object. It matters later too, because PlayerBallSettings takes some speeds from remote
    // configuration. With a missing or wrong type the plain class merely gives the field checks
    // somewhere to write.
    std::shared_ptr<BallSettings> s = type == "PlayerBallSettings" ? std::make_shared<PlayerBallSettings>()
                                                                   : std::make_shared<BallSettings>();
    const bool fieldsOk = ReadFields(*doc, file, "BallSettings or PlayerBallSettings",
                                     {{"startScale", &s->startScale, 0.0f, true, 100.0f},
                                      {"minScale", &s->minScale, 0.0f, true, 100.0f},
                                      {"maxScale", &s->maxScale, 0.0f, true, 100.0f},
                                      {"scaleValuePerLevel", &s->scaleValuePerLevel, 0.0f, false, 100.0f},
                                      {"ballMoveSpeed", &s->ballMoveSpeed, 0.0f, true, 1000.0f},
                                      {"ballTurnSpeed", &s->ballTurnSpeed, 0.0f, false, 1000.0f},
                                      {"ballBonusSpeed", &s->ballBonusSpeed, 0.0f, true, 1000.0f},
                                      {"ballSideSpeed", &s->ballSideSpeed, 0.0f, true, 1000.0f}},
                                     errors);
    // Compared only once all fields are good; otherwise one side could still be a built-in value
    // and the error would mislead. Equal values pass, while a minScale of 1.5 with a maxScale of
    // 1.4 is refused.
    if (fieldsOk && s->minScale > s->maxScale) {
        errors.push_back(
            {file, "/minScale", "a value not above maxScale (" + Json(s->maxScale).dump() + ")"});
        return nullptr;
    }
    return typeOk && fieldsOk ? s : nullptr;
}

std::shared_ptr<BallCrashAnimationSettings> BallSettingsAssets::ParseCrashSettings(
    std::string_view text, const std::string& file, std::vector<SettingsFileError>& errors) {
    auto doc = ParseObject(text, file, errors);
    if (!doc) return nullptr;
    std::string type;
    const bool typeOk = CheckType(*doc, file, {"BallCrashAnimationSettings"}, errors, type);
    auto s = std::make_shared<BallCrashAnimationSettings>();
    // The minimums are inclusive here, so a time or speed of 0 is valid and code using these
    // values must cope with a zero duration.
    const bool fieldsOk = ReadFields(*doc, file, "BallCrashAnimationSettings",
                                     {{"crashImpulseSpeed", &s->crashImpulseSpeed, 0.0f, false, 1000.0f},
                                      {"recoverySpeed", &s->recoverySpeed, 0.0f, false, 1000.0f},
                                      {"crashImpulseTime", &s->crashImpulseTime, 0.0f, false, 60.0f},
                                      {"recoveryTime", &s->recoveryTime, 0.0f, false, 60.0f},
                                      {"bonusRecoveryTime", &s->bonusRecoveryTime, 0.0f, false, 60.0f}},
                                     errors);
    return typeOk && fieldsOk ? s : nullptr;
}

std::shared_ptr<BallBumpAnimationSettings> BallSettingsAssets::ParseBumpSettings(
    std::string_view text, const std::string& file, std::vector<SettingsFileError>& errors) {
    auto doc = ParseObject(text, file, errors);
    if (!doc) return nullptr;
    std::string type;
    const bool typeOk = CheckType(*doc, file, {"BallBumpAnimationSettings"}, errors, type);
    auto s = std::make_shared<BallBumpAnimationSettings>();
    // As with the crash curves, 0 is allowed for the height and both durations.
    const bool fieldsOk = ReadFields(*doc, file, "BallBumpAnimationSettings",
                                     {{"bumpHeightValue", &s->bumpHeightValue, 0.0f, false, 100.0f},
                                      {"bumpDuration", &s->bumpDuration, 0.0f, false, 60.0f},
                                      {"bumpRecoveryDuration", &s->bumpRecoveryDuration, 0.0f, false, 60.0f}},
                                     errors);
    return typeOk && fieldsOk ? s : nullptr;
}

std::shared_ptr<const BallSettings> BallSettingsAssets::LoadBallSettings(
    std::string_view name, std::vector<SettingsFileError>* errors) {
    return LoadCached<BallSettings>(TheCache().ball, name, errors, &ParseBallSettings);
}
std::shared_ptr<const BallCrashAnimationSettings> BallSettingsAssets::LoadCrashSettings(
    std::string_view name, std::vector<SettingsFileError>* errors) {
    return LoadCached<BallCrashAnimationSettings>(TheCache().crash, name, errors, &ParseCrashSettings);
}
std::shared_ptr<const BallBumpAnimationSettings> BallSettingsAssets::LoadBumpSettings(
    std::string_view name, std::vector<SettingsFileError>* errors) {
    return LoadCached<BallBumpAnimationSettings>(TheCache().bump, name, errors, &ParseBumpSettings);
}

// One list goes through all four loads, so a bad file does not hide errors in the next. Files that
// pass stay cached, and later requests for them need no disk access.
std::vector<SettingsFileError> BallSettingsAssets::ValidateShipped() {
    std::vector<SettingsFileError> errors;
    LoadBallSettings(DefaultBallSettings, &errors);
    LoadBallSettings(EnemyBallSettings, &errors);
    LoadCrashSettings(DefaultBallCrashSettings, &errors);
    LoadBumpSettings(DefaultBallBumpAnimationSettings, &errors);
    return errors;
}

// `isPlayer` only picks the class of the built-in fallback; when the file loads, its own "type"
// decides whether remote speeds apply.
std::shared_ptr<const BallSettings> BallSettingsAssets::BallSettingsOrDefault(std::string_view name,
                                                                              bool isPlayer) {
    if (auto s = LoadBallSettings(name)) return s;
    Engine::Log::Warning("Ball settings \"" + std::string(name) + "\" unusable; using built-in values");
    auto& cache = TheCache().ball;
    std::shared_ptr<BallSettings> fallback =
        isPlayer ? std::make_shared<PlayerBallSettings>() : std::make_shared<BallSettings>();
    fallback->name = std::string(name);
    // From here on a plain load of this name also returns the fallback, until ClearCache.
    cache.emplace(std::string(name), fallback);  // one warning per asset, not one per ball
    return fallback;
}

std::shared_ptr<const BallCrashAnimationSettings> BallSettingsAssets::CrashSettingsOrDefault(
    std::string_view name) {
    if (auto s = LoadCrashSettings(name)) return s;
    Engine::Log::Warning("Crash settings \"" + std::string(name) + "\" unusable; using built-in values");
    auto fallback = std::make_shared<BallCrashAnimationSettings>();
    fallback->name = std::string(name);
    // The failed load left no entry under this name, so the emplace takes effect and later calls
    // return this same object without reading the file again.
    TheCache().crash.emplace(std::string(name), fallback);
    return fallback;
}

std::shared_ptr<const BallBumpAnimationSettings> BallSettingsAssets::BumpSettingsOrDefault(
    std::string_view name) {
    if (auto s = LoadBumpSettings(name)) return s;
    Engine::Log::Warning("Bump settings \"" + std::string(name) + "\" unusable; using built-in values");
    auto fallback = std::make_shared<BallBumpAnimationSettings>();
    fallback->name = std::string(name);
    TheCache().bump.emplace(std::string(name), fallback);
    return fallback;
}

// Drops the cache's references and keeps the chosen directory. Settings that balls still hold stay
// alive through their shared pointers with the old values; new values reach a ball only when it
// asks again. Names that had fallen back to built-in values get their file tried afresh.
void BallSettingsAssets::ClearCache() {
    auto& c = TheCache();
    c.ball.clear();
    c.crash.clear();
    c.bump.clear();
}

}  // namespace Game
