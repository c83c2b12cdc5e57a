/*
 * Parses remote texts into numbers and booleans in two stages. FloatBody or IntegerBody first
 * trims the text and checks its whole grammar, then std::from_chars, which ignores the locale,
 * converts the accepted part and reports range errors. Failure at either stage gives an empty
 * optional. The bodies are views into the caller's text, so nothing is copied.
 */
#include "services/publisher/RemoteValueParsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace Services {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the float grammar above and returns the text std::from_chars should read (without a
// leading '+', which from_chars does not take), or nothing.
std::optional<std::string_view> FloatBody(std::string_view text) {
    std::string_view s = TrimWhiteSpace(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this, dropping the plus from "+-1" would leave "-1", which the rest of the
        // grammar accepts.
        if (!s.empty() && s.front() == '-') return std::nullopt;  // "+-1"
    }
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
    // are refused.
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (exponentDigits == 0) return std::nullopt;
    }
    // Anything the scan could not consume refuses the whole text: "1,5" stops at the comma, and
    // "0x10" at the x.
    if (i != s.size()) return std::nullopt;
    return s;
}

// Same for integers: optional sign, then decimal digits only.
std::optional<std::string_view> IntegerBody(std::string_view text) {
    const std::string_view s = TrimWhiteSpace(text);
    const bool signed_ = !s.empty() && (s.front() == '+' || s.front() == '-');
    const std::string_view digits = signed_ ? s.substr(1) : s;
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (!IsDigit(c)) return std::nullopt;
    // A plus is dropped because from_chars does not take one; a minus stays as part of the number.
    // The front is readable here, since an empty text has already returned.
    return s.front() == '+' ? digits : s;
}

// The grammar is settled by IntegerBody, so what remains for from_chars to refuse is range: as 32
// bits, "-2147483648" parses and "2147483648" gives nothing.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    const auto body = IntegerBody(text);
    if (!body) return std::nullopt;
    T value{};
    const char* last = body->data() + body->size();
    const auto [ptr, ec] = std::from_chars(body->data(), last, value, 10);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace

// The result points into the given text and is valid only as long as that text is.
std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsRemoteWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsRemoteWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text) {
    return TrimWhiteSpace(text).empty();
}

std::optional<double> ParseRemoteDouble(std::string_view text) {
    const auto body = FloatBody(text);
    if (!body) return std::nullopt;
    double value = 0;
    const char* last = body->data() + body->size();
    const auto [ptr, ec] = std::from_chars(body->data(), last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> ParseRemoteFloat(std::string_view text) {
    const auto body = FloatBody(text);
    if (!body) return std::nullopt;
    float value = 0;
    const char* last = body->data() + body->size();
    // Reads straight into a float, so an ordinary number is rounded once and not first to a double
    // and then again.
    const auto [ptr, ec] = std::from_chars(body->data(), last, value, std::chars_format::general);
    if (ec == std::errc() && ptr == last && std::isfinite(value)) return value;
    // Only a range error earns a second reading, as a double, which tells too small from too
    // large: "1e-50" narrows to zero, while "1e39" exceeds the float maximum and is refused.
    if (ec != std::errc::result_out_of_range) return std::nullopt;
    // Out of float range: a tiny value rounds to zero (or a denormal), a huge one is refused.
    const auto wide = ParseRemoteDouble(*body);
    if (!wide || std::abs(*wide) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(*wide);
}

std::optional<std::int32_t> ParseRemoteInt(std::string_view text) {
    return ParseInteger<std::int32_t>(text);
}

std::optional<std::int64_t> ParseRemoteLong(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}

std::optional<bool> ParseRemoteBool(std::string_view text) {
    const std::string_view s = TrimWhiteSpace(text);
    // Folds only the letters A to Z, and only in the text, so the word compared with must be lower
    // case.
    auto equalsIgnoringCase = [s](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

}  // namespace Services
