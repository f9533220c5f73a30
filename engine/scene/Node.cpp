/*
 * Implements the scene tree: ownership of children, transforms, cascading opacity and colour,
 * lifecycle, and drawing order. Setters mostly store a value and mark work as pending; the matrix
 * is rebuilt when next asked for and children are sorted on the next visit, while opacity and
 * colour are pushed down the subtree at once. Actions and timers live in the director's managers,
 * keyed by the node, and are paused or resumed as onExit and onEnter run. A node therefore has to
 * be removed from those managers before it dies, which cleanup and the destructor both do.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Shared by all nodes and only ever increased, so a later addition or re-ordering compares greater
// than earlier ones under any parent.
uint64_t nextOrderOfArrival = 1;

// Adding 127 rounds to the nearest value: 128 * 128 gives (16384 + 127) / 255 = 64. Multiplying by
// 255 returns the other factor unchanged, so 255 is the neutral parent value.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children held elsewhere outlive this node, so their back pointers are cleared before the
    // list lets go of them.
    for (Node* child : children) child->parent = nullptr;
    children.clear();
    // Nothing may call back into a destroyed node.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// The shorter overloads pass on the child's present z-order and tag, so adding a node again after
// removal keeps both.
void Node::addChild(Node* child) { addChild(child, child->localZOrder, child->tag); }

void Node::addChild(Node* child, int z) { addChild(child, z, child->tag); }

void Node::addChild(Node* child, int z, int childTag) {
    // The asserts stop a debug build; with NDEBUG defined the check below turns the same misuse
    // into a call that does nothing.
    assert(child && "addChild of null");
    assert(!child->parent && "child already has a parent");
    assert(child != this);
    if (!child || child->parent || child == this) return;
    child->parent = this;
    child->localZOrder = z;
    child->tag = childTag;
    child->orderOfArrival = nextOrderOfArrival++;
    children.pushBack(child);
    childrenNeedSort = true;
    // Displayed values are brought up to date before onEnter, so code there already sees the
    // cascaded opacity and colour.
    child->updateDisplayedOpacity(cascadeOpacity ? displayedOpacity : 255);
    child->updateDisplayedColor(cascadeColor ? displayedColor : Color3B::WHITE);
    // Under a parent that is not running the child waits; the parent's own onEnter will reach it
    // later.
    if (running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!children.contains(child)) return;
    // Exit comes before cleanup, so onExit overrides still find the node's actions and timers in
    // place, merely paused once the base has run.
    if (child->running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have changed the list.
    if (!children.contains(child)) return;
    // Must precede the erase, which gives up the list's reference and may destroy the child.
    child->parent = nullptr;
    children.eraseObject(child);
}

void Node::removeChildByTag(int t, bool cleanup) {
    if (Node* child = getChildByTag(t)) removeChild(child, cleanup);
}

// Each child goes through the virtual removeChild, last one first, so running children get their
// onExit and subclass overrides take part.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children.empty()) removeChild(children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent) parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int t) const {
    for (Node* child : children) {
        if (child->tag == t) return child;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder) return;
    localZOrder = z;
    // Like a new addition: among equal z-orders the re-ordered child goes last.
    orderOfArrival = nextOrderOfArrival++;
    if (parent) parent->childrenNeedSort = true;
}

void Node::sortAllChildren() {
    if (!childrenNeedSort) return;
    // No two siblings share an order of arrival once added, so the result does not depend on the
    // sort being stable. Removal keeps the order and needs no new sort.
    children.sort([](const Node* a, const Node* b) {
        if (a->localZOrder != b->localZOrder) return a->localZOrder < b->localZOrder;
        return a->orderOfArrival < b->orderOfArrival;
    });
    childrenNeedSort = false;
}

void Node::setPosition(const Vec2& p) {
    position = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    anchorPoint = a;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height};
}

// The anchor is stored as a fraction of the size, so a new size moves the anchor in points and the
// matrix has to be rebuilt.
void Node::setContentSize(const Size& s) {
    contentSize = s;
    markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }

// Goes through the virtual per-axis setters, so a subclass overriding those sees uniform scaling
// too.
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    scaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    rotation = degreesClockwise;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// Maps local points to the parent's space and caches the result until a setter marks it dirty; the
// cache members are mutable so this can stay const.
AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty) return cachedTransform;
    Vec2 anchor = getAnchorPointInPoints();
    float x = position.x, y = position.y;
    // Shifting by the anchor cancels its later subtraction. With size 100 x 50, anchor (0.5, 0.5)
    // and position (10, 10), x and y become 60 and 35, and an unrotated, unscaled node gets a
    // translation of (10, 10).
    if (ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    float cosR = 1.0f, sinR = 0.0f;
    if (rotation != 0.0f) {
        double radians = static_cast<double>(rotation) * std::numbers::pi / 180.0;
        cosR = static_cast<float>(std::cos(radians));
        sinR = static_cast<float>(std::sin(radians));
    }
    // Clockwise rotation: +x turns toward -y.
    AffineTransform t;
    t.a = cosR * scaleX;
    t.b = -sinR * scaleX;
    t.c = sinR * scaleY;
    t.d = cosR * scaleY;
    // Chosen so that the anchor point itself lands on (x, y) whatever the rotation and scale.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    cachedTransform = t;
    transformDirty = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = parent; p; p = p->parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// The anchor is subtracted after the conversion because it is measured in this node's own unscaled
// space.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect{0.0f, 0.0f, contentSize.width, contentSize.height});
}

void Node::setOpacity(uint8_t o) {
    opacity = o;
    // A parent that does not cascade counts as fully opaque, the same rule addChild applies.
    uint8_t parentOpacity = parent && parent->cascadeOpacity ? parent->displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity = multiply(opacity, parentOpacity);
    // Only the descent stops here; this node's own displayed value has already taken in its
    // parent's.
    if (!cascadeOpacity) return;
    for (Node* child : children) child->updateDisplayedOpacity(displayedOpacity);
}

void Node::setColor(const Color3B& c) {
    color = c;
    Color3B parentColor = parent && parent->cascadeColor ? parent->displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor = {multiply(color.r, parentColor.r), multiply(color.g, parentColor.g),
                      multiply(color.b, parentColor.b)};
    if (!cascadeColor) return;
    for (Node* child : children) child->updateDisplayedColor(displayedColor);
}

void Node::setCascadeOpacityEnabled(bool e) {
    cascadeOpacity = e;
    // Switching cascading off hands children the neutral 255, restoring their own opacity without
    // touching the stored values.
    for (Node* child : children) child->updateDisplayedOpacity(e ? displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool e) {
    cascadeColor = e;
    for (Node* child : children) child->updateDisplayedColor(e ? displayedColor : Color3B::WHITE);
}

void Node::onEnter() {
    running = true;
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    // Indexed because onEnter overrides may add children and reallocate the list. Since running is
    // already true, addChild enters those itself, and the check keeps them from being entered
    // twice.
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->running) children[i]->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < children.size(); ++i) children[i]->onEnterTransitionDidFinish();
}

void Node::onExit() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // into a tree that is being left.
    running = false;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->running) children[i]->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* director = Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Outside the running scene the action is added paused and onEnter resumes it, so actions may
    // be set up before the node is attached.
    Director::getInstance()->getActionManager()->addAction(action, this, !running);
    return action;
}

void Node::stopAllActions() {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (Director* director = Director::getInstanceIfExists()) director->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int t) {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeActionByTag(t, this);
    }
}

Action* Node::getActionByTag(int t) const {
    // Queries and removals use the instance only if one exists, so they do not create a director
    // during shutdown.
    Director* director = Director::getInstanceIfExists();
    return director ? director->getActionManager()->getActionByTag(t, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getActionManager()->getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay, !running, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* director = Director::getInstanceIfExists()) director->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* director = Director::getInstanceIfExists();
    return director && director->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

void Node::scheduleUpdate() {
    // The lambda holds a bare this, so the timer must not outlive the node; cleanup and the
    // destructor drop it.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, !running);
}

void Node::unscheduleUpdate() {
    if (Director* director = Director::getInstanceIfExists()) director->getScheduler()->unscheduleUpdate(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Returning here hides the whole subtree, and its pending sort simply waits until it is
    // visible again.
    if (!visible) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    size_t i = 0;
    // After sorting, negative z-orders come first. With children at -1, 0 and 2, the first loop
    // stops at index 1, the node draws itself, and the second loop carries on from there.
    for (; i < children.size() && children[i]->localZOrder < 0; ++i) children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world);
}

}  // namespace engine
