/*
 * Gives a panel its hold on input and its way of closing. init registers a touch and a wheel
 * listener, both tied to the panel's place in the scene graph. onQuit tells the opener, then runs
 * a shrink whose last step calls quitCallback, which removes the panel.
 */
#include "ccgamelibs/QMExitableLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventMouse.h"

using namespace engine;

bool QMExitableLayer::init() {
    if (!Layer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    // Goes through the virtual onTouchBegan, so a derived panel can decide for itself which
    // touches to accept.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The wheel, like a touch, reaches no list beneath an open panel (the panel's own lists,
    // drawn in front of it, are offered the turn first).
    auto* wheel = EventListenerMouse::create();
    wheel->onMouseScroll = [](EventMouse* event) { event->stopPropagation(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, this);
    return true;
}

void QMExitableLayer::onQuit() {
    quitting = true;
    if (exitTarget && exitCallback) (exitTarget->*exitCallback)();
    if (getActionByTag(SHRINK_ACTION_TAG)) return;
    Action* shrink =
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)), CallFunc::create([this] { quitCallback(); }));
    // Without the tag, the test above would not find a running shrink and each further call would
    // start another.
    shrink->setTag(SHRINK_ACTION_TAG);
    runAction(shrink);
}

void QMExitableLayer::quitCallback() { removeFromParentAndCleanup(true); }

// onQuit needs both values, so a null target or callback turns the notice off.
void QMExitableLayer::setExitCallback(Ref* target, ExitCallback callback) {
    exitTarget = target;
    exitCallback = callback;
}

bool QMExitableLayer::onTouchBegan(Touch*, Event*) { return true; }
