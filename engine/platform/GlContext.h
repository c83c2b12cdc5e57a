#pragma once

#include <string>

namespace Engine {

// The OpenGL ES 3.0 context the renderer draws into. Only the platform creates one; the renderer
// holds it for the size of the drawable and for screenshots. GL entry points come from libGLESv2,
// which dispatches to whichever context is current, so no loader is needed.
class GlContext {
public:
    virtual ~GlContext() = default;
    virtual void MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    // True when the driver accepted a swap interval of one.
    virtual bool SetVsync(bool on) = 0;
    virtual bool Vsync() const = 0;
    virtual void* GetProcAddress(const char* name) = 0;
    // "vendor / renderer / version", for logs and skip messages.
    virtual std::string Description() const = 0;
};

}  // namespace Engine
