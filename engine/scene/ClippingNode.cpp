/*
 * Limits the drawing of a node's children to a rectangle taken from a separate stencil node. On
 * each visit the stencil's local bounds are carried into world space and pushed as the clip around
 * the ordinary child traversal. The stencil is held by reference and not added as a child here.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>(&ClippingNode::initWithStencil, stencil);
}

bool ClippingNode::initWithStencil(Node* s) {
    setStencil(s);
    return true;
}

void ClippingNode::setStencil(Node* s) { stencil = s; }

Rect ClippingNode::stencilWorldRect(const AffineTransform& world) const {
    if (!stencil) return Rect::ZERO;
    AffineTransform t = world * stencil->getNodeToParentTransform();
    Rect local;
    if (auto* shapes = dynamic_cast<DrawNode*>(stencil.get()))
        local = shapes->getShapesBounds();
    else
        local = Rect(Vec2::ZERO, stencil->getContentSize());
    return t.applyToRect(local);
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible) return;
    if (!stencil) {  // nothing to show through
        return;
    }
    AffineTransform world = parentTransform * getNodeToParentTransform();
    // The push and pop must stay paired around the visit, or the clip would also apply to nodes
    // drawn after this one.
    renderer.pushClip(stencilWorldRect(world));
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace engine
