/*
 * Builds a two-state toggle in which each state has its own track picture with a localized word on
 * it. Both states come from one helper and differ only in the word and its place.
 */
#include "widgets/SoundSwitch.h"

#include "ccgamelibs/QMTextManager.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

MenuItemSprite* switchState(const char* word, float across) {
    Sprite* track = Sprite::createWithSpriteFrameName("switch_bg.png");
    Sprite* label = Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg(word));
    if (!track || !label) return nullptr;
    const Size size = track->getContentSize();
    label->setPosition(across * size.width, 0.5f * size.height);
    track->addChild(label);
    return MenuItemSprite::create(track, nullptr);
}

}  // namespace

MenuItemToggle* SoundSwitch::create(bool on, const MenuItem::Callback& callback) {
    MenuItemSprite* onItem = switchState("switch_on.png", 0.26f);
    MenuItemSprite* offItem = switchState("switch_off.png", 0.74f);
    if (!onItem || !offItem) return nullptr;
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(callback, onItem, offItem);
    // The index follows the order in which the items were passed above: on is 0 and off is 1.
    // Swapping them there would invert the switch.
    if (toggle) toggle->setSelectedIndex(on ? 0 : 1);
    return toggle;
}
