#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace Engine::ProceduralTextures {

namespace {

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(std::nearbyint(v * 255.0f), 0.0f, 255.0f));
}

// Distance from x to the nearest multiple of `period`, in the same units.
float ToGrid(float x, float period) {
    const float r = std::fmod(x, period);
    return std::min(r, period - r);
}

}  // namespace

ImagePtr RoadSurface(int lanes, int size) {
    size = std::clamp(size, 16, 1024);
    lanes = std::clamp(lanes, 1, 8);
    auto image = std::make_shared<Image>(size, size);
    const float px = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) * px;
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * px;
            // Slabs: one per lane across, two per repeat along; neighbours differ a little so the
            // rows are seen passing even where no line is.
            const int column = std::min(static_cast<int>(u * static_cast<float>(lanes)), lanes - 1);
            const int row = static_cast<int>(v * 2.0f);
            float value = ((column + row) % 2 == 0) ? 0.72f : 0.67f;
            // Joints between slabs, about a pixel and a half wide.
            const float joint = std::min(ToGrid(v, 0.5f), ToGrid(u, 1.0f / static_cast<float>(lanes)));
            value = std::min(value, 0.56f + 0.16f * Smooth(0.3f * px, 1.6f * px, joint));
            // Dashed lane lines on the joints between lanes, on the first half of each slab row.
            const float laneLine = ToGrid(u, 1.0f / static_cast<float>(lanes));
            const bool dash = std::fmod(v, 0.5f) < 0.3f;
            if (dash && u > 0.1f && u < 0.9f)
                value = std::max(value, 0.80f * (1.0f - Smooth(1.5f * px, 3.0f * px, laneLine)));
            // A solid line just inside each edge, and the shade of the kerb beyond it.
            const float edge = std::min(u, 1.0f - u);
            const float line = Smooth(0.035f - px, 0.035f, edge) * (1.0f - Smooth(0.07f, 0.07f + px, edge));
            value = value * (1.0f - line) + 0.82f * line;
            value *= 0.86f + 0.14f * Smooth(0.0f, 0.03f, edge);
            uint8_t* p = image->At(x, y);
            p[0] = p[1] = p[2] = Byte(value);
            p[3] = 255;
        }
    }
    image->mipmaps = true;
    image->debugName = "RoadSurface";
    image->Touch();
    return image;
}

ImagePtr BlobShadow(int size, float strength) {
    size = std::clamp(size, 8, 512);
    auto image = std::make_shared<Image>(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = strength * (1.0f - Smooth(0.25f, 1.0f, r));
            uint8_t* p = image->At(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = Byte(a);
        }
    }
    image->debugName = "BlobShadow";
    image->Touch();
    return image;
}

}  // namespace Engine::ProceduralTextures
