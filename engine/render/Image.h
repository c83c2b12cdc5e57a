#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// How a picture's pixels are stored. Coverage keeps one byte a pixel for pictures that are white
// everywhere with only their alpha varying (glyph pages): a quarter of the memory, here and in the
// texture the renderer makes of it, which samples it as white with that alpha.
enum class ImageFormat : uint8_t { Rgba, Coverage };

// A picture in memory: 8-bit rows, top row first, four bytes a pixel (RGBA) or one (coverage).
// Textures, sprites made in code, the glyph atlas and screenshots all pass through this. The
// renderer re-uploads an image when its version moves on, so code that edits pixels calls Touch().
//
// A picture made in code that may never be shown (a store icon in a headless run) can be painted
// on first need: it starts of its final size with `painter` set, and whoever shows or reads it calls
// Paint() first (the renderer does before every upload). Made with Unpainted() it holds no pixels
// at all until then.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * Channels()
    ImageFormat format = ImageFormat::Rgba;
    uint64_t version = 0;
    std::string debugName;
    // Drawn small (a road towards the horizon), the GPU blends the picture's own smaller copies
    // rather than skipping texels, so thin lines fade instead of breaking up.
    bool mipmaps = false;

    Image() = default;
    Image(int w, int h, ImageFormat f = ImageFormat::Rgba)
        : width(w), height(h), pixels(ByteSize(w, h, f), 0), format(f) {}

    // Of its final size with no pixels yet: the painter, set next, allocates and fills them.
    static std::shared_ptr<Image> Unpainted(int w, int h, ImageFormat f = ImageFormat::Rgba) {
        auto image = std::make_shared<Image>();
        image->width = w;
        image->height = h;
        image->format = f;
        return image;
    }

    static size_t ByteSize(int w, int h, ImageFormat f) {
        if (w <= 0 || h <= 0) return 0;
        return static_cast<size_t>(w) * static_cast<size_t>(h) * (f == ImageFormat::Coverage ? 1u : 4u);
    }
    int Channels() const { return format == ImageFormat::Coverage ? 1 : 4; }
    size_t ByteSize() const { return ByteSize(width, height, format); }
    // Every pixel present (a picture not painted yet, or malformed, has fewer).
    bool HasPixels() const { return !Empty() && pixels.size() >= ByteSize(); }

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                       static_cast<size_t>(Channels())];
    }
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                       static_cast<size_t>(Channels())];
    }
    void Touch() { ++version; }

    std::function<void(Image&)> painter;
    bool Painted() const { return !painter; }
    // Runs the painter once (it fills `pixels` and moves the version on); nothing when there is none.
    void Paint() {
        if (!painter) return;
        std::function<void(Image&)> paint = std::move(painter);
        painter = nullptr;
        paint(*this);
        if (released) {  // painted again, not changed: a texture made before the release is current
            released = false;
            version = releasedVersion;
        }
        if (releaseAfterUpload) repaint = std::move(paint);
    }

    // For a picture whose painter paints all of it each time it runs, and whose pixels nobody edits
    // afterwards: once the renderer has the picture in a texture it lets the pixels go, and the
    // painter paints them again for whoever asks next (Paint(), as for any painted picture): a
    // reader, or a renderer that must upload it again. Size and version stay as they were.
    bool releaseAfterUpload = false;
    bool PixelsReleased() const { return released; }
    // Lets the pixels go if the picture can be painted again; false (nothing done) otherwise.
    bool ReleasePixels() {
        if (!releaseAfterUpload || !repaint || painter) return false;
        std::vector<uint8_t>().swap(pixels);
        painter = repaint;
        releasedVersion = version;
        released = true;
        return true;
    }

private:
    std::function<void(Image&)> repaint;  // the painter that ran last, kept to paint again
    uint64_t releasedVersion = 0;
    bool released = false;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace Engine
