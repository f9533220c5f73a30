#pragma once

#include "engine/base/Rect.h"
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

    // Shows the tip "help_label_<index>" (index 0..16) pointing at `point`. The bubble opens
    // toward the middle of the screen (right of a point on the left, above a point in the
    // lower half), or the other way where that side has no room for it.
    void setTipString(int index, engine::Vec2 point);
    void setLayerColorVisible(bool visible);

    // In screen coordinates: the whole bubble picture (the guide bird included), the inside
    // of its text box, and the text as drawn.
    [[nodiscard]] engine::Rect getBubbleBox() const;
    [[nodiscard]] engine::Rect getTextBox() const;
    [[nodiscard]] engine::Rect getLabelBox() const;
    // The screen point the arrow's head touches.
    [[nodiscard]] engine::Vec2 getArrowTip() const;

    engine::Label* label = nullptr;
    engine::Sprite* bubble = nullptr;
    engine::Sprite* pointer = nullptr;
    engine::LayerColor* shade = nullptr;
    engine::Size bubbleSize;

private:
    // Where the bubble picture lands on the screen for a tip at `point` opening that way.
    [[nodiscard]] engine::Rect bubbleBoxFor(const engine::Vec2& point, bool mirroredX, bool below) const;
    [[nodiscard]] engine::Rect toScreen(const engine::Node* node, const engine::Rect& local) const;
};
