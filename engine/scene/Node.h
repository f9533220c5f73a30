#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

// Retained-mode scene-graph node. Rotation is clockwise in degrees; position is the anchor
// point's place in the parent's space. Children are drawn in ascending local z-order, ties in
// order of addition; children with negative z are drawn before the node itself.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max() - 1;

    Node();
    static Node* create() { return createAutoreleased<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // Hierarchy. addChild retains, removal releases; cleanup stops actions and timers of the
    // removed subtree and drops its event listeners.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] const std::vector<Node*>& getChildren() const { return children.pointers(); }
    [[nodiscard]] size_t getChildrenCount() const { return children.size(); }
    [[nodiscard]] Node* getParent() const { return parent; }
    void setParent(Node* p) { parent = p; }
    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return localZOrder; }
    // Order of addition among siblings; breaks z-order ties.
    [[nodiscard]] uint64_t getOrderOfArrival() const { return orderOfArrival; }
    void setTag(int t) { tag = t; }
    [[nodiscard]] int getTag() const { return tag; }
    void setName(const std::string& n) { name = n; }
    [[nodiscard]] const std::string& getName() const { return name; }

    // Transform.
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] const Vec2& getPosition() const { return position; }
    void setPositionX(float x) { setPosition(Vec2{x, position.y}); }
    void setPositionY(float y) { setPosition(Vec2{position.x, y}); }
    [[nodiscard]] float getPositionX() const { return position.x; }
    [[nodiscard]] float getPositionY() const { return position.y; }
    virtual void setAnchorPoint(const Vec2& a);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return anchorPoint; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& s);
    [[nodiscard]] const Size& getContentSize() const { return contentSize; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; meaningful as "the" scale only when x and y agree.
    [[nodiscard]] float getScale() const { return scaleX; }
    [[nodiscard]] float getScaleX() const { return scaleX; }
    [[nodiscard]] float getScaleY() const { return scaleY; }
    virtual void setRotation(float degreesClockwise);
    [[nodiscard]] float getRotation() const { return rotation; }
    // When set, the position places the node's bottom-left corner instead of its anchor point
    // (scenes and layers do this); rotation and scale still turn about the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition; }

    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    [[nodiscard]] Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Content rectangle mapped into the parent's space (axis-aligned bounds).
    [[nodiscard]] Rect getBoundingBox() const;

    // Visibility, opacity and colour. Opacity and colour cascade: a node shows its own value
    // multiplied by its parent's displayed value (unless cascading is switched off).
    virtual void setVisible(bool v) { visible = v; }
    [[nodiscard]] bool isVisible() const { return visible; }
    virtual void setOpacity(uint8_t o);
    [[nodiscard]] uint8_t getOpacity() const { return opacity; }
    [[nodiscard]] uint8_t getDisplayedOpacity() const { return displayedOpacity; }
    virtual void setColor(const Color3B& c);
    [[nodiscard]] const Color3B& getColor() const { return color; }
    [[nodiscard]] const Color3B& getDisplayedColor() const { return displayedColor; }
    void setCascadeOpacityEnabled(bool e);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    void setCascadeColorEnabled(bool e);
    [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor; }
    // Recomputes displayed opacity/colour of this node and its subtree from the parent's.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Lifecycle. A node is running between onEnter and onExit, i.e. while it is in the running
    // scene's tree. Subclasses overriding these must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops this node's actions and timers and those of its whole subtree.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return running; }

    // Actions (stepped by the director's action manager; paused while the node is not running).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // Timers on the director's scheduler, keyed per node. interval 0 = every frame; repeat is
    // the number of extra fires after the first (REPEAT_FOREVER for endless); delay postpones
    // the first fire.
    using TimerCallback = std::function<void(float)>;
    void schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(const TimerCallback& callback, float interval, const std::string& key) {
        schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
    }
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
        schedule(callback, 0.0f, 0, delay, key);
    }
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Member-function timers: schedule(&MyLayer::gameLoop, 0.05f). The key is derived from the
    // member pointer, so unschedule(&MyLayer::gameLoop) finds it again.
    template <typename T>
    void schedule(void (T::*selector)(float), float interval = 0.0f, unsigned repeat = REPEAT_FOREVER,
                  float delay = 0.0f) {
        T* self = static_cast<T*>(this);
        schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay, selectorKey(selector));
    }
    template <typename T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0.0f, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(selectorKey(selector));
    }
    template <typename T>
    [[nodiscard]] bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }
    template <typename T>
    static std::string selectorKey(void (T::*selector)(float)) {
        std::string key = "sel:";
        unsigned char bytes[sizeof(selector)];
        std::memcpy(bytes, &selector, sizeof(selector));
        static const char* hex = "0123456789abcdef";
        for (unsigned char b : bytes) {
            key += hex[b >> 4];
            key += hex[b & 15];
        }
        return key;
    }

    // Drawing. visit walks the subtree in draw order, skipping invisible nodes; draw emits this
    // node's own quads with its world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}
    // Sorts children by (z, order of arrival) if a change made that necessary.
    void sortAllChildren();

    void setUserData(void* d) { userData = d; }
    [[nodiscard]] void* getUserData() const { return userData; }

protected:
    void markTransformDirty() { transformDirty = true; }

    RefVector<Node> children;
    Node* parent = nullptr;
    int localZOrder = 0;
    uint64_t orderOfArrival = 0;
    int tag = INVALID_TAG;
    std::string name;

    Vec2 position;
    Vec2 anchorPoint;
    Size contentSize;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    bool ignoreAnchorPointForPosition = false;

    bool visible = true;
    uint8_t opacity = 255;
    uint8_t displayedOpacity = 255;
    Color3B color;
    Color3B displayedColor;
    bool cascadeOpacity = true;
    bool cascadeColor = true;

    bool running = false;
    bool childrenNeedSort = false;
    mutable bool transformDirty = true;
    mutable AffineTransform cachedTransform;
    void* userData = nullptr;
};

}  // namespace engine
