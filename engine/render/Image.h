#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A picture in memory: 8-bit RGBA rows, top row first. Textures, sprites made in code, the glyph
// atlas and screenshots all pass through this. The renderer re-uploads an image when its version
// moves on, so code that edits pixels calls Touch().
//
// A picture made in code that may never be shown (a store icon in a headless run) can be painted
// on first need: it starts transparent, of its final size, with `painter` set, and whoever shows or
// reads it calls Paint() first (the renderer does before every upload).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint64_t version = 0;
    std::string debugName;
    // Drawn small (a road towards the horizon), the GPU blends the picture's own smaller copies
    // rather than skipping texels, so thin lines fade instead of breaking up.
    bool mipmaps = false;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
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
    }
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace Engine
