/*
 * Draws the manager's current ad as a button and passes clicks back to the manager. Entering a
 * scene registers the node and leaving removes it, and in between the manager calls updateBtnNode
 * when its index moves. A click can therefore come back into this node as a redraw before the
 * handler has finished.
 */
#include "ccgamelibs/QMBtnAdNode.h"

#include "ccgamelibs/QMBtnAdData.h"
#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

QMBtnAdNode* QMBtnAdNode::create() { return createAutoreleased<QMBtnAdNode>(); }

void QMBtnAdNode::onEnter() {
    Node::onEnter();
    QMBtnAdManager::getInstance()->addBtnAdNode(this);
}

void QMBtnAdNode::onExit() {
    // Leaving a scene must not create a manager just to unregister from it.
    if (QMBtnAdManager* manager = QMBtnAdManager::getInstanceIfExists()) manager->removeBtnAdNode(this);
    Node::onExit();
}

void QMBtnAdNode::updateBtnNode() {
    removeAllChildren();
    // The pointer does not retain the button, so it is cleared together with the children that
    // owned it.
    button = nullptr;
    QMBtnAdManager* manager = QMBtnAdManager::getInstance();
    if (!manager->getIsAdEnable()) return;
    // The index is remembered so that a click opens the ad that was drawn, even if the manager's
    // index has changed since.
    shownIndex = manager->getAdIndex();
    isShowing = false;
    QMBtnAdData* ad = manager->getBtnAdDataByIndex(shownIndex);
    if (!ad || !ad->getIsAdReady()) return;

    Menu* menu = Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    Sprite* normal = QMConfigUtils::createAdSprite(QMConfigUtils::getAdImagePath(ad->getNorImgUrl()));
    // Without a normal picture the node keeps just an empty menu, with no button set.
    if (!normal) return;
    Sprite* pressed = QMConfigUtils::createAdSprite(QMConfigUtils::getAdImagePath(ad->getDowImgUrl()));
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, [this](Ref* sender) { onClickHandler(sender); });
    menu->addChild(item);
    item->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.25f, 0.8f), ScaleTo::create(0.25f, 1.0f))));
    button = item;
    isShowing = true;
}

void QMBtnAdNode::onClickHandler(Ref*) {
    QMBtnAdManager* manager = QMBtnAdManager::getInstance();
    QMBtnAdData* ad = manager->getBtnAdDataByIndex(shownIndex);
    if (!ad) return;
    // The click rebuilds this very button: everything needed afterwards is held or copied first.
    retain();
    std::string link = ad->getClickUrl();
    if (!link.empty()) QMPlatformHandler::openWebUrl(link);
    manager->btnAdClicked();
    // This may drop the last reference, so no member may be used after it.
    release();
}
