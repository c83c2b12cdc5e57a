#pragma once

#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Image.h"
#include "engine/ui/Image.h"

namespace Engine::Ui {

enum class IconKind {
    Coin,
    Gear,
    Lock,
    Tick,
    Cross,
    ArrowRight,
    ArrowLeft,
    ArrowUp,
    ArrowDown,
    Star,
    Play,
    SpeakerOn,
    SpeakerOff,
    Vibration,
    Hand
};

// Sprites drawn in code (the game ships no interface art): shapes from signed distances, one pixel
// of anti-aliasing at every edge, white unless a colour is given so an Image's colour tints them.
// Each distinct request (kind, size, colours) is one picture for the whole process, handed out from
// the cache. A picture is painted on first need, not when asked for: it comes with its final size
// and its painter (Engine::Image::painter), and its pixels stay empty until Paint() runs, which the
// renderer does before its first upload. A run without a screen never paints one; code that reads a
// sprite's pixels on the CPU calls Paint() first.
class SpriteFactory {
public:
    // A 9-slice panel: the image is just big enough for its corners and the border keeps them.
    static SlicedSprite RoundedRect(float radius, float borderWidth = 0, Color fill = Colors::White,
                                    Color borderColor = Colors::White);
    // A blurred rounded rect for drop shadows, sliced; `blur` is the soft edge's width in pixels.
    static SlicedSprite SoftShadow(float radius, float blur, Color color = Color(0, 0, 0, 0.5f));
    static ImagePtr Circle(int diameter, Color color = Colors::White);
    static ImagePtr Ring(int diameter, float thickness, Color color = Colors::White);
    // Vertical (top to bottom) or horizontal (left to right) blend; stretch it over any rect.
    static ImagePtr Gradient(int width, int height, Color from, Color to, bool vertical = true);
    static ImagePtr Icon(IconKind kind, int size, Color color = Colors::White);

    static size_t CacheSize();
    static void ClearCache();

private:
    static std::map<std::string, ImagePtr>& Cache();
};

}  // namespace Engine::Ui
