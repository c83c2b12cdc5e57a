#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one code point starting at `index` and moves `index` past it. Anything that is not
// well-formed UTF-8 (stray continuation bytes, truncated or overlong sequences, surrogates, values
// past U+10FFFF) decodes as U+FFFD and consumes only the bytes that belonged to the bad sequence,
// so text from a remote source or a broken file still shows everything around the damage.
char32_t DecodeUtf8At(std::string_view text, size_t& index);

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace Engine
