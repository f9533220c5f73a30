/*
 * Turns window input in pixels into touch, key and wheel events and hands them to the director's
 * event dispatcher, with pointer positions in design units. Live and replayed input take the same
 * handlers: each passes accepts(), reports to the observer, then acts, so a recording also holds
 * touches that go on to have no effect. A touch stays in `touches` from its begin until finish()
 * removes it, and moves and ends look it up there. The viewport is worked out anew for each
 * conversion, so a new frame size or policy applies from the next one.
 */
#include "engine/app/View.h"

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventMouse.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t maxTouches = 10;
}

View::View() = default;

// Out of line: the header only declares the held type.
View::~View() = default;

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy p) {
    // A zero, negative or NaN size keeps the previous one, so the conversions never divide by
    // zero; the policy is taken either way.
    if (width > 0.0f && height > 0.0f) designSize = {width, height};
    policy = p;
}

void View::setFrameSize(float width, float height) {
    if (width > 0.0f && height > 0.0f) frameSize = {width, height};
}

Rect View::viewportFor(const Size& design, const Size& frame, ResolutionPolicy policy) {
    if (policy == ResolutionPolicy::EXACT_FIT || design.width <= 0.0f || design.height <= 0.0f)
        return {0.0f, 0.0f, frame.width, frame.height};
    // The smaller ratio makes both axes fit. A 1136x640 design in a 1920x1200 frame has ratios
    // 1.69 and 1.875, so it covers 1920x1082 pixels, starting 59 pixels down.
    const float scale = std::min(frame.width / design.width, frame.height / design.height);
    // At least one pixel remains, since pixelToDesign() divides by this size; the inner max keeps
    // the clamp's bounds in order for a frame under one pixel.
    const float w = std::clamp(std::round(design.width * scale), 1.0f, std::max(frame.width, 1.0f));
    const float h = std::clamp(std::round(design.height * scale), 1.0f, std::max(frame.height, 1.0f));
    return {std::floor((frame.width - w) * 0.5f), std::floor((frame.height - h) * 0.5f), w, h};
}

float View::getScaleX() const { return getViewport().size.width / designSize.width; }

float View::getScaleY() const { return getViewport().size.height / designSize.height; }

Vec2 View::pixelToDesign(float px, float py) const {
    const Rect v = getViewport();
    // y is flipped: with a 640-pixel frame showing 640 design units, pixel row 0 becomes 640 and
    // row 640 becomes 0.
    return {(px - v.origin.x) * designSize.width / v.size.width,
            designSize.height - (py - v.origin.y) * designSize.height / v.size.height};
}

Vec2 View::designToPixel(const Vec2& p) const {
    const Rect v = getViewport();
    return {v.origin.x + p.x * v.size.width / designSize.width,
            v.origin.y + (designSize.height - p.y) * v.size.height / designSize.height};
}

void View::observe(Input::Kind kind, int id, float x, float y, bool pressed) const {
    if (inputObserver) inputObserver(Input{kind, id, x, y, pressed});
}

void View::replay(const Input& input) {
    // Opens accepts() for the length of this call even when live input is off.
    replaying = true;
    switch (input.kind) {
        case Input::Kind::Begin: handleTouchesBegin(input.id, input.x, input.y); break;
        case Input::Kind::Move: handleTouchesMove(input.id, input.x, input.y); break;
        case Input::Kind::End: handleTouchesEnd(input.id, input.x, input.y); break;
        case Input::Kind::Cancel: handleTouchesCancel(input.id, input.x, input.y); break;
        case Input::Kind::CancelAll: cancelAllTouches(); break;
        case Input::Kind::Key: handleKey(input.id, input.pressed); break;
        case Input::Kind::Scroll: handleMouseScroll(input.x, input.y, input.id); break;
    }
    replaying = false;
}

void View::handleTouchesBegin(int id, float px, float py) {
    if (!accepts()) return;
    observe(Input::Kind::Begin, id, px, py);
    // A rejected finger is not stored, so its later moves and its end find nothing and are dropped
    // too.
    if (touches.count(id) || touches.size() >= maxTouches) return;
    // A press on a bar beside the letterboxed picture touches nothing of the game.
    const Vec2 at = pixelToDesign(px, py);
    if (policy == ResolutionPolicy::SHOW_ALL &&
        (at.x < 0.0f || at.y < 0.0f || at.x > designSize.width || at.y > designSize.height))
        return;
    // Held here too: the handlers may end the touch meanwhile.
    RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch());
    touch->setTouchInfo(id, at);
    // Stored before the dispatch, so a handler that cancels all touches finds this one as well.
    touches[id] = touch;
    EventTouch event(EventTouch::EventCode::BEGAN, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
}

void View::handleTouchesMove(int id, float px, float py) {
    if (!accepts()) return;
    observe(Input::Kind::Move, id, px, py);
    auto it = touches.find(id);
    if (it == touches.end()) return;
    RefPtr<Touch> touch = it->second;
    touch->setTouchInfo(id, pixelToDesign(px, py));
    EventTouch event(EventTouch::EventCode::MOVED, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
}

void View::handleTouchesEnd(int id, float px, float py) {
    if (!accepts()) return;
    observe(Input::Kind::End, id, px, py);
    finish(id, px, py, false);
}

void View::handleTouchesCancel(int id, float px, float py) {
    if (!accepts()) return;
    observe(Input::Kind::Cancel, id, px, py);
    finish(id, px, py, true);
}

// The entry leaves the map before the dispatch, so a handler that calls cancelAllTouches() cannot
// finish the same touch twice; the local reference keeps the touch alive for the event.
void View::finish(int id, float px, float py, bool cancelled) {
    auto it = touches.find(id);
    if (it == touches.end()) return;
    RefPtr<Touch> touch = std::move(it->second);
    touches.erase(it);
    touch->setTouchInfo(id, pixelToDesign(px, py));
    EventTouch event(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
}

void View::cancelAllTouches() {
    // One record stands for all fingers, as finish() itself does not report to the observer.
    // accepts() is not asked, so this works with live input off.
    if (!touches.empty()) observe(Input::Kind::CancelAll, 0, 0.0f, 0.0f);
    // Starts from the first entry each time, because handlers may change the map during finish().
    // The last location goes back to pixels, the unit finish() takes.
    while (!touches.empty()) {
        auto it = touches.begin();
        Vec2 pixel = designToPixel(it->second->getLocation());
        finish(it->first, pixel.x, pixel.y, true);
    }
}

void View::handleKey(int keyCode, bool pressed) {
    if (!accepts()) return;
    observe(Input::Kind::Key, keyCode, 0.0f, 0.0f, pressed);
    EventKeyboard event(static_cast<EventKeyboard::KeyCode>(keyCode), pressed);
    Director::getInstance()->getEventDispatcher()->dispatchKeyboardEvent(&event);
}

void View::handleMouseScroll(float px, float py, int notches) {
    if (!accepts() || notches == 0) return;
    observe(Input::Kind::Scroll, notches, px, py);
    EventMouse event(pixelToDesign(px, py), notches);
    Director::getInstance()->getEventDispatcher()->dispatchMouseEvent(&event);
}

}  // namespace engine
