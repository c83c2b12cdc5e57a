#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class SdlGlContext;

// Desktop backend on SDL2: one window with an OpenGL ES 3.0 context, mouse, touch and keys turned
// into PlatformEvents, SDL audio. The header stays free of SDL's own headers.
class SdlPlatform final : public Platform {
public:
    static std::unique_ptr<SdlPlatform> Create(const PlatformConfig& config, std::string& error);
    ~SdlPlatform() override;

    PlatformBackend Backend() const override { return PlatformBackend::Sdl; }
    bool PollEvents() override;
    float BeginFrame() override;
    void EndFrame() override;
    double Now() const override;
    GlContext* Gl() override;
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override { return fullscreen; }
    bool OpenAudio(int sampleRate, int channels, AudioPull pull) override;
    void CloseAudio() override;
    bool AudioOpen() const override { return audioDevice != 0; }

    // The video driver SDL picked ("x11", "offscreen", ...).
    std::string VideoDriver() const;

private:
    explicit SdlPlatform(const PlatformConfig& config);
    bool Open(std::string& error);
    void Translate(const SDL_Event& e);
    void UpdateScreenSize();
    Vec2 ToPixels(float windowX, float windowY) const;
    int FingerSlot(long long touchFinger, bool allocate);
    void ReleaseFinger(long long touchFinger);
    static void AudioCallback(void* self, unsigned char* stream, int length);

    PlatformConfig config;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlGlContext> gl;
    bool fullscreen = false;
    int windowedWidth = 0, windowedHeight = 0;
    int reportedWidth = 0, reportedHeight = 0;  // the drawable size the game was last told  // the window's
                                                // size before fullscreen, to go back to
    // Sends a resize when the drawable no longer has the size last reported (returns whether it did).
    bool FollowDrawableSize();
    bool mouseDown = false;
    std::map<long long, int> fingers;  // SDL finger id -> our small id
    FramePacer pacer;
    double lastFrameStart = -1;
    double refreshRate = 0;
    bool ownsSdl = false;

    unsigned int audioDevice = 0;
    int audioChannels = 2;
    AudioPull audioPull;
};

}  // namespace Engine
