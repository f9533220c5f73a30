/*
 * Records node trees into a private Renderer, has the render device turn that into an image, and
 * puts the image into the texture that the child sprite shows. The order is begin, any number of
 * drawNode calls, then end; `drawing` enforces it, and `rendered` holds back saving until one end
 * has succeeded. Saving works from an image taken from the texture, not from the recorded frame.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Out-of-range values are clamped before scaling, and halves round up: 0.5 becomes 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    // A blank image gives the sprite a texture of the full size before anything has been drawn.
    texture = Texture2D::createWithImage(Image(w, h));
    if (!texture) return false;
    // The member is a plain pointer, so this reference is held by hand and given back in the
    // destructor.
    texture->retain();
    sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(0, 0);
    addChild(sprite);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize({static_cast<float>(w), static_cast<float>(h)});
    frame.setViewSize(getContentSize());
    return true;
}

RenderTexture::~RenderTexture() { safeRelease(texture); }

void RenderTexture::begin() { beginWithClear(0, 0, 0, 0); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clearColor = {channel(r), channel(g), channel(b), channel(a)};
    frame.beginFrame();
    frame.setViewSize(getContentSize());
    drawing = true;
}

void RenderTexture::drawNode(Node* node) {
    if (!drawing || !node) return;
    // With the identity as parent, the transforms of the node's ancestors do not count.
    node->visit(frame, AffineTransform::IDENTITY);
}

bool RenderTexture::end() {
    if (!drawing) return false;
    // Cleared before rendering, so a failed attempt also closes the picture and a retry has to
    // start with begin.
    drawing = false;
    frame.endFrame();
    Image image;
    // On failure the texture and `rendered` stay as they were, so an earlier picture can still be
    // shown and saved.
    if (!RenderDevice::getCurrent()->renderToImage(frame, width, height, clearColor, image)) return false;
    texture->setImage(std::move(image));
    rendered = true;
    return true;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA) {
    if (!rendered || filename.empty()) return false;
    Image image = texture->getImage();
    if (!isRGBA) {
        // Alpha is the last of each pixel's four bytes.
        for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    }
    std::string path = filename[0] == '/' ? filename : FileUtils::getInstance()->getWritablePath() + filename;
    return image.savePng(path);
}

std::future<RenderTexture::SaveResult> RenderTexture::saveToFileAsync(const std::string& filename, bool isRGBA) {
    // Refusals come back as a future that is already set, so the caller handles them like any
    // other failed save.
    if (!rendered || filename.empty()) {
        std::promise<SaveResult> nothing;
        nothing.set_value({false, rendered ? "no file name" : "nothing rendered"});
        return nothing.get_future();
    }
    Image image = texture->getImage();
    if (!isRGBA) {
        for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    }
    std::string path = filename[0] == '/' ? filename : FileUtils::getInstance()->getWritablePath() + filename;
    // The path is resolved on the calling thread and the closure owns both values without
    // capturing `this`.
    auto save = [image = std::move(image), path = std::move(path)] {
        SaveResult result;
        const std::vector<uint8_t> png = image.encodePng();
        if (png.empty()) {
            result.error = "PNG encoding failed";
            return result;
        }
        result.ok = AtomicFile::write(path, png.data(), png.size(), {}, &result.error);
        return result;
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: the picture is saved now and the future is ready at once.
    std::promise<SaveResult> done;
    done.set_value(save());
    return done.get_future();
#else
    // The explicit policy rules out deferred running. A future from std::async waits in its
    // destructor, so a caller that drops it blocks until the write is done.
    return std::async(std::launch::async, std::move(save));
#endif
}

}  // namespace engine
