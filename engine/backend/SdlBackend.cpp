/*
 * Opens a drawing target through SDL, puts frames on it and passes mouse, key and window events to
 * the view and the application. create() runs open(), which settles on either the CPU compositor
 * or an SDL renderer with a canvas; present() and renderToImage() branch on which of the two
 * exists. The target's pixel size is cached, so refreshDrawableSize() has to follow whatever
 * changes it. present() also records the view size and viewport that readDesignPixel() and
 * keepDesignShape() use later, and two flags tell getLastFrame() whether pixels still have to be
 * read back.
 */
#include "engine/backend/SdlBackend.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/backend/GlFrameLimiter.h"
#include "engine/render/CpuCompositor.h"
#include "engine/backend/SdlCanvas.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// Set by SIGTERM, SIGINT and SIGHUP: the next pumpEvents() reports the window closed, so the loop ends
// and the game saves, whichever target draws (the headless ones have no SDL event queue).
volatile std::sig_atomic_t terminationRequested = 0;

// A window's own flags. In the browser the page scales the canvas, which SDL resizing it to the
// page would undo.
#ifdef __EMSCRIPTEN__
constexpr Uint32 windowSizeFlags = 0;
#else
// High-DPI windows can have more pixels than window units, which is why pumpEvents() scales mouse
// positions and sizes are asked for in pixels.
constexpr Uint32 windowSizeFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif

// A signal handler may do very little beyond storing to a volatile sig_atomic_t, so the work is
// left to the loop. The flag is not cleared again: once set, every later pumpEvents() returns
// false.
void requestTermination(int) { terminationRequested = 1; }

// Has to run before SDL_CreateWindow: SDL picks the window's pixel format from these attributes at
// that moment, and later changes do not reach an existing window.
void setDrawingContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// The OpenGL driver keeps some allocations until the process ends and is unloaded at video
// shut-down, which leaves leak reports without a module name. Pinning its libraries keeps the
// names, so the suppressions below can match them. The browser loads no driver libraries.
#ifdef __EMSCRIPTEN__
void pinDriverLibraries() {}
#else
// Called by dl_iterate_phdr once per loaded object. Returning 0 keeps the iteration going, so it
// is returned for matches too; the main program comes with an empty name and is skipped.
int pinDriverLibrary(struct dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || !*name) return 0;
    static const char* const parts[] = {"mesa", "gallium", "_dri", "LLVM", "glapi", "libEGL", "libGL", "libdrm"};
    for (const char* part : parts) {
        if (std::strstr(name, part)) {
            // RTLD_NOLOAD finds the library only if it is already in memory, so nothing new is
            // loaded; RTLD_NODELETE marks it to stay mapped when SDL closes it later.
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
        }
    }
    return 0;
}

void pinDriverLibraries() { dl_iterate_phdr(pinDriverLibrary, nullptr); }
#endif

// How many frames an OpenGL target may have submitted and not yet drawn, and how often a
// fence marks one (FOWLNET_FRAMES_IN_FLIGHT and FOWLNET_FENCE_EVERY tune them).
int framesInFlightLimit() {
    // Text that is not a number becomes 0 through atoi, and GlFrameLimiter clamps the limit to
    // 1..256, so "abc" gives 1 and "1000" gives 256.
    const char* value = std::getenv("FOWLNET_FRAMES_IN_FLIGHT");
    return value && *value ? std::atoi(value) : 4;
}

int framesPerFence() {
    // GlFrameLimiter clamps this to 1..limit and then raises it until its 16 fences can cover the
    // limit: with a limit of 64 a value of 2 becomes 4. With the defaults of 4 and 2, frames 1, 3,
    // 5 and so on get a fence.
    const char* value = std::getenv("FOWLNET_FENCE_EVERY");
    return value && *value ? std::atoi(value) : 2;
}

// The current OpenGL context's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)", a GPU's
// name ...).
#ifdef __EMSCRIPTEN__
// WebGL names itself generically; the page's debug extension tells the real rasterizer
// ("SwiftShader" where the browser draws WebGL on the CPU).
// clang-format off
EM_JS(char*, webGlRendererName, (), {
    var name = "unknown";
    try {
        var gl = typeof GLctx !== "undefined" && GLctx ? GLctx : document.createElement("canvas").getContext("webgl");
        // Without the extension, info is null and the generic RENDERER string is used.
        var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        name = gl ? String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)) : "no WebGL";
    } catch (e) {
    }
    return stringToNewUTF8(name);
});
// clang-format on

std::string glDriverName() {
    // stringToNewUTF8 allocates the text with malloc, so it is copied into a std::string and then
    // released with free.
    char* name = webGlRendererName();
    std::string text = name ? name : "unknown";
    std::free(name);
    return text;
}
#else
// Needs a current OpenGL context, so open() asks while the renderer still exists. A driver that
// gives no name yields "unknown", which isSoftwareRasterizer() does not match, so it counts as a
// GPU.
std::string glDriverName() {
    using GetStringFn = const unsigned char* (*)(unsigned name);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}
