/*
 * Makes a menu item out of a label child, taking its content size from the label, and shows state
 * by changing the item's own scale and colour.
 */
#include "engine/scene/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return createAutoreleased<MenuItemLabel>(&MenuItemLabel::initWithLabel, label, callback);
}

bool MenuItemLabel::initWithLabel(Node* l, const Callback& c) {
    if (!l) return false;
    initWithCallback(c);
    setLabel(l);
    return true;
}

void MenuItemLabel::setLabel(Node* l) {
    if (label) removeChild(label, true);
    label = l;
    if (!label) return;
    addChild(label);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(0, 0);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    if (!isEnabledFlag) return;
    // Saved on the first press only, so a repeated call gives 1.2 again and not 1.44.
    if (!isSelectedFlag) originalScale = getScaleX();
    MenuItem::selected();
    setScale(originalScale * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!isSelectedFlag) return;
    MenuItem::unselected();
    setScale(originalScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this check, disabling twice would save the disabled colour as the one to restore.
    if (isEnabledFlag == enabled) return;
    if (!enabled) {
        colorBeforeDisabled = getColor();
        setColor(disabledColor);
    } else {
        setColor(colorBeforeDisabled);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
