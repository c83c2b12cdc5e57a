/*
 * Runs the engine inside a browser page through Emscripten. Open sizes the canvas, creates the
 * WebGL 2 context and registers page callbacks with `this` as their user data; those callbacks
 * forward to the On... methods, which use the input mapper and deliver engine events. Frames are
 * driven by the browser through RunAnimationFrames, and sound is pulled by the page through the
 * exported function at the end. Layout keeps the page, the canvas, the mapper and Screen on one
 * box. Because the page holds pointers to the object, the destructor has to detach the callbacks
 * before it is gone.
 */
#include "engine/platform/web/WebPlatform.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Screen.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Log.h"

// The page side lives in web_platform.js (loaded before the program starts), as Module.vantorWeb.
// clang-format off
EM_JS(int, vantor_web_storage_available, (), { return Module.vantorWeb.storage.loaded ? 1 : 0; });
EM_JS(void, vantor_web_storage_flush, (), { Module.vantorWeb.storage.flush(); });
// CSS pixels, not device pixels; Layout applies the pixel ratio separately.
EM_JS(double, vantor_web_viewport_width, (), { return window.innerWidth; });
EM_JS(double, vantor_web_viewport_height, (), { return window.innerHeight; });
EM_JS(void, vantor_web_place_canvas, (double left, double top, double width, double height), {
    Module.vantorWeb.placeCanvas(left, top, width, height);
});
// OpenAudio passes its own object as `owner`, the same kind of pointer that vantor_web_audio_pull
// casts back to a WebPlatform.
EM_JS(int, vantor_web_audio_open, (int rate, int channels, void* owner), {
    return Module.vantorWeb.audio.open(rate, channels, owner);
});
EM_JS(void, vantor_web_audio_close, (), { Module.vantorWeb.audio.close(); });
// The double negation turns the C integer into a JavaScript boolean.
EM_JS(void, vantor_web_audio_hidden, (int hidden), { Module.vantorWeb.audio.setHidden(!!hidden); });
// clang-format on

namespace Engine {

namespace {
// The context, the canvas size and the press listeners all go through this selector, so the page's
// canvas element must have the id "canvas".
constexpr const char* CanvasSelector = "#canvas";
// Upper limit for one frame's step, so a long stall does not become one huge jump in the game.
constexpr double MaxFrameSeconds = 0.25;

// Valid because each registration in Open and RunAnimationFrames passes `this` as a WebPlatform
// pointer; a callback registered with anything else would break the cast.
WebPlatform* Self(void* userData) {
    return static_cast<WebPlatform*>(userData);
}

// Copies the browser's list into plain points, including the fingers that did not change; the
// mapper filters on the `changed` flag. Any type other than start, end or cancel is treated as a
// move.
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* userData) {
    WebTouchKind kind = WebTouchKind::Move;
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            kind = WebTouchKind::Start;
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            kind = WebTouchKind::End;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            kind = WebTouchKind::Cancel;
            break;
        default:
            break;
    }
    std::vector<WebTouchPoint> points;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        points.push_back(
            {t.identifier, static_cast<double>(t.clientX), static_cast<double>(t.clientY), t.isChanged != 0});
    }
    Self(userData)->OnTouch(kind, points);
    return EM_TRUE;  // no scrolling, zooming or copied mouse events while steering
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* userData) {
    // The numbers are the ones OnMouse expects: 0 for a press, 2 for a release, 1 for a move.
    const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEUP ? 2 : 1;
    Self(userData)->OnMouse(phase, e->button, static_cast<double>(e->clientX),
                            static_cast<double>(e->clientY));
    return phase == 0 ? EM_TRUE : EM_FALSE;  // a press on the canvas selects no text
}

EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* userData) {
    Self(userData)->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0, e->key, e->code);
    return EM_FALSE;  // the page keeps its own keys (reload, zoom, the browser's full screen)
}