#endif

// A GPU the OpenGL driver could use: a DRM device or NVIDIA's own.
bool haveGpuDevice() {
#ifdef __EMSCRIPTEN__
    return true;  // the browser hides its devices; its WebGL renderer's name tells instead
#endif
    // With the error_code overload a missing /dev/dri gives an empty range instead of an
    // exception, and the search goes on to the NVIDIA device.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        // rfind with position 0 is a prefix test: "card0" and "renderD128" match, "by-path" does
        // not.
        if (entry.path().filename().string().rfind("card", 0) == 0 ||
            entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    }
    return std::filesystem::exists("/dev/nvidiactl", error);
}

// Drivers that rasterize on the CPU themselves.
bool isSoftwareRasterizer(const std::string& driver) {
    // A case-sensitive substring search, since drivers add details to the name: "llvmpipe (LLVM
    // 15.0.6, 256 bits)" matches on its first word.
    for (const char* marker :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR", "lavapipe", "SwiftShader"}) {
        if (driver.find(marker) != std::string::npos) return true;
    }
    return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The few Xlib calls that place a window when no window manager does, looked up in the Xlib
// that SDL's X11 video has loaded (nothing when it has not).
struct Xlib {
    // decltype uses the Xlib declarations for their types alone, so the program needs no link-time
    // dependency on libX11.
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XMoveResizeWindow) moveResizeWindow = nullptr;
    decltype(&XRaiseWindow) raiseWindow = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;

    // The lookup runs once, on the first call, and its result is kept for the process. A partly
    // filled table is reported as null, so callers may use every pointer without testing it.
    static const Xlib* get() {
        static const Xlib xlib = [] {
            Xlib x;
            // The handle is kept open on purpose of the pointers below: they stay valid only while
            // the library is loaded.
            void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
            if (!lib) return x;
            x.internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(lib, "XInternAtom"));
            x.getWindowProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(lib, "XGetWindowProperty"));
            x.free = reinterpret_cast<decltype(&XFree)>(dlsym(lib, "XFree"));
            x.moveResizeWindow = reinterpret_cast<decltype(&XMoveResizeWindow)>(dlsym(lib, "XMoveResizeWindow"));
            x.raiseWindow = reinterpret_cast<decltype(&XRaiseWindow)>(dlsym(lib, "XRaiseWindow"));
            x.sync = reinterpret_cast<decltype(&XSync)>(dlsym(lib, "XSync"));
            x.getWindowAttributes =
                reinterpret_cast<decltype(&XGetWindowAttributes)>(dlsym(lib, "XGetWindowAttributes"));
            return x;
        }();
        const bool complete = xlib.internAtom && xlib.getWindowProperty && xlib.free && xlib.moveResizeWindow &&
                              xlib.raiseWindow && xlib.sync && xlib.getWindowAttributes;
        return complete ? &xlib : nullptr;
    }
};

// An EWMH window manager announces itself on the root window.
bool haveWindowManager(const Xlib& x, Display* display) {
    // True means only if the atom exists: when no client has ever named it on this server the
    // answer is None, and no property needs to be read.
    Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for a single unit, because only the property's presence matters here. A missing
    // property is still reported as Success but with a count of 0, hence both tests in the return.
    const int status = x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                           &type, &format, &count, &after, &data);
    if (data) x.free(data);
    return status == Success && count > 0;
}
#endif

// The name steers later choices: "software" selects the copying canvas path and no frame limiter.
// The fallback "unknown" is therefore handled like an accelerated renderer.
std::string rendererNameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

}  // namespace

// Publishes the backend as the current RenderDevice only once it is open and its sizes are known.
// If open() fails, the unique_ptr destroys the backend, and the destructor releases whatever had
// been opened so far.
std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options, std::string* error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    // Taken before SDL starts, which then leaves these signals to us.
    catchTerminationSignals();
    if (!backend->open(error)) return nullptr;
    if (backend->window) {
        SdlBackend& b = *backend;
        SDL_GetWindowSize(b.window, &b.lastWindowWidth, &b.lastWindowHeight);
        if (b.options.fullscreen) {
            // Leaving full screen later brings back the requested window, centred.
            SDL_Rect bounds{0, 0, b.options.width, b.options.height};
            // SDL_GetWindowDisplayIndex returns a negative number on failure; display 0 is used
            // then.
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(b.window)), &bounds);
            // The window was created in full screen, so setFullscreen() has had no windowed
            // position and size to save; they are worked out here.
            b.windowedWidth = b.options.width;
            b.windowedHeight = b.options.height;
            // On a 1920x1080 display a 1136x640 window goes to (392, 220). A window larger than
            // the display starts at the display's corner instead of beyond it.
            b.windowedX = bounds.x + std::max(0, (bounds.w - b.windowedWidth) / 2);
            b.windowedY = bounds.y + std::max(0, (bounds.h - b.windowedHeight) / 2);
            b.lastWindowWidth = b.windowedWidth;
            b.lastWindowHeight = b.windowedHeight;
            b.placeWithoutWindowManager(true);
        }
    }
    backend->refreshDrawableSize();
    RenderDevice::setCurrent(backend.get());
    return backend;
}

