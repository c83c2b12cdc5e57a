/*
 * Writes each played preset as a hand-built JSON line with wall-clock time, elapsed seconds and
 * preset name. Play fills one reused string through the two Append helpers and passes it to the
 * file. That shared buffer means calls to Play on one object must not overlap.
 */
#include "services/haptics/RecordingHaptics.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

namespace Services {

namespace {
// The steady clock does not jump when the system time is changed, so differences between two
// readings are usable as elapsed time.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// Room for the longest line the default clocks write, so the buffer never grows.
constexpr std::size_t LineReserve = 128;
}  // namespace

void RecordingHaptics::UtcNow(char* out) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // "2024-05-01T12:00:00" is 19 characters; ".250Z" makes the 24.
    if (std::strftime(out, UtcNowSize + 1, "%Y-%m-%dT%H:%M:%S", &utc) != 19) {
        // A year that does not fit four digits makes the length differ from 19; fixed text keeps
        // the offsets below valid.
        std::memcpy(out, "1970-01-01T00:00:00", 19);
    }
    // The remainder is negative for times before 1970, which would produce characters below '0'.
    const int millis = static_cast<int>(ms < 0 ? 0 : ms);
    out[19] = '.';
    // One digit at a time with leading zeros: 250 gives '2', '5', '0', and 7 gives '0', '0', '7'.
    out[20] = static_cast<char>('0' + millis / 100);
    out[21] = static_cast<char>('0' + millis / 10 % 10);
    out[22] = static_cast<char>('0' + millis % 10);
    out[23] = 'Z';
    out[24] = '\0';
}

std::string RecordingHaptics::UtcNow() {
    char out[UtcNowSize + 1];
    UtcNow(out);
    return out;
}

RecordingHaptics::RecordingHaptics(std::filesystem::path file, SecondsClock secondsClock, WallClock wallClock)
    : out(std::move(file), "haptics"), seconds(std::move(secondsClock)), wall(std::move(wallClock)) {
    if (!seconds) {
        // The start is captured by value, so the default clock begins near zero and does not
        // depend on this object's address.
        const double start = SteadySeconds();
        seconds = [start] { return SteadySeconds() - start; };
    }
    line.reserve(LineReserve);
}

void RecordingHaptics::AppendQuoted(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    line.push_back('"');
    for (const char ch : text) {
        // Without the unsigned conversion, UTF-8 bytes from 0x80 up could be negative as char and
        // be taken for control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            line.push_back('\\');
            line.push_back(ch);
        } else if (c < 0x20) {
            line.append("\\u00");
            line.push_back(Hex[c >> 4]);
            line.push_back(Hex[c & 15]);
        } else {
            line.push_back(ch);
        }
    }
    line.push_back('"');
}

void RecordingHaptics::AppendNumber(double value) {
    // JSON has no NaN or infinity; a broken clock reads as null rather than a line nobody can parse.
    if (!std::isfinite(value)) {
        line.append("null");
        return;
    }
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // Fixed notation can outgrow the buffer, as 1e300 needs 301 digits; such a value is written as
    // null.
    if (ec != std::errc()) {
        line.append("null");
        return;
    }
    const std::string_view digits(text, static_cast<std::size_t>(end - text));
    line.append(digits);
    // A whole number of seconds still reads as a fraction ("3.0"), as a JSON writer prints doubles.
    if (digits.find('.') == std::string_view::npos) line.append(".0");
}

void RecordingHaptics::Play(HapticPreset preset) {
    line.clear();
    line.append(R"({"time":)");
    if (wall) {
        AppendQuoted(wall());
    } else {
        char now[UtcNowSize + 1];
        UtcNow(now);
        AppendQuoted(now);
    }
    line.append(R"(,"seconds":)");
    AppendNumber(seconds());
    line.append(R"(,"preset":)");
    AppendQuoted(HapticPresetName(preset));
    line.push_back('}');
    // Only lines the file accepted are counted, so Recorded() can be lower than the number of
    // presets played.
    if (out.Append(line)) ++recorded;
}

}  // namespace Services
