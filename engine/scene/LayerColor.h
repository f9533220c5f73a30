#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; by default it covers the design area. The colour's alpha is
// the layer's opacity. Its colour and opacity do not cascade to its children.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize({w, contentSize.height}); }
    void changeHeight(float h) { setContentSize({contentSize.width, h}); }
    void changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }

    void setBlendFunc(const BlendFunc& f) { blendMode = f.toMode(); }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace engine
