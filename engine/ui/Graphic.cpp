#include "engine/ui/Graphic.h"

#include "engine/text/GlyphAtlas.h"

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

Graphic::MeshKey Graphic::KeyFor(const MeshContext& ctx) const {
    MeshKey k;
    k.rect = ctx.rect;
    k.toScreen = ctx.toScreen.m;
    k.pixelsPerUnit = ctx.pixelsPerUnit;
    k.alpha = ctx.alpha;
    k.clip = ctx.clip;
    k.atlas = ctx.atlas;
    k.fonts = ctx.fonts;
    k.atlasGlyphs = ctx.atlas ? ctx.atlas->GlyphCount() : 0;
    k.color = color;
    k.tint = tint;
    return k;
}

bool Graphic::SameKey(const MeshKey& kept, const MeshKey& now) {
    // Glyph boxes stay where they are while the atlas grows; only a cleared one moves them.
    return kept.rect == now.rect && kept.toScreen == now.toScreen && kept.pixelsPerUnit == now.pixelsPerUnit &&
           kept.alpha == now.alpha && kept.clip == now.clip && kept.atlas == now.atlas && kept.fonts == now.fonts &&
           now.atlasGlyphs >= kept.atlasGlyphs && kept.color == now.color && kept.tint == now.tint;
}

const std::vector<UiQuad>& Graphic::Mesh(const MeshContext& ctx, bool* rebuilt) {
    const MeshKey key = KeyFor(ctx);
    const bool stale = !meshKept || !SameKey(meshKey, key) || ContentChanged();
    if (rebuilt) *rebuilt = stale;
    if (!stale) return mesh;
    mesh.clear();
    if (ctx.alpha > 0.0f) {
        MeshContext own = ctx;
        own.out = &mesh;
        Populate(own);
    }
    RememberContent();
    meshKey = key;
    // The atlas may have grown while the text was laid out: what is kept must match what comes next.
    meshKey.atlasGlyphs = ctx.atlas ? ctx.atlas->GlyphCount() : 0;
    meshKept = true;
    return mesh;
}

}  // namespace Engine::Ui
