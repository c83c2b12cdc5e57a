#include "engine/render/ImageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace Engine {

bool SavePng(const std::string& path, const Image& image, std::string* error) {
    if (image.Empty() ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        if (error) *error = "cannot save an empty or short image to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

std::optional<Image> LoadPng(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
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