// The handlers apply to the whole process and stay installed after the backend is destroyed.
void SdlBackend::catchTerminationSignals() {
    std::signal(SIGTERM, requestTermination);
    std::signal(SIGINT, requestTermination);
    std::signal(SIGHUP, requestTermination);
}

// Each side is replaced on its own, so 0x900 becomes 1136x900. With setWindowSize() refusing sizes
// below 1, the code that opens targets can rely on positive sizes.
SdlBackend::SdlBackend(const SdlBackendOptions& o) : options(o) {
    if (options.width <= 0) options.width = 1136;
    if (options.height <= 0) options.height = 640;
}

// The device is withdrawn first, and only if it is still this one, so a backend created later
// stays current. The events subsystem is given up last, matching the one start made in
// startEvents().
SdlBackend::~SdlBackend() {
    if (RenderDevice::getCurrent() == this) RenderDevice::setCurrent(nullptr);
    compositor.reset();
    closeGl();
    if (eventsStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Explicit choices are followed as given, with `software` outranking `renderer`. Auto accepts
// OpenGL only when its driver draws on a GPU, and otherwise ends at the CPU compositor.
bool SdlBackend::open(std::string* error) {
    using Choice = SdlBackendOptions::Renderer;
    Choice wanted = options.software ? Choice::Software : options.renderer;
    if (wanted == Choice::Cpu) {
        rendererReason = "chosen";
        return openCpu(error);
    }
    if (wanted == Choice::Software && isHeadless()) {
        rendererReason = "chosen";
        return openHeadlessSurface(error);
    }
    // Whether this machine's OpenGL driver draws on the CPU, found once per kind of target.
    static int softwareDriver[2] = {-1, -1};
    // -1 is not known yet, 0 a GPU, 1 the CPU. The array outlives the backend, so a second Auto
    // open of the same kind goes straight to the compositor instead of opening OpenGL only to drop
    // it.
    int& known = softwareDriver[isHeadless() ? 1 : 0];
    if (wanted == Choice::Auto && known == 1) {
        rendererReason = "the OpenGL driver draws on the CPU";
        return openCpu(error);
    }
    if (wanted == Choice::Auto && !haveGpuDevice()) {
        // Any OpenGL here would be a software rasterizer; opening one just to ask costs start-up
        // time and tens of megabytes.
        known = 1;
        rendererReason = "no GPU device (/dev/dri, /dev/nvidia*)";
        return openCpu(error);
    }
    std::string glError;
    bool opened = openGl(&glError);
    // An explicit choice that fails is reported to the caller and not replaced by the CPU
    // compositor.
    if (wanted != Choice::Auto) {
        if (!opened && error) *error = glError;
        if (opened)
            rendererReason =
                rendererName == "opengl" || rendererName == "opengles2" ? "chosen" : "OpenGL could not be opened";
        return opened;
    }
    // openGl() can succeed with SDL's software renderer after its own fallbacks; for Auto that
    // counts as having no OpenGL and goes on to the compositor below.
    if (opened && rendererName != "software") {
        std::string driver = glDriverName();
        bool software = isSoftwareRasterizer(driver);
        known = software ? 1 : 0;
        if (!software) {
            rendererReason = "the OpenGL driver is " + driver;
            return true;
        }
        // Window, renderer and video are all released before openCpu() starts over with a plain
        // window. The driver's name was copied above, because the context it came from ends here.
        closeGl();
        rendererReason = "the OpenGL driver " + driver + " draws on the CPU";
        return openCpu(error);
    }
    // `known` is left unchanged on this path, so the next Auto open tries OpenGL again.
    closeGl();
    rendererReason = "no OpenGL" + (glError.empty() ? std::string() : " (" + glError + ")");
    return openCpu(error);
}

// SDL counts subsystem starts. The flag limits this backend to one, which the destructor gives
// back, even when setWindowSize() comes through here again.
void SdlBackend::startEvents() {
    // With no video, SDL's event queue still turns SIGTERM and SIGINT into a quit event.
    if (!eventsStarted && SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) eventsStarted = true;
}

// The order follows who depends on whom: the canvas draws through the renderer, the limiter
// deletes its fences only while a context is current, and the renderer draws into the window or
// surface. Every pointer and flag is reset, so a second call, as from the destructor, does
// nothing.
void SdlBackend::closeGl() {
    canvas.reset();
    limiter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    window = nullptr;
    surface = nullptr;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
    rendererName.clear();
}

bool SdlBackend::startVideo(std::string* error) {
    bool headless = isHeadless();
    if (headless) {
        // SDL runs one video driver at a time. If one is up already, starting video again would
        // only add to its count and ignore the hint below, so a headless target accepts none but
        // "offscreen".
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (!driver || std::strcmp(driver, "offscreen") != 0) {
                if (error) *error = "another video driver is running";
                return false;
            }
        }
        // The hint is read while video starts, so it has to be set before SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // A software renderer or a CPU-drawn window would otherwise show its surface through a GL
    // texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    // Records the start that closeGl() has to undo.
    videoStarted = true;
    return true;
}

// A headless target needs no SDL video: frames go into cpuFrame, which getLastFrame() hands out
// directly. With a window, its surface is fetched anew for each frame in presentCpu().
bool SdlBackend::openCpu(std::string* error) {
    compositor = std::make_unique<CpuCompositor>();
    rendererName = "cpu";
    if (isHeadless()) {
        cpuFrame = Image(options.width, options.height);
        startEvents();
        return true;
    }
    if (!videoStarted && !startVideo(error)) return false;
    Uint32 flags = windowSizeFlags;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Works down a list of fallbacks. With a window: an OpenGL window, a plain window, then SDL's
// software renderer. Headless: the offscreen driver's OpenGL, then a plain memory surface. Success
// therefore does not mean OpenGL; callers look at rendererName.
bool SdlBackend::openGl(std::string* error) {
    // Forcing a render driver switches SDL's command batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const bool softwareWanted = options.software || options.renderer == SdlBackendOptions::Renderer::Software;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, softwareWanted ? "software" : "opengl");
    bool headless = isHeadless();
    if (!startVideo(error)) {
        // The memory surface needs no video driver, so a headless target can still open when video
        // cannot start.
        if (headless) return openHeadlessSurface(error);
        return false;
    }
    setDrawingContextAttributes();
    Uint32 flags = softwareWanted ? 0 : SDL_WINDOW_OPENGL;
    if (!headless) {
        flags |= windowSizeFlags;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    // Window creation can fail just because no OpenGL format fits, so it is tried once more
    // without the flag.
    if (!window && !headless) {
        flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    }
    // The window has loaded the OpenGL driver (whatever renderer ends up drawing).
    if (window) pinDriverLibraries();
    if (window)
        renderer = SDL_CreateRenderer(window, -1, softwareWanted ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    // SDL tries the hinted driver before it goes by the flags, so the hint is switched to
    // "software" as well.
    if (!renderer && window && !headless) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        // Copied before the clean-up, since later SDL calls may replace the error text.
        std::string reason = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        // Video is stopped here and the flag cleared with it; otherwise closeGl() would stop it a
        // second time and take away a start that belongs to someone else.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
        if (headless) return openHeadlessSurface(error);
        if (error) *error = "cannot open a window: " + reason;
        return false;
    }
    rendererName = rendererNameOf(renderer);
    if (headless && rendererName == "software") {
        // SDL fell back to (or was told to use) its software renderer: draw on a plain surface
        // rather than on the offscreen window's.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
        return openHeadlessSurface(error);
    }
    // Pictures larger than a texture can be are refused before they are decoded.
    SDL_RendererInfo limits{};
    // A limit of 0 means the renderer states none, and the side limit stays as it is. With
    // 8192x4096 textures, no side may be longer than 4096, or less if the default is lower.
    if (SDL_GetRendererInfo(renderer, &limits) == 0 && limits.max_texture_width > 0 && limits.max_texture_height > 0)
        Image::setMaxSide(std::min({Image::DEFAULT_MAX_SIDE, limits.max_texture_width, limits.max_texture_height}));
    if (rendererName != "software") {
        pinDriverLibraries();  // the renderer may have loaded more of it
        // Made after the renderer because the limiter looks up its fence functions in the current
        // context. SDL's software renderer draws on the CPU within the call and has no queue to
        // hold back.
        limiter = std::make_unique<GlFrameLimiter>(framesInFlightLimit(), framesPerFence());
    }
    canvas = std::make_unique<SdlCanvas>(
        renderer, rendererName == "software" ? SdlCanvas::Path::Copies : SdlCanvas::Path::Geometry);
    return true;
}

// Expects `renderer` to be null, as its callers leave it, because a non-null renderer is taken as
// success below. A surface left over from a failure is freed by closeGl().
bool SdlBackend::openHeadlessSurface(std::string* error) {
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, the same layout readBack()
    // asks for.
    surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        if (error) *error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return false;
    }
    rendererName = "software";
    canvas = std::make_unique<SdlCanvas>(renderer, SdlCanvas::Path::Copies);
    startEvents();
    return true;
}

// Returns false when the loop should end, through a quit event or a termination signal. Events
// already queued are still handled in that call.
bool SdlBackend::pumpEvents() {
    bool open = terminationRequested == 0;
    // Without a started subsystem there is no queue to poll, but a signal can still end the loop.
    if (!videoStarted && !eventsStarted) return open;
    Director* director = Director::getInstanceIfExists();
    View* view = director ? director->getOpenGLView() : nullptr;
    // Mouse positions come in window units; the view wants drawable pixels (they differ on
    // high-density screens).
    float toPixelsX = 1.0f, toPixelsY = 1.0f;
    if (window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        Size pixels = getFramePixelSize();
        // A window 1000 units wide with 2000 pixels gives a factor of 2, so a click at x 300
        // reaches the view as 600. A minimised window may report 0, and the factor then stays 1.
        if (ww > 0 && wh > 0) {
            toPixelsX = pixels.width / static_cast<float>(ww);
            toPixelsY = pixels.height / static_cast<float>(wh);
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                // The left button acts as finger 0; mouseDown remembers that its touch has begun.
                if (view && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = true;
                    view->handleTouchesBegin(0, event.button.x * toPixelsX, event.button.y * toPixelsY);
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement with no button held is dropped, as a touch cannot hover.
                if (view && mouseDown) {
                    view->handleTouchesMove(0, event.motion.x * toPixelsX, event.motion.y * toPixelsY);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Ends only a touch that this code began. If the window lost focus in between, the
                // touch was cancelled and mouseDown cleared, and the late release is ignored.
                if (view && mouseDown && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = false;
                    view->handleTouchesEnd(0, event.button.x * toPixelsX, event.button.y * toPixelsY);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (view && event.wheel.y != 0) {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    // With reversed scrolling SDL delivers the values negated, so they are turned
                    // back: a flipped y of -1 counts as 1 notch.
                    const int notches =
                        event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                    view->handleMouseScroll(static_cast<float>(mx) * toPixelsX, static_cast<float>(my) * toPixelsY,
                                            notches);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Full-screen keys are taken out first, on press and release alike, so the view
                // gets neither half.
                if (handleWindowKey(event.key.keysym.sym, event.key.keysym.mod, event.type == SDL_KEYDOWN)) break;
                // Three keys share the meaning of "back". Automatic repeats are dropped, so
                // holding the key down gives one press and one release.
                if (view && !event.key.repeat &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                     event.key.keysym.sym == SDLK_AC_BACK)) {
                    view->handleKey(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), event.type == SDL_KEYDOWN);
                }
                break;
            case SDL_WINDOWEVENT: handleWindowEvent(event.window.event, view); break;
            default: break;
        }
    }
    // Each resize report moves the deadline, and 0 means none is pending. Reports at 0, 100 and
    // 200 ms lead to one correction, on the first pump at or after 450 ms.
    if (shapeDueMs != 0 && SDL_GetTicks64() >= shapeDueMs && window) {
        // The size as it is now: a report may be older than a switch to or from full screen.
        shapeDueMs = 0;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        keepDesignShape(w, h);
    }
    return open;
}

void SdlBackend::handleWindowEvent(int windowEvent, View* view) {
    Application* app = Application::getInstance();
    switch (windowEvent) {
        case SDL_WINDOWEVENT_RESIZED:
            // Corrected once the player has let go: a window manager reports every step of a drag.
            shapeDueMs = SDL_GetTicks64() + 250;
            refreshDrawableSize();
            break;
        // SDL sends this for sizes set by the program as well, so it only refreshes the cached
        // size and schedules no correction.
        case SDL_WINDOWEVENT_SIZE_CHANGED: refreshDrawableSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // The release may go to another window, so the touch is cancelled here or it would
            // stay held.
            if (view) view->cancelAllTouches();
            mouseDown = false;
            // Minimising a window can send several of these events; the check lets the application
            // hear of the change once. The way back is guarded likewise.
            if (!app->isInBackground()) app->applicationDidEnterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (app->isInBackground()) app->applicationWillEnterForeground();
            break;
        default: break;
    }
}

// Alt+Enter works with either Enter key. The listener is told from here alone, so a direct call of
// setFullscreen() does not notify it.
bool SdlBackend::handleWindowKey(int key, int modifiers, bool pressed) {
    const bool toggle = key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT));
    if (!toggle) return false;
    if (pressed && window) {
        setFullscreen(!options.fullscreen);
        if (fullscreenListener) fullscreenListener(options.fullscreen);
    }
    return true;
}

// With no window only the wish is stored.
void SdlBackend::setFullscreen(bool fullscreen) {
    if (!window) {
        options.fullscreen = fullscreen;
        return;
    }
    if (fullscreen == options.fullscreen) return;
    if (fullscreen) {
        // Read before the switch, because afterwards SDL reports the full-screen geometry.
        // placeWithoutWindowManager() puts the window back to these values.
        SDL_GetWindowPosition(window, &windowedX, &windowedY);
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    }
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    options.fullscreen = fullscreen;
    shapeDueMs = 0;  // what the player did to the window before does not count now
    placeWithoutWindowManager(fullscreen);
    refreshDrawableSize();
}

void SdlBackend::placeWithoutWindowManager(bool fullscreen) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version and fails if it is not filled in. The subsystem test
    // matters because an SDL built with X11 may be running on another video driver.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const Xlib* x = Xlib::get();
    if (!x || haveWindowManager(*x, info.info.x11.display)) return;
    // SDL asks the window manager for full screen and, with none, believes it has it while the
    // window keeps its size: the window is placed over the whole display here instead.
    int left = windowedX, top = windowedY, width = windowedWidth, height = windowedHeight;
    if (fullscreen) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return;
        left = bounds.x;
        top = bounds.y;
        width = bounds.w;
        height = bounds.h;
    } else if (width <= 0 || height <= 0) {
        // No windowed size has been saved, so the requested one is used.
        width = options.width;
        height = options.height;
    }
    x->moveResizeWindow(info.info.x11.display, info.info.x11.window, left, top, static_cast<unsigned>(width),
                        static_cast<unsigned>(height));
    if (fullscreen) x->raiseWindow(info.info.x11.display, info.info.x11.window);
    // Waits until the server has handled the requests. False keeps the events that arrive
    // meanwhile in the queue, where SDL has to find the size notice.
    x->sync(info.info.x11.display, False);
    // SDL learns the new size from the server's notice; wait for it so the next frame has it.
    for (int i = 0; i < 50; ++i) {
        // Gives up after 50 rounds of 2 ms, about a tenth of a second, so a server that grants
        // another size cannot hang the program.
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == width && h == height) break;
        SDL_Delay(2);
    }
    if (!fullscreen) SDL_SetWindowSize(window, width, height);
#else
    (void)fullscreen;
#endif
}

