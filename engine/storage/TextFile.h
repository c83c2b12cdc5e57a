#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/AtomicFile.h"

namespace Engine {

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

struct TextContent {
    std::string text;     // without the byte-order mark
    bool hadBom = false;  // whether the file started with one
};

// Reads a UTF-8 text file, dropping a leading byte-order mark. Nothing if the file cannot be read.
// The bytes are not validated: call IsValidUtf8 where that matters.
std::optional<TextContent> ReadText(const std::filesystem::path& path, std::string* error = nullptr,
                                    std::size_t maxBytes = SIZE_MAX);

// Writes `text` atomically, preceded by a byte-order mark when `withBom` (some tools on other
// platforms write and expect one). Text that already starts with a mark is not given a second one.
WriteResult WriteText(const std::filesystem::path& path, std::string_view text, bool withBom);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated sequences.
bool IsValidUtf8(std::string_view bytes);

// Drops a leading byte-order mark, if any.
std::string_view StripUtf8Bom(std::string_view text, bool* hadBom = nullptr);

}  // namespace Engine
