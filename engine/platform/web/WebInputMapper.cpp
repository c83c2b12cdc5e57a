/*
 * Turns browser touch, mouse and key data into engine events without calling the browser itself.
 * The canvas placement set beforehand scales positions, the finger map gives each touch a stable
 * number from start to end, and mouseDown ties a press to its moves and release. Calls that make
 * no sense in the current state produce nothing, so what comes out is a consistent sequence per
 * pointer.
 */
#include "engine/platform/web/WebInputMapper.h"

#include <algorithm>
#include <cctype>

namespace Engine {

// Subtracts the canvas origin, then scales. With left = 100 and 800 drawable pixels over 400 CSS
// pixels, clientX 150 gives (150 - 100) * 2 = 100. Nothing is clamped: a drag beyond the canvas
// yields negative or oversized positions.
Vec2 WebInputMapper::ToDrawable(double clientX, double clientY) const {
    const double sx = canvas.cssWidth > 0 ? canvas.drawableWidth / canvas.cssWidth : 1.0;
    const double sy = canvas.cssHeight > 0 ? canvas.drawableHeight / canvas.cssHeight : 1.0;
    return Vec2(static_cast<float>((clientX - canvas.left) * sx),
                static_cast<float>((clientY - canvas.top) * sy));
}

// Finds the smallest free number, rescanning the map after each clash since it is sorted by
// identifier. With 0 and 1 held and 0 lifted, the next finger gets 0.
int WebInputMapper::Allocate(long identifier) {
    int id = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [_, used] : fingers)
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers[identifier] = id;
    return id;
}

std::vector<PointerEvent> WebInputMapper::Touch(WebTouchKind kind, std::span<const WebTouchPoint> points) {
    std::vector<PointerEvent> out;
    for (const WebTouchPoint& point : points) {
        // Fingers that are merely resting are listed too; reporting them would repeat their last
        // state.
        if (!point.changed) continue;
        PointerEvent p;
        p.isMouse = false;
        p.position = ToDrawable(point.clientX, point.clientY);
        const auto known = fingers.find(point.identifier);
        switch (kind) {
            case WebTouchKind::Start:
                // A second start for a finger already down would give it two numbers.
                if (known != fingers.end()) continue;
                p.fingerId = Allocate(point.identifier);
                p.phase = PointerEvent::Phase::Began;
                break;
            case WebTouchKind::Move:
                // A finger that landed before the canvas listened is not ours to move.
                if (known == fingers.end()) continue;
                p.fingerId = known->second;
                p.phase = PointerEvent::Phase::Moved;
                break;
            case WebTouchKind::End:
            case WebTouchKind::Cancel:
                if (known == fingers.end()) continue;
                p.fingerId = known->second;
                p.phase =
                    kind == WebTouchKind::End ? PointerEvent::Phase::Ended : PointerEvent::Phase::Canceled;
                // The number is copied into the event before the entry goes, so `known` is not
                // used after the erase.
                fingers.erase(known);
                break;
        }
        out.push_back(p);
    }
    return out;
}

std::optional<PointerEvent> WebInputMapper::MouseDown(int button, double clientX, double clientY) {
    // Browsers copy touches into mouse events; with a finger down those copies are not a mouse.
    if (button != 0 || mouseDown || !fingers.empty()) return std::nullopt;
    mouseDown = true;
    PointerEvent p;
    p.isMouse = true;
    p.fingerId = -1;
    // The position is remembered because CancelAll has no coordinates of its own to report.
    p.position = lastMouse = ToDrawable(clientX, clientY);
    p.phase = PointerEvent::Phase::Began;
    return p;
}

std::optional<PointerEvent> WebInputMapper::MouseMove(double clientX, double clientY) {
    if (!mouseDown) return std::nullopt;
    PointerEvent p;
    p.isMouse = true;
    p.fingerId = -1;
    p.position = lastMouse = ToDrawable(clientX, clientY);
    p.phase = PointerEvent::Phase::Moved;
    return p;
}

std::optional<PointerEvent> WebInputMapper::MouseUp(int button, double clientX, double clientY) {
    // The release of a press that was ignored or already canceled yields no Ended.
    if (button != 0 || !mouseDown) return std::nullopt;
    mouseDown = false;
    PointerEvent p;
    p.isMouse = true;
    p.fingerId = -1;
    p.position = lastMouse = ToDrawable(clientX, clientY);
    p.phase = PointerEvent::Phase::Ended;
    return p;
}

// Clears the state as well, so a later move or release of the same pointer is ignored until it is
// pressed again. Only the mouse has a stored position; touches are identified by number alone.
std::vector<PointerEvent> WebInputMapper::CancelAll() {
    std::vector<PointerEvent> out;
    for (const auto& [_, id] : fingers) {
        PointerEvent p;
        p.fingerId = id;
        p.phase = PointerEvent::Phase::Canceled;
        out.push_back(p);
    }
    fingers.clear();
    if (mouseDown) {
        PointerEvent p;
        p.isMouse = true;
        p.fingerId = -1;
        p.position = lastMouse;
        p.phase = PointerEvent::Phase::Canceled;
        out.push_back(p);
        mouseDown = false;
    }
    return out;
}

// The physical `code` is tried first: "Digit1" gives "1" even when Shift makes `key` "!". Keys not
// matched by `code` fall through to `key`.
std::string WebKeyName(std::string_view key, std::string_view code) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    if (code.size() == 4 && code.substr(0, 3) == "Key") return lower(code.substr(3));
    if (code.size() == 6 && code.substr(0, 5) == "Digit") return std::string(code.substr(5));
    // Left and right modifiers share one `key` value, such as "Shift", so only `code` tells them
    // apart.
    static const std::pair<std::string_view, std::string_view> byCode[] = {
        {"ShiftLeft", "left shift"},    {"ShiftRight", "right shift"}, {"ControlLeft", "left ctrl"},
        {"ControlRight", "right ctrl"}, {"AltLeft", "left alt"},       {"AltRight", "right alt"}};
    for (const auto& [c, name] : byCode)
        if (code == c) return std::string(name);
    static const std::pair<std::string_view, std::string_view> byKey[] = {
        {" ", "space"},        {"Enter", "return"},   {"Escape", "escape"},    {"Backspace", "backspace"},
        {"Tab", "tab"},        {"ArrowLeft", "left"}, {"ArrowRight", "right"}, {"ArrowUp", "up"},
        {"ArrowDown", "down"}, {"Delete", "delete"}};
    for (const auto& [k, name] : byKey)
        if (key == k) return std::string(name);
    // Accepts F followed by one or two digits, so "F5" becomes "f5" while a plain "F" does not
    // match.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
        std::all_of(key.begin() + 1, key.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return lower(key);
    // Only a single printable byte passes; a letter that takes several bytes in UTF-8 ends up with
    // no name.
    if (key.size() == 1 && std::isprint(static_cast<unsigned char>(key[0]))) return lower(key);
    return {};
}

}  // namespace Engine
