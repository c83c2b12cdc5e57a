#pragma once

#include <memory>

#include "engine/core/FrameSystem.h"
#include "engine/render/Image.h"
#include "engine/render/TextShaper.h"
#include "engine/render/UiDrawListFwd.h"

namespace Engine {

class GlContext;

// The forward renderer, as a frame system: in OnRender it draws every enabled camera in depth order
// (clear, opaque batches, the skybox behind them, world labels, transparent batches back to front)
// and then the interface list over the whole screen. Presenting the frame is the platform's EndFrame.
// Round meshes far away draw their coarser stand-ins (Mesh::lods), picked by size on screen.
//
// Made only when there is a GL context (headless runs have none and simply do not add it). It must
// be destroyed while its context lives: add it to the World, and keep the Platform alive longer
// than the World.
class Renderer final : public FrameSystem {
public:
    // Builds the interface's shader on the context; throws std::runtime_error (with the driver's log)
    // when it does not compile or link, so the caller can report it and run without a renderer. The
    // other programs are built on first use and warmed one a frame from the second frame on; one the
    // driver refuses is logged once and the draws that need it are skipped.
    explicit Renderer(GlContext& gl);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Late in the render phase, so systems that fill the interface list (Order below 1000) go first.
    int Order() const override { return 1000; }
    void OnRender() override { Render(); }
    void Render();

    // The interface to draw over the scene each frame; it must outlive its use. Null draws none.
    void SetUiDrawList(const UiDrawList* list) { ui = list; }
    const UiDrawList* GetUiDrawList() const { return ui; }

    // World labels are laid out by this shaper; the block font until another one is given.
    void SetTextShaper(std::shared_ptr<ITextShaper> shaper);
    ITextShaper& TextShaper() { return *textShaper; }

    // The frame drawn last (call before the platform presents it), top row first, alpha 255.
    Image Screenshot() const;
    // Waits until the GPU (or Mesa's rasteriser threads) has finished the frame; for measurements.
    void Finish() const;
    // True once every shader program has been built and drawn with (see the constructor): from
    // then on no frame makes the driver compile, so start-up's working memory is done with.
    bool WarmedUp() const;

    struct Stats {
        int drawCalls = 0;
        int batches = 0;
        int instances = 0;
        long long triangles = 0;
        int labelGlyphs = 0;
        int uiQuads = 0;
        int culled = 0;  // renderers outside every camera's view (counted per camera)
        // Work done for the first use of something, which makes a frame stand out.
        int meshUploads = 0;
        int textureUploads = 0;
        int programsBuilt = 0;
    };
    const Stats& LastFrameStats() const { return stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    GlContext& gl;
    const UiDrawList* ui = nullptr;
    std::shared_ptr<ITextShaper> textShaper;
    Stats stats;
};

}  // namespace Engine
