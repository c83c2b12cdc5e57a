/*
 * Draws panels, shadows, discs, rings, gradients and icons from arithmetic and shares them through
 * one process-wide cache. Each request clamps its parameters, builds a text key from them and, on
 * a miss, stores an unpainted image with a closure that can paint it later. For all but gradients,
 * that closure feeds signed distances to a Painter, which turns them into coverage, stacks the
 * layers and writes bytes. The closures hold their parameters by value because they run after the
 * request has returned, possibly more than once.
 */
#include "engine/ui/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/math/Rounding.h"

namespace Engine::Ui {

namespace {

// ---- signed distances (negative inside) ---------------------------------------------------------

float SdCircle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// Shrinks the box by r, measures to that smaller box and subtracts r again, which rounds the
// corners. The length term counts outside the smaller box, the min/max term inside it. With half
// (10, 10) and r 4, a point 10 to the right of the centre gives q = (4, -6), so 4 + 0 - 4 = 0:
// exactly on the edge.
float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    // A radius above the shorter half side would turn the smaller box inside out; capped, the
    // shape ends as a capsule or circle.
    r = std::min(r, std::min(half.x, half.y));
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // h is how far along the segment the nearest point lies, held to 0..1 so the ends come out
    // round. The floor on the divisor lets a segment of zero length act as a circle instead of
    // dividing by zero.
    const float h = Clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f));
    return glm::length(pa - ba * h) - halfWidth;
}

// Keeps the smallest squared distance to an edge, takes one square root at the end, and flips the
// sign at each edge that a horizontal ray from p crosses. Winding order does not matter, but the
// list must not be empty and neighbouring vertices must differ, or the division by dot(e, e)
// fails.
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // One end is tested with >= and the other with <, so a ray through a shared vertex is not
        // counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Vec2 Rotate(Vec2 p, float degrees) {
    const float r = degrees * Deg2Rad, c = std::cos(r), s = std::sin(r);
    return Vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

// ---- painting -----------------------------------------------------------------------------------

using Sdf = std::function<float(Vec2)>;

// Layers painted one over another, accumulated premultiplied and stored straight: transparent
// pixels keep the first layer's colour so filtering never darkens the edges.
class Painter {
public:
    // Starts fully transparent; a pixel that no layer covers stays at zero and takes its colour
    // from base in Finish().
    Painter(int w, int h) : w(w), h(h), acc(static_cast<size_t>(w) * static_cast<size_t>(h), Vec4(0)) {}

    // `sdf` takes pixel coordinates (pixel centres at +0.5) and answers in pixels.
    void Paint(const Sdf& sdf, const Color& color, float softness = 1.0f) {
        if (!hasBase) {
            base = color;
            hasBase = true;
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d = sdf(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                // Coverage falls linearly across a band of `softness` pixels centred on the edge.
                // At softness 1, a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
                const float cov = Clamp01(0.5f - d / std::max(softness, 1e-3f));
                if (cov <= 0.0f) continue;
                const float a = color.w * cov;
                Vec4& dst = acc[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                // Source-over blending on premultiplied values: the new layer hides the share a of
                // what lies below, so the order of Paint() calls is the stacking order.
                dst = Vec4(Vec3(color) * a, a) + dst * (1.0f - a);
            }
        }
    }

    // Writes the layers into `out`, a picture of this painter's size.
    void Finish(Engine::Image& out) const {
        // Sizes the buffer first, as an unpainted image has no pixels for At() to point into.
        out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Vec4& p = acc[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                // Undoes the premultiplication: white at a quarter coverage is held as 0.25 in all
                // four channels and comes out as colour 1 with alpha 0.25. Near zero alpha the
                // division is meaningless, so the first layer's colour stands in.
                const Vec3 rgb = p.w > 1e-6f ? Vec3(p) / p.w : Vec3(base);
                uint8_t* px = out.At(x, y);
                for (int c = 0; c < 3; ++c) px[c] = ChannelToByte(rgb[c]);
                px[3] = ChannelToByte(p.w);
            }
        }
        out.Touch();
    }

private:
    int w, h;
    // One entry per pixel, row by row, with colour already multiplied by alpha.
    std::vector<Vec4> acc;
    Color base = Colors::White;
    bool hasBase = false;
};

