/*
 * Keeps one size and one fullscreen flag for the whole process, which the setters replace and the
 * getters read.
 */
#include "engine/platform/Screen.h"

namespace Engine {

namespace {
int width = Screen::DefaultWidth;
int height = Screen::DefaultHeight;
bool fullScreen = false;
}  // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}
float Screen::Aspect() {
    return static_cast<float>(width) / static_cast<float>(height);
}

void Screen::SetSize(int w, int h) {
    // A refused size changes neither value, so Aspect never divides by zero.
    if (w < 1 || h < 1) return;
    width = w;
    height = h;
}

bool Screen::FullScreen() {
    return fullScreen;
}
void Screen::SetFullScreenFlag(bool value) {
    fullScreen = value;
}

}  // namespace Engine
