#pragma once

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <future>
#include <string>

namespace engine {

class Sprite;
class Texture2D;

// Draws node trees into a picture of width x height pixels (one design unit each, origin
// bottom-left), shows that picture over its content box, and saves it as PNG:
//   rt->begin(); rt->drawNode(scene); rt->end(); rt->saveToFile("shot.png");
// Drawing uses the running backend off screen, or the software renderer when there is none.
class RenderTexture : public Node {
public:
    enum class Format { PNG };

    // Null when the size is not positive.
    static RenderTexture* create(int width, int height);
    bool initWithWidthAndHeight(int width, int height);
    ~RenderTexture() override;

    // Starts a picture cleared to transparent (or to the given colour, channels 0 to 1).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws the tree as the director would, with the node's own transform.
    void drawNode(Node* node);
    // Renders what was drawn since begin() into the picture; false when drawing failed.
    bool end();
    // Clears the picture to a colour at once.
    void clear(float r, float g, float b, float a);

    // A PNG (with alpha when `isRGBA`, else opaque) in the writable folder, or at an absolute
    // path. False when nothing was rendered yet or the file could not be written.
    bool saveToFile(const std::string& filename, bool isRGBA = true);
    bool saveToFile(const std::string& filename, Format format, bool isRGBA = true) {
        (void)format;
        return saveToFile(filename, isRGBA);
    }

    struct SaveResult {
        bool ok = false;
        std::string error;  // why the file was not written
    };
    // As saveToFile, but the encoding and the write run on a worker thread (a full-window PNG
    // takes about half a second); the picture is copied first, so this node may change or go
    // meanwhile. Nothing is logged from the worker: the caller reports the error.
    [[nodiscard]] std::future<SaveResult> saveToFileAsync(const std::string& filename, bool isRGBA = true);

    [[nodiscard]] Texture2D* getTexture() const { return texture; }
    // The sprite that shows the picture (a child covering the content box).
    [[nodiscard]] Sprite* getSprite() const { return sprite; }

private:
    int width = 0;
    int height = 0;
    Renderer frame;
    Color4B clearColor{0, 0, 0, 0};
    bool drawing = false;
    bool rendered = false;
    Texture2D* texture = nullptr;
    Sprite* sprite = nullptr;
};

}  // namespace engine
