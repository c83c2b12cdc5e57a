/*
 * Turns a comma-separated line of KEY=VALUE items into advert behaviour, and writes such a line
 * back from the current values. Parsing edits a copy of the base script one item at a time and
 * stops at the first bad item, so a caller gets a complete script or none. Both directions use the
 * same key names.
 */
#include "services/ads/AdScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Services {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// strtod needs a terminated string, hence the copy. Its end pointer must reach the end of the
// copy, so "0.5x" is refused, and so are "inf" and "nan". `out` changes only on success.
bool ReadNumber(std::string_view text, double& out) {
    const std::string copy(text);
    if (copy.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

std::optional<AdScript> AdScript::Parse(std::string_view text, const AdScript& base, std::string& error) {
    // A key given twice keeps its later value, since each item overwrites the field in this copy.
    AdScript s = base;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // Empty items are passed over, so a doubled or trailing comma is accepted and empty text
        // returns the base unchanged.
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            error = "\"" + std::string(item) + "\": expected KEY=VALUE";
            return std::nullopt;
        }
        const std::string key(Trim(item.substr(0, eq)));
        const std::string_view valueText = Trim(item.substr(eq + 1));
        double v = 0;
        if (!ReadNumber(valueText, v)) {
            error = key + ": expected a number, found \"" + std::string(valueText) + "\"";
            return std::nullopt;
        }
        // Writes the field only when the value is in range; otherwise it sets `error`, and the
        // check after the key chain ends the parse.
        auto chance = [&](double& field) {
            if (v < 0 || v > 1) {
                error = key + ": expected a chance from 0 to 1, found " + std::string(valueText);
                return false;
            }
            field = v;
            return true;
        };
        auto seconds = [&](double& field) {
            if (v < 0 || v > 3600) {
                error = key + ": expected seconds from 0 to 3600, found " + std::string(valueText);
                return false;
            }
            field = v;
            return true;
        };
        bool ok = true;
        if (key == "fill")
            ok = chance(s.fill);
        else if (key == "fail")
            ok = chance(s.fail);
        else if (key == "skip")
            ok = chance(s.skip);
        else if (key == "init")
            ok = seconds(s.initSeconds);
        else if (key == "load")
            ok = seconds(s.loadSeconds);
        else if (key == "inter")
            ok = seconds(s.interstitialSeconds);
        else if (key == "rewarded")
            ok = seconds(s.rewardedSeconds);
        else if (key == "seed") {
            // The range test must come before the cast, because converting a double that does not
            // fit in uint32_t is undefined. The floor test refuses 1.5.
            if (v < 0 || v > 4294967295.0 || v != std::floor(v)) {
                error = "seed: expected a whole number from 0 to 4294967295, found " + std::string(valueText);
                return std::nullopt;
            }
            s.seed = static_cast<uint32_t>(v);
        } else {
            error = "\"" + key + "\": unknown (fill, fail, skip, init, load, inter, rewarded, seed)";
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    return s;
}

std::string AdScript::Describe() const {
    std::ostringstream out;
    out << "fill=" << fill << ",fail=" << fail << ",skip=" << skip << ",init=" << initSeconds
        << ",load=" << loadSeconds << ",inter=" << interstitialSeconds << ",rewarded=" << rewardedSeconds
        << ",seed=" << seed;
    return out.str();
}

}  // namespace Services