EM_BOOL ResizeCallback(int, const EmscriptenUiEvent*, void* userData) {
    Self(userData)->OnLayoutChanged();
    return EM_FALSE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    Self(userData)->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL FocusCallback(int type, const EmscriptenFocusEvent*, void* userData) {
    Self(userData)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// The event's own state is not used, since OnLayoutChanged asks the browser for it again.
EM_BOOL FullscreenCallback(int, const EmscriptenFullscreenChangeEvent*, void* userData) {
    Self(userData)->OnLayoutChanged();
    return EM_FALSE;
}

void AnimationFrameCallback(void* userData) {
    Self(userData)->AnimationFrame();
}

}  // namespace

// Owns the context handle and destroys it, so the handle must not be shared with a second wrapper.
class WebGlContext final : public GlContext {
public:
    explicit WebGlContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c) : context(c) {}
    ~WebGlContext() override { emscripten_webgl_destroy_context(context); }
    void MakeCurrent() override { emscripten_webgl_make_context_current(context); }
    // The page presents what was drawn when the animation-frame callback returns.
    void SwapBuffers() override {}
    // Asks for the real drawing buffer, which a browser may make smaller than the canvas size that
    // was requested.
    int DrawableWidth() const override {
        int w = 0, h = 0;
        emscripten_webgl_get_drawing_buffer_size(context, &w, &h);
        return w;
    }
    int DrawableHeight() const override {
        int w = 0, h = 0;
        emscripten_webgl_get_drawing_buffer_size(context, &w, &h);
        return h;
    }
    // Animation frames come at the display's refresh: the page is always in step with it.
    bool SetVsync(bool) override { return true; }
    bool Vsync() const override { return true; }
    void* GetProcAddress(const char* name) override { return emscripten_webgl_get_proc_address(name); }
    // A null string, as when no context is current, shows up as "?".
    std::string Description() const override {
        auto str = [](GLenum e) {
            const auto* s = reinterpret_cast<const char*>(glGetString(e));
            return std::string(s ? s : "?");
        };
        return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
    }

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
};

WebPlatform::WebPlatform(const PlatformConfig& c) : config(c) {}

// If Open fails, the object is destroyed here and its destructor also has to cope with a setup
// that never got as far as the listeners.
std::unique_ptr<WebPlatform> WebPlatform::Create(const PlatformConfig& config, std::string& error) {
    std::unique_ptr<WebPlatform> p(new WebPlatform(config));
    if (!p->Open(error)) return nullptr;
    return p;
}

bool WebPlatform::StorageAvailable() {
    return vantor_web_storage_available() != 0;
}

bool WebPlatform::Open(std::string& error) {
    // Comes first so that the canvas already has its final size when the context and its drawing
    // buffer are created.
    Layout();
    if (config.window.createGl) {
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        // WebGL 2 is the browser's counterpart of OpenGL ES 3.0, whose header this file uses.
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        // An opaque canvas: alpha values left by drawing cannot let the page behind show through.
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.stencil = EM_FALSE;
        attrs.antialias = EM_FALSE;
        // Screenshots read the frame back after it is drawn, in the same callback.
        attrs.preserveDrawingBuffer = EM_FALSE;
        attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
            emscripten_webgl_create_context(CanvasSelector, &attrs);
        // Emscripten reports failure as zero or a negative result code, so only positive values
        // are handles.
        if (context <= 0) {
            error = "this browser gives the page no WebGL 2 context";
            return false;
        }
        gl = std::make_unique<WebGlContext>(context);
        // The context has to be current before any GL call, including the strings read in
        // Description.
        gl->MakeCurrent();
    }
    // Touches are listened to on the canvas alone, since the browser keeps sending a touch to the
    // element where it began, even after the finger leaves it.
    emscripten_set_touchstart_callback(CanvasSelector, this, EM_TRUE, &TouchCallback);
    emscripten_set_touchmove_callback(CanvasSelector, this, EM_TRUE, &TouchCallback);
    emscripten_set_touchend_callback(CanvasSelector, this, EM_TRUE, &TouchCallback);
    emscripten_set_touchcancel_callback(CanvasSelector, this, EM_TRUE, &TouchCallback);
    // A drag that leaves the canvas keeps steering until the button is let go anywhere.
    emscripten_set_mousedown_callback(CanvasSelector, this, EM_TRUE, &MouseCallback);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &MouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &KeyCallback);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &ResizeCallback);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &VisibilityCallback);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &FocusCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &FocusCallback);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                             &FullscreenCallback);

    // Files live in memory until copied to IndexedDB; each completed save is copied at once, so a
    // reload keeps it. The copy goes in one IndexedDB transaction: all of it lands, or none.
    SetAtomicWriteObserver([](const std::filesystem::path&) { vantor_web_storage_flush(); });
    // A page opened in a background tab starts out hidden. Without this, its first change to
    // visible would look like no change in OnVisibility and be ignored.
    EmscriptenVisibilityChangeEvent visibility{};
    hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
    return true;
}

