/*
 * Converts a stored remote value to the type a getter asks for, or to text for messages. Each
 * conversion visits the variant with one lambda per alternative: numbers are range-checked here,
 * while texts go to the parsers in RemoteValueParsing. An empty optional means the value has no
 * form of that type, and choosing a default is left to the caller.
 */
#include "services/publisher/RemoteValue.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/storage/FloatText.h"
#include "services/publisher/RemoteValueParsing.h"

namespace Services {

namespace {

// Joins several lambdas into one visitor by inheriting the call operator of each. std::visit needs
// the same return type from every alternative, which is why lambdas that return nullopt or a
// literal spell theirs out.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Integral doubles within T's range. The bounds of 32- and 64-bit types are exact in double.
template <class T>
std::optional<T> IntegralDouble(double value) {
    // NaN and the infinities are refused first; an infinity would otherwise pass the trunc
    // comparison, as it equals its own truncation.
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    // The upper test is exclusive. For 32 bits it compares with 2147483648.0, so 2147483647.0
    // passes. For 64 bits the maximum already becomes 2^63 as a double and adding 1.0 leaves it
    // there, so 2^63 is refused. The check must come before the cast, which is undefined for a
    // value out of range.
    if (value < static_cast<double>(std::numeric_limits<T>::min()) ||
        value >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
        return std::nullopt;
    return static_cast<T>(value);
}

// For example 3.0 gives "3" and 2.5 goes to DoubleToText, as do whole numbers from 1e15 up.
std::string NumberText(double value) {
    // The shortest text that reads back as the same double; integral values without ".0", as a
    // remote console would show them.
    if (const auto whole = IntegralDouble<std::int64_t>(value); whole && std::abs(value) < 1e15)
        return std::to_string(*whole);
    return Engine::DoubleToText(value);
}

}  // namespace

std::string RemoteValueAsString(const RemoteValue& value) {
    return std::visit(Overloaded{
                          [](bool b) -> std::string { return b ? "true" : "false"; },
                          [](std::int64_t i) { return std::to_string(i); },
                          [](double d) { return NumberText(d); },
                          [](const std::string& s) { return s; },
                      },
                      value);
}

// Integers need no range check, since the largest 64-bit one is far below the float maximum, but
// they can lose precision: 16777217 becomes 16777216.
std::optional<float> RemoteValueAsFloat(const RemoteValue& value) {
    return std::visit(
        Overloaded{
            [](bool) -> std::optional<float> { return std::nullopt; },
            [](std::int64_t i) -> std::optional<float> { return static_cast<float>(i); },
            [](double d) -> std::optional<float> {
                // Checked before narrowing, because converting a double beyond float's range is
                // undefined; 1e39 gives nothing.
                if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                    return std::nullopt;
                return static_cast<float>(d);
            },
            [](const std::string& s) { return ParseRemoteFloat(s); },
        },
        value);
}

std::optional<std::int32_t> RemoteValueAsInt(const RemoteValue& value) {
    return std::visit(Overloaded{
                          [](bool) -> std::optional<std::int32_t> { return std::nullopt; },
                          [](std::int64_t i) -> std::optional<std::int32_t> {
                              // Refuses instead of wrapping: 4294967297 would otherwise be cut
                              // down to 1.
                              if (!std::in_range<std::int32_t>(i)) return std::nullopt;
                              return static_cast<std::int32_t>(i);
                          },
                          [](double d) { return IntegralDouble<std::int32_t>(d); },
                          [](const std::string& s) { return ParseRemoteInt(s); },
                      },
                      value);
}

std::optional<std::int64_t> RemoteValueAsLong(const RemoteValue& value) {
    return std::visit(Overloaded{
                          [](bool) -> std::optional<std::int64_t> { return std::nullopt; },
                          [](std::int64_t i) -> std::optional<std::int64_t> { return i; },
                          [](double d) { return IntegralDouble<std::int64_t>(d); },
                          [](const std::string& s) { return ParseRemoteLong(s); },
                      },
                      value);
}

// A stored 1 or 0 is not taken as a boolean, and neither is the text "1"; the text "TRUE" is.
std::optional<bool> RemoteValueAsBool(const RemoteValue& value) {
    return std::visit(Overloaded{
                          [](bool b) -> std::optional<bool> { return b; },
                          [](std::int64_t) -> std::optional<bool> { return std::nullopt; },
                          [](double) -> std::optional<bool> { return std::nullopt; },
                          [](const std::string& s) { return ParseRemoteBool(s); },
                      },
                      value);
}

// Texts are quoted and labelled so that a message tells the text "7" from the number 7.
std::string DescribeRemoteValue(const RemoteValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return "the text \"" + *text + "\"";
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    return "the number " + RemoteValueAsString(value);
}

}  // namespace Services