// A sprite of its final size whose pixels are painted on first need (Image::Paint: the renderer
// before its first upload), so a run that shows nothing never paints. Until then `pixels` is empty.
// The painters paint from their parameters alone, so once the sprite is in a texture its pixels go
// and are painted again only for a reader or a new upload.
ImagePtr LazySprite(const std::string& name, int w, int h, std::function<void(Engine::Image&)> paint) {
    auto img = Engine::Image::Unpainted(w, h);
    img->debugName = name;
    img->painter = std::move(paint);
    img->releaseAfterUpload = true;
    return img;
}

// Joins the values with colons, so a white ring of diameter 64 and thickness 4 becomes
// "ring:64:4:1:1:1:1". %g keeps six significant digits, so values that differ only beyond those
// share one picture. Every parameter that affects the pixels must be in the key, or different
// requests would get the same sprite.
std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string k = kind;
    char buf[32];
    for (float v : values) {
        std::snprintf(buf, sizeof buf, ":%g", static_cast<double>(v));
        k += buf;
    }
    return k;
}

// Icons are designed on a unit square [-1, 1]^2 (y down) and drawn at `size` pixels.
float IconDistance(IconKind kind, Vec2 p) {
    switch (kind) {
        case IconKind::Tick:
            return std::min(SdSegment(p, {-0.6f, 0.0f}, {-0.18f, 0.42f}, 0.12f),
                            SdSegment(p, {-0.18f, 0.42f}, {0.62f, -0.45f}, 0.12f));
        case IconKind::Cross:
            return std::min(SdSegment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                            SdSegment(p, {0.55f, -0.55f}, {-0.55f, 0.55f}, 0.13f));
        case IconKind::ArrowRight:
        case IconKind::ArrowLeft:
        case IconKind::ArrowUp:
        case IconKind::ArrowDown: {
            const float turn = kind == IconKind::ArrowRight  ? 0.0f
                               : kind == IconKind::ArrowDown ? -90.0f
                               : kind == IconKind::ArrowLeft ? 180.0f
                                                             : 90.0f;
            // Turning the sample point the opposite way turns the shape. For ArrowDown, the bottom
            // point (0, 1) rotated by -90 becomes (1, 0), just beyond the tip of the
            // right-pointing arrow below.
            const Vec2 q = Rotate(p, turn);
            float d = SdSegment(q, {-0.65f, 0.0f}, {0.5f, 0.0f}, 0.12f);
            d = std::min(d, SdSegment(q, {0.6f, 0.0f}, {0.12f, -0.48f}, 0.12f));
            return std::min(d, SdSegment(q, {0.6f, 0.0f}, {0.12f, 0.48f}, 0.12f));
        }
        case IconKind::Star: {
            static const std::vector<Vec2> star = [] {
                std::vector<Vec2> v;
                for (int i = 0; i < 10; ++i) {
                    // Ten vertices 36 degrees apart alternate between the outer and inner radius.
                    // With y down, -90 degrees is the top. The 0.06 shift evens out the height,
                    // since a star reaches further up than down: it now spans about -0.89 to 0.83.
                    const float a = (-90.0f + 36.0f * static_cast<float>(i)) * Deg2Rad;
                    const float r = i % 2 == 0 ? 0.95f : 0.4f;
                    v.emplace_back(std::cos(a) * r, std::sin(a) * r + 0.06f);
                }
                return v;
            }();
            return SdPolygon(p, star);
        }
        case IconKind::Play: {
            static const std::vector<Vec2> tri{{-0.42f, -0.62f}, {0.68f, 0.0f}, {-0.42f, 0.62f}};
            return SdPolygon(p, tri) - 0.06f;  // slightly rounded corners
        }
        case IconKind::Gear: {
            float d = SdCircle(p, Vec2(0), 0.62f);
            // Each pass rotates the point by another 45 degrees and tests the same top tooth. The
            // tooth reaches from -0.92 to -0.52, so it overlaps the disc of radius 0.62 and leaves
            // no gap.
            for (int k = 0; k < 8; ++k)
                d = std::min(d, SdRoundBox(Rotate(p, -45.0f * static_cast<float>(k)), {0.0f, -0.72f},
                                           {0.15f, 0.2f}, 0.05f));
            // The hole is cut last, after disc and teeth are joined.
            return std::max(d, -SdCircle(p, Vec2(0), 0.27f));
        }
        case IconKind::Lock: {
            float body = SdRoundBox(p, {0.0f, 0.3f}, {0.62f, 0.45f}, 0.12f);
            // fabs makes a band around the circle's outline, 0.1 to either side.
            const float ring = std::fabs(SdCircle(p, {0.0f, -0.22f}, 0.36f)) - 0.1f;
            const float shackle = std::max(ring, p.y + 0.1f);  // the upper half and a little below
            // The ring is cut off at y = -0.1, so straight legs carry it down to y = 0, inside the
            // body whose top is at -0.15.
            const float legs = std::min(SdSegment(p, {-0.36f, -0.22f}, {-0.36f, 0.0f}, 0.1f),
                                        SdSegment(p, {0.36f, -0.22f}, {0.36f, 0.0f}, 0.1f));
            const float keyhole = std::min(SdCircle(p, {0.0f, 0.22f}, 0.12f),
                                           SdRoundBox(p, {0.0f, 0.4f}, {0.05f, 0.14f}, 0.02f));
            // Cut from the body alone, before the shackle and legs are joined to it.
            body = std::max(body, -keyhole);
            return std::min(body, std::min(shackle, legs));
        }
        case IconKind::SpeakerOn:
        case IconKind::SpeakerOff: {
            static const std::vector<Vec2> speaker{{-0.8f, -0.26f}, {-0.45f, -0.26f}, {0.0f, -0.62f},
                                                   {0.0f, 0.62f},   {-0.45f, 0.26f},  {-0.8f, 0.26f}};
            float d = SdPolygon(p, speaker) - 0.03f;
            if (kind == IconKind::SpeakerOn) {
                const Vec2 q = p - Vec2(0.0f, 0.0f);
                // An arc of radius 0.42 and width 0.14, kept only where x is at least 0.24, which
                // leaves about 55 degrees to either side of the axis. The next line does the same
                // with a larger radius, and its cut is moved out to keep a similar angle.
                const float w1 = std::max(std::fabs(glm::length(q) - 0.42f) - 0.07f, 0.24f - q.x);
                const float w2 = std::max(std::fabs(glm::length(q) - 0.74f) - 0.07f, 0.4f - q.x);
                return std::min(d, std::min(w1, w2));
            }
            d = std::min(d, SdSegment(p, {0.3f, -0.3f}, {0.85f, 0.3f}, 0.09f));
            return std::min(d, SdSegment(p, {0.85f, -0.3f}, {0.3f, 0.3f}, 0.09f));
        }
        case IconKind::Vibration: {
            // The fabs hollows the rounded box into an outline 0.14 wide.
            float d = std::fabs(SdRoundBox(p, Vec2(0), {0.3f, 0.6f}, 0.12f)) - 0.07f;
            d = std::min(d, SdRoundBox(p, {0.0f, 0.44f}, {0.08f, 0.03f}, 0.03f));
            // Mirrors the two marks to both sides; the outer one is shorter, so they seem to fade
            // away from the device.
            for (float side : {-1.0f, 1.0f}) {
                d = std::min(d, SdSegment(p, {0.55f * side, -0.3f}, {0.55f * side, 0.3f}, 0.06f));
                d = std::min(d, SdSegment(p, {0.78f * side, -0.17f}, {0.78f * side, 0.17f}, 0.06f));
            }
            return d;
        }
        case IconKind::Hand: {
            float d = SdSegment(p, {-0.08f, -0.78f}, {-0.08f, 0.1f}, 0.15f);      // index finger
            d = std::min(d, SdRoundBox(p, {0.12f, 0.42f}, {0.4f, 0.36f}, 0.2f));  // palm
            d = std::min(d, SdSegment(p, {0.16f, 0.02f}, {0.16f, 0.2f}, 0.13f));  // folded fingers
            d = std::min(d, SdSegment(p, {0.4f, 0.08f}, {0.4f, 0.22f}, 0.12f));
            return std::min(d, SdSegment(p, {-0.5f, 0.12f}, {-0.24f, 0.45f}, 0.12f));  // thumb
        }
        case IconKind::Coin:
            return SdCircle(p, Vec2(0), 0.95f);
    }
    return 1.0f;
}

