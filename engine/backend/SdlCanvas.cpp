/*
 * Turns a recorded frame's batches of quads into SDL renderer calls, converting from view units
 * with the origin at the bottom left to pixels with the origin at the top left. draw() and
 * drawRaw() first store the scale and output height that the submit functions read, so those
 * cannot run on their own. Textures reach SDL through textureFor(), which hangs an SDL copy on the
 * Texture2D under this canvas as key and uploads again when the revision differs. The uploaded set
 * remembers which textures carry such a copy, so that the destructor can take them back.
 * renderToImage() sends the same draw() into a temporary target and reads its pixels.
 */
#include "engine/backend/SdlCanvas.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCopy.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <memory>

namespace engine {

namespace {

// Both SDL modes multiply the source colour by its alpha, so they expect straight alpha. Any mode
// other than Additive gets ordinary alpha blending.
SDL_BlendMode sdlBlend(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// An SDL texture held as a texture's copy for this renderer; it goes with the copy.
class SdlTextureCopy : public TextureCopy {
public:
    // Takes ownership of the SDL texture. SDL frees a renderer's textures along with the renderer,
    // so the copy has to go while that renderer still exists.
    explicit SdlTextureCopy(SDL_Texture* made) : texture(made) {}
    ~SdlTextureCopy() override { SDL_DestroyTexture(texture); }
    SDL_Texture* const texture;
};

bool sameColor(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Readback of a cleared-to-transparent target holds colour already scaled by alpha; pictures
// keep straight alpha.
void unpremultiply(Image& image) {
    // Divides each colour by alpha, with a / 2 added to round to nearest: a stored 64 at alpha 128
    // gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and alpha 255 changes nothing,
    // so both are skipped.
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        uint8_t a = image.pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            unsigned v = (image.pixels[i + c] * 255u + a / 2) / a;
            // Additive blending raises colour but not the target's alpha, so a channel can exceed
            // its alpha: 200 at alpha 100 comes to 510 and is held at 255.
            image.pixels[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* r, Path p) : renderer(r), path(p) {}

// Drops this canvas's copies from textures that outlive it. The loop walks the set itself, so
// forgetDeviceCopy() must not lead back to an erase from it.
SdlCanvas::~SdlCanvas() {
    for (Texture2D* texture : uploaded) texture->forgetDeviceCopy(this);
}

// Returns the SDL texture with the current pixels, uploading only when the stored revision
// differs. Null means there is no picture to upload or SDL could not create the texture.
SDL_Texture* SdlCanvas::textureFor(Texture2D* texture) {
    Texture2D::DeviceCopy* copy = texture->findDeviceCopy(this);
    // Copies under this canvas's key are created below as SdlTextureCopy, which is what makes the
    // unchecked cast valid.
    auto* held = copy ? static_cast<SdlTextureCopy*>(copy->copy.get()) : nullptr;
    if (copy && copy->revision == texture->getRevision()) return held->texture;
    const Image& image = texture->getImage();
    // An SDL texture cannot change size, so a picture that went from 64x64 to 128x64 needs a new
    // one. Both pointers are cleared because the copy they refer to is gone.
    if (held) {
        int w = 0, h = 0;
        SDL_QueryTexture(held->texture, nullptr, nullptr, &w, &h);
        if (w != image.width || h != image.height) {
            texture->forgetDeviceCopy(this);
            uploaded.erase(texture);
            copy = nullptr;
            held = nullptr;
        }
    }
    if (!held && !image.empty()) {
        SDL_Texture* made =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (!made) return nullptr;
        auto owned = std::make_unique<SdlTextureCopy>(made);
        held = owned.get();
        // Revision 0 only fills the place until the upload below records the real one. The held
        // pointer stays good after the move, since only ownership changes hands.
        texture->setDeviceCopy(this, std::move(owned), 0);
        copy = texture->findDeviceCopy(this);
        uploaded.insert(texture);
    }
    if (!held) return nullptr;
    SDL_UpdateTexture(held->texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureScaleMode(held->texture, texture->isSmooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Lets the next call return at the revision check. Releasing the pixels has to wait until
    // SDL_UpdateTexture has read them.
    copy->revision = texture->getRevision();
    // The SDL texture is this renderer's copy; a picture from a file drops its own.
    texture->releasePixels();
    return held->texture;
}

// Without this the destructor would call into a texture that no longer exists.
void SdlCanvas::textureDestroyed(Texture2D* texture) { uploaded.erase(texture); }

// Untextured fills and geometry take their blend mode from the renderer, textured ones from the
// texture.
void SdlCanvas::setBlend(SDL_Texture* texture, int blend) {
    auto mode = static_cast<SDL_BlendMode>(blend);
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer, mode);
}

void SdlCanvas::submitGeometry(SDL_Texture* texture, const Quad* quads, uint32_t count) {
    if (count == 0) return;
    vertices.resize(static_cast<size_t>(count) * 4);
    SDL_Vertex* out = vertices.data();
    const float sx = scaleX, sy = scaleY, h = outputHeight;
    for (uint32_t i = 0; i < count; ++i) {
        // Reads the quad as an array of four vertices, so its corners must lie in memory as bl,
        // br, tl, tr, the order the indices below assume.
        const Vertex* in = &quads[i].bl;
        for (int k = 0; k < 4; ++k, ++out) {
            out->position.x = in[k].position.x * sx;
            // Flips y: with an output height of 1280 and a scale of 2, y = 100 lands at 1280 - 200
            // = 1080.
            out->position.y = h - in[k].position.y * sy;
            out->color = {in[k].color.r, in[k].color.g, in[k].color.b, in[k].color.a};
            out->tex_coord.x = in[k].texCoord.x;
            out->tex_coord.y = in[k].texCoord.y;
        }
    }
    // The index pattern is the same for every batch, so the buffer only grows and old entries
    // stay. Going from 10 quads to 12 writes just quads 10 and 11, quad 10 as 40, 41, 42, 42, 41,
    // 43.
    size_t needed = static_cast<size_t>(count) * 6;
    if (indices.size() < needed) {
        size_t have = indices.size() / 6;
        indices.resize(needed);
        for (size_t q = have; q < count; ++q) {
            int base = static_cast<int>(q * 4);
            int* idx = &indices[q * 6];
            idx[0] = base;  // bl, br, tl
            idx[1] = base + 1;
            idx[2] = base + 2;
            idx[3] = base + 2;  // tl, br, tr
            idx[4] = base + 1;
            idx[5] = base + 3;
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(count * 4), indices.data(),
                       static_cast<int>(needed));
}

// Draws plain rectangles as SDL fills or copies and hands the rest to submitGeometry().
void SdlCanvas::submitCopies(SDL_Texture* texture, Texture2D* source, const Quad* quads, uint32_t count) {
    const float sx = scaleX, sy = scaleY, h = outputHeight;
    float texW = source ? static_cast<float>(source->getPixelsWide()) : 1.0f;
    float texH = source ? static_cast<float>(source->getPixelsHigh()) : 1.0f;
    Color4B lastColor{0, 0, 0, 0};
    bool haveColor = false;
    // Quads that are not upright, unmirrored rectangles of one colour go out as geometry, in
    // runs, so drawing order is kept.
    uint32_t runStart = 0;
    // Sends the pending quads from runStart up to, but not including, end. Clearing haveColor
    // makes the next copy set its colour again.
    auto flushRun = [&](uint32_t end) {
        if (end <= runStart) return;
        if (texture && haveColor) {  // geometry carries its own colours
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            haveColor = false;
        }
        submitGeometry(texture, quads + runStart, end - runStart);
    };
    for (uint32_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        float x0 = q.bl.position.x * sx, x1 = q.br.position.x * sx;
        float yBottom = h - q.bl.position.y * sy, yTop = h - q.tl.position.y * sy;
        // The comparisons are exact, so even a slight rotation goes to geometry, as do mirrored
        // and zero-sized quads.
        bool upright = q.bl.position.y == q.br.position.y && q.tl.position.y == q.tr.position.y &&
                       q.bl.position.x == q.tl.position.x && q.br.position.x == q.tr.position.x && x1 > x0 &&
                       yBottom > yTop;
        bool uniform =
            sameColor(q.bl.color, q.br.color) && sameColor(q.bl.color, q.tl.color) && sameColor(q.bl.color, q.tr.color);
        bool straightUv = q.bl.texCoord.x == q.tl.texCoord.x && q.br.texCoord.x == q.tr.texCoord.x &&
                          q.bl.texCoord.y == q.br.texCoord.y && q.tl.texCoord.y == q.tr.texCoord.y &&
                          q.bl.texCoord.x < q.br.texCoord.x && q.tl.texCoord.y < q.bl.texCoord.y;
        // A skipped quad simply stays in the run. If quads 1 and 2 of four are rotated, nothing is
        // sent for them until quad 3 calls flushRun(3), which draws both before quad 3 itself.
        if (!upright || !uniform || (texture && !straightUv)) continue;
        flushRun(i);
        runStart = i + 1;
        SDL_FRect dst{x0, yTop, x1 - x0, yBottom - yTop};
        const Color4B& c = q.bl.color;
        if (!texture) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            continue;
        }
        if (!haveColor || !sameColor(c, lastColor)) {
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            lastColor = c;
            haveColor = true;
        }
        // Width and height come from rounded edges, so neighbouring pieces of a texture share a
        // border. On a 256 pixel wide texture, 0.25 to 0.5 gives x = 64 and w = 64.
        SDL_Rect src{static_cast<int>(std::lround(q.tl.texCoord.x * texW)),
                     static_cast<int>(std::lround(q.tl.texCoord.y * texH)), 0, 0};
        src.w = static_cast<int>(std::lround(q.br.texCoord.x * texW)) - src.x;
        src.h = static_cast<int>(std::lround(q.bl.texCoord.y * texH)) - src.y;
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    }
    flushRun(count);
    // The SDL texture is kept for later batches and frames, so the tint must not stay on it.
    if (texture && haveColor) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

void SdlCanvas::draw(const Renderer& frame, int pixelWidth, int pixelHeight, const Color4B& clear, bool wholeTarget) {
    const Size& view = frame.getViewSize();
    scaleX = view.width > 0.0f ? static_cast<float>(pixelWidth) / view.width : 1.0f;
    scaleY = view.height > 0.0f ? static_cast<float>(pixelHeight) / view.height : 1.0f;
    outputHeight = static_cast<float>(pixelHeight);
    // A clip left set would also cut the fill below.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    if (wholeTarget) {
        SDL_RenderClear(renderer);
    } else {
        // A clear ignores the viewport; a fill keeps to it.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // With blending off the fill replaces what was there, alpha included, even when the clear
        // colour is translucent.
        SDL_RenderFillRect(renderer, nullptr);
    }

    const std::vector<Quad>& quads = frame.getQuads();
    bool clipping = false;
    for (const Batch& batch : frame.getBatches()) {
        if (batch.count == 0) continue;
        if (batch.clipped) {
            const Rect& c = batch.clip;
            // The flip makes the clip's maximum y its top edge: at height 640 and scale 1, y from
            // 100 to 300 becomes rows 340 to 540.
            int x0 = static_cast<int>(std::lround(c.getMinX() * scaleX));
            int x1 = static_cast<int>(std::lround(c.getMaxX() * scaleX));
            int y0 = static_cast<int>(std::lround(outputHeight - c.getMaxY() * scaleY));
            int y1 = static_cast<int>(std::lround(outputHeight - c.getMinY() * scaleY));
            // The earlier clip may still be set here; the clipping flag still says so, and the
            // next unclipped batch removes it.
            if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(renderer, &r);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer, nullptr);
            clipping = false;
        }
        SDL_Texture* texture = batch.texture ? textureFor(batch.texture) : nullptr;
        // A null texture would be drawn as plain coloured quads, so a batch whose picture is
        // unavailable is left out.
        if (batch.texture && !texture) continue;
        setBlend(texture, sdlBlend(batch.blend));
        if (path == Path::Geometry)
            submitGeometry(texture, &quads[batch.first], batch.count);
        else
            submitCopies(texture, batch.texture, &quads[batch.first], batch.count);
    }
    if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
}

// Clears to black and sends each batch as geometry, ignoring clips and the chosen path. The view's
// width and height must not be zero, as both are divisors.
void SdlCanvas::drawRaw(const Renderer& frame, int pixelWidth, int pixelHeight) {
    const Size& view = frame.getViewSize();
    scaleX = static_cast<float>(pixelWidth) / view.width;
    scaleY = static_cast<float>(pixelHeight) / view.height;
    outputHeight = static_cast<float>(pixelHeight);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const std::vector<Quad>& quads = frame.getQuads();
    for (const Batch& batch : frame.getBatches()) {
        SDL_Texture* texture = batch.texture ? textureFor(batch.texture) : nullptr;
        setBlend(texture, sdlBlend(batch.blend));
        submitGeometry(texture, &quads[batch.first], batch.count);
    }
}

// A bad size or a failed texture creation leaves out untouched; a later failure empties it.
bool SdlCanvas::renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) {
    if (width <= 0 || height <= 0) return false;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    bool ok = SDL_SetRenderTarget(renderer, target) == 0;
    if (ok) {
        draw(frame, width, height, clear);
        out = Image(width, height);
        // Reads from the current target, so this must come before the previous one is restored.
        ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), width * 4) == 0;
    }
    // Restored on failure too, and before the temporary texture is destroyed, so the renderer is
    // not left pointing at it.
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(target);
    if (!ok) {
        out = Image();
        return false;
    }
    unpremultiply(out);
    return true;
}

}  // namespace engine
