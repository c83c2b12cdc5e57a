#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Vertical metrics of a font at one size, in pixels; descent is negative (below the baseline).
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    float LineHeight() const { return ascent - descent + lineGap; }
};

// A TrueType face held in memory. Sizes are em sizes in pixels (a 32 px font has a 32 px em), the
// way interface designers give font sizes. A Font is immutable once loaded, so one face can be
// shared by every label and by the glyph atlas.
class Font : public std::enable_shared_from_this<Font> {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with a message in `error` when the file is missing, unreadable or not a usable TrueType
    // font. The table directory is checked before the rasteriser sees the bytes, because it trusts
    // offsets blindly and a damaged file would otherwise read out of bounds. A file already loaded
    // (and not changed since) gives the same Font while anyone holds it, so it is read once. The
    // file is mapped, not copied, where the system allows: only the parts used take memory.
    static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string name,
                                            std::string* error = nullptr);

    const std::string& Name() const { return name; }
    uint64_t Id() const { return id; }  // unique per loaded font, never reused

    float ScaleForSize(float pixelSize) const;
    FontMetrics Metrics(float pixelSize) const;
    // 0 (the font's "missing" glyph) when the face has no glyph for the code point.
    int GlyphIndex(char32_t codePoint) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int leftGlyph, int rightGlyph, float pixelSize) const;

    // Coverage bitmap of one glyph: 8-bit alpha rows, with the offset of its top-left corner from
    // the pen position on the baseline (y down).
    struct Bitmap {
        int width = 0;
        int height = 0;
        int offsetX = 0;
        int offsetY = 0;
        std::vector<uint8_t> alpha;
    };
    Bitmap Rasterize(int glyph, float pixelSize) const;
    // The box Rasterize would give (alpha left empty): enough to lay text out and place the glyph.
    Bitmap Box(int glyph, float pixelSize) const;
    // Rasterises into rows already allocated, `stride` bytes apart, of at least Box's size.
    void RasterizeInto(int glyph, float pixelSize, uint8_t* out, int width, int height, int stride) const;

private:
    Font();
    struct Impl;
    static std::shared_ptr<Font> Adopt(std::unique_ptr<Impl> impl, std::string name, std::string* error);
    std::unique_ptr<Impl> impl;
    std::string name;
    uint64_t id = 0;
};

using FontPtr = std::shared_ptr<Font>;

// The faces a label draws with; <b> picks the bold face, falling back to the regular one.
struct FontFamily {
    FontPtr regular;
    FontPtr bold;

    const Font* Face(bool wantBold) const { return wantBold && bold ? bold.get() : regular.get(); }
    bool Valid() const { return regular != nullptr; }

    // DejaVuSans.ttf and DejaVuSans-Bold.ttf from the given fonts folder (assets/fonts).
    static FontFamily LoadDefault(const std::string& fontsDir, std::string* error = nullptr);
};

}  // namespace Engine
