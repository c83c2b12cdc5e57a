#pragma once

// Remote values from one JSON object file, key → string, number or boolean:
//   {"v0_enable_fog": false, "v0_bonus_start_max_wall_count": 20, "mt_rate_us": "4"}
// This stands in for the publisher's service during development and tests, so the file belongs to
// whoever wrote it: a file that cannot be used is reported and left where it is (never moved aside
// like a save), and the game runs on its defaults.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/publisher/IRemoteConfigSource.h"

namespace Services {

class JsonFileRemoteSource final : public IRemoteConfigSource {
public:
    // Reads the file now. Never throws.
    explicit JsonFileRemoteSource(std::filesystem::path file);
    // The values of `text` as if read from a file called `name` (tools, fuzzing).
    static std::unique_ptr<JsonFileRemoteSource> FromText(std::string_view text, std::filesystem::path name);

    std::optional<RemoteValue> Find(std::string_view key) const override;
    std::string Name() const override;

    // Whether anything was at the path.
    bool Existed() const { return existed; }
    // Whether the file was read and parsed as a JSON object (its usable entries are then held).
    bool Loaded() const { return loaded; }
    // One line for each thing that was wrong: the file unreadable or not a JSON object, or entries
    // whose values are null, arrays or objects (these are skipped, the rest is used). Empty when
    // the file was absent or fine.
    const std::vector<std::string>& Problems() const { return problems; }
    std::size_t Count() const { return values.size(); }

private:
    JsonFileRemoteSource() = default;
    void ReadDocument(std::string_view text);

    std::filesystem::path file;
    std::map<std::string, RemoteValue, std::less<>> values;
    std::vector<std::string> problems;
    bool existed = false;
    bool loaded = false;
};

}  // namespace Services