// Asks the X server itself where possible, since SDL's figure can be what it believes rather than
// what is on screen. Otherwise SDL's size is returned, or 0x0 with no window.
Size SdlBackend::getWindowSystemSize() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const Xlib* x = Xlib::get();
    XWindowAttributes attributes;
    if (window && x && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        x->getWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
        w = attributes.width;
        h = attributes.height;
    }
#endif
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Gives a resized window the proportions of the last presented view again. With a 1136x640 view
// (1.775), dragging the window from 1136x640 to 1420x640 keeps the width and sets the height to
// 800.
void SdlBackend::keepDesignShape(int width, int height) {
    if (!window || options.fullscreen || width <= 0 || height <= 0) return;
    // A maximised window keeps the shape the desktop gave it.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    const double design = static_cast<double>(lastViewSize.width) / lastViewSize.height;
    // The side the player moved more stays; the other follows.
    const int movedW = std::abs(width - lastWindowWidth), movedH = std::abs(height - lastWindowHeight);
    int w = width, h = height;
    // Cross-multiplied, this compares each move relative to the view's side, so a wide view does
    // not favour the width. In a tie the width stays.
    if (movedW * lastViewSize.height >= movedH * lastViewSize.width)
        h = static_cast<int>(std::lround(width / design));
    else
        w = static_cast<int>(std::lround(height * design));
    // Never larger than the screen can show.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (w > usable.w || h > usable.h)) {
        // One factor for both sides. 1420x800 on a usable area of 1280x720 gives min(0.901, 0.9) =
        // 0.9, so 1278x720; the width is rounded down so that it does not pass the edge.
        const double fit = std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
        w = static_cast<int>(w * fit);
        h = static_cast<int>(std::lround(w / design));
    }
    // The corrected size becomes the base for measuring the next move, even when the window is
    // close enough to be left alone.
    lastWindowWidth = w;
    lastWindowHeight = h;
    // Rounding can leave a side one pixel off the exact shape. Accepting that stops a correction
    // from leading to another one.
    if (std::abs(w - width) > 1 || std::abs(h - height) > 1) {
        SDL_SetWindowSize(window, w, h);
        refreshDrawableSize();
    }
}

