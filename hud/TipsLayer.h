#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

// The tutorial's speech-bubble tip over a dimmed screen: a pointer picture that carries the
// bubble with the text, turned and anchored so that it points at a place on the screen.
class TipsLayer : public engine::Layer {
public:
    static TipsLayer* create() { return engine::createAutoreleased<TipsLayer>(); }
    bool init() override;

    // Shows the tip "help_label_<index>" (index 0..16) pointing at `point`.
    void setTipString(int index, engine::Vec2 point);
    void setLayerColorVisible(bool visible);

    engine::Label* label = nullptr;
    engine::Sprite* bubble = nullptr;
    engine::Sprite* pointer = nullptr;
    engine::LayerColor* shade = nullptr;
    engine::Size bubbleSize;
};
