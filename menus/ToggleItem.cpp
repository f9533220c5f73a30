/*
 * Carries out a press that the caller drives by hand: began tests the touch and shows the pressed
 * picture, and end hides it and may call the callback, so each accepted began needs one end.
 */
#include "menus/ToggleItem.h"

#include "engine/events/Touch.h"

using namespace engine;

ToggleItem* ToggleItem::create(int index, Node* normalPicture, Node* pressedPicture, ITEM_TYPE type) {
    return engine::createAutoreleased<ToggleItem>(&ToggleItem::initWithPictures, index, normalPicture, pressedPicture,
                                                  type);
}

bool ToggleItem::initWithPictures(int index_, Node* normal, Node* pressedNode, ITEM_TYPE type_) {
    if (!Node::init() || !normal) return false;
    index = index_;
    type = type_;
    normalPicture = normal;
    pressedPicture = pressedNode;
    addChild(normalPicture, 0);
    if (pressedPicture) {
        pressedPicture->setVisible(false);
        addChild(pressedPicture, 1);
    }
    const Size size = normalPicture->getContentSize();
    // The rectangle is centred on the node's origin, where a picture with a centred anchor sits: a
    // 200 by 100 picture gives (-80, -40) with size 160 by 80.
    touchRect = Rect(-0.4f * size.width, -0.4f * size.height, 0.8f * size.width, 0.8f * size.height);
    setContentSize(touchRect.size);
    return true;
}

bool ToggleItem::onTouchBeganHandler(Touch* touch) {
    if (!touchRect.containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    pressed = true;
    if (pressedPicture) pressedPicture->setVisible(true);
    return true;
}

bool ToggleItem::onTouchEndHandler(bool fire) {
    if (!pressed) return false;
    if (pressedPicture) pressedPicture->setVisible(false);
    // Cleared before the callback runs, so a callback that ends the touch again finds the card
    // already released.
    pressed = false;
    if (fire && callbackTarget && callback) (callbackTarget->*callback)(this);
    return true;
}

void ToggleItem::setTouchedCallback(Ref* target, TouchedCallback cb) {
    callbackTarget = target;
    callback = cb;
}