// Indexed by the enum's value, so this list must keep the order of IconKind. The names go into the
// cache key, so they must also differ from one another.
const char* IconName(IconKind k) {
    static const char* names[] = {"coin",        "gear",       "lock",        "tick",       "cross",
                                  "arrow-right", "arrow-left", "arrow-up",    "arrow-down", "star",
                                  "play",        "speaker-on", "speaker-off", "vibration",  "hand"};
    return names[static_cast<int>(k)];
}

}  // namespace

std::map<std::string, ImagePtr>& SpriteFactory::Cache() {
    // Built on the first call, so a request made during static initialisation elsewhere still
    // finds a constructed map.
    static std::map<std::string, ImagePtr> cache;
    return cache;
}

size_t SpriteFactory::CacheSize() {
    return Cache().size();
}

// A repeated request after this builds a new image instead of returning the earlier one.
void SpriteFactory::ClearCache() {
    Cache().clear();
}

// Corners must fit whole inside the sliced margin, as only the middle stretches. Radius 12 with
// border 2 gives margin 13 and size 28, so the margins take 26 pixels and two remain in the
// middle.
SlicedSprite SpriteFactory::RoundedRect(float radius, float borderWidth, Color fill, Color borderColor) {
    // Clamped before the key is made, so out-of-range requests share the picture of the limit they
    // fall to.
    radius = std::clamp(radius, 0.0f, 512.0f);
    borderWidth = std::clamp(borderWidth, 0.0f, 512.0f);
    const int margin = static_cast<int>(std::ceil(std::max(radius, borderWidth))) + 1;
    const int size = margin * 2 + 2;  // two middle pixels stretch
    const std::string key = Key("rrect", {radius, borderWidth, fill.x, fill.y, fill.z, fill.w, borderColor.x,
                                          borderColor.y, borderColor.z, borderColor.w});
    // operator[] inserts an empty entry on a miss, and the reference lets the new sprite be stored
    // without a second lookup.
    ImagePtr& slot = Cache()[key];
    if (!slot) {
        slot = LazySprite(key, size, size, [=](Engine::Image& out) {
            Painter painter(size, size);
            const Vec2 c(static_cast<float>(size) * 0.5f);
            // The shape fills the image to its edge. The outermost pixel centres lie 0.5 inside,
            // which is full coverage, so straight sides stay crisp.
            const Vec2 half = c;
            if (borderWidth > 0) {
                // Paints the whole shape in the border colour, then the fill over it, inset by the
                // border. A translucent fill therefore lets the border colour show through. The
                // inner radius shrinks by the same amount to keep the corners concentric: 12 with
                // border 2 becomes 10.
                painter.Paint([&](Vec2 p) { return SdRoundBox(p, c, half, radius); }, borderColor);
                painter.Paint(
                    [&](Vec2 p) {
                        return SdRoundBox(p, c, half - Vec2(borderWidth), std::max(radius - borderWidth, 0.0f));
                    },
                    fill);
            } else {
                painter.Paint([&](Vec2 p) { return SdRoundBox(p, c, half, radius); }, fill);
            }
            painter.Finish(out);
        });
    }
    const float b = static_cast<float>(margin);
    return SlicedSprite{slot, Vec4(b)};
}

