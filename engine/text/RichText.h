#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// The look of a stretch of text; unset fields take the label's own values.
struct TextStyle {
    std::optional<Color> color;
    bool bold = false;
    std::optional<float> size;  // pixels, as written in <size=n>
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::u32string text;
    TextStyle style;
};

// The markup labels understand: <color=#rrggbb>, <color=#rrggbbaa>, <color=name> (red, white ...),
// <b>, <size=n>, each closed by its own closing tag. Tags nest. A tag that is unknown, malformed or
// closes something that is not open is shown as the literal text it is, never dropped; tags left
// open at the end simply run to the end. Text is UTF-8; bad bytes show as U+FFFD.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view utf8);
    // Without markup: one run holding the whole text, tags and all.
    static std::vector<TextRun> Plain(std::string_view utf8);
    // The visible characters of Parse, as UTF-8 (handy for measuring and tests).
    static std::string StripTags(std::string_view utf8);
    static std::optional<Color> NamedColor(std::string_view name);
};

}  // namespace Engine
