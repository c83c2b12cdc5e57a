#include "engine/ui/Graphic.h"

namespace Engine::Ui {

void MeshContext::AddQuad(const Vec2 corners[4], const Vec2 uv[4], const Color& color,
                          const ImagePtr& texture) const {
    if (color.w <= 0.0f) return;  // nothing to see; the hit test does not depend on quads
    UiQuad q;
    Vec2 lo(Infinity), hi(-Infinity);
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = toScreen.Apply(corners[i]);
        q.uv[i] = uv[i];
        lo = glm::min(lo, q.corners[i]);
        hi = glm::max(hi, q.corners[i]);
    }
    if (clip.z > 0.0f) {
        // Wholly outside the mask: dropped here so the renderer never sees it.
        if (hi.x <= clip.x || hi.y <= clip.y || lo.x >= clip.x + clip.z || lo.y >= clip.y + clip.w) return;
    }
    q.color = color;
    q.texture = texture;
    q.clip = clip;
    out->push_back(std::move(q));
}

void MeshContext::AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color,
                          const ImagePtr& texture) const {
    if (!(max.x > min.x) || !(max.y > min.y)) return;
    const Vec2 c[4] = {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)};
    const Vec2 uv[4] = {uvMin, Vec2(uvMax.x, uvMin.y), uvMax, Vec2(uvMin.x, uvMax.y)};
    AddQuad(c, uv, color, texture);
}

}  // namespace Engine::Ui
