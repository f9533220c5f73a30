#include "platform/DesktopOverlay.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"

#include <algorithm>

using namespace engine;

namespace platform {

namespace {

constexpr const char* FONT = "fonts/font_fzcyt.ttf";

Scene* runningScene() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getRunningScene() : nullptr;
}

}  // namespace

void DesktopOverlay::showToast(const std::string& text) {
    Scene* scene = runningScene();
    if (!scene) {
        log("toast: %s", text.c_str());
        return;
    }
    Size win = Director::getInstance()->getWinSize();
    Label* label = Label::createWithTTF(text, FONT, 24, Size::ZERO, TextHAlignment::CENTER);
    if (!label) return;
    label->setMaxLineWidth(win.width * 0.7f);
    Size textSize = label->getContentSize();
    LayerColor* toast = LayerColor::create(Color4B{30, 30, 30, 220}, textSize.width + 40.0f, textSize.height + 24.0f);
    if (!toast) return;
    toast->setPosition((win.width - toast->getContentSize().width) / 2, win.height * 0.12f);
    label->setPosition(toast->getContentSize().width / 2, toast->getContentSize().height / 2);
    toast->addChild(label);
    scene->removeChildByTag(TOAST_TAG, true);
    scene->addChild(toast, OVERLAY_Z + 1, TOAST_TAG);
    toast->runAction(Sequence::create(DelayTime::create(TOAST_SECONDS), FadeOut::create(0.3f),
                                      CallFunc::create([toast] { toast->removeFromParentAndCleanup(true); })));
}

void DesktopOverlay::showDialog(const std::string& message, const std::vector<Button>& buttons) {
    Scene* scene = runningScene();
    if (!scene) {
        log("dialog: %s", message.c_str());
        return;
    }
    Size win = Director::getInstance()->getWinSize();
    LayerColor* shade = LayerColor::create(Color4B{0, 0, 0, 150});
    LayerColor* box = LayerColor::create(Color4B{245, 240, 228, 255}, win.width * 0.56f, win.height * 0.5f);
    Label* text = Label::createWithTTF(message, FONT, 26, Size::ZERO, TextHAlignment::CENTER);
    if (!shade || !box || !text) return;
    // Every touch stops here; the buttons above it are still pressed first.
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    swallow->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, shade);

    Size boxSize = box->getContentSize();
    box->setPosition((win.width - boxSize.width) / 2, (win.height - boxSize.height) / 2);
    shade->addChild(box);
    text->setTextColor(Color4B{60, 40, 30, 255});
    text->setMaxLineWidth(boxSize.width * 0.85f);
    text->setPosition(boxSize.width / 2, boxSize.height * 0.62f);
    box->addChild(text);

    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    box->addChild(menu);
    const float slot = boxSize.width / static_cast<float>(std::max<size_t>(buttons.size(), 1));
    for (size_t i = 0; i < buttons.size(); ++i) {
        Label* title = Label::createWithTTF(buttons[i].title, FONT, 28);
        if (!title) continue;
        title->setTextColor(Color4B{30, 90, 160, 255});
        std::function<void()> action = buttons[i].action;
        MenuItemLabel* item = MenuItemLabel::create(title, [shade, menu, action](Ref*) {
            // Closed on the next frame, outside the menu's own touch handling; one press only.
            menu->setEnabled(false);
            shade->runAction(CallFunc::create([shade, action] {
                // The dialog goes first, so an action that opens another dialog keeps that one.
                const RefPtr<Node> alive = shade;  // this call-back belongs to it
                shade->removeFromParentAndCleanup(true);
                if (action) action();
            }));
        });
        if (!item) continue;
        item->setName(buttons[i].title);
        item->setPosition(slot * (static_cast<float>(i) + 0.5f), boxSize.height * 0.2f);
        menu->addChild(item);
    }
    // The back key answers with the last button (cancel, later), as a phone's back key closes
    // its dialog; the screen beneath never sees it.
    auto* keys = EventListenerKeyboard::create();
    auto backKey = [menu](EventKeyboard::KeyCode key, Event* event, bool released) {
        if (key != EventKeyboard::KeyCode::KEY_BACK) return;
        event->stopPropagation();
        if (!released || !menu->isEnabled() || menu->getChildren().empty()) return;
        if (auto* last = dynamic_cast<MenuItem*>(menu->getChildren().back())) last->activate();
    };
    keys->onKeyPressed = [backKey](EventKeyboard::KeyCode key, Event* event) { backKey(key, event, false); };
    keys->onKeyReleased = [backKey](EventKeyboard::KeyCode key, Event* event) { backKey(key, event, true); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, shade);
    scene->removeChildByTag(DIALOG_TAG, true);
    scene->addChild(shade, OVERLAY_Z, DIALOG_TAG);
    followSceneSwitch(scene, message, buttons);
}

// A phone's native dialog outlives scene changes. A dialog asked for while the next scene is
// being built (a hunt's review request) would go down with the scene it was put on, so one
// frame later it is shown again on the scene that runs then.
void DesktopOverlay::followSceneSwitch(Scene* shownOn, const std::string& message, const std::vector<Button>& buttons) {
    static const char followKey = 0;
    Director::getInstance()->getScheduler()->schedule(
        [shownOn, message, buttons](float) {
            Scene* now = runningScene();
            if (now && now != shownOn && !now->getChildByTag(DIALOG_TAG)) showDialog(message, buttons);
        },
        &followKey, 0.0f, 0, 0.0f, false, "follow-scene-switch");
}

}  // namespace platform
