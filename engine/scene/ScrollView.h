#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class EventListenerMouse;
class EventListenerTouchOneByOne;
class EventMouse;
class ScrollView;
class Touch;

// Told when the content moves.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// A window of `viewSize` onto a larger container, moved by dragging along its direction and
// kept between its end positions; after a drag the content glides on and slows down. Only the
// part inside the view is drawn. The content offset is the container's position in the view;
// it runs from (view - container) up to (0, 0). Touches are shared, not swallowed, so what lies
// below (cards on the container) still sees them. The mouse wheel over the view moves the
// content too, within the same end positions; a turn away from the user shows the start (the
// top of a vertical list, the left end of a horizontal one).
class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    static ScrollView* create();
    // A new empty container when `container` is null.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);
    ~ScrollView() override;

    void setViewSize(const Size& size);
    [[nodiscard]] const Size& getViewSize() const { return viewSize; }
    void setContainer(Node* container);
    [[nodiscard]] Node* getContainer() const { return container; }
    void setDirection(Direction d) { direction = d; }
    [[nodiscard]] Direction getDirection() const { return direction; }
    // Sets the container's size (the scrollable area).
    void setContentSize(const Size& size) override;
    [[nodiscard]] Size getContentSize() const;
    // Clamped to the end positions; `animated` glides there over 0.15 s.
    void setContentOffset(const Vec2& offset, bool animated = false);
    [[nodiscard]] Vec2 getContentOffset() const;
    [[nodiscard]] Vec2 minContainerOffset() const;
    [[nodiscard]] Vec2 maxContainerOffset() const;

    void setTouchEnabled(bool enabled) { touchEnabled = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled; }
    [[nodiscard]] bool isDragging() const { return dragging; }
    // Whether the current or last touch moved the content (a tap did not).
    [[nodiscard]] bool isTouchMoved() const { return touchMoved; }
    // Accepted for callers that set it; the content always stops at its end positions.
    void setBounceable(bool b) { bounceable = b; }
    [[nodiscard]] bool isBounceable() const { return bounceable; }
    // A thin bar along the bottom (horizontal) or right edge (vertical) that shows which part
    // of the content is in view; drawn only when the content is larger than the view.
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled = enabled; }
    [[nodiscard]] bool isScrollBarEnabled() const { return scrollBarEnabled; }
    // The bar's thumb in view space; empty when no bar is drawn.
    [[nodiscard]] Rect getScrollBarRect() const;
    static constexpr float SCROLL_BAR_THICKNESS = 6.0f;
    static constexpr float SCROLL_BAR_MARGIN = 4.0f;
    // How far one notch of the wheel moves the content.
    static constexpr float WHEEL_STEP = 60.0f;
    void setDelegate(ScrollViewDelegate* d) { delegate = d; }
    [[nodiscard]] ScrollViewDelegate* getDelegate() const { return delegate; }

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onMouseScroll(EventMouse* event);
    [[nodiscard]] Rect viewRectInWorld() const;
    [[nodiscard]] Vec2 clampOffset(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);

    Node* container = nullptr;
    Size viewSize;
    Direction direction = Direction::BOTH;
    RefPtr<EventListenerTouchOneByOne> touchListener;
    RefPtr<EventListenerMouse> mouseListener;
    ScrollViewDelegate* delegate = nullptr;
    bool touchEnabled = true;
    bool scrollBarEnabled = false;
    bool bounceable = true;
    bool dragging = false;
    bool touchMoved = false;
    Vec2 pendingDelta;  // movement not yet applied while under the drag threshold
    Vec2 velocity;      // design units per second, after a drag
    bool gliding = false;
    Vec2 glideTarget;
    float glideLeft = 0.0f;
    bool animating = false;
};

}  // namespace engine
