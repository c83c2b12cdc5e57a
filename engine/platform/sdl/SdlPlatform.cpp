/*
 * Runs the engine on an SDL2 window: it opens the window and GL context, turns SDL events into
 * engine events, paces frames and plays sound. Create builds the object and Open does the work
 * that can fail; the destructor undoes whatever part succeeded. Sizes reach Screen through
 * UpdateScreenSize, which also remembers them, so pointer scaling and resize detection work from
 * the same numbers. The audio callback runs on SDL's own thread and reads audioPull and
 * audioChannels, so those two change only while no device is open.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/platform/Screen.h"
#include "engine/platform/WindowSizing.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
// Longest step BeginFrame reports: after a 3 s stall the game advances by 0.25 s, not by 3.
constexpr double MaxFrameSeconds = 0.25;

// Null gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative char values.
std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A variable that is set but empty counts as absent.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

// Owns the GL context but only borrows the window, so it has to be destroyed before the window is.
class SdlGlContext final : public GlContext {
public:
    SdlGlContext(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}
    ~SdlGlContext() override { SDL_GL_DeleteContext(context); }
    void MakeCurrent() override { SDL_GL_MakeCurrent(window, context); }
    void SwapBuffers() override { SDL_GL_SwapWindow(window); }
    int DrawableWidth() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return w;
    }
    int DrawableHeight() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return h;
    }
    // The result says whether vsync is now on, not whether the call worked: switching it off
    // returns false even on success. EndFrame relies on the stored value, so a driver that refuses
    // the interval must leave it false.
    bool SetVsync(bool on) override {
        vsync = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
        return vsync;
    }
    bool Vsync() const override { return vsync; }
    void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
    // glGetString needs a current context; a null answer becomes "?" instead of being turned into
    // a string.
    std::string Description() const override {
        auto str = [](GLenum e) {
            const auto* s = reinterpret_cast<const char*>(glGetString(e));
            return std::string(s ? s : "?");
        };
        return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
    }

private:
    SDL_Window* window;
    SDL_GLContext context;
    bool vsync = false;
};

SdlPlatform::SdlPlatform(const PlatformConfig& c) : config(c) {}

// On failure the half-opened object is destroyed here, so its destructor releases what Open had
// acquired, and the caller gets null with the reason in `error`.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformConfig& config, std::string& error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(config));
    if (!p->Open(error)) return nullptr;
    return p;
}

bool SdlPlatform::Open(std::string& error) {
    // Without a display server a GL run still works through SDL's EGL offscreen driver.
    if (config.window.createGl && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY") &&
        !HasEnv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The mouse is reported as itself (finger -1), so SDL must not turn clicks into touches; the
    // mouse copies SDL makes of real touches are dropped in Translate (SDL_TOUCH_MOUSEID).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL chooses its video driver during this call, so the environment variable above has to be
    // set before it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("SDL video init failed: ") + SDL_GetError();
        return false;
    }
    // Set only after a successful init, so the destructor never shuts down an SDL this object did
    // not start. The failure returns below need no cleanup of their own for the same reason.
    ownsSdl = true;

    WindowSize size{config.window.width, config.window.height};
    // If the usable bounds cannot be read, the requested size is kept.
    if (config.window.fitToDisplay) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitWindowSize(size, {usable.w, usable.h});
    }
    // Kept for EndFrame, which compares it with the target frame rate. It stays 0 when the mode is
    // unknown, and EndFrame then does not count on vsync for pacing.
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) refreshRate = mode.refresh_rate;

    // With high DPI allowed the drawable may hold more pixels than the window has units, which is
    // why sizes and mouse positions are converted separately later on.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.window.createGl) flags |= SDL_WINDOW_OPENGL;
    if (config.window.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.window.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.window.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // SDL reads these attributes when it creates the window and the context, so they must come
    // before SDL_CreateWindow; setting them afterwards would not change the window's pixel format.
    if (config.window.createGl) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    window = SDL_CreateWindow(config.window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              size.width, size.height, flags);
    if (!window) {
        error = std::string("SDL window failed: ") + SDL_GetError();
        return false;
    }
    fullscreen = config.window.fullscreen;
    if (config.window.createGl) {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            error =
                std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ") on driver " + VideoDriver();
            return false;
        }
        gl = std::make_unique<SdlGlContext>(window, context);
        // The swap interval applies to the current context, so this has to come before SetVsync.
        gl->MakeCurrent();
        if (config.window.vsync)
            gl->SetVsync(true);
        else
            gl->SetVsync(false);
    }
    // Left to the end because UpdateScreenSize measures the drawable only once `gl` exists; before
    // that it would record the window size instead.
    UpdateScreenSize();
    return true;
}

// The order matters: audio stops first because its callback uses this object, then the context
// goes while its window still exists, then the window, and SDL itself last.
SdlPlatform::~SdlPlatform() {
    CloseAudio();
    gl.reset();
    if (window) SDL_DestroyWindow(window);
    if (ownsSdl) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        SDL_Quit();
    }
}

// Empty while SDL has no video driver running, since SDL returns null then.
std::string SdlPlatform::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

GlContext* SdlPlatform::Gl() {
    return gl.get();
}

// Seconds from an arbitrary start, so only differences between two calls mean anything.
double SdlPlatform::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Reads the drawable size in pixels, or the window size when there is no GL context, and publishes
// it to Screen. Storing it as the reported size keeps FollowDrawableSize from announcing the same
// change again.
void SdlPlatform::UpdateScreenSize() {
    int w = 0, h = 0;
    if (gl)
        SDL_GL_GetDrawableSize(window, &w, &h);
    else
        SDL_GetWindowSize(window, &w, &h);
    reportedWidth = w;
    reportedHeight = h;
    Screen::SetSize(w, h);
    Screen::SetFullScreenFlag(fullscreen);
}

// Scales window units to the pixels of Screen. With a window 800 units wide and a drawable of 1600
// pixels, sx is 2 and x = 100 becomes 200. The max keeps a zero-sized window from causing a
// division by zero.
Vec2 SdlPlatform::ToPixels(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(wh, 1));
    return Vec2(windowX * sx, windowY * sy);
}

// Maps SDL's finger id to the smallest number not in use. Whenever the candidate is taken it is
// raised by one and the whole map is scanned again, because the map is ordered by SDL's id and not
// by our numbers. With 0 and 2 held, 0 is taken, 1 is found free, and the new finger becomes 1.
int SdlPlatform::FingerSlot(long long touchFinger, bool allocate) {
    auto it = fingers.find(touchFinger);
    if (it != fingers.end()) return it->second;
    // An unknown finger gives -2, which stays distinct from the mouse's -1; Translate drops any
    // negative result.
    if (!allocate) return -2;
    int id = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [_, v] : fingers)
            if (v == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers[touchFinger] = id;
    return id;
}

void SdlPlatform::ReleaseFinger(long long touchFinger) {
    fingers.erase(touchFinger);
}

bool SdlPlatform::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    // Without a window manager a fullscreen switch (or an outside resize) may change the drawable
    // without any size event, or with one that arrives frames late: the size is checked every frame.
    FollowDrawableSize();
    return !quitRequested;
}

// PollEvents calls this after the queue is drained. A change already handled by Translate or
// SetFullscreen matches the reported size by then, so it is not sent twice.
bool SdlPlatform::FollowDrawableSize() {
    if (!window) return false;
    int w = 0, h = 0;
    if (gl)
        SDL_GL_GetDrawableSize(window, &w, &h);
    else
        SDL_GetWindowSize(window, &w, &h);
    // A zero size, as a window may have while minimized, is ignored and the last real size stays
    // in force.
    if (w <= 0 || h <= 0 || (w == reportedWidth && h == reportedHeight)) return false;
    UpdateScreenSize();
    WindowEvent r;
    r.kind = WindowEvent::Kind::Resized;
    r.width = Screen::Width();
    r.height = Screen::Height();
    r.fullscreen = fullscreen;
    Deliver(r);
    return true;
}

// Converts one SDL event and hands the result to Deliver at once; event types without a case are
// dropped.
void SdlPlatform::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: {
            WindowEvent w;
            w.kind = WindowEvent::Kind::CloseRequested;
            Deliver(w);
            break;
        }
        case SDL_WINDOWEVENT: {
            WindowEvent w;
            bool known = true;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    w.kind = WindowEvent::Kind::Resized;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    w.kind = WindowEvent::Kind::FocusGained;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    w.kind = WindowEvent::Kind::FocusLost;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    w.kind = WindowEvent::Kind::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    w.kind = WindowEvent::Kind::Restored;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    w.kind = WindowEvent::Kind::CloseRequested;
                    break;
                default:
                    known = false;
                    break;
            }
            // This leaves the outer case, so window events with no engine counterpart neither
            // refresh the size nor reach the game.
            if (!known) break;
            // Refreshed before the fields are filled, so focus and minimize events carry the
            // current size as well as resizes.
            UpdateScreenSize();
            w.width = Screen::Width();
            w.height = Screen::Height();
            w.fullscreen = fullscreen;
            Deliver(w);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only a change of state passes, so each Began is followed by an Ended before the next
            // Began.
            if (down == mouseDown) break;
            mouseDown = down;
            PointerEvent p;
            p.fingerId = -1;
            p.isMouse = true;
            p.position = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            p.phase = down ? PointerEvent::Phase::Began : PointerEvent::Phase::Ended;
            Deliver(p);
            break;
        }
        case SDL_MOUSEMOTION: {
            // Hovering is not reported: the mouse moves a pointer only while its left button is
            // held.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            PointerEvent p;
            p.fingerId = -1;
            p.isMouse = true;
            p.position = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            p.phase = PointerEvent::Phase::Moved;
            Deliver(p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const long long finger = static_cast<long long>(e.tfinger.fingerId);
            // Only a finger going down may claim a number; motion or lift of an unknown finger
            // gets a negative id.
            const int id = FingerSlot(finger, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // motion of a finger that went down before we looked
            PointerEvent p;
            p.fingerId = id;
            p.isMouse = false;
            // Finger coordinates are 0..1 of the window.
            p.position = Vec2(e.tfinger.x * static_cast<float>(Screen::Width()),
                              e.tfinger.y * static_cast<float>(Screen::Height()));
            p.phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Began
                      : e.type == SDL_FINGERUP ? PointerEvent::Phase::Ended
                                               : PointerEvent::Phase::Moved;
            // The event already holds its number, so the slot can be freed before delivery and is
            // available to the next finger that lands.
            if (e.type == SDL_FINGERUP) ReleaseFinger(finger);
            Deliver(p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyEvent k;
            // SDL's "Left Shift" becomes "left shift", the same spelling WebKeyName gives in the
            // browser.
            k.key = Lower(SDL_GetKeyName(e.key.keysym.sym));
            k.down = e.type == SDL_KEYDOWN;
            k.repeat = e.key.repeat != 0;
            // Key repeats are excluded, since holding F11 would otherwise flip the mode over and
            // over.
            if (k.down && !k.repeat && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            // The key is still delivered below after it has asked to quit.
            if (k.down && config.quitOnEscape && e.key.keysym.sym == SDLK_ESCAPE) RequestQuit();
            Deliver(k);
            break;
        }
        default:
            break;
    }
}

float SdlPlatform::BeginFrame() {
    const double now = Now();
    // lastFrameStart is -1 until the first call, which has nothing to measure against and reports
    // 1/60 s.
    double dt = lastFrameStart < 0 ? 1.0 / 60.0 : now - lastFrameStart;
    lastFrameStart = now;
    dt = std::clamp(dt, 0.0, MaxFrameSeconds);
    return static_cast<float>(dt);
}

// Presents the frame, then sleeps for the rest of its time unless something else already sets the
// pace. On a 60 Hz display with a target of 60, 60 <= 61 holds and vsync does the pacing; at 144
// Hz with the same target it does not, and the pacer limits the rate. The extra 1 leaves room for
// a rate reported slightly above the target.
void SdlPlatform::EndFrame() {
    if (gl) gl->SwapBuffers();
    const int target = Time::TargetFrameRate();
    // A vsync at or below the target already paces the frames; a second limiter on top would
    // sometimes miss a vblank and halve the rate.
    const bool vsyncPaces = gl && gl->Vsync() && refreshRate > 0 && refreshRate <= target + 1 && !minimized;
    // Nobody sees a hidden window's frames (screenshot runs and measurements step a fixed frame
    // time), so waiting them out would only make those runs slower.
    const bool hidden = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0;
    pacer.SetTargetFrameRate(vsyncPaces || hidden ? 0 : target);
    // The clock is read after the swap, so time spent blocked in it counts as part of the frame.
    const double wait = pacer.WaitAfterFrame(Now());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void SdlPlatform::SetFullscreen(bool on) {
    if (on == fullscreen || !window) return;
    // The size must be read before the switch, because afterwards SDL reports the fullscreen size.
    if (on) SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // On failure the flag, Screen and the listeners all keep the old mode, as nothing has been
        // changed yet.
        Log::Warning(std::string("fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen = on;
    // Without a window manager nobody gives the window its old size back.
    if (!on && windowedWidth > 0 && windowedHeight > 0) {
        // The window may already have its old size back, so it is resized only when the two
        // differ.
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w != windowedWidth || h != windowedHeight)
            SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    }
    UpdateScreenSize();
    WindowEvent w;
    w.kind = WindowEvent::Kind::FullscreenChanged;
    w.width = Screen::Width();
    w.height = Screen::Height();
    w.fullscreen = on;
    Deliver(w);
}

// Called on SDL's audio thread. `length` is in bytes: 8192 bytes of stereo float samples are 8192
// / 4 / 2 = 1024 frames.
void SdlPlatform::AudioCallback(void* self, unsigned char* stream, int length) {
    auto* p = static_cast<SdlPlatform*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const int frames = length / static_cast<int>(sizeof(float)) / p->audioChannels;
    // Zero is silence for float samples, so whatever the source leaves unwritten plays as silence.
    std::memset(stream, 0, static_cast<size_t>(length));
    if (p->audioPull) p->audioPull(samples, frames);
}

bool SdlPlatform::OpenAudio(int sampleRate, int channels, AudioPull pull) {
    // The old device is closed even when the new request is refused below, so after a false return
    // no audio is open.
    CloseAudio();
    if (sampleRate <= 0 || channels <= 0 || !pull) {
        Log::Warning("audio: refused a device with no rate, channels or source");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio driver, the game stays silent (") + SDL_GetError() + ")");
        return false;
    }
    // Both fields are in place before the device exists, because the callback reads them from
    // another thread once playback starts.
    audioPull = std::move(pull);
    audioChannels = channels;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    // Frames per callback: at 48000 Hz, 1024 frames are about 21 ms of sound.
    want.samples = 1024;
    want.callback = &SdlPlatform::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device wants, so the mixer sees one format.
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice == 0) {
        Log::Warning(std::string("audio: no output device, the game stays silent (") + SDL_GetError() + ")");
        audioPull = nullptr;
        // Balances the SDL_InitSubSystem above; CloseAudio would not do it, as it returns early
        // when no device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused, so no callback runs until this line.
    SDL_PauseAudioDevice(audioDevice, 0);
    return true;
}

// The device must be closed before audioPull is cleared, or the callback could call the source
// while it is being destroyed. Calling this with no device open does nothing.
void SdlPlatform::CloseAudio() {
    if (audioDevice == 0) return;
    SDL_CloseAudioDevice(audioDevice);  // waits for a running callback
    audioDevice = 0;
    audioPull = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace Engine
