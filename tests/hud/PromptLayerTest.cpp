/*
 * Shows prompts over the fixture's empty scene, steps the clock by hand and checks when they grow,
 * close and leave. A prompt is looked up among the scene's children by its tag, so "gone" means it
 * is no longer a child. Most time checks sit a few hundredths of a second either side of the
 * expected moment, which pins the timing without relying on one exact frame. The last cases cover
 * touches reaching a layer below, the sound request and the title's place.
 */
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "widgets/PromptLayer.h"
#include "tests/hud/HudFixture.h"

#include <string>

namespace {

using namespace engine;

class PromptLayerTest : public HudFixture {
protected:
    // Counts the tagged children, because shown() returns just one and would not reveal an old
    // prompt left beside the new one.
    [[nodiscard]] int promptsOnScreen() const {
        int n = 0;
        for (Node* child : scene->getChildren()) n += child->getTag() == PromptLayer::PROMPT_TAG ? 1 : 0;
        return n;
    }
    [[nodiscard]] PromptLayer* shown() const {
        return dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
    }
};

TEST_F(PromptLayerTest, ANewPromptReplacesTheLastOneAtOnce) {
    PromptLayer* first = PromptLayer::showPrompt("first", PROMPT_TOUCH_CLOSE, 0.0f);
    ASSERT_NE(first, nullptr);
    // Keeps the first prompt alive once the scene lets go of it, so its parent and actions can
    // still be read; the release at the end balances this.
    first->retain();
    EXPECT_EQ(first->getLocalZOrder(), 10);
    // Stops inside the 0.7 s growth, so the replacement has a running action to end.
    stepSeconds(0.3);
    PromptLayer* second = PromptLayer::showPrompt("second", PROMPT_AUTO_CLOSE, 0.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getParent(), nullptr) << "removed, not animated away";
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(promptsOnScreen(), 1);
    EXPECT_EQ(shown(), second);
    EXPECT_EQ(second->label->getString(), "second");
    first->release();
}

TEST_F(PromptLayerTest, AnAutoClosePromptIgnoresTouchesAndGoesAtDelayPlusThreeAndAHalfSeconds) {
    for (double delay : {0.0, 1.0, 2.5}) {
        double elapsed = 0.0;
        // Takes times counted from the showing and steps only the difference, so calls must go
        // forward: with a delay of 1.0 the steps are 1.0, 0.76, 2.7 and 0.08 s.
        auto until = [&elapsed](double t) {
            stepSeconds(t - elapsed);
            elapsed = t;
        };
        PromptLayer* prompt = PromptLayer::showPrompt("auto", PROMPT_AUTO_CLOSE, static_cast<float>(delay));
        ASSERT_NE(prompt, nullptr);
        until(delay);
        EXPECT_EQ(prompt->getScale(), 0.0f) << "hidden during the delay " << delay;
        until(delay + 0.76);
        EXPECT_FLOAT_EQ(prompt->getScale(), 1.0f) << delay;
        tap(568, 320);
        tap(10, 10);
        until(delay + 3.46);
        EXPECT_EQ(shown(), prompt) << delay;
        until(delay + 3.54);
        EXPECT_EQ(shown(), nullptr) << delay;
    }
}

TEST_F(PromptLayerTest, ATouchClosePromptStaysUntilTouchedThenGoesHalfASecondLater) {
    PromptLayer* prompt = PromptLayer::showPrompt("touch me", PROMPT_TOUCH_CLOSE, 0.0f);
    stepSeconds(10.0);
    ASSERT_EQ(shown(), prompt);
    EXPECT_FLOAT_EQ(prompt->getScale(), 1.0f);
    tap(30, 600);
    stepSeconds(0.46);
    EXPECT_EQ(shown(), prompt);
    stepSeconds(0.06);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(PromptLayerTest, ATouchBeforeOrWhileItGrowsStillClosesItHalfASecondLater) {
    for (double touchAt : {0.2, 1.3}) {  // before the 1 s delay ends; during the 0.7 s growth
        PromptLayer* prompt = PromptLayer::showPrompt("early", PROMPT_TOUCH_CLOSE, 1.0f);
        stepSeconds(touchAt);
        tap(568, 320);
        tap(568, 320);
        stepSeconds(0.46);
        EXPECT_EQ(shown(), prompt) << touchAt;
        // For the touch at 1.3 s this is 1.76 s, past the 1.7 s at which growth would have
        // finished, so a scale below 1 shows that closing took over from growing.
        EXPECT_LT(prompt->getScale(), 1.0f) << touchAt;
        stepSeconds(0.06);
        EXPECT_EQ(shown(), nullptr) << touchAt;
        stepSeconds(2.0);
    }
}

TEST_F(PromptLayerTest, TouchesStillReachTheScreenBelow) {
    struct Counter {
        int touches = 0;
    } below;
    Layer* screen = Layer::create();
    scene->addChild(screen);
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch for this layer; the count reaches 1 only if the prompt in
    // front lets the touch through.
    listener->onTouchBegan = [&below](Touch*, Event*) {
        ++below.touches;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    PromptLayer::showPrompt("over the screen", PROMPT_TOUCH_CLOSE, 0.0f);
    stepSeconds(1.0);
    tap(568, 320);
    EXPECT_EQ(below.touches, 1);
}

TEST_F(PromptLayerTest, ShowingPlaysTheCloseSoundAndATitleSitsOnTheBox) {
    AudioEngine::getInstance()->clearRequests();
    AudioEngine::getInstance()->setRecording(true);
    PromptLayer* prompt = PromptLayer::showPrompt("level up", PROMPT_AUTO_CLOSE, 0.5f);
    prompt->addTitle("titile_levelup_en.png");
    stepSeconds(0.4);
    // At 0.4 s the 0.5 s delay is still running: the sound belongs to the prompt's appearance, not
    // to the call.
    EXPECT_TRUE(AudioEngine::getInstance()->getRequests().empty());
    stepSeconds(0.2);
    ASSERT_EQ(AudioEngine::getInstance()->getRequests().size(), 1u);
    EXPECT_EQ(AudioEngine::getInstance()->getRequests()[0].path, "sound/effect_button_out.wav");
    AudioEngine::getInstance()->setRecording(false);
    AudioEngine::getInstance()->clearRequests();

    Node* box = prompt->getChildByTag(PromptLayer::BACKGROUND_TAG);
    ASSERT_NE(box, nullptr);
    Size size = box->getContentSize();
    SpriteFrame* titleFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("titile_levelup_en.png");
    Node* title = nullptr;
    // The title is recognised by the frame it displays, and its position is relative to the box
    // that holds it.
    for (Node* child : box->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->isFrameDisplayed(titleFrame)) title = sprite;
    }
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getPositionX(), 0.5f * size.width);
    EXPECT_FLOAT_EQ(title->getPositionY(), 0.9f * size.height);
    EXPECT_FLOAT_EQ(prompt->label->getMaxLineWidth(), 0.75f * size.width);
}

}  // namespace
