/*
 * Turns a sprite or flat colour into quads for the simple, sliced and filled looks, and tells the
 * caching in Graphic when those quads are out of date. Graphic::Mesh asks ContentChanged and, when
 * the mesh is stale, calls Populate and then RememberContent. A field declared in Image that
 * Populate reads must therefore also be in the Now snapshot, or a change to it goes unseen. Layout
 * has a smaller snapshot of its own, since PreferredSize depends only on the sprite's size and the
 * multiplier.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace Engine::Ui {

Image::Drawn Image::Now() const {
    Drawn d;
    d.sprite = sprite.get();
    // Kept beside the address, so a sprite resized in place also counts as changed.
    d.spriteWidth = sprite ? sprite->width : 0;
    d.spriteHeight = sprite ? sprite->height : 0;
    d.border = border;
    d.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    d.type = type;
    d.fillMethod = fillMethod;
    d.fillOrigin = fillOrigin;
    d.fillAmount = fillAmount;
    d.fillClockwise = fillClockwise;
    d.fillCenter = fillCenter;
    d.preserveAspect = preserveAspect;
    return d;
}

bool Image::ContentChanged() const {
    return !(Now() == drawn);
}

void Image::RememberContent() {
    drawn = Now();
    drawnSprite = sprite;
}

Image::Measured Image::MeasuredNow() const {
    Measured m;
    m.hasSprite = sprite && !sprite->Empty();
    if (m.hasSprite) {
        m.width = sprite->width;
        m.height = sprite->height;
    }
    m.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    return m;
}

bool Image::SizeInputsChanged() const {
    // A NaN multiplier never matches: such an image is measured afresh every time.
    return !(MeasuredNow() == measured);
}

void Image::RememberSizeInputs() {
    measured = MeasuredNow();
}

Vec2 Image::PreferredSize(const MeshContext&) const {
    if (!sprite || sprite->Empty()) return Vec2(-1);
    // The floor keeps a zero or negative multiplier from dividing by zero or flipping the size. A
    // 200 pixel wide sprite at multiplier 2 prefers 100 units.
    return Vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height)) /
           std::max(pixelsPerUnitMultiplier, 0.0001f);
}

void Image::Populate(const MeshContext& ctx) {
    const Color c = FinalColor(ctx.alpha);
    // Without a usable sprite this falls through to the plain rect, since slicing divides by the
    // sprite's size.
    if (type == Type::Sliced && sprite && !sprite->Empty()) {
        PopulateSliced(ctx, c);
        return;
    }
    if (type == Type::Filled) {
        PopulateFilled(ctx, c);
        return;
    }
    Vec2 min = ctx.rect.min, max = ctx.rect.Max();
    if (preserveAspect && sprite && !sprite->Empty()) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        Vec2 size = ctx.rect.size;
        // A rect wider than the sprite is limited by its height: a square sprite in 200 by 100 is
        // drawn 100 by 100, centred.
        if (size.x / std::max(size.y, 0.0001f) > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        min = ctx.rect.Center() - size * 0.5f;
        max = min + size;
    }
    ctx.AddRect(min, max, Vec2(0), Vec2(1), c, sprite);
}

void Image::PopulateSliced(const MeshContext& ctx, const Color& c) const {
    const Vec2 spriteSize(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
    const float ppu = std::max(pixelsPerUnitMultiplier, 0.0001f);
    // Border sizes in local units: left, top, right, bottom.
    Vec4 b = border / ppu;
    const Vec2 size = ctx.rect.size;
    // Borders that would overlap shrink by one factor until they meet: 30 and 10 in a width of 20
    // become 15 and 5.
    if (b.x + b.z > size.x && b.x + b.z > 0) {
        const float k = size.x / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > size.y && b.y + b.w > 0) {
        const float k = size.y / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const Vec2 m = ctx.rect.min, M = ctx.rect.Max();
    const float xs[4] = {m.x, m.x + b.x, M.x - b.z, M.x};
    const float ys[4] = {m.y, m.y + b.y, M.y - b.w, M.y};
    // The texture cuts use the unshrunk border, so a squeezed border still shows all its pixels:
    // 16 of 64 cuts at 0.25.
    const float us[4] = {0, border.x / spriteSize.x, 1 - border.z / spriteSize.x, 1};
    const float vs[4] = {0, border.y / spriteSize.y, 1 - border.w / spriteSize.y, 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            ctx.AddRect(Vec2(xs[x], ys[y]), Vec2(xs[x + 1], ys[y + 1]), Vec2(us[x], vs[y]),
                        Vec2(us[x + 1], vs[y + 1]), c, sprite);
        }
    }
}

void Image::PopulateFilled(const MeshContext& ctx, const Color& c) const {
    const float fill = Clamp01(fillAmount);
    // Also keeps the radial sweep, which is divided by below, from being zero.
    if (fill <= 0.0f) return;
    const Vec2 m = ctx.rect.min, size = ctx.rect.size;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vec2 uvMin(0), uvMax(1);
        Vec2 lo = m, hi = m + size;
        // The uv range is cropped along with the rect, so the sprite is revealed rather than
        // squeezed: 0.25 from the right shows u 0.75 to 1.
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) {  // from the right
                lo.x = hi.x - size.x * fill;
                uvMin.x = 1 - fill;
            } else {
                hi.x = lo.x + size.x * fill;
                uvMax.x = fill;
            }
        } else {
            if (fillOrigin == 1) {  // from the top
                hi.y = lo.y + size.y * fill;
                uvMax.y = fill;
            } else {  // from the bottom, y down
                lo.y = hi.y - size.y * fill;
                uvMin.y = 1 - fill;
            }
        }
        ctx.AddRect(lo, hi, uvMin, uvMax, c, sprite);
        return;
    }

    // Radial: a fan of triangles from the centre in the unit square [-1, 1]^2, so a quarter of the
    // amount is exactly a quarter of the area whatever the rect's aspect. Angles are on screen,
    // y down, so increasing angles turn clockwise.
    const float startAngles[4] = {90.0f, 0.0f, 270.0f, 180.0f};  // bottom, right, top, left
    const float start = startAngles[std::clamp(fillOrigin, 0, 3)] * Deg2Rad;
    const float sweep = fill * 2.0f * Pi * (fillClockwise ? 1.0f : -1.0f);
    // Scales the direction until its larger component is 1, which lands on the square's edge: 45
    // degrees gives (1, 1).
    auto boundary = [](float a) {
        const Vec2 d(std::cos(a), std::sin(a));
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    // Without the corners in between, a straight edge from one side to the next would cut the
    // square's corner off.
    std::vector<float> angles{start};
    // Corners of the square sit at 45 + 90k degrees; every corner passed becomes a fan vertex.
    for (int k = -8; k <= 8; ++k) {
        const float corner = (45.0f + 90.0f * static_cast<float>(k)) * Deg2Rad;
        // Progress along the signed sweep, so one test serves both directions. From 270 degrees
        // with a clockwise half fill, corners 315 and 405 give 0.25 and 0.75.
        const float t = (corner - start) / sweep;
        if (t > 0.0f && t < 1.0f) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // Corners were gathered by rising angle, which is backwards for a negative sweep; the start
    // and end stay in place.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    auto toLocal = [&](Vec2 unit) { return m + (unit * 0.5f + Vec2(0.5f)) * size; };
    auto toUv = [](Vec2 unit) { return unit * 0.5f + Vec2(0.5f); };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 p0 = boundary(angles[i]), p1 = boundary(angles[i + 1]);
        // A quad needs four corners, so each triangle repeats its last point.
        const Vec2 corners[4] = {toLocal(Vec2(0)), toLocal(p0), toLocal(p1), toLocal(p1)};
        const Vec2 uv[4] = {toUv(Vec2(0)), toUv(p0), toUv(p1), toUv(p1)};
        ctx.AddQuad(corners, uv, c, sprite);
    }
}

}  // namespace Engine::Ui
