/*
 * Turns cosmetic settings into flat text and back, in three entry layouts: saved flags, remote
 * properties and level-end rewards. A writer produces one entry, a name followed by its values and
 * a closing separator, so entries can be joined by plain concatenation. The readers share one
 * walker that splits the text, drops short, nameless or repeated entries with a warning, and
 * passes the rest to a callback for the layout. Values are found by position alone, so a writer
 * and its reader must change together.
 */
#include "game/cosmetic/CosmeticEncoder.h"

#include <charconv>

#include "engine/storage/Log.h"
#include "game/core/VantorDebug.h"

namespace Game {

namespace {

// Keeps empty pieces, so n separators give n + 1 parts: "a,1/" split at '/' gives "a,1" and "".
// The parts are views into the given text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void Skip(CosmeticEncoder::Skipped* skipped, std::string line) {
    Engine::Log::Warning(line);
    if (skipped) skipped->push_back(std::move(line));
}

// Walks the entries of `key` that carry at least `width` values and a name, and hands each one to
// `take` once per name; `take` may still refuse an entry by returning false (a bad number).
template <class Take>
void ForEachEntry(std::string_view key, size_t width, const char* format, CosmeticEncoder::Skipped* skipped,
                  Take&& take) {
    std::vector<std::string> seen;
    for (std::string_view piece : Split(key, CosmeticEncoder::VariationSeperator)) {
        const std::vector<std::string_view> values = Split(piece, CosmeticEncoder::ValueSeperator);
        // The empty piece after the closing '/' (and any piece of one value) is no entry at all.
        if (values.size() <= 1) continue;
        const std::string entry(piece);
        // Only too few values are refused; extra ones at the end are left unread, so a longer
        // entry still loads.
        if (values.size() < width) {
            Skip(skipped, "cosmetic " + std::string(format) + " entry \"" + entry + "\" skipped: it has " +
                              std::to_string(values.size()) + " values, expected " + std::to_string(width));
            continue;
        }
        const std::string name(values[0]);
        if (name.empty()) {
            Skip(skipped,
                 "cosmetic " + std::string(format) + " entry \"" + entry + "\" skipped: it has no name");
            continue;
        }
        bool duplicate = false;
        for (const auto& s : seen) duplicate = duplicate || s == name;
        if (duplicate) {
            VantorCore::VantorDebug::Log("We have this key " + name);
            Skip(skipped, "cosmetic " + std::string(format) + " entry \"" + entry +
                              "\" skipped: We have this key " + name + " (the first entry counts)");
            continue;
        }
        std::string problem;
        if (!take(name, values, problem)) {
            Skip(skipped, "cosmetic " + std::string(format) + " entry \"" + entry + "\" skipped: " + problem);
            continue;
        }
        // Remembered only after acceptance, so a refused entry does not block a later one of the
        // same name: in the reward text "hat,1,x/hat,1,5/" the first is skipped for its number and
        // the second counts.
        seen.push_back(name);
    }
}

bool ReadNumber(std::string_view text, int32_t& out, std::string& problem) {
    if (CosmeticEncoder::TryParseInt(text, out)) return true;
    // Also the message for a number outside the int32_t range, since TryParseInt does not tell the
    // causes apart.
    problem = "\"" + std::string(text) + "\" is not a whole number";
    return false;
}

}  // namespace

std::string CosmeticEncoder::BoolToString(bool target) {
    return target ? "1" : "0";
}

bool CosmeticEncoder::StringToBool(std::string_view target) {
    // Text other than exactly "1" reads as false, including "true" and an empty value, and no
    // problem is reported.
    return target == "1";
}

bool CosmeticEncoder::TryParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') return false;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    // The whole text must be the number: "12a" stops early and " 12" fails at once, while "-12" is
    // accepted. "3000000000" does not fit int32_t and is refused too. On failure out keeps its old
    // value.
    if (error != std::errc() || end != last) return false;
    out = value;
    return true;
}

std::string CosmeticEncoder::GetVariationKey(std::string_view objectName, const CosmeticFlags& flags) {
    std::string out(objectName);
    // GetCosmeticFlags reads this order back as values 1 to 3: a "hat" that is purchased and
    // showed but not unlocked gives "hat,1,1,0/". The name is written unescaped, so a separator
    // inside it would break the entry apart.
    for (bool b : {flags.purchased, flags.showed, flags.unlocked}) {
        out += ValueSeperator;
        out += BoolToString(b);
    }
    out += VariationSeperator;
    return out;
}

