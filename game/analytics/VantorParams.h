#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/AnalyticsParams.h"

namespace Game {

// The parameter bag of one custom event: at most four values of each kind (string, int, double),
// chained with Set. A fifth of a kind is refused with a logged error, even one that would only
// overwrite, because the analytics backend drops larger bags.
class VantorParams {
public:
    static constexpr size_t MaxPerKind = 4;
    static constexpr const char* TooManyValuesError =
        "You cannot set more than 4 string values for event parameters.";

    static VantorParams New() { return {}; }

    VantorParams& Set(const std::string& key, const std::string& value);
    VantorParams& Set(const std::string& key, const char* value) { return Set(key, std::string(value)); }
    VantorParams& Set(const std::string& key, int32_t value);
    VantorParams& Set(const std::string& key, double value);
    VantorParams& CustomString(std::string data) {
        customData = std::move(data);
        return *this;
    }

    // Integers first, then doubles, then strings, each kind in the order its keys were first set.
    Services::ParamBag ConvertToParams() const;

    const std::vector<std::pair<std::string, std::string>>& StringVals() const { return stringVals; }
    const std::vector<std::pair<std::string, int32_t>>& IntVals() const { return intVals; }
    const std::vector<std::pair<std::string, double>>& DoubleVals() const { return doubleVals; }
    const std::string& CustomData() const { return customData; }

private:
    std::vector<std::pair<std::string, std::string>> stringVals;
    std::vector<std::pair<std::string, int32_t>> intVals;
    std::vector<std::pair<std::string, double>> doubleVals;
    std::string customData;  // kept with the bag, never sent
};

}  // namespace Game
