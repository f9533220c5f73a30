/*
 * Draws a rectangle of one colour as an untextured quad the size of the layer. The factories and
 * shorter initialisers fill in defaults, transparent black and the window size, and end in the
 * three-argument initWithColor(). Colour and alpha are kept as the node's own colour and opacity,
 * so later changes to those, or to the content size, show at the next draw.
 */
#include "engine/scene/LayerColor.h"

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B{0, 0, 0, 0}); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    using Sized = bool (LayerColor::*)(const Color4B&, float, float);
    // The cast picks one of the two initWithColor() overloads; the bare name would be ambiguous as
    // a template argument.
    return createAutoreleased<LayerColor>(static_cast<Sized>(&LayerColor::initWithColor), color, width, height);
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& c) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(c, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& c, float width, float height) {
    // Runs first so that the colour, opacity and size set below have the last word.
    Layer::init();
    // The fill is the layer's own look, not a tint or fade for what is put on it (a dark
    // translucent shade must not darken or fade the buttons on it).
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
    setColor(Color3B{c.r, c.g, c.b});
    setOpacity(c.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
    if (displayedOpacity == 0 || contentSize.width <= 0.0f || contentSize.height <= 0.0f) return;
    Color4B c(displayedColor, displayedOpacity);
    Quad q;
    q.bl = {t.apply({0.0f, 0.0f}), c, {0.0f, 1.0f}};
    q.br = {t.apply({contentSize.width, 0.0f}), c, {1.0f, 1.0f}};
    q.tl = {t.apply({0.0f, contentSize.height}), c, {0.0f, 0.0f}};
    q.tr = {t.apply({contentSize.width, contentSize.height}), c, {1.0f, 0.0f}};
    renderer.addQuad(nullptr, blendMode, q);
}

}  // namespace engine