// The blur is passed to Paint() as its softness. With radius 10 and blur 8 the margin is 19, the
// size 40 and the shape's half side 16; the fade runs from full at 12 pixels from the centre to
// nothing at 20, the image border.
SlicedSprite SpriteFactory::SoftShadow(float radius, float blur, Color color) {
    radius = std::clamp(radius, 0.0f, 512.0f);
    // At least one pixel, the same softness as the ordinary anti-aliased edge.
    blur = std::clamp(blur, 1.0f, 256.0f);
    const int margin = static_cast<int>(std::ceil(radius + blur)) + 1;
    const int size = margin * 2 + 2;
    const std::string key = Key("shadow", {radius, blur, color.x, color.y, color.z, color.w});
    ImagePtr& slot = Cache()[key];
    if (!slot) {
        slot = LazySprite(key, size, size, [=](Engine::Image& out) {
            Painter painter(size, size);
            const Vec2 c(static_cast<float>(size) * 0.5f);
            // The shape's edge sits half the blur inside the image, so the fade ends at its border.
            painter.Paint([&](Vec2 p) { return SdRoundBox(p, c, c - Vec2(blur * 0.5f), radius); }, color, blur);
            painter.Finish(out);
        });
    }
    return SlicedSprite{slot, Vec4(static_cast<float>(margin))};
}

ImagePtr SpriteFactory::Circle(int diameter, Color color) {
    diameter = std::clamp(diameter, 1, 2048);
    const std::string key = Key("circle", {static_cast<float>(diameter), color.x, color.y, color.z, color.w});
    ImagePtr& slot = Cache()[key];
    if (!slot) {
        slot = LazySprite(key, diameter, diameter, [=](Engine::Image& out) {
            Painter painter(diameter, diameter);
            const float r = static_cast<float>(diameter) * 0.5f;
            // Radius and centre are both half the diameter, so the disc touches all four sides of
            // the image.
            painter.Paint([&](Vec2 p) { return SdCircle(p, Vec2(r), r); }, color);
            painter.Finish(out);
        });
    }
    return slot;
}

