/*
 * Shows a message box as a tagged child of the running scene and takes it away again. A new box
 * starts at scale 0 and runs a timed sequence that grows it and, for the self-closing type, later
 * shrinks it; a touch can start the shrinking too, and removal follows when that ends. The tag on
 * the scene is what tells whether a prompt exists, and both the query and the deferred callbacks
 * rely on it.
 */
#include "widgets/PromptLayer.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

PromptLayer* PromptLayer::showPrompt(const std::string& text, PROMPTTYPE type, float delay) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("PromptLayer: no running scene for \"%s\"", text.c_str());
        return nullptr;
    }
    PromptLayer* prompt = create();
    if (!prompt) return nullptr;
    prompt->setParameters(text, type, delay);
    // The new box is already built here, so a failed creation leaves the earlier prompt in place.
    // The old one goes before the new one is added because both use the same tag.
    scene->removeChildByTag(PROMPT_TAG, true);
    scene->addChild(prompt, 10, PROMPT_TAG);
    return prompt;
}

bool PromptLayer::isPromptShown() {
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    return scene && scene->getChildByTag(PROMPT_TAG);
}

void PromptLayer::runAfterPrompt(const void* owner, const std::string& key, std::function<void()> then) {
    if (!isPromptShown()) {
        then();
        return;
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->schedule(
        [scheduler, owner, key, then](float) {
            // The lookup is by tag and not by a remembered prompt, so a replacement box prolongs
            // the wait.
            if (isPromptShown()) return;
            // Unscheduling drops this timer's copy of `then`.
            std::function<void()> run = then;
            // After this only the local copy is used, as the captures may go with the timer.
            // Unscheduling before the call also lets the callback begin a new wait under the same
            // owner and key.
            scheduler->unschedule(key, owner);
            run();
        },
        owner, 0.0f, false, key);
}

bool PromptLayer::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();

    Sprite* background = Sprite::createWithSpriteFrameName("prompt_bg.png");
    Sprite* leftBird = Sprite::createWithSpriteFrameName("prompt_bird1.png");
    Sprite* rightBird = Sprite::createWithSpriteFrameName("prompt_bird0.png");
    label = Label::createWithTTF("", "fonts/font_fzcyt.ttf", 26);
    // Checked before the first use of the parts, so a missing picture or font makes init fail
    // instead of leaving a half-built box.
    if (!background || !leftBird || !rightBird || !label) return false;

    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, BACKGROUND_TAG);
    Size box = background->getContentSize();
    // Child positions are fractions of the box size; a height factor above 1 puts the birds over
    // its top edge, at 226 for a box 200 high.
    leftBird->setPosition(0.15f * box.width, 1.13f * box.height);
    background->addChild(leftBird, 1);
    rightBird->setPosition(0.75f * box.width, 1.14f * box.height);
    background->addChild(rightBird, 1);
    label->setTextColor(Color4B{92, 28, 16, 255});
    label->setMaxLineWidth(0.75f * box.width);
    label->setPosition(0.5f * box.width, 0.5f * box.height);
    background->addChild(label);

    setScale(0.0f);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBeganHandler(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void PromptLayer::setParameters(const std::string& text, PROMPTTYPE promptType, float delay) {
    label->setString(text);
    type = promptType;
    // Drops the sequence of an earlier call, so that its old timing cannot show or close the box
    // with the new text.
    stopActionByTag(SHOW_ACTION_TAG);
    Action* sequence = nullptr;
    if (type == PROMPT_AUTO_CLOSE) {
        // The growth runs beside this sequence, so the 3 s include it: with a delay of 1 s the box
        // starts growing at 1 s, is full size at 1.7 s and starts shrinking at 4 s.
        sequence = Sequence::create(DelayTime::create(delay), CallFunc::create([this] { showLayer(); }),
                                    DelayTime::create(3.0f), CallFunc::create([this] { hideLayer(); }));
    } else {
        sequence = Sequence::create(DelayTime::create(delay), CallFunc::create([this] { showLayer(); }));
    }
    sequence->setTag(SHOW_ACTION_TAG);
    runAction(sequence);
}

void PromptLayer::addTitle(const std::string& frameName) {
    Node* background = getChildByTag(BACKGROUND_TAG);
    Sprite* title = Sprite::createWithSpriteFrameName(frameName);
    if (!background || !title) return;
    Size box = background->getContentSize();
    title->setPosition(0.5f * box.width, 0.9f * box.height);
    background->addChild(title);
}

void PromptLayer::showLayer() {
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    runAction(EaseBackOut::create(ScaleTo::create(0.7f, 1.0f)));
}

void PromptLayer::hideLayer() {
    if (hiding) return;
    // The flag is set once and not cleared, so a touch during an automatic close cannot restart
    // the shrinking.
    hiding = true;
    // A box touched before or while it grows shrinks from where it is, and never grows again.
    stopAllActions();
    // The box stays in the scene for the 0.5 s of shrinking, so it still counts as shown and
    // waiting callbacks hold until it is removed.
    runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)),
                               CallFunc::create([this] { hideEndHandle(); })));
}

void PromptLayer::hideEndHandle() { removeFromParentAndCleanup(true); }

bool PromptLayer::onTouchBeganHandler(Touch*, Event*) {
    if (type == PROMPT_TOUCH_CLOSE) hideLayer();
    return true;
}
