#pragma once

#include "engine/app/Backend.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class CpuCompositor;
class GlFrameLimiter;
class SdlCanvas;
class View;

struct SdlBackendOptions {
    enum class Target { Window, Headless };
    // What draws the frames: SDL's OpenGL renderer, our own CPU compositor, or SDL's software
    // renderer. Auto takes OpenGL where the driver is a GPU's and the CPU compositor where the
    // OpenGL driver itself draws on the CPU (or there is none).
    enum class Renderer { Auto, OpenGL, Cpu, Software };
    Target target = Target::Headless;
    Renderer renderer = Renderer::Auto;
    int width = 1136;  // window or surface size in pixels
    int height = 640;
    bool fullscreen = false;
    // Same as renderer = Software.
    bool software = false;
    // The window's title: the program's name, which the engine does not know.
    std::string title;
};

// The SDL platform target. Window: a resizable window, titled as the options say, whose size the player may
// change (a drag is corrected afterwards to the design's shape) and that F11 or Alt+Enter turns
// to full screen and back. Headless: no display at all. The drawable's size is read from the
// window after it opens and after every change, never taken from the request; the picture
// fills it as the director's view says (stretched, or letterboxed between bars).
// Frames are drawn by SDL's OpenGL renderer (headless through SDL's offscreen driver where EGL
// is available), by the CPU compositor (into the window's surface, or into memory), or by SDL's
// software renderer (the last resort). Either way the last frame's pixels can be read back
// (headless: at any time; window: when asked for before the frame).
class SdlBackend : public Backend, public RenderDevice {
public:
    // Null (and the reason in `error`) when no target could be opened.
    static std::unique_ptr<SdlBackend> create(const SdlBackendOptions& options, std::string* error = nullptr);
    // SIGTERM, SIGINT and SIGHUP from now on make the next pumpEvents() report the window
    // closed. create() does it too; a program calls it first so that a signal that comes while
    // it starts up is not lost.
    static void catchTerminationSignals();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool pumpEvents() override;
    void present(const Renderer& renderer) override;
    [[nodiscard]] Size getFramePixelSize() const override;
    bool renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) override;

    // Submits a recorded frame's quads straight to SDL, one geometry call per batch and
    // nothing else: the floor a scene graph cannot beat (benchmarks).
    void presentRaw(const Renderer& renderer);
    // Waits until the drawing submitted so far has reached the pixels (benchmarks).
    void finishDrawing();

    // The last presented frame. Window pixels, origin top-left (as touches arrive).
    [[nodiscard]] Color4B readPixel(int x, int y);
    // The pixel under a design point of the last frame (design origin bottom-left).
    [[nodiscard]] Color4B readDesignPixel(const Vec2& designPoint);
    [[nodiscard]] const Image& getLastFrame();
    // PNG of the last frame; false when nothing was drawn or writing failed.
    bool saveScreenshot(const std::string& path);
    // Window target: keep every frame's pixels (read back before showing it, ~5 ms a frame).
    void setKeepFrames(bool keep) { keepFrames = keep; }

    void setClearColor(const Color4B& c) { clearColor = c; }
    // The colour of the bars beside a letterboxed picture.
    void setBarColor(const Color4B& c) { barColor = c; }
    // Window target: full screen (the desktop's size) or back to the window it was.
    void setFullscreen(bool fullscreen);
    [[nodiscard]] bool isFullscreen() const { return options.fullscreen; }
    // Called after the player switched full screen on or off (F11, Alt+Enter).
    void setFullscreenListener(std::function<void(bool)> listener) { fullscreenListener = std::move(listener); }
    // The window's size as the window system has it (X11; elsewhere SDL's), to check that SDL's
    // idea of it holds.
    [[nodiscard]] Size getWindowSystemSize() const;
    // Where the last frame's design area lies in its pixels (origin top-left).
    [[nodiscard]] const Rect& getLastViewport() const { return lastViewport; }
    [[nodiscard]] bool isHeadless() const { return options.target == SdlBackendOptions::Target::Headless; }
    // "opengl", "cpu", "software" ...
    [[nodiscard]] const std::string& getRendererName() const { return rendererName; }
    // Why this renderer draws (the choice made for Auto), for the log.
    [[nodiscard]] const std::string& getRendererReason() const { return rendererReason; }
    // The SDL renderer's canvas; only the OpenGL and software renderers have one.
    [[nodiscard]] bool hasCanvas() const { return canvas != nullptr; }
    [[nodiscard]] SdlCanvas& getCanvas() { return *canvas; }
    [[nodiscard]] CpuCompositor* getCompositor() { return compositor.get(); }
    // OpenGL targets: frames submitted and not yet drawn, and how many may be (0 elsewhere).
    [[nodiscard]] int getFramesInFlight() const;
    [[nodiscard]] int getFramesInFlightLimit() const;
    // Resizes a window target (or the headless surface) to width x height pixels.
    void setWindowSize(int width, int height);

private:
    explicit SdlBackend(const SdlBackendOptions& options);
    bool open(std::string* error);
    bool openHeadlessSurface(std::string* error);
    bool startVideo(std::string* error);
    void startEvents();
    bool openGl(std::string* error);
    bool openCpu(std::string* error);
    void closeGl();
    void presentCpu(const Renderer& frame);
    void readBack();
    void handleWindowEvent(int windowEvent, View* view);
    // F11 and Alt+Enter; true when the key was one of them.
    bool handleWindowKey(int key, int modifiers, bool pressed);
    // A window the player resized to another shape gets the design's shape back.
    void keepDesignShape(int width, int height);
    void refreshDrawableSize();
    // Where a window manager would have placed a full-screen window and none is running: the
    // window itself is moved (X11 only).
    void placeWithoutWindowManager(bool fullscreen);
    [[nodiscard]] Rect viewportFor(const Renderer& frame, int width, int height) const;

    SdlBackendOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless software target
    bool videoStarted = false;
    bool eventsStarted = false;
    std::unique_ptr<SdlCanvas> canvas;
    std::unique_ptr<GlFrameLimiter> limiter;    // OpenGL targets only
    std::unique_ptr<CpuCompositor> compositor;  // the CPU target
    Image cpuFrame;  // the CPU target's pixels when headless (or when the window's format needs converting)
    std::string rendererName;
    std::string rendererReason;
    Color4B clearColor{0, 0, 0, 255};
    Color4B barColor{0, 0, 0, 255};
    Size lastViewSize{1136.0f, 640.0f};
    Rect lastViewport{0.0f, 0.0f, 1136.0f, 640.0f};
    int drawableWidth = 0, drawableHeight = 0;                                // window targets, read from the window
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;  // before full screen
    int lastWindowWidth = 0, lastWindowHeight = 0;  // the last size the player gave the window
    uint64_t shapeDueMs = 0;                        // when a resize is to be corrected (SDL ticks), or 0
    std::function<void(bool)> fullscreenListener;
    bool keepFrames = false;
    bool mouseDown = false;
    bool framePresented = false;
    bool frameRead = false;
    Image lastFrame;
};

}  // namespace engine