ImagePtr SpriteFactory::Ring(int diameter, float thickness, Color color) {
    diameter = std::clamp(diameter, 1, 2048);
    // The diameter is clamped first, so the upper limit here is never below 0.5, as std::clamp
    // requires. At that limit the ring closes into a full disc.
    thickness = std::clamp(thickness, 0.5f, static_cast<float>(diameter) * 0.5f);
    const std::string key =
        Key("ring", {static_cast<float>(diameter), thickness, color.x, color.y, color.z, color.w});
    ImagePtr& slot = Cache()[key];
    if (!slot) {
        slot = LazySprite(key, diameter, diameter, [=](Engine::Image& out) {
            Painter painter(diameter, diameter);
            const float r = static_cast<float>(diameter) * 0.5f;
            // Measures from the middle of the band: diameter 64 with thickness 4 puts it at radius
            // 30 and covers 28 to 32, so the outer edge meets the image border.
            painter.Paint(
                [&](Vec2 p) { return std::fabs(SdCircle(p, Vec2(r), r - thickness * 0.5f)) - thickness * 0.5f; },
                color);
            painter.Finish(out);
        });
    }
    return slot;
}

// Writes its pixels directly, without a Painter, as there are no edges to smooth. The direction is
// part of the key through its prefix.
ImagePtr SpriteFactory::Gradient(int width, int height, Color from, Color to, bool vertical) {
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    const std::string key =
        Key(vertical ? "vgrad" : "hgrad", {static_cast<float>(width), static_cast<float>(height), from.x,
                                           from.y, from.z, from.w, to.x, to.y, to.z, to.w});
    ImagePtr& slot = Cache()[key];
    if (!slot) {
        slot = LazySprite(key, width, height, [=](Engine::Image& out) {
            out.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
            const int steps = vertical ? height : width;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int i = vertical ? y : x;
                    // Divides by steps - 1 so that the first and last pixels hold exactly `from`
                    // and `to`: five steps give 0, 0.25, 0.5, 0.75 and 1. A single step takes
                    // `from` and avoids dividing by zero.
                    const float t = steps > 1 ? static_cast<float>(i) / static_cast<float>(steps - 1) : 0.0f;
                    const Color c = Lerp(from, to, t);
                    uint8_t* px = out.At(x, y);
                    for (int k = 0; k < 4; ++k) px[k] = ChannelToByte(c[k]);
                }
            }
            out.Touch();
        });
    }
    return slot;
}

ImagePtr SpriteFactory::Icon(IconKind kind, int size, Color color) {
    size = std::clamp(size, 4, 1024);
    const std::string key = std::string("icon-") + IconName(kind) +
                            Key("", {static_cast<float>(size), color.x, color.y, color.z, color.w});
    ImagePtr& slot = Cache()[key];
    if (!slot) {
        slot = LazySprite(key, size, size, [=](Engine::Image& out) {
            Painter painter(size, size);
            const float half = static_cast<float>(size) * 0.5f;
            // Maps pixels to the design square: at size 64 the first pixel centre, 0.5, becomes
            // about -0.98. The distances are multiplied by half again below, so the soft edge
            // stays one pixel wide at any size.
            auto unit = [half](Vec2 p) { return (p - Vec2(half)) / half; };
            if (kind == IconKind::Coin) {
                // Gold unless a colour is asked for, with a darker inner ring and a raised middle.
                const Color base = color == Colors::White ? Color(1.0f, 0.78f, 0.16f, 1.0f) : color;
                const Color dark(base.x * 0.78f, base.y * 0.7f, base.z * 0.6f, base.w);
                // The layers go from back to front: a dark disc that shows as a rim, the lighter
                // face, then a thin ring and an upright bar in the dark shade. Another order would
                // hide the details under the face.
                painter.Paint([&](Vec2 p) { return SdCircle(unit(p), Vec2(0), 0.95f) * half; }, dark);
                painter.Paint([&](Vec2 p) { return SdCircle(unit(p), Vec2(0), 0.82f) * half; }, base);
                painter.Paint(
                    [&](Vec2 p) { return (std::fabs(SdCircle(unit(p), Vec2(0), 0.6f)) - 0.05f) * half; }, dark);
                painter.Paint(
                    [&](Vec2 p) {
                        return SdRoundBox(unit(p), Vec2(0), {0.1f, 0.32f}, 0.08f) * half;
                    },
                    dark);
            } else {
                painter.Paint([&](Vec2 p) { return IconDistance(kind, unit(p)) * half; }, color);
            }
            painter.Finish(out);
        });
    }
    return slot;
}

}  // namespace Engine::Ui
