#pragma once

#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace Engine {

// PNG files for screenshots, goldens and textures. Failures are reported in `error`, never thrown.
bool SavePng(const std::string& path, const Image& image, std::string* error = nullptr);
std::optional<Image> LoadPng(const std::string& path, std::string* error = nullptr);

}  // namespace Engine
