/*
 * Shows a window of `viewSize` onto a container child and scrolls by moving that child's position.
 * Drags, wheel turns, animated jumps and the glide after release all end in moveContainer, which
 * clamps the offset and tells the delegate about real changes. The flags `dragging`, `animating`
 * and `gliding` say who is in control: new input cancels the running motion, and update serves an
 * animation before a glide. Offsets are zero or negative, since the content's bottom-left corner
 * starts on the view's and moves left or down.
 */
#include "engine/scene/ScrollView.h"

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventMouse.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float moveThreshold = 7.0f;   // design units before a touch counts as a drag
constexpr float glideFriction = 0.92f;  // velocity kept per 1/60 s after release
constexpr float animationSeconds = 0.15f;
}  // namespace

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

ScrollView* ScrollView::create(const Size& size, Node* c) {
    return createAutoreleased<ScrollView>(&ScrollView::initWithViewSize, size, c);
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& size, Node* c) {
    Layer::init();
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // An empty layer stands in when no content is given.
    setContainer(c ? c : Layer::create());
    setViewSize(size);
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touchListener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    touchListener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    // A cancelled touch ends the drag too; otherwise `dragging` would stay set and block later
    // touches.
    touchListener->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    mouseListener = EventListenerMouse::create();
    mouseListener->onMouseScroll = [this](EventMouse* event) { onMouseScroll(event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouseListener, this);
    scheduleUpdate();
    return true;
}

// The director may already be gone at shutdown, and then there is no dispatcher to unregister
// from.
ScrollView::~ScrollView() {
    if (touchListener) {
        if (Director* director = Director::getInstanceIfExists()) {
            director->getEventDispatcher()->removeEventListener(touchListener);
        }
    }
    if (mouseListener) {
        if (Director* director = Director::getInstanceIfExists()) {
            director->getEventDispatcher()->removeEventListener(mouseListener);
        }
    }
}

// Calls Node's version explicitly, because this class's setContentSize resizes the container once
// there is one.
void ScrollView::setViewSize(const Size& size) {
    viewSize = size;
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* c) {
    // Setting the current container again must stop here, or the lines below would remove the very
    // node being set.
    if (!c || c == container) return;
    if (container) removeChild(container, true);
    container = c;
    container->setIgnoreAnchorPointForPosition(false);
    // With this anchor the container's position is the scroll offset itself, which the clamping
    // and the scroll bar rely on.
    container->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    container->setPosition(0, 0);
    addChild(container);
}

void ScrollView::setContentSize(const Size& size) {
    if (container)
        container->setContentSize(size);
    else
        Node::setContentSize(size);
}

Size ScrollView::getContentSize() const { return container ? container->getContentSize() : Size::ZERO; }

Vec2 ScrollView::getContentOffset() const { return container ? container->getPosition() : Vec2::ZERO; }

// Needs a container. A view 200 wide over content 500 wide gives -300; content scaled to half is
// 250 wide and gives -50. Content smaller than the view gives 0, which pins it in place.
Vec2 ScrollView::minContainerOffset() const {
    Size c = getContentSize();
    return {std::min(0.0f, viewSize.width - c.width * container->getScaleX()),
            std::min(0.0f, viewSize.height - c.height * container->getScaleY())};
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2::ZERO; }

// std::clamp needs its low bound not above its high one; the lowest offset is never positive and
// the highest is zero, so this holds.
Vec2 ScrollView::clampOffset(const Vec2& o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

void ScrollView::moveContainer(const Vec2& offset) {
    if (!container) return;
    Vec2 clamped = clampOffset(offset);
    // An offset that clamps to the present position is no scroll, so the delegate hears nothing.
    if (clamped == container->getPosition()) return;
    container->setPosition(clamped);
    if (delegate) delegate->scrollViewDidScroll(this);
}

// Either form ends a running glide. The animated one only stores a clamped target and the time
// left; the movement happens in update, and the delegate is told at each step that moves the
// content.
void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    gliding = false;
    velocity = Vec2::ZERO;
    if (!animated) {
        animating = false;
        moveContainer(offset);
        return;
    }
    animating = true;
    glideTarget = clampOffset(offset);
    glideLeft = animationSeconds;
}

// Uses `viewSize`, as getContentSize would give the container's size.
Rect ScrollView::viewRectInWorld() const { return getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, viewSize)); }