std::map<std::string, CosmeticFlags> CosmeticEncoder::GetCosmeticFlags(std::string_view key,
                                                                       Skipped* skipped) {
    std::map<std::string, CosmeticFlags> result;
    ForEachEntry(key, 4, "saved", skipped, [&](const std::string& name, const auto& v, std::string&) {
        CosmeticFlags f;
        f.purchased = StringToBool(v[1]);
        f.showed = StringToBool(v[2]);
        f.unlocked = StringToBool(v[3]);
        result.emplace(name, f);
        return true;
    });
    return result;
}

std::string CosmeticEncoder::GetRemoteVariationKey(std::string_view objectName, const CosmeticFlags& flags,
                                                   int32_t cost) {
    std::string out(objectName);
    // Six flags and then the cost, eight values with the name. With allowed, available and priced
    // set and a cost of 250, "hat" becomes "hat,1,0,1,0,0,1,250/".
    for (bool b :
         {flags.allowed, flags.eventBased, flags.available, flags.free, flags.rewarded, flags.priced}) {
        out += ValueSeperator;
        out += BoolToString(b);
    }
    out += ValueSeperator;
    out += std::to_string(cost);
    out += VariationSeperator;
    return out;
}

namespace {

template <class Each>
void ForEachRemote(std::string_view key, CosmeticEncoder::Skipped* skipped, Each&& each) {
    ForEachEntry(key, 8, "remote property", skipped,
                 [&](const std::string& name, const auto& v, std::string& problem) {
                     int32_t cost = 0;
                     // Read before anything is handed on: a bad cost refuses the whole entry, so
                     // the flags reader loses it as well and both remote readers return the same
                     // names for the same text.
                     if (!ReadNumber(v[7], cost, problem)) return false;
                     CosmeticFlags f;
                     f.allowed = CosmeticEncoder::StringToBool(v[1]);
                     f.eventBased = CosmeticEncoder::StringToBool(v[2]);
                     f.available = CosmeticEncoder::StringToBool(v[3]);
                     f.free = CosmeticEncoder::StringToBool(v[4]);
                     f.rewarded = CosmeticEncoder::StringToBool(v[5]);
                     f.priced = CosmeticEncoder::StringToBool(v[6]);
                     each(name, f, cost);
                     return true;
                 });
}

}  // namespace

std::map<std::string, CosmeticFlags> CosmeticEncoder::GetRemoteCosmeticFlags(std::string_view key,
                                                                             Skipped* skipped) {
    std::map<std::string, CosmeticFlags> result;
    ForEachRemote(key, skipped,
                  [&](const std::string& name, const CosmeticFlags& f, int32_t) { result.emplace(name, f); });
    return result;
}

std::map<std::string, int32_t> CosmeticEncoder::GetRemoteCosmeticCost(std::string_view key,
                                                                      Skipped* skipped) {
    // The text is walked again in full here, so passing one list to both remote readers records a
    // skipped entry twice.
    std::map<std::string, int32_t> result;
    ForEachRemote(key, skipped, [&](const std::string& name, const CosmeticFlags&, int32_t cost) {
        result.emplace(name, cost);
    });
    return result;
}

std::string CosmeticEncoder::GetVariationEndGameRewardKey(std::string_view objectName,
                                                          bool enableEndGameReward, int32_t order) {
    std::string out(objectName);
    out += ValueSeperator;
    out += BoolToString(enableEndGameReward);
    out += ValueSeperator;
    out += std::to_string(order);
    out += VariationSeperator;
    return out;
}

std::pair<std::map<std::string, bool>, std::map<std::string, int32_t>> CosmeticEncoder::TryGetVariationOrder(
    std::string_view key, Skipped* skipped) {
    std::pair<std::map<std::string, bool>, std::map<std::string, int32_t>> result;
    ForEachEntry(key, 3, "level-end reward", skipped,
                 [&](const std::string& name, const auto& v, std::string& problem) {
                     int32_t order = 0;
                     // Checked before either map is filled, so both maps hold the same names.
                     if (!ReadNumber(v[2], order, problem)) return false;
                     result.first.emplace(name, StringToBool(v[1]));
                     result.second.emplace(name, order);
                     return true;
                 });
    return result;
}

std::string CosmeticEncoder::GetVaritionName(std::string_view targetKey) {
    // Takes what stands before the first value separator: "hat,1,1,0/" gives "hat". Text without
    // one is returned whole.
    const size_t at = targetKey.find(ValueSeperator);
    return std::string(at == std::string_view::npos ? targetKey : targetKey.substr(0, at));
}

}  // namespace Game
