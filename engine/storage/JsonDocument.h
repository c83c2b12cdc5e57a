#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Engine {

// Parses text that must be one JSON object: valid UTF-8, no NUL bytes (the parser would take one
// as the end of the text and quietly ignore what follows), an object at the top. Never throws.
bool ParseJsonObject(std::string_view text, nlohmann::ordered_json& document, std::string& error);

// Reads and parses a JSON object file, dropping a byte-order mark. `existed` tells whether anything
// was at `path`. Anything there that is not a usable object (unreadable, a folder, broken JSON,
// invalid UTF-8, an array...) is moved aside with a warning and false is returned, so the caller
// goes on with defaults. Never throws.
bool LoadJsonObjectFile(const std::filesystem::path& path, nlohmann::ordered_json& document, bool& existed);

}  // namespace Engine
