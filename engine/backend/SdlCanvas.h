#pragma once

#include "engine/base/Color.h"
#include "engine/render/TextureDevice.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Renderer;
class Texture2D;
struct Image;
struct Quad;

// Draws a renderer's finished frame with one SDL renderer: uploads textures on first use (and
// again when their pixels change), maps design units onto the output (each axis stretched,
// y flipped) and submits every batch in one call where that is the fast path.
class SdlCanvas : public TextureDevice {
public:
    // How quads reach SDL. Geometry: one SDL_RenderGeometry call per batch (fast on OpenGL).
    // Copies: one SDL_RenderCopy per upright rectangle (backgrounds, buttons, text), geometry
    // runs for rotated or mirrored quads: the software renderer copies upright pictures much
    // faster than it draws geometry, but turns pictures faster as geometry than as copies.
    enum class Path { Geometry, Copies };

    SdlCanvas(SDL_Renderer* renderer, Path path);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    [[nodiscard]] SDL_Renderer* getRenderer() const { return renderer; }
    [[nodiscard]] Path getPath() const { return path; }
    void setPath(Path p) { path = p; }

    // Clears the current target (with `wholeTarget` false only the renderer's viewport) and
    // draws the frame over pixelWidth x pixelHeight.
    void draw(const Renderer& frame, int pixelWidth, int pixelHeight, const Color4B& clear, bool wholeTarget = true);
    // Submits quads [first, first + count) of the frame's list as one geometry call per
    // texture run: the floor a scene graph cannot beat, for benchmarks.
    void drawRaw(const Renderer& frame, int pixelWidth, int pixelHeight);
    // Draws the frame into an offscreen target and reads it back with straight alpha.
    bool renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out);

    // The device copy of a texture, uploading it when missing or stale. Null on failure.
    SDL_Texture* textureFor(Texture2D* texture);
    void textureDestroyed(Texture2D* texture) override;

private:
    void submitGeometry(SDL_Texture* texture, const Quad* quads, uint32_t count);
    void submitCopies(SDL_Texture* texture, Texture2D* source, const Quad* quads, uint32_t count);
    void setBlend(SDL_Texture* texture, int sdlBlend);

    SDL_Renderer* renderer;
    Path path;
    float scaleX = 1.0f, scaleY = 1.0f, outputHeight = 0.0f;
    std::unordered_set<Texture2D*> uploaded;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace engine
