#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows its children only inside the stencil's area: the axis-aligned bounds, on screen, of
// the stencil's shapes (a DrawNode) or of its content box (any other node). The stencil is
// placed in the clipping node's space and is not drawn.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override { return true; }
    bool initWithStencil(Node* stencil);

    void setStencil(Node* stencil);
    [[nodiscard]] Node* getStencil() const { return stencil; }
    // Kept for callers that set it; a rectangular stencil has no alpha to test.
    void setAlphaThreshold(float threshold) { alphaThreshold = threshold; }
    [[nodiscard]] float getAlphaThreshold() const { return alphaThreshold; }

    // The clip rectangle in world (design) units for the given world transform of this node.
    [[nodiscard]] Rect stencilWorldRect(const AffineTransform& world) const;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    RefPtr<Node> stencil;
    float alphaThreshold = 1.0f;
};

}  // namespace engine
