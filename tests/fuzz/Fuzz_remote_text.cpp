// --remote KEY=VALUE arguments, one a line: every value text through every parser and getter.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "services/publisher/OverrideRemoteSource.h"
#include "services/publisher/RemoteConfigStore.h"
#include "services/publisher/RemoteValueParsing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    const std::string_view text = FuzzSupport::Text(data, size);
    std::vector<std::string> lines;
    // The bound includes text.size(), so empty input gives one empty line and a final newline
    // gives an empty last line. For "a=1\nb" the first pass takes "a=1" and moves start to 4, the
    // second takes "b" and moves it to 6, past the size of 5.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : lines) {
        (void)Services::ParseRemoteFloat(line);
        (void)Services::ParseRemoteInt(line);
        (void)Services::IsBlank(line);
    }
    Services::RemoteConfigStore store;
    store.AddSource(std::make_unique<Services::OverrideRemoteSource>(lines),
                    Services::RemoteSourceRank::CommandLine);
    for (const std::string& line : lines) {
        // Without an equals sign find returns npos and the whole line becomes the key; with
        // several, the key ends at the first one.
        const std::string key = line.substr(0, line.find('='));
        (void)store.GetFloat(key, 1.0f);
        (void)store.GetInt(key, 1);
        (void)store.GetLong(key, 1);
        (void)store.GetBool(key, false);
        (void)store.GetString(key, "");
    }
    return 0;
}
