#include "ccgamelibs/QMInterstitialNode.h"

#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// The phone's system font is not on a desktop; the game's own font stands in for it.
constexpr const char* CLOSE_FONT = "fonts/font_fzcyt.ttf";
}  // namespace

QMInterstitialNode* QMInterstitialNode::createWithArguments(const std::string& picturePath,
                                                            const std::string& clickUrl) {
    return engine::createAutoreleased<QMInterstitialNode>(&QMInterstitialNode::initWithArguments, picturePath,
                                                          clickUrl);
}

bool QMInterstitialNode::initWithArguments(const std::string& picturePath, const std::string& link) {
    clickUrl = link;
    Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(Color4B{0, 0, 0, 200}, win.width, win.height));

    picture = QMConfigUtils::createAdSprite(picturePath);
    // The height test also guards the division below.
    if (!picture || picture->getContentSize().height <= 0.0f) return false;
    // A 400 x 500 picture in a window 1000 high gets scale 1000 * 0.8 / 500 = 1.6 and is shown at
    // 640 x 800. Only the height decides, so the width is not limited.
    float scale = win.height * 0.8f / picture->getContentSize().height;
    picture->setScale(scale);
    picture->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(picture);

    Label* mark = Label::createWithTTF("X", CLOSE_FONT, 72);
    MenuItemLabel* close = MenuItemLabel::create(mark, [this](Ref*) { onClose(); });
    // The content size ignores the scale, so the visible size is worked out here.
    Size shown{picture->getContentSize().width * scale, picture->getContentSize().height * scale};
    // Relative to the menu, which shares the picture's centre: for 640 x 800 the offset (320, 400)
    // is the top-right corner.
    close->setPosition(shown.width * 0.5f, shown.height * 0.5f);
    Menu* menu = Menu::create(close);
    menu->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(menu);
    return true;
}

void QMInterstitialNode::onEnter() {
    Node::onEnter();
    // Registered on each entry and removed in onExit, so re-entering a scene does not leave two
    // listeners.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBeganHandle(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEndedHandle(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void QMInterstitialNode::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Node::onExit();
}

bool QMInterstitialNode::onTouchBeganHandle(Touch*, Event*) { return true; }

void QMInterstitialNode::onTouchEndedHandle(Touch* touch, Event*) {
    // The bounding box is in the coordinates of the picture's parent, which is this node, so the
    // touch is converted to the same space.
    if (!picture || !picture->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) return;
    // The parent may hold the last reference; this one keeps the node alive until the function is
    // done with it.
    retain();
    if (!clickUrl.empty()) QMPlatformHandler::openWebUrl(clickUrl);
    removeFromParent();
    release();
}

void QMInterstitialNode::onClose() {
    retain();
    removeFromParent();
    release();
}

bool QMInterstitialNode::closeShown() {
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return false;
    for (Node* child : scene->getChildren()) {
        if (auto* shown = dynamic_cast<QMInterstitialNode*>(child)) {
            shown->onClose();
            // Returns at once, because onClose has just changed the child list this loop walks.
            return true;
        }
    }
    return false;
}