// Both SDL calls give pixels, not window units. A headless CPU target has neither renderer nor
// window and keeps the size from the options.
void SdlBackend::refreshDrawableSize() {
    int w = options.width, h = options.height;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    else if (window)
        SDL_GetWindowSizeInPixels(window, &w, &h);
    drawableWidth = w;
    drawableHeight = h;
}

Size SdlBackend::getFramePixelSize() const {
    if (window || renderer) return {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)};
    if (compositor) return {static_cast<float>(cpuFrame.width), static_cast<float>(cpuFrame.height)};
    return {static_cast<float>(options.width), static_cast<float>(options.height)};
}

// Shared by the OpenGL and CPU paths so that both place the picture alike. Without a Director
// there is no view to ask for its policy.
Rect SdlBackend::viewportFor(const Renderer& frame, int width, int height) const {
    Director* director = Director::getInstanceIfExists();
    const ResolutionPolicy policy =
        director ? director->getOpenGLView()->getResolutionPolicy() : ResolutionPolicy::EXACT_FIT;
    return View::viewportFor(frame.getViewSize(), {static_cast<float>(width), static_cast<float>(height)}, policy);
}

void SdlBackend::present(const Renderer& frame) {
    Size size = getFramePixelSize();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    // Stored before the paths part, because readDesignPixel() and keepDesignShape() need it for
    // either kind of target.
    lastViewSize = frame.getViewSize();
    if (compositor) {
        presentCpu(frame);
        return;
    }
    // Waiting comes before any drawing, so a queue that is already full does not grow by this
    // frame.
    if (limiter) limiter->beforeFrame();
    const Rect viewport = viewportFor(frame, w, h);
    lastViewport = viewport;
    if (viewport.origin.x == 0.0f && viewport.origin.y == 0.0f && viewport.size.width == size.width &&
        viewport.size.height == size.height) {
        canvas->draw(frame, w, h, clearColor);
    } else {
        // The bars, then the picture in its viewport (SDL's coordinates and clip rectangles are
        // relative to it, and nothing is drawn outside it).
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, barColor.r, barColor.g, barColor.b, barColor.a);
        SDL_RenderClear(renderer);
        SDL_Rect area{static_cast<int>(viewport.origin.x), static_cast<int>(viewport.origin.y),
                      static_cast<int>(viewport.size.width), static_cast<int>(viewport.size.height)};
        SDL_RenderSetViewport(renderer, &area);
        canvas->draw(frame, area.w, area.h, clearColor, false);
        // Back to the whole target, which the read-back below and the next frame expect.
        SDL_RenderSetViewport(renderer, nullptr);
    }
    framePresented = true;
    frameRead = false;
    // A window's pixels are undefined once they have been presented, so a frame to be kept is read
    // before that.
    if (!isHeadless() && keepFrames) readBack();
    // An offscreen surface keeps its pixels after this, so read-back can wait until asked.
    if (window)
        SDL_RenderPresent(renderer);
    else
        SDL_RenderFlush(renderer);
    // Follows the present or flush, so that a fence set here comes after this frame's commands.
    if (limiter) limiter->afterFrame();
}

