#pragma once

namespace Engine {

// The canvas's place on the page: its CSS box and its drawable size.
struct WebCanvasBox {
    double left = 0;
    double top = 0;
    double cssWidth = 0;
    double cssHeight = 0;
    int drawableWidth = 1;
    int drawableHeight = 1;
    bool operator==(const WebCanvasBox&) const = default;
};

// The game is played upright: a portrait page (a phone) is filled edge to edge; a page wider than
// `widestAspect` (width / height, a desktop window) gets a centred portrait strip of its full
// height. Drawable pixels follow the device's pixel ratio up to `maxPixelRatio`, which keeps the
// fill rate of three-times phone screens affordable.
WebCanvasBox FitPortraitCanvas(double viewportWidth, double viewportHeight, double devicePixelRatio,
                               double widestAspect = 9.0 / 16.0, double maxPixelRatio = 2.0);

}  // namespace Engine
