#pragma once

// Text-to-number rules for remote configuration values. Remote values are authored on a server
// by people in any locale, so the rules are fixed here and never follow the process locale:
//   - surrounding spaces, tabs and line breaks are allowed, nothing else around the number;
//   - an optional leading '+' or '-';
//   - floats: decimal digits with at most one '.' as the decimal point ("5.", ".5" are fine) and
//     an optional exponent ("1e3", "2.5E-2"); no digit-group separators, so "1,5" is not a number;
//   - no hexadecimal, no "inf"/"infinity", no "nan": a remote typo must not become a value the
//     game's arithmetic cannot survive;
//   - integers: decimal digits only (no '.', no exponent), within the type's range.
// A float too large for the type is refused; one too small rounds to zero, as the values the
// publisher's tools produce would.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Services {

std::optional<float> ParseRemoteFloat(std::string_view text);
std::optional<double> ParseRemoteDouble(std::string_view text);
std::optional<std::int32_t> ParseRemoteInt(std::string_view text);
std::optional<std::int64_t> ParseRemoteLong(std::string_view text);
// "true" or "false" in any letter case, with surrounding white space.
std::optional<bool> ParseRemoteBool(std::string_view text);

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsRemoteWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// True for an empty text or one made only of white space.
bool IsBlank(std::string_view text);
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace Services