// The frame loop stops first so no frame runs during teardown. The write observer is removed
// before the last flush, and the context goes after the listeners. Removing the listeners covers
// all that were registered through Emscripten's HTML5 interface, not just those of this object.
WebPlatform::~WebPlatform() {
    if (frameCallback) emscripten_cancel_main_loop();
    SetAtomicWriteObserver({});
    vantor_web_storage_flush();
    CloseAudio();
    emscripten_html5_remove_all_event_listeners();
    gl.reset();
}

// Computes one box and hands it to everyone who needs it. Changing the canvas without updating the
// mapper would shift every touch, and leaving out Screen would make drawing and input disagree on
// the size.
void WebPlatform::Layout() {
    double ratio = emscripten_get_device_pixel_ratio();
    box = FitPortraitCanvas(vantor_web_viewport_width(), vantor_web_viewport_height(), ratio);
    // This sets the size on the page in CSS pixels, the next call the pixels in the buffer. On a
    // 390x844 phone with ratio 3 the ratio is capped at 2, so the box stays 390x844 and the buffer
    // becomes 780x1688.
    vantor_web_place_canvas(box.left, box.top, box.cssWidth, box.cssHeight);
    emscripten_set_canvas_element_size(CanvasSelector, box.drawableWidth, box.drawableHeight);
    mapper.SetCanvas({box.left, box.top, box.cssWidth, box.cssHeight, box.drawableWidth, box.drawableHeight});
    Screen::SetSize(box.drawableWidth, box.drawableHeight);
    Screen::SetFullScreenFlag(fullscreen);
}

void WebPlatform::OnLayoutChanged() {
    // Asked from the browser each time because the user can leave full screen without the game's
    // doing. If the query fails, the previous value stays.
    EmscriptenFullscreenChangeEvent state{};
    if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS)
        fullscreen = state.isFullscreen;
    const WebCanvasBox before = box;
    Layout();
    // Events that leave the box as it was send no Resized, although Layout has refreshed Screen's
    // flag by then.
    if (box == before) return;
    WindowEvent w;
    w.kind = WindowEvent::Kind::Resized;
    w.width = box.drawableWidth;
    w.height = box.drawableHeight;
    w.fullscreen = fullscreen;
    Deliver(w);
}

void WebPlatform::DeliverAll(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& p : events) Deliver(p);
}

void WebPlatform::OnTouch(WebTouchKind kind, const std::vector<WebTouchPoint>& points) {
    DeliverAll(mapper.Touch(kind, points));
}

// The mapper may answer with nothing, for example for a move with no button held, and then nothing
// is delivered.
void WebPlatform::OnMouse(int phase, int button, double clientX, double clientY) {
    std::optional<PointerEvent> p;
    if (phase == 0)
        p = mapper.MouseDown(button, clientX, clientY);
    else if (phase == 2)
        p = mapper.MouseUp(button, clientX, clientY);
    else
        p = mapper.MouseMove(clientX, clientY);
    if (p) Deliver(*p);
}

void WebPlatform::OnKey(bool down, bool repeat, const char* key, const char* code) {
    KeyEvent k;
    k.key = WebKeyName(key ? key : "", code ? code : "");
    // Keys without an engine name end here, before they can ask to quit or reach the game.
    if (k.key.empty()) return;
    k.down = down;
    k.repeat = repeat;
    // "escape" is the name WebKeyName returns for the browser's "Escape", so the two spellings
    // must stay in step. The key is delivered as well.
    if (down && config.quitOnEscape && k.key == "escape") RequestQuit();
    Deliver(k);
}

// Repeated reports of the same state are ignored. On hiding, held pointers are canceled before
// Minimized goes out, so the game sees them released first.
void WebPlatform::OnVisibility(bool nowHidden) {
    if (nowHidden == hidden) return;
    hidden = nowHidden;
    vantor_web_audio_hidden(hidden ? 1 : 0);
    if (hidden) {
        DeliverAll(mapper.CancelAll());
        vantor_web_storage_flush();  // the journals too, in case the tab is closed from here
    }
    WindowEvent w;
    w.kind = hidden ? WindowEvent::Kind::Minimized : WindowEvent::Kind::Restored;
    w.width = box.drawableWidth;
    w.height = box.drawableHeight;
    w.fullscreen = fullscreen;
    Deliver(w);
    // The time away is not a frame: the next one starts a fresh clock.
    lastFrameStart = -1;
}