bool ScrollView::onTouchBegan(Touch* touch) {
    // Only one touch drags at a time; a second one is refused while `dragging` is set.
    if (!touchEnabled || !visible || dragging || direction == Direction::NONE) return false;
    for (const Node* n = parent; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    // A view folded to nothing (a panel shrinking away) takes no touch.
    if (!getNodeToWorldTransform().isInvertible()) return false;
    if (!viewRectInWorld().containsPoint(touch->getLocation())) return false;
    // Taking the touch also stops any motion, so a finger put on gliding content holds it still.
    dragging = true;
    touchMoved = false;
    pendingDelta = Vec2::ZERO;
    gliding = false;
    animating = false;
    velocity = Vec2::ZERO;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging) return;
    // Folded to nothing while dragged: the finger has no place in the view, nothing scrolls.
    if (!getNodeToWorldTransform().isInvertible()) return;
    // The finger's movement in this view's space, along the allowed axes only.
    Vec2 now = convertToNodeSpace(touch->getLocation());
    // Converting both points takes the view's scale out: in a view shown at half size, 10 units on
    // screen are 20 units of content.
    Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 delta = now - before;
    if (direction == Direction::HORIZONTAL) delta.y = 0;
    if (direction == Direction::VERTICAL) delta.x = 0;
    if (!touchMoved) {
        // Small wobbles of a tap do not scroll; once past the threshold the content catches
        // up with the finger.
        pendingDelta += delta;
        // Steps of 3, 3 and 3 in one direction add up to 3, 6 and 9: the first two wait, the third
        // scrolls by all 9. Movements back and forth cancel out.
        if (pendingDelta.length() < moveThreshold) return;
        touchMoved = true;
        delta = pendingDelta;
    }
    // The director's frame interval stands for the time between two moves, so 5 units at 1/60 s
    // make a velocity of 300 per second. The fallback avoids dividing by zero.
    float dt = Director::getInstance()->getAnimationInterval() > 0
                   ? static_cast<float>(Director::getInstance()->getAnimationInterval())
                   : 1.0f / 60.0f;
    velocity = delta / dt;
    moveContainer(getContentOffset() + delta);
}

void ScrollView::onMouseScroll(EventMouse* event) {
    if (!touchEnabled || !visible || dragging || direction == Direction::NONE || !container) return;
    if (!getNodeToWorldTransform().isInvertible()) return;
    if (!viewRectInWorld().containsPoint(event->getLocation())) return;
    // The turn is this list's, even at an end where the content cannot move further.
    event->stopPropagation();
    gliding = false;
    animating = false;
    velocity = Vec2::ZERO;
    const float step = WHEEL_STEP * static_cast<float>(event->getScrollNotches());
    Vec2 offset = getContentOffset();
    // With both directions allowed, the wheel scrolls vertically if the content is taller than the
    // view, else sideways. A positive step lowers the content and shows what lies above, or moves
    // it right and shows what lies to the left.
    if (direction == Direction::VERTICAL || (direction == Direction::BOTH && minContainerOffset().y < 0.0f))
        offset.y -= step;
    else
        offset.x += step;
    moveContainer(offset);
}

void ScrollView::onTouchEnded(Touch*) {
    if (!dragging) return;
    dragging = false;
    // A tap that stayed under the threshold never glides, nor does a release slower than the speed
    // at which update would stop.
    gliding = touchMoved && velocity.length() > 10.0f;
}

