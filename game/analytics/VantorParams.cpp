/*
 * Collects the values of one event in three separate lists, one per value type, and flattens them
 * into a single bag for sending. The Set overloads share Put, which overwrites in place or
 * appends, and return the object so that calls can be chained even after a refusal.
 */
#include "game/analytics/VantorParams.h"

#include "engine/storage/Log.h"

namespace Game {

namespace {
template <class T>
void Put(std::vector<std::pair<std::string, T>>& map, const std::string& key, T value) {
    if (map.size() >= VantorParams::MaxPerKind) {
        Engine::Log::Error(VantorParams::TooManyValuesError);
        return;
    }
    for (auto& [k, v] : map) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    map.emplace_back(key, std::move(value));
}
}  // namespace

VantorParams& VantorParams::Set(const std::string& key, const std::string& value) {
    Put(stringVals, key, value);
    return *this;
}

VantorParams& VantorParams::Set(const std::string& key, int32_t value) {
    Put(intVals, key, value);
    return *this;
}

VantorParams& VantorParams::Set(const std::string& key, double value) {
    Put(doubleVals, key, value);
    return *this;
}

Services::ParamBag VantorParams::ConvertToParams() const {
    Services::ParamBag bag;
    // The lists know nothing of each other, so a key used for both an integer and a string is set
    // on the bag twice.
    for (const auto& [k, v] : intVals) bag.Set(k, v);
    for (const auto& [k, v] : doubleVals) bag.Set(k, v);
    for (const auto& [k, v] : stringVals) bag.Set(k, v);
    return bag;
}

}  // namespace Game
