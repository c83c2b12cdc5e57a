#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace Engine::RenderTest {

// A real SDL window with a GL ES context of exactly the asked size. With no DISPLAY the platform
// picks SDL's offscreen EGL driver, so this works on a bare build machine; under Xvfb it is an X
// window. Null (and the reason) when no GL can be had at all.
inline std::unique_ptr<Platform> OpenGlPlatform(int width, int height, std::string& why) {
    PlatformConfig config;
    config.window.width = width;
    config.window.height = height;
    config.window.fitToDisplay = false;
    config.window.resizable = false;
    config.window.vsync = false;
    auto platform = CreatePlatform(config, &why);
    if (platform && !platform->Gl()) {
        why = "the platform opened without a GL context";
        platform.reset();
    }
    return platform;
}

}  // namespace Engine::RenderTest
