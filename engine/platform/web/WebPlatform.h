#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/web/WebCanvasLayout.h"
#include "engine/platform/web/WebInputMapper.h"

namespace Engine {

class WebGlContext;

// The browser backend: the page's canvas with a WebGL 2 context (the ES 3.0 renderer draws into it
// unchanged), the page's touch, mouse and key events through WebInputMapper, a Web Audio output
// that the first touch unlocks, frames on the page's animation frames, and a pause while the tab
// is hidden. The data folder lives in IndexedDB; every completed file write is copied there.
// Built only for the browser; the header stays free of the browser toolchain's headers.
class WebPlatform final : public Platform {
public:
    static std::unique_ptr<WebPlatform> Create(const PlatformConfig& config, std::string& error);
    ~WebPlatform() override;

    PlatformBackend Backend() const override { return PlatformBackend::Web; }
    // The page delivers its events between frames, as they happen; there is nothing to pump.
    bool PollEvents() override { return !quitRequested; }
    float BeginFrame() override;
    // The page shows the frame when the animation-frame callback returns; nothing waits here.
    void EndFrame() override {}
    double Now() const override;
    GlContext* Gl() override;
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override { return fullscreen; }
    bool OpenAudio(int sampleRate, int channels, AudioPull pull) override;
    void CloseAudio() override;
    bool AudioOpen() const override { return audioOpen; }

    // Calls `frame` on each of the page's animation frames until it returns false, and returns at
    // once: from here on the browser drives the program. Frames stop while the tab is hidden.
    void RunAnimationFrames(std::function<bool()> frame);
    bool Hidden() const { return hidden; }
    // The canvas's place on the page and its drawable size.
    const WebCanvasBox& CanvasBox() const { return box; }

    // The folder that is kept in the browser's IndexedDB, and whether it was read at start-up
    // (false when the browser refuses storage: the game then plays without keeping progress).
    static const char* DataFolderPath() { return "/data"; }
    static bool StorageAvailable();

    // Entry points of the page's callbacks; not for game code.
    void OnTouch(WebTouchKind kind, const std::vector<WebTouchPoint>& points);
    void OnMouse(int phase, int button, double clientX, double clientY);
    void OnKey(bool down, bool repeat, const char* key, const char* code);
    void OnLayoutChanged();
    void OnVisibility(bool nowHidden);
    void OnFocus(bool gained);
    float* PullAudio(int frames);
    void AnimationFrame();

private:
    explicit WebPlatform(const PlatformConfig& config);
    bool Open(std::string& error);
    void Layout();
    void DeliverAll(const std::vector<PointerEvent>& events);

    PlatformConfig config;
    std::unique_ptr<WebGlContext> gl;
    WebInputMapper mapper;
    WebCanvasBox box;
    bool fullscreen = false;
    bool hidden = false;
    double lastFrameStart = -1;
    std::function<bool()> frameCallback;

    bool audioOpen = false;
    int audioChannels = 2;
    AudioPull audioPull;
    std::vector<float> audioBuffer;
};

}  // namespace Engine
