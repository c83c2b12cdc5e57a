#pragma once

// One value of the remote configuration as a source holds it: a JSON boolean, integer, other
// number, or a text. The typed getters convert on the way out, so one stored value can answer
// several getters (the text "7" answers the string, int, long and float getters alike).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Services {

using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;

// Conversions used by the typed getters; nothing when the value has no form of that type.
// - text: a text as it is; true/false as "true"/"false"; numbers in their shortest exact form.
// - float: any number in float range; a text by ParseRemoteFloat.
// - int and long: an integer in range, or a number with no fraction ("3.0"); a text by
//   ParseRemoteInt / ParseRemoteLong. A fractional number is not an integer: 2.5 gives nothing.
// - bool: a boolean; a text by ParseRemoteBool. Numbers are not booleans.
std::string RemoteValueAsString(const RemoteValue& value);
std::optional<float> RemoteValueAsFloat(const RemoteValue& value);
std::optional<std::int32_t> RemoteValueAsInt(const RemoteValue& value);
std::optional<std::int64_t> RemoteValueAsLong(const RemoteValue& value);
std::optional<bool> RemoteValueAsBool(const RemoteValue& value);

// "the text \"abc\"", "the number 2.5", "true", for messages.
std::string DescribeRemoteValue(const RemoteValue& value);

}  // namespace Services
