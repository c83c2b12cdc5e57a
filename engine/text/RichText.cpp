/*
 * Turns UTF-8 markup into runs of equally styled text. Parse walks the decoded text once, holding
 * the current style and a stack of open tags; an accepted opening tag saves the style on the
 * stack, and its closing tag restores it. Whatever is not accepted as a tag goes through the same
 * path as ordinary characters, so it stays visible. StripTags is built on Parse and therefore
 * agrees with it on what counts as markup.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/text/Utf8.h"

namespace Engine {

namespace {

enum class TagKind { Color, Bold, Size };

struct OpenTag {
    TagKind kind;
    TextStyle before;  // the style to return to when this tag closes
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts whole numbers from 1 to 1000 with nothing after them. "24" gives 24, while "24px",
// "1.5", "0" and a quoted number give nullopt, which makes Parse show the tag as text.
std::optional<float> ParseSize(std::string_view v) {
    if (v.empty() || v.size() > 8) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc{} || end != v.data() + v.size() || value <= 0 || value > 1000) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<Color> ParseColorValue(std::string_view v) {
    // Strips one pair of matching quotes, so "red" in quotes works like bare red. The length check
    // stops a lone quote from being matched with itself.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') return ColorFromHex(v);
    return RichText::NamedColor(v);
}

}  // namespace

std::optional<Color> RichText::NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named table[] = {
        {"white", Colors::White},
        {"black", Colors::Black},
        {"red", Colors::Red},
        {"green", Colors::Green},
        {"blue", Colors::Blue},
        {"yellow", Colors::Yellow},
        {"grey", Colors::Gray},
        {"gray", Colors::Gray},
        {"clear", Colors::Clear},
        {"orange", Color(1.0f, 0.647f, 0.0f, 1.0f)},
        {"cyan", Color(0, 1, 1, 1)},
        {"magenta", Color(1, 0, 1, 1)},
        {"purple", Color(0.5f, 0.0f, 0.5f, 1.0f)},
        {"lime", Color(0.0f, 1.0f, 0.0f, 1.0f)},
        {"brown", Color(0.647f, 0.165f, 0.165f, 1.0f)},
    };
    // Lowering the name first makes the lookup ignore case; the table entries must stay in lower
    // case for this to work.
    const std::string lower = Lower(name);
    for (const auto& n : table)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

std::vector<TextRun> RichText::Plain(std::string_view utf8) {
    std::vector<TextRun> runs;
    // Empty text gives no runs at all, the same as Parse, so callers see one form of "nothing".
    if (!utf8.empty()) runs.push_back(TextRun{DecodeUtf8(utf8), TextStyle{}});
    return runs;
}

std::vector<TextRun> RichText::Parse(std::string_view utf8) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    TextStyle style;

    // Starts a new run only when the style differs from the last run's. A tag pair with nothing
    // inside leaves no empty run, and rejected markup joins the text around it.
    auto emit = [&](char32_t c) {
        if (runs.empty() || runs.back().style != style) runs.push_back(TextRun{{}, style});
        runs.back().text.push_back(c);
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != U'<') {
            emit(text[i++]);
            continue;
        }
        const size_t close = text.find(U'>', i + 1);
        bool handled = false;
        // The limit allows at most 63 characters between the brackets, so a stray '<' far from any
        // '>' is not copied and examined as a tag.
        if (close != std::u32string::npos && close - i <= 64) {
            // Tags are ASCII; anything else inside the brackets makes it literal text.
            std::string body;
            bool ascii = true;
            for (size_t k = i + 1; k < close; ++k) {
                if (text[k] > 0x7F) {
                    ascii = false;
                    break;
                }
                body.push_back(static_cast<char>(text[k]));
            }
            if (ascii && !body.empty()) {
                const bool closing = body.front() == '/';
                std::string_view b(body);
                if (closing) b.remove_prefix(1);
                std::string_view tagName = b.substr(0, b.find('='));
                std::string_view value =
                    tagName.size() < b.size() ? b.substr(tagName.size() + 1) : std::string_view{};
                // Compares lengths rather than testing value for emptiness, so that "b=" counts as
                // having a value and is refused, while "b" is accepted.
                const bool hasValue = tagName.size() < b.size();
                const std::string lowerName = Lower(tagName);
                std::optional<TagKind> kind;
                if (lowerName == "color")
                    kind = TagKind::Color;
                else if (lowerName == "b")
                    kind = TagKind::Bold;
                else if (lowerName == "size")
                    kind = TagKind::Size;

                if (kind && closing && !hasValue) {
                    // Only the innermost open tag of the same kind may close; anything else is literal.
                    auto it = std::find_if(stack.rbegin(), stack.rend(),
                                           [&](const OpenTag& t) { return t.kind == *kind; });
                    // With bold opened first and size inside it, a closing b is literal until size
                    // has been closed. Closing out of order would restore a style saved before the
                    // inner tag and leave the stack out of step.
                    if (it != stack.rend() && it == stack.rbegin()) {
                        style = it->before;
                        stack.pop_back();
                        handled = true;
                    }
                } else if (kind && !closing) {
                    TextStyle next = style;
                    bool ok = false;
                    if (*kind == TagKind::Bold && !hasValue) {
                        next.bold = true;
                        ok = true;
                    } else if (*kind == TagKind::Color && hasValue) {
                        if (auto c = ParseColorValue(value)) {
                            next.color = *c;
                            ok = true;
                        }
                    } else if (*kind == TagKind::Size && hasValue) {
                        if (auto s = ParseSize(value)) {
                            next.size = *s;
                            ok = true;
                        }
                    }
                    if (ok) {
                        // Saves the style from before the change, so in red text a nested blue tag
                        // returns to red when it closes.
                        stack.push_back(OpenTag{*kind, style});
                        style = next;
                        handled = true;
                    }
                }
            }
        }
        if (handled) {
            i = close + 1;
        } else {
            // Moves on by one character only, so a real tag inside the rejected stretch is still
            // found: in "a < b <b>c" the first '<' is literal and the later b tag still works.
            emit(text[i++]);  // the '<' itself; the rest follows as ordinary text
        }
    }
    return runs;
}

std::string RichText::StripTags(std::string_view utf8) {
    std::string out;
    for (const auto& run : Parse(utf8)) out += EncodeUtf8(run.text);
    return out;
}

}  // namespace Engine