void SdlBackend::presentCpu(const Renderer& frame) {
    framePresented = true;
    frameRead = true;  // the CPU target's pixels are in memory already
    if (isHeadless()) {
        lastViewport = viewportFor(frame, cpuFrame.width, cpuFrame.height);
        compositor->present(frame, cpuFrame.pixels.data(), cpuFrame.width, cpuFrame.height, cpuFrame.width * 4,
                            clearColor, lastViewport, barColor);
        return;
    }
    // Fetched for each frame because resizing the window invalidates the earlier surface. With
    // none available the frame is skipped.
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    lastViewport = viewportFor(frame, screen->w, screen->h);
    const Uint32 format = screen->format->format;
    // SDL names these formats by their 32-bit value from the highest byte down. On a little-endian
    // machine ARGB8888 therefore lies in memory as B, G, R, A, and RGB888 is the same with an
    // unused fourth byte.
    const bool bgra = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    const bool rgba = format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
    if (bgra || rgba) {
        // Straight into the window's pixels.
        compositor->setByteOrder(bgra ? CpuCompositor::ByteOrder::BGRA : CpuCompositor::ByteOrder::RGBA);
        // The surface's own pitch is passed, as its rows may be longer than width times 4.
        compositor->present(frame, static_cast<uint8_t*>(screen->pixels), screen->w, screen->h, screen->pitch,
                            clearColor, lastViewport, barColor);
        if (keepFrames) {
            lastFrame = Image(screen->w, screen->h);
            // The kept copy is RGBA whatever the window uses, so readPixel() can take the bytes in
            // that order.
            SDL_ConvertPixels(screen->w, screen->h, format, screen->pixels, screen->pitch, SDL_PIXELFORMAT_RGBA32,
                              lastFrame.pixels.data(), screen->w * 4);
        }
    } else {
        // Other formats are drawn as RGBA into cpuFrame and converted afterwards. The order is set
        // again because an earlier frame may have left it at BGRA.
        compositor->setByteOrder(CpuCompositor::ByteOrder::RGBA);
        if (cpuFrame.width != screen->w || cpuFrame.height != screen->h) cpuFrame = Image(screen->w, screen->h);
        compositor->present(frame, cpuFrame.pixels.data(), cpuFrame.width, cpuFrame.height, cpuFrame.width * 4,
                            clearColor, lastViewport, barColor);
        SDL_ConvertPixels(screen->w, screen->h, SDL_PIXELFORMAT_RGBA32, cpuFrame.pixels.data(), screen->w * 4, format,
                          screen->pixels, screen->pitch);
        if (keepFrames) lastFrame = cpuFrame;
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    SDL_UpdateWindowSurface(window);
}

// Works with an SDL renderer only; a CPU target returns at once. The recorded view size and
// viewport stay those of the last present().
void SdlBackend::presentRaw(const Renderer& frame) {
    if (!canvas) return;
    Size size = getFramePixelSize();
    if (limiter) limiter->beforeFrame();
    canvas->drawRaw(frame, static_cast<int>(size.width), static_cast<int>(size.height));
    framePresented = true;
    frameRead = false;
    if (window)
        SDL_RenderPresent(renderer);
    else
        SDL_RenderFlush(renderer);
    if (limiter) limiter->afterFrame();
}

// Without a limiter the answer is 0, as for the CPU and software targets.
int SdlBackend::getFramesInFlight() const { return limiter ? limiter->getFramesInFlight() : 0; }

int SdlBackend::getFramesInFlightLimit() const { return limiter ? limiter->getLimit() : 0; }

// Reading a pixel makes the renderer complete everything queued before it, so one pixel is fetched
// and thrown away. The CPU compositor has no renderer and returns at once.
void SdlBackend::finishDrawing() {
    if (!renderer) return;
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// A failed read leaves an empty image, which the readers check for. The frame still counts as
// read, so the attempt is not repeated until another one is presented.
void SdlBackend::readBack() {
    Size size = getFramePixelSize();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    lastFrame = Image(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame.pixels.data(), w * 4) != 0) {
        lastFrame = Image();
    }
    frameRead = true;
}

// Reads back at most once per frame, and for headless targets not before someone asks. The
// reference is to the backend's own image, so its contents change with later frames.
const Image& SdlBackend::getLastFrame() {
    if (compositor && isHeadless()) return cpuFrame;
    if (framePresented && !frameRead && (isHeadless() || keepFrames)) readBack();
    return lastFrame;
}

// Points outside the image, or no image at all, give four zeros, which cannot be told apart from a
// fully transparent black pixel.
Color4B SdlBackend::readPixel(int x, int y) {
    const Image& image = getLastFrame();
    if (image.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
    const uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Design points count y upwards from the bottom, image rows downwards from the top. With a
// 1136x640 view filling 2272x1280 pixels, (100, 40) maps to column 200 and row 1280 - 80 = 1200.
// The viewport's origin shifts this past any bars.
Color4B SdlBackend::readDesignPixel(const Vec2& designPoint) {
    const Image& image = getLastFrame();
    if (image.empty() || lastViewSize.width <= 0.0f || lastViewSize.height <= 0.0f) return {0, 0, 0, 0};
    const Rect& v = lastViewport;
    float px = v.origin.x + designPoint.x * v.size.width / lastViewSize.width;
    float py = v.origin.y + v.size.height - designPoint.y * v.size.height / lastViewSize.height;
    return readPixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
}

// With no frame to save, no file is written and the result is false.
bool SdlBackend::saveScreenshot(const std::string& path) {
    const Image& image = getLastFrame();
    return !image.empty() && image.savePng(path);
}

// After a successful open() exactly one of compositor and canvas exists, so the canvas needs no
// check.
bool SdlBackend::renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) {
    // Off-screen targets leave the frame's own pixels as they were.
    if (compositor) return compositor->renderToImage(frame, width, height, clear, out);
    return canvas->renderToImage(frame, width, height, clear, out);
}

// Each kind of target resizes in its own way: a window is asked to change, a CPU image is
// replaced, and a surface is rebuilt together with its renderer and canvas.
void SdlBackend::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Stored first, because openHeadlessSurface() takes its size from the options.
    options.width = width;
    options.height = height;
    if (window) {
        SDL_SetWindowSize(window, width, height);
        // Counted as the new base, so keepDesignShape() does not take this change for a move by
        // the player.
        lastWindowWidth = width;
        lastWindowHeight = height;
        // Lets SDL take in the new size before it is read back on the next line.
        SDL_PumpEvents();
        refreshDrawableSize();
        return;
    }
    if (compositor) {
        cpuFrame = Image(width, height);
        return;
    }
    if (surface) {
        // Released in order of dependence, the canvas before its renderer and the renderer before
        // its surface. The renderer must be null again when openHeadlessSurface() runs.
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
        openHeadlessSurface(nullptr);
        refreshDrawableSize();
    }
}

}  // namespace engine

// Allocations the system's OpenGL driver (see pinDriverLibrary) and the desktop bus library
// SDL's X11 video opens make once and never free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain C name, so it stands outside the
    // namespace. Each line hides leaks whose call stack has a module, function or source file
    // containing the text.
    return "leak:libEGL_mesa\nleak:libgallium\nleak:_dri.so\nleak:libLLVM\nleak:libglapi\nleak:libGLX_mesa\n"
           "leak:libdbus-1.so\n";
}