void ScrollView::update(float dt) {
    if (animating && container) {
        // The last step lands exactly on the target and keeps the division below away from zero.
        if (glideLeft <= dt) {
            animating = false;
            moveContainer(glideTarget);
        } else {
            Vec2 now = getContentOffset();
            // Moving by the share of the time left keeps the speed even: 90 units with 0.15 s left
            // and steps of 0.05 s go 30, then half of the remaining 60, then the rest.
            moveContainer(now + (glideTarget - now) * (dt / glideLeft));
            glideLeft -= dt;
        }
        return;
    }
    if (!gliding || dragging) return;
    Vec2 before = getContentOffset();
    moveContainer(before + velocity * dt);
    // The exponent makes the slowdown independent of the frame rate: one step of 1/30 s keeps 0.92
    // x 0.92, the same as two of 1/60 s.
    velocity = velocity * std::pow(glideFriction, dt * 60.0f);
    // Stops when slow, or when an end position holds the content back.
    if (velocity.length() < 10.0f || getContentOffset() == before) {
        gliding = false;
        velocity = Vec2::ZERO;
    }
}

// The thumb's place in the view's own space. The rectangle is empty when the content fits, and
// also when the direction is BOTH or NONE.
Rect ScrollView::getScrollBarRect() const {
    if (!scrollBarEnabled || !container) return Rect::ZERO;
    const float contentWidth = container->getContentSize().width * container->getScaleX();
    const float contentHeight = container->getContentSize().height * container->getScaleY();
    const Vec2 offset = container->getPosition();
    const Vec2 low = minContainerOffset();
    // Content wider than the view makes `low.x` negative, so the division below is not by zero.
    // View 200 and content 500 give a thumb of 80; at offset -150 of -300 it sits halfway along
    // the free 120, at 60.
    if (direction == Direction::HORIZONTAL && contentWidth > viewSize.width) {
        const float length = viewSize.width * viewSize.width / contentWidth;
        // 0 with the content's start in view, 1 with its end.
        const float along = std::clamp(offset.x / low.x, 0.0f, 1.0f);
        return {along * (viewSize.width - length), SCROLL_BAR_MARGIN, length, SCROLL_BAR_THICKNESS};
    }
    if (direction == Direction::VERTICAL && contentHeight > viewSize.height) {
        const float length = viewSize.height * viewSize.height / contentHeight;
        // The content's top is in view at the lowest offset: the thumb is then at the top.
        const float along = std::clamp(offset.y / low.y, 0.0f, 1.0f);
        return {viewSize.width - SCROLL_BAR_MARGIN - SCROLL_BAR_THICKNESS, along * (viewSize.height - length),
                SCROLL_BAR_THICKNESS, length};
    }
    return Rect::ZERO;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    // Each push needs the pop at the end, so a hidden view returns before this line.
    renderer.pushClip(world.applyToRect(Rect(Vec2::ZERO, viewSize)));
    // The children come first, so the bar lies on top of them but still inside the clip.
    Node::visit(renderer, parentTransform);
    const Rect bar = getScrollBarRect();
    if (bar.size.width > 0.0f && bar.size.height > 0.0f) {
        // The bar fades with the view: 150 at full opacity, 75 at 128.
        const Color4B colour{255, 255, 255, static_cast<uint8_t>(150 * displayedOpacity / 255)};
        Quad q;
        q.bl = {world.apply({bar.getMinX(), bar.getMinY()}), colour, {0, 0}};
        q.br = {world.apply({bar.getMaxX(), bar.getMinY()}), colour, {0, 0}};
        q.tl = {world.apply({bar.getMinX(), bar.getMaxY()}), colour, {0, 0}};
        q.tr = {world.apply({bar.getMaxX(), bar.getMaxY()}), colour, {0, 0}};
        renderer.addQuad(nullptr, BlendMode::Normal, q);
    }
    renderer.popClip();
}

}  // namespace engine
