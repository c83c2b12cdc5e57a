#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformEvents.h"

namespace Engine {

// Where the canvas sits on the page (CSS pixels from the viewport's top-left corner) and how many
// drawable pixels it holds; a phone's canvas has two or three drawable pixels per CSS pixel.
struct CanvasPlacement {
    double left = 0;
    double top = 0;
    double cssWidth = 1;
    double cssHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
};

// One point of a browser touch event: every finger on the surface is listed, the ones this event
// is about are flagged `changed`.
struct WebTouchPoint {
    long identifier = 0;
    double clientX = 0;
    double clientY = 0;
    bool changed = false;
};

enum class WebTouchKind { Start, Move, End, Cancel };

// Turns the page's touch and mouse events into the engine's PointerEvents: touches get small
// finger numbers from 0 in landing order (a number is free again once its finger lifts), the left
// mouse button is finger -1 and reports moves only while held, and page coordinates become
// drawable pixels of the canvas, top-left origin. Plain code: the browser glue feeds it the
// fields of the events, and tests feed it the same.
class WebInputMapper {
public:
    void SetCanvas(const CanvasPlacement& placement) { canvas = placement; }
    const CanvasPlacement& Canvas() const { return canvas; }
    Vec2 ToDrawable(double clientX, double clientY) const;

    std::vector<PointerEvent> Touch(WebTouchKind kind, std::span<const WebTouchPoint> points);
    // `button` is the page's MouseEvent.button: 0 is the main button, the others are not steering.
    std::optional<PointerEvent> MouseDown(int button, double clientX, double clientY);
    std::optional<PointerEvent> MouseMove(double clientX, double clientY);
    std::optional<PointerEvent> MouseUp(int button, double clientX, double clientY);
    // Everything held is let go as canceled: the page was hidden or lost focus mid-drag.
    std::vector<PointerEvent> CancelAll();

    int HeldTouches() const { return static_cast<int>(fingers.size()); }
    bool MouseHeld() const { return mouseDown; }

private:
    int Allocate(long identifier);

    CanvasPlacement canvas;
    std::map<long, int> fingers;  // the page's touch identifier -> our finger number
    bool mouseDown = false;
    Vec2 lastMouse{0.0f};
};

// The engine's name of a key from the page's KeyboardEvent `key` and `code`: letters and digits by
// their place on the keyboard (so a layout or Shift does not change them), the rest by meaning.
// Empty for keys the engine has no name for.
std::string WebKeyName(std::string_view key, std::string_view code);

}  // namespace Engine
