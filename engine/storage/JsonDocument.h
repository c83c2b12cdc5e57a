#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Engine {

// The largest saves, preferences and remote files read: far above anything the game writes, and
// small enough that a hostile file cannot take the memory of the machine.
inline constexpr std::size_t MaxDocumentBytes = 4u << 20;
// Arrays and objects inside one another no deeper than this.
inline constexpr int MaxDocumentDepth = 256;

// Parses text that must be one JSON object: valid UTF-8, no NUL bytes (the parser would take one
// as the end of the text and quietly ignore what follows), an object at the top, nested no deeper
// than MaxDocumentDepth. Time grows linearly with the number of keys; a key given twice keeps its
// first place and its last value. Never throws.
bool ParseJsonObject(std::string_view text, nlohmann::ordered_json& document, std::string& error);

// Reads and parses a JSON object file, dropping a byte-order mark. `existed` tells whether anything
// was at `path`. Anything there that is not a usable object (unreadable, a folder, broken JSON,
// invalid UTF-8, an array...) is moved aside with a warning and false is returned, so the caller
// goes on with defaults; so is a file longer than `maxBytes`. Never throws.
bool LoadJsonObjectFile(const std::filesystem::path& path, nlohmann::ordered_json& document, bool& existed,
                        std::size_t maxBytes = MaxDocumentBytes);

}  // namespace Engine
