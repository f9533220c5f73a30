/*
 * Shows a menu item as one of up to three child pictures, for the normal, selected and disabled
 * states. The image setters go through replaceImage(), which swaps the child, and state changes
 * call the base class before updateImagesVisibility() picks the picture from the flags. The order
 * matters, because the choice reads the flags just set.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return createAutoreleased<MenuItemSprite>(&MenuItemSprite::initWithNormalSprite, normal, selected, disabled,
                                              callback);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& c) {
    if (!normal) return false;
    initWithCallback(c);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The pictures are children (so they cascade opacity and colour) placed by their corner.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
    // Setting the same picture again must stop here, or it would be removed with cleanup and then
    // added back.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, zOrder);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(0, 0);
    }
    // A new picture may belong to a state that is not current, so it is hidden or shown straight
    // away.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage, image, 0);
    // The normal picture alone decides the content size, and with it the touch area.
    if (normalImage) setContentSize(normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage, image, 0); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabledImage, image, 0); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (isEnabledFlag == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normalImage;
    // Disabled wins over selected: a disabled item without a disabled picture shows the normal
    // one, even if it is still flagged as selected.
    if (!isEnabledFlag) {
        if (disabledImage) shown = disabledImage;
    } else if (isSelectedFlag && selectedImage) {
        shown = selectedImage;
    }
    for (Node* image : {normalImage, selectedImage, disabledImage}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
