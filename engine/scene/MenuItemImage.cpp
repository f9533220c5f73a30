/*
 * Loads sprites from picture names and leaves the rest to the sprite-based item it derives from.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createAutoreleased<MenuItemImage>(&MenuItemImage::initWithNormalImage, normal, selected, disabled, callback);
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const Callback& callback) {
    Node* normalSprite = Sprite::create(normal);
    // An empty name means no picture for that state, so the base class receives null and shows the
    // normal picture instead. A null normal sprite is different: it makes the whole initialisation
    // fail.
    Node* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback);
}

}  // namespace engine
