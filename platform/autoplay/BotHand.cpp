/*
 * Converts design-unit points to pixels and feeds them to the view as touch 0. A tap() only puts
 * the finger down, and releasePending() must follow to lift it at the stored touchPoint. The held
 * touch of press(), moveTo(), lift() and cancel() shares touchPoint but leaves touchDown alone, so
 * isTouchDown() does not report it. A drag keeps its own path and index instead.
 */
#include "platform/autoplay/BotHand.h"

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace platform {

namespace {

View* view() { return Director::getInstance()->getOpenGLView(); }

constexpr int BACK_KEY = 6;

}  // namespace

int64_t BotHand::randomBetween(int64_t lo, int64_t hi) {
    // Both ends can be drawn, and lo must not exceed hi: (0, 1) gives 0 or 1.
    std::uniform_int_distribution<int64_t> draw(lo, hi);
    return draw(random);
}

void BotHand::tap(const Vec2& point) {
    const Vec2 pixel = view()->designToPixel(point);
    view()->handleTouchesBegin(0, pixel.x, pixel.y);
    touchDown = true;
    touchPoint = point;
}

void BotHand::releasePending() {
    const Vec2 pixel = view()->designToPixel(touchPoint);
    view()->handleTouchesEnd(0, pixel.x, pixel.y);
    touchDown = false;
}

void BotHand::press(const Vec2& point) {
    const Vec2 pixel = view()->designToPixel(point);
    view()->handleTouchesBegin(0, pixel.x, pixel.y);
    touchPoint = point;
}

void BotHand::moveTo(const Vec2& point) {
    touchPoint = point;
    const Vec2 pixel = view()->designToPixel(point);
    view()->handleTouchesMove(0, pixel.x, pixel.y);
}

void BotHand::lift() {
    const Vec2 pixel = view()->designToPixel(touchPoint);
    view()->handleTouchesEnd(0, pixel.x, pixel.y);
}

void BotHand::cancel() {
    const Vec2 pixel = view()->designToPixel(touchPoint);
    view()->handleTouchesCancel(0, pixel.x, pixel.y);
}

void BotHand::drag(const Vec2& from, const Vec2& to, int frames) {
    dragPath.clear();
    // At least two steps, so the path has a begin, a move and an end: frames = 1 gives t = 0, 0.5
    // and 1.
    const int steps = frames < 2 ? 2 : frames;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        dragPath.push_back(from + (to - from) * t);
    }
    dragIndex = 0;
    // The finger goes down within this call; later frames play the rest.
    continueDrag();
}

bool BotHand::continueDrag() {
    // The call that lifts the finger still returns true; only the one after it reports the end.
    if (dragIndex >= dragPath.size()) return false;
    const Vec2 pixel = view()->designToPixel(dragPath[dragIndex]);
    if (dragIndex == 0) {
        view()->handleTouchesBegin(0, pixel.x, pixel.y);
    } else if (dragIndex + 1 < dragPath.size()) {
        view()->handleTouchesMove(0, pixel.x, pixel.y);
    } else {
        view()->handleTouchesEnd(0, pixel.x, pixel.y);
    }
    ++dragIndex;
    return true;
}

void BotHand::pressBackKey() {
    view()->handleKey(BACK_KEY, true);
    view()->handleKey(BACK_KEY, false);
}

Vec2 BotHand::worldPositionOf(const Node* node) {
    // A node's position is in its parent's space, so the parent converts it.
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace platform
