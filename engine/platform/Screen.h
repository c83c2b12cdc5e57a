#pragma once

namespace Engine {

// The size of what is drawn to, in pixels, as game code and cameras see it. The platform keeps it
// up to date (window resizes, fullscreen); headless runs keep the configured size.
class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 1170;

    static int Width();
    static int Height();
    static float Aspect();                       // width / height
    static void SetSize(int width, int height);  // sizes below one pixel are refused
    static bool FullScreen();
    static void SetFullScreenFlag(bool value);  // the platform's report, not a request
};

}  // namespace Engine
