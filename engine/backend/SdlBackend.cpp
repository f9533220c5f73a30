#include "engine/backend/SdlBackend.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/backend/SdlCanvas.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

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
// names, so the suppressions below can match them.
int pinDriverLibrary(struct dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || !*name) return 0;
    static const char* const parts[] = {"mesa", "gallium", "_dri", "LLVM", "glapi", "libEGL", "libGL", "libdrm"};
    for (const char* part : parts) {
        if (std::strstr(name, part)) {
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
        }
    }
    return 0;
}

std::string rendererNameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options, std::string* error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    if (!backend->open(error)) return nullptr;
    RenderDevice::setCurrent(backend.get());
    return backend;
}

SdlBackend::SdlBackend(const SdlBackendOptions& o) : options(o) {
    if (options.width <= 0) options.width = 1136;
    if (options.height <= 0) options.height = 640;
}

SdlBackend::~SdlBackend() {
    if (RenderDevice::getCurrent() == this) RenderDevice::setCurrent(nullptr);
    canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::open(std::string* error) {
    // Forcing a render driver switches SDL's command batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    bool headless = isHeadless();
    if (headless && options.software) return openHeadlessSurface(error);
    if (headless) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (!driver || std::strcmp(driver, "offscreen") != 0) return openHeadlessSurface(error);
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // only matters for a software fallback
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (headless) return openHeadlessSurface(error);
        if (error) *error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    videoStarted = true;
    setDrawingContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!headless) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow("fowlnet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window && !headless) {
        flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
        window = SDL_CreateWindow("fowlnet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    }
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer && window && !headless) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        std::string reason = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
        if (headless) return openHeadlessSurface(error);
        if (error) *error = "cannot open a window: " + reason;
        return false;
    }
    rendererName = rendererNameOf(renderer);
    // Pictures larger than a texture can be are refused before they are decoded.
    SDL_RendererInfo limits{};
    if (SDL_GetRendererInfo(renderer, &limits) == 0 && limits.max_texture_width > 0 && limits.max_texture_height > 0)
        Image::setMaxSide(std::min({Image::DEFAULT_MAX_SIDE, limits.max_texture_width, limits.max_texture_height}));
    if (rendererName != "software") dl_iterate_phdr(pinDriverLibrary, nullptr);
    canvas = std::make_unique<SdlCanvas>(
        renderer, rendererName == "software" ? SdlCanvas::Path::Copies : SdlCanvas::Path::Geometry);
    return true;
}

bool SdlBackend::openHeadlessSurface(std::string* error) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        if (error) *error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return false;
    }
    rendererName = "software";
    canvas = std::make_unique<SdlCanvas>(renderer, SdlCanvas::Path::Copies);
    return true;
}

bool SdlBackend::pumpEvents() {
    bool open = true;
    if (!videoStarted) return open;
    Director* director = Director::getInstanceIfExists();
    View* view = director ? director->getOpenGLView() : nullptr;
    // Mouse positions come in window units; the view wants drawable pixels (they differ on
    // high-density screens).
    float toPixelsX = 1.0f, toPixelsY = 1.0f;
    if (window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        Size pixels = getFramePixelSize();
        if (ww > 0 && wh > 0) {
            toPixelsX = pixels.width / static_cast<float>(ww);
            toPixelsY = pixels.height / static_cast<float>(wh);
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (view && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = true;
                    view->handleTouchesBegin(0, event.button.x * toPixelsX, event.button.y * toPixelsY);
                }
                break;
            case SDL_MOUSEMOTION:
                if (view && mouseDown) {
                    view->handleTouchesMove(0, event.motion.x * toPixelsX, event.motion.y * toPixelsY);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (view && mouseDown && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = false;
                    view->handleTouchesEnd(0, event.button.x * toPixelsX, event.button.y * toPixelsY);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (view && !event.key.repeat &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                     event.key.keysym.sym == SDLK_AC_BACK)) {
                    view->handleKey(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), event.type == SDL_KEYDOWN);
                }
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window.event, view);
                break;
            default:
                break;
        }
    }
    return open;
}

void SdlBackend::handleWindowEvent(int windowEvent, View* view) {
    Application* app = Application::getInstance();
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (view) view->cancelAllTouches();
            mouseDown = false;
            if (!app->isInBackground()) app->applicationDidEnterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (app->isInBackground()) app->applicationWillEnterForeground();
            break;
        default:
            break;
    }
}

Size SdlBackend::getFramePixelSize() const {
    int w = options.width, h = options.height;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlBackend::present(const Renderer& frame) {
    Size size = getFramePixelSize();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    lastViewSize = frame.getViewSize();
    canvas->draw(frame, w, h, clearColor);
    framePresented = true;
    frameRead = false;
    if (!isHeadless() && keepFrames) readBack();
    // An offscreen surface keeps its pixels after this, so read-back can wait until asked.
    if (window) SDL_RenderPresent(renderer);
    else SDL_RenderFlush(renderer);
}

void SdlBackend::presentRaw(const Renderer& frame) {
    Size size = getFramePixelSize();
    canvas->drawRaw(frame, static_cast<int>(size.width), static_cast<int>(size.height));
    framePresented = true;
    frameRead = false;
    if (window) SDL_RenderPresent(renderer);
    else SDL_RenderFlush(renderer);
}

void SdlBackend::finishDrawing() {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void SdlBackend::readBack() {
    Size size = getFramePixelSize();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    lastFrame = Image(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame.pixels.data(), w * 4) != 0) {
        lastFrame = Image();
    }
    frameRead = true;
}

const Image& SdlBackend::getLastFrame() {
    if (framePresented && !frameRead && (isHeadless() || keepFrames)) readBack();
    return lastFrame;
}

Color4B SdlBackend::readPixel(int x, int y) {
    const Image& image = getLastFrame();
    if (image.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
    const uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

Color4B SdlBackend::readDesignPixel(const Vec2& designPoint) {
    const Image& image = getLastFrame();
    if (image.empty() || lastViewSize.width <= 0.0f || lastViewSize.height <= 0.0f) return {0, 0, 0, 0};
    float px = designPoint.x * static_cast<float>(image.width) / lastViewSize.width;
    float py = static_cast<float>(image.height) - designPoint.y * static_cast<float>(image.height) / lastViewSize.height;
    return readPixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    const Image& image = getLastFrame();
    return !image.empty() && image.savePng(path);
}

bool SdlBackend::renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) {
    // Off-screen targets leave the frame's own pixels as they were.
    return canvas->renderToImage(frame, width, height, clear, out);
}

void SdlBackend::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    options.width = width;
    options.height = height;
    if (window) {
        SDL_SetWindowSize(window, width, height);
        return;
    }
    if (surface) {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
        openHeadlessSurface(nullptr);
    }
}

}  // namespace engine

// Allocations the system's OpenGL driver (see pinDriverLibrary) and the desktop bus library
// SDL's X11 video opens make once and never free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libgallium\nleak:_dri.so\nleak:libLLVM\nleak:libglapi\nleak:libGLX_mesa\n"
           "leak:libdbus-1.so\n";
}
