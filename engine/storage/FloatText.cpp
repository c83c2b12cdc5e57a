/*
 * Turns a float or double into JSON number text by taking the shortest round-trip digits from
 * std::to_chars and placing the decimal point anew. Both public functions go through ShortestText,
 * which picks plain or exponent notation by the decimal exponent.
 */
#include "engine/storage/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Engine {

namespace {

// std::to_chars in scientific form gives the shortest digits that round-trip; this only lays them
// out, as "d.ddde±x" -> plain or exponent notation.
template <class T>
std::string ShortestText(T value) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

    const std::size_t ePos = scientific.find('e');
    std::string_view mantissa = scientific.substr(0, ePos);
    // The view is not NUL-terminated, so atoi gets a string of its own.
    const int exponent = std::atoi(std::string(scientific.substr(ePos + 1)).c_str());
    const bool negative = mantissa.starts_with('-');
    if (negative) mantissa.remove_prefix(1);

    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        const int pointAt = exponent + 1;  // digits before the decimal point
        if (pointAt <= 0) {
            // 0.00012 arrives as 1.2e-04: pointAt is -3, so three zeros go between the point and
            // the digits 12.
            out += "0.";
            out.append(static_cast<std::size_t>(-pointAt), '0');
            out += digits;
        } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
            // 150 arrives as 1.5e+02: pointAt is 3 and the digits are 15, so one zero is added
            // before the .0.
            out += digits;
            out.append(static_cast<std::size_t>(pointAt) - digits.size(), '0');
            out += ".0";
        } else {
            out += digits.substr(0, static_cast<std::size_t>(pointAt));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(pointAt));
        }
        return out;
    }
    out += mantissa;
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

// Stays a float throughout: widened to double first, 0.1f would come out as 0.10000000149011612.
std::string FloatToText(float value) {
    return ShortestText(value);
}
std::string DoubleToText(double value) {
    return ShortestText(value);
}

}  // namespace Engine