void WebPlatform::OnFocus(bool gained) {
    // With the focus gone the release may never reach the page, so held pointers are canceled
    // instead of staying down.
    if (!gained) DeliverAll(mapper.CancelAll());
    WindowEvent w;
    w.kind = gained ? WindowEvent::Kind::FocusGained : WindowEvent::Kind::FocusLost;
    w.width = box.drawableWidth;
    w.height = box.drawableHeight;
    w.fullscreen = fullscreen;
    Deliver(w);
}

// Emscripten counts in milliseconds; the engine's clock is in seconds.
double WebPlatform::Now() const {
    return emscripten_get_now() / 1000.0;
}

GlContext* WebPlatform::Gl() {
    return gl.get();
}

// A negative lastFrameStart, at the start or after a visibility change, means there is nothing to
// measure against, and the step is 1/60 s.
float WebPlatform::BeginFrame() {
    const double now = Now();
    double dt = lastFrameStart < 0 ? 1.0 / 60.0 : now - lastFrameStart;
    lastFrameStart = now;
    return static_cast<float>(std::clamp(dt, 0.0, MaxFrameSeconds));
}

// Only asks the browser; `fullscreen` is left alone because the request may be refused or come
// later. The flag changes in OnLayoutChanged once the browser reports the switch.
void WebPlatform::SetFullscreen(bool on) {
    if (on == fullscreen) return;
    // Browsers grant full screen only inside a touch or key handler; the request waits for one.
    if (on)
        emscripten_request_fullscreen(CanvasSelector, EM_TRUE);
    else
        emscripten_exit_fullscreen();
}

void WebPlatform::RunAnimationFrames(std::function<bool()> frame) {
    // Emscripten allows one main loop at a time, so the running one is canceled before another is
    // set.
    if (frameCallback) emscripten_cancel_main_loop();
    frameCallback = std::move(frame);
    // A rate of 0 means the browser's animation frames set the pace. EM_FALSE makes this call
    // return at once, so the platform object must outlive the caller's use of it for frames to
    // keep coming.
    emscripten_set_main_loop_arg(&AnimationFrameCallback, this, 0, EM_FALSE);
}

void WebPlatform::AnimationFrame() {
    // Browsers stop animation frames for a hidden tab; should one still come, the game stays paused.
    if (hidden || !frameCallback) return;
    // A false result ends the loop. Clearing the callback afterwards also tells the destructor
    // that there is no loop left to cancel.
    if (!frameCallback()) {
        emscripten_cancel_main_loop();
        frameCallback = nullptr;
    }
}

bool WebPlatform::OpenAudio(int sampleRate, int channels, AudioPull pull) {
    // Runs before the checks, so a refused request still closes the previous output.
    CloseAudio();
    if (sampleRate <= 0 || channels <= 0 || !pull) {
        Log::Warning("audio: refused a device with no rate, channels or source");
        return false;
    }
    // Stored before the page opens its audio, because PullAudio needs the source and channel count
    // from the first block on.
    audioPull = std::move(pull);
    audioChannels = channels;
    if (!vantor_web_audio_open(sampleRate, channels, this)) {
        Log::Warning("audio: this browser has no Web Audio, the game stays silent");
        audioPull = nullptr;
        return false;
    }
    audioOpen = true;
    // OnVisibility reports only changes, so audio opened while the page is already hidden has to
    // be told here.
    if (hidden) vantor_web_audio_hidden(1);
    return true;
}

// The page's audio is closed before the source is dropped. Closing twice is harmless, as the
// second call returns at once.
void WebPlatform::CloseAudio() {
    if (!audioOpen) return;
    vantor_web_audio_close();
    audioOpen = false;
    audioPull = nullptr;
}

// The buffer is zeroed for each block, so samples the source does not write are silent: 128 stereo
// frames give 256 zeros to fill. The result points into audioBuffer and holds only until the next
// call, which may move or overwrite it.
float* WebPlatform::PullAudio(int frames) {
    if (!audioPull || frames <= 0) return nullptr;
    audioBuffer.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(audioChannels), 0.0f);
    audioPull(audioBuffer.data(), frames);
    return audioBuffer.data();
}

}  // namespace Engine

// Called by the page's audio node for every block it plays: `frames` frames of interleaved samples.
extern "C" EMSCRIPTEN_KEEPALIVE float* vantor_web_audio_pull(void* platform, int frames) {
    // A null platform gives null, the same answer PullAudio gives when it has no source, so the
    // caller must handle null as a block without samples.
    return platform ? static_cast<Engine::WebPlatform*>(platform)->PullAudio(frames) : nullptr;
}
