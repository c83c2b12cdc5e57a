#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace VantorCore {

// A reference the screens cannot work without is missing from the scene: an authoring mistake,
// reported loudly so it is fixed in the prefab rather than worked around at run time.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required argument or editor field is missing; names the field the way the scene calls it.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string paramName, const std::string& message)
        : std::invalid_argument(message), paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName; }

private:
    std::string paramName;
};

}  // namespace VantorCore
