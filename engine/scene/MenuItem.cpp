/*
 * Holds the callback and state flags behind a pressable item, with a hit test for finding it and
 * activate() for firing it.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) {
    return createAutoreleased<MenuItem>(&MenuItem::initWithCallback, callback);
}

bool MenuItem::initWithCallback(const Callback& c) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback = c;
    isEnabledFlag = true;
    isSelectedFlag = false;
    return true;
}

void MenuItem::activate() {
    if (!isEnabledFlag || !callback) return;
    retain();  // the callback may remove the item
    callback(this);
    release();
}

bool MenuItem::containsWorldPoint(const Vec2& world) const {
    // Moving the point into the item's own space lets a plain box test work for rotated items.
    Vec2 local = convertToNodeSpace(world);
    return Rect(Vec2::ZERO, contentSize).containsPoint(local);
}

}  // namespace engine
