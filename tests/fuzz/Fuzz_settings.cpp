// settings.json: whatever is kept is short printable text.
#include "FuzzSupport.h"
#include "services/analytics/PublisherSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    Services::PublisherSettings s;
    // Refused text ends the run here, so the limits below bind accepted settings only.
    if (!Services::PublisherSettings::Parse(FuzzSupport::Text(data, size), "settings.json", s)) return 0;
    if (s.gameId.size() > 128 || s.gameSecret.size() > 512) __builtin_trap();
    // Unsigned, so that bytes from 0x80 up do not compare as negative and trip the check.
    for (const unsigned char c : s.gameId)
        if (c < 0x20) __builtin_trap();
    return 0;
}
