#pragma once

#include "engine/platform/Platform.h"

namespace Engine {

// No window, no GL, no sound card: the clock advances by a fixed step per frame, so a run with the
// same inputs is the same run. Events come only from PushEvent (scripted input).
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(const PlatformConfig& config);

    PlatformBackend Backend() const override { return PlatformBackend::Headless; }
    bool PollEvents() override { return !quitRequested; }
    float BeginFrame() override;
    void EndFrame() override {}
    double Now() const override { return clock; }
    GlContext* Gl() override { return nullptr; }
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override { return fullscreen; }
    bool OpenAudio(int sampleRate, int channels, AudioPull pull) override;
    void CloseAudio() override {}
    bool AudioOpen() const override { return false; }

private:
    double step;
    double clock = 0;
    bool fullscreen = false;
};

}  // namespace Engine
