#include "engine/app/View.h"

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventMouse.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {
constexpr size_t maxTouches = 10;
}

View::View() = default;

View::~View() {
    for (auto& [id, touch] : touches) touch->release();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width > 0.0f && height > 0.0f) designSize = {width, height};
}

void View::setFrameSize(float width, float height) {
    if (width > 0.0f && height > 0.0f) frameSize = {width, height};
}

float View::getScaleX() const { return frameSize.width / designSize.width; }

float View::getScaleY() const { return frameSize.height / designSize.height; }

Vec2 View::pixelToDesign(float px, float py) const {
    return {px * designSize.width / frameSize.width, designSize.height - py * designSize.height / frameSize.height};
}

Vec2 View::designToPixel(const Vec2& p) const {
    return {p.x * frameSize.width / designSize.width, (designSize.height - p.y) * frameSize.height / designSize.height};
}

void View::observe(Input::Kind kind, int id, float x, float y, bool pressed) const {
    if (inputObserver) inputObserver(Input{kind, id, x, y, pressed});
}

void View::replay(const Input& input) {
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
    if (touches.count(id) || touches.size() >= maxTouches) return;
    auto* touch = new Touch();
    touch->setTouchInfo(id, pixelToDesign(px, py));
    touches[id] = touch;
    EventTouch event(EventTouch::EventCode::BEGAN, {touch});
    touch->retain();  // the handlers may end the touch meanwhile
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
    touch->release();
}

void View::handleTouchesMove(int id, float px, float py) {
    if (!accepts()) return;
    observe(Input::Kind::Move, id, px, py);
    auto it = touches.find(id);
    if (it == touches.end()) return;
    Touch* touch = it->second;
    touch->setTouchInfo(id, pixelToDesign(px, py));
    touch->retain();
    EventTouch event(EventTouch::EventCode::MOVED, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
    touch->release();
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

void View::finish(int id, float px, float py, bool cancelled) {
    auto it = touches.find(id);
    if (it == touches.end()) return;
    Touch* touch = it->second;
    touches.erase(it);
    touch->setTouchInfo(id, pixelToDesign(px, py));
    EventTouch event(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
    touch->release();
}

void View::cancelAllTouches() {
    if (!touches.empty()) observe(Input::Kind::CancelAll, 0, 0.0f, 0.0f);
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
