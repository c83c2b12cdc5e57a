#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Services {

using ParamValue = std::variant<int32_t, double, std::string>;

// The parameters of one analytics event, in the order they are to be reported.
struct ParamBag {
    std::vector<std::pair<std::string, ParamValue>> entries;

    void Set(std::string key, ParamValue value) { entries.emplace_back(std::move(key), std::move(value)); }
    bool Empty() const { return entries.empty(); }
};

}  // namespace Services
