/*
 * Takes a picture of the running scene, writes it to a file in the background and shows it in a
 * framed pop-up. init starts the growth and a delayed screenshot; screenshot draws the scene and
 * starts the write; writeCheck polls the future each frame and hands the result to pictureSaved or
 * pictureFailed. The frame and its buttons stay hidden until pictureSaved. Two flags run beside
 * the write: contentShown lets outside touches close the panel, and quitting makes late steps stop
 * early.
 */
#include "menus/ShowPrtScreenLayer.h"

#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "shell/PlatformHandler.h"
#include "widgets/PromptLayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace engine;

namespace {

MenuItemSprite* button(const char* normal, const char* pressed, const MenuItem::Callback& callback) {
    Sprite* up = Sprite::createWithSpriteFrameName(normal);
    Sprite* down = Sprite::createWithSpriteFrameName(pressed);
    if (!up || !down) return nullptr;
    return MenuItemSprite::create(up, down, callback);
}

// The node's content box on the screen (the frame may be scaled by the panel's growth).
Rect worldBox(const Node* node) {
    const Size size = node->getContentSize();
    // All four corners are converted, and the smallest and largest coordinates kept, so the box
    // also holds when a parent turns or flips the node, not just when it scales it.
    const Vec2 corners[] = {node->convertToWorldSpace({0.0f, 0.0f}), node->convertToWorldSpace({size.width, 0.0f}),
                            node->convertToWorldSpace({0.0f, size.height}),
                            node->convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

ShowPrtScreenLayer::ShowPrtScreenLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET); }

ShowPrtScreenLayer::~ShowPrtScreenLayer() {
    // valid() is true from the start of a write until writeCheck takes its result; waiting on a
    // future that has no task is not allowed.
    if (writing.valid()) writing.wait();
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
    TextureCache::getInstance()->removeTextureForKey("comm_res/print_scene.png");
}

bool ShowPrtScreenLayer::init() {
    if (!QMExitableLayer::init()) return false;
    QMSoundEngine::playGameEffect("sound/effect_camera.mp3");
    const Size win = Director::getInstance()->getWinSize();

    background = Sprite::createWithSpriteFrameName("prtScreen_bg.png");
    saveButton =
        button("btn_savetonative_nor.png", "btn_savetonative_dow.png", [this](Ref* sender) { onSaveNative(sender); });
    closeButton = button("btn_close_nor.png", "btn_close_dow.png", [this](Ref* sender) { onCloseCallback(sender); });
    Menu* menu = saveButton && closeButton ? Menu::create(saveButton, closeButton) : nullptr;
    if (!background || !menu) return false;
    background->setPosition(win.width / 2, win.height / 2);
    background->setVisible(false);
    addChild(background, 0, BACKGROUND_TAG);
    const Size p = background->getContentSize();
    saveButton->setPosition(0.5f * p.width, 0.15f * p.height);
    closeButton->setPosition(0.95f * p.width, 0.95f * p.height);
    menu->setPosition(0.0f, 0.0f);
    background->addChild(menu);

    setScale(0.0f);
    // Touches outside the frame count from the end of this growth, 0.7 s in, whether or not the
    // file is written by then.
    runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.7f, 1.0f)),
                               CallFunc::create([this] { contentShown = true; })));
    scheduleOnce(&ShowPrtScreenLayer::screenshot, 0.2f);
    return true;
}

void ShowPrtScreenLayer::screenshot(float) {
    // Closed before the picture was taken: nothing to take.
    if (quitting) return;
    Scene* runningScene = Director::getInstance()->getRunningScene();
    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* rt =
        runningScene ? RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height)) : nullptr;
    if (!rt) {
        pictureFailed("no scene to capture");
        return;
    }
    // The frame is still hidden, so the panel itself is not in the picture.
    rt->begin();
    rt->drawNode(runningScene);
    if (!rt->end()) {
        pictureFailed("the screen could not be drawn");
        return;
    }
    // The member holds a reference, so the render texture outlives this call while its file is
    // written and until it joins the frame.
    picture = rt;
    writing = picture->saveToFileAsync(FILE_NAME, true);
    schedule(&ShowPrtScreenLayer::writeCheck, 0.0f);
}

void ShowPrtScreenLayer::writeCheck(float) {
    // A wait of zero seconds just asks for the state, so the frame loop is not held up while the
    // file is being written.
    if (!writing.valid() || writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    unschedule(&ShowPrtScreenLayer::writeCheck);
    // get() hands the result over once and leaves the future invalid, which is why the polling is
    // stopped first and isWriting() turns false here.
    const RenderTexture::SaveResult result = writing.get();
    // A panel closed meanwhile shows nothing: the bars it would send away are already back.
    if (quitting) {
        if (!result.ok) log("Screenshot not saved: %s", result.error.c_str());
        return;
    }
    if (result.ok)
        pictureSaved();
    else
        pictureFailed(result.error);
}

void ShowPrtScreenLayer::pictureSaved() {
    background->setVisible(true);
    const Size win = Director::getInstance()->getWinSize();
    const Size p = background->getContentSize();
    // The picture has the window's size, so these factors fit it to 88% of the frame's width and
    // 77% of its height: for a frame 600 wide in a window of 1200 the factor is 0.44, giving 528.
    picture->setScaleX(0.88f * p.width / win.width);
    picture->setScaleY(0.77f * p.height / win.height);
    picture->setPosition(0.5f * p.width, 0.56f * p.height);
    // Order -1 puts the picture below the menu, which is at 0, so the buttons stay on top of it.
    background->addChild(picture, -1);
    if (GameScene* scene = GameScene::getSharedScene()) scene->hindBar();
}

// Nothing to show or save: the player is told, and the panel goes.
void ShowPrtScreenLayer::pictureFailed(const std::string& reason) {
    log("Screenshot not saved: %s", reason.c_str());
    QMPlatformHandler::showToast(QMTextManager::getInstance()->getStringByName("prtscreen_failed"));
    if (!quitting) onQuit();
}

void ShowPrtScreenLayer::onSaveNative(Ref*) {
    if (quitting) return;
    QMSoundEngine::playGameEffect("sound/effect_button_in.mp3");
    // The confirmation goes up first: a platform side that learns the picture could not be
    // stored answers with its own message in its place.
    PromptLayer::showPrompt(QMTextManager::getInstance()->getStringByName("prompt_2"), PROMPT_TOUCH_CLOSE, 0.5f);
    PlatformHandler::saveScreenShot();
    onQuit();
}

void ShowPrtScreenLayer::onCloseCallback(Ref*) {
    if (quitting) return;
    onQuit();
}

void ShowPrtScreenLayer::onQuit() {
    // The state is read before the inherited call can change it, so the sound and showBar run on
    // the first close alone.
    const bool first = !quitting;
    QMExitableLayer::onQuit();
    if (!first) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    if (GameScene* scene = GameScene::getSharedScene()) scene->showBar();
}

bool ShowPrtScreenLayer::onTouchBegan(Touch* touch, Event*) {
    // During the growth touches are still claimed but close nothing, as the frame has not reached
    // its full box yet.
    if (!contentShown) return true;
    if (!quitting && !worldBox(background).containsPoint(touch->getLocation())) onQuit();
    return true;
}
