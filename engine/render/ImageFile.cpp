/*
 * Saves images as PNG files and loads them back through stb, whose function bodies are compiled
 * here by the two IMPLEMENTATION macros, with pixels passed as four bytes each in both directions.
 */
#include "engine/render/ImageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <vector>

namespace Engine {

bool SavePng(const std::string& path, const Image& image, std::string* error) {
    if (!image.HasPixels()) {
        if (error) *error = "cannot save an empty, short or unpainted image to " + path;
        return false;
    }
    std::vector<uint8_t> rgba;
    const uint8_t* data = image.pixels.data();
    if (image.format == ImageFormat::Coverage) {  // saved as it draws: white with the coverage as alpha
        // Every byte starts at 255 and only each fourth is replaced, so a coverage of 128 is
        // written as 255, 255, 255, 128.
        rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 255);
        for (size_t i = 0; i < rgba.size() / 4; ++i) rgba[i * 4 + 3] = image.pixels[i];
        data = rgba.data();
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, data, image.width * 4)) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

std::optional<Image> LoadPng(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb convert to four channels whatever the file holds; `channels` receives
    // the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image.pixels.data(), data, image.pixels.size());
    stbi_image_free(data);
    image.debugName = path;
    image.Touch();
    return image;
}

}  // namespace Engine
