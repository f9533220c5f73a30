/*
 * Shows one prop's count, takes its touches and runs its cooldown. An instant prop calls its start
 * callback and begins the cooldown as soon as it is touched; an aimed one shows a range circle
 * that follows the finger, and acts on the field when the finger lifts. Either way beginCooldown
 * uses up one prop, and timeEndCallback frees the button when the shade has run down. The count
 * itself lives in GameData, and refresh copies it to the label, the icon and the empty flag.
 */
#include "hud/SkillButton.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "progression/GameData.h"

#include <string>

using namespace engine;

SkillButton* SkillButton::create(int index) { return engine::createAutoreleased<SkillButton>(index); }

SkillButton::~SkillButton() = default;

bool SkillButton::init(int kind) {
    // The kind is checked before it is stored, because it later indexes the count, duration and
    // radius tables without further tests.
    if (!Node::init() || kind < 0 || kind >= PROP_KINDS) return false;
    index = kind;
    // Kind 2, for example, looks up btn_prop_2_nor.png and btn_prop_2_dis.png.
    const std::string name = "btn_prop_" + std::to_string(index);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    normalFrame = frames->getSpriteFrameByName(name + "_nor.png");
    disabledFrame = frames->getSpriteFrameByName(name + "_dis.png");
    if (!normalFrame || !disabledFrame) {
        normalFrame = disabledFrame = nullptr;
        return false;
    }
    icon = Sprite::createWithSpriteFrame(normalFrame);
    Sprite* shade = Sprite::createWithSpriteFrameName("btn_prop_bg.png");
    if (!icon || !shade) return false;
    addChild(icon);

    cooldownShade = ProgressTimer::create(shade);
    if (!cooldownShade) return false;
    cooldownShade->setType(ProgressTimer::Type::RADIAL);
    // At 0 percent no shade shows; beginCooldown fills it and lets it run down.
    cooldownShade->setPercentage(0.0f);
    addChild(cooldownShade, 1);

    const Size size = icon->getContentSize();
    // Centred on the node's origin, as the icon is: an icon 80 by 80 takes touches from -40 to 40
    // both ways.
    touchRect = Rect(-size.width / 2, -size.height / 2, size.width, size.height);

    countLabel = Label::createWithTTF("", "fonts/font_fzcyt.ttf", 30);
    if (!countLabel) return false;
    countLabel->setTextColor(Color4B{255, 245, 93, 255});
    countLabel->enableOutline(Color4B{111, 38, 18, 255}, 1);
    // Anchored at its lower right corner, so a longer number grows to the left and stays on the
    // icon.
    countLabel->setAnchorPoint(Vec2(1.0f, 0.0f));
    countLabel->setPosition(size.width / 2, -size.height / 2);
    addChild(countLabel, COUNT_Z);
    refresh();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBeganHandle(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMovedHandle(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEndedHandle(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelledHandle(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void SkillButton::onEnter() {
    Node::onEnter();
    // Data changes are listened for between onEnter and onExit, so init calls refresh itself for
    // the first picture.
    dataListener.start();
}

void SkillButton::onExit() {
    dataListener.stop();
    Node::onExit();
}

// Without a target or a callback the prop has no start effect, but it is still used up and cools
// down.
void SkillButton::setStartCallback(Ref* target, PropCallback callback) {
    startTarget = target;
    startCallback = callback;
}

void SkillButton::setEndCallback(Ref* target, PropCallback callback) {
    endTarget = target;
    endCallback = callback;
}

void SkillButton::setCount(int n) {
    if (countLabel) countLabel->setString(std::to_string(n));
}

// A count below 1 marks the button empty, which swaps in the disabled picture and makes
// onTouchBeganHandle refuse touches.
void SkillButton::refresh() {
    const int count = GameData::shareData()->propCount[static_cast<size_t>(index)];
    setCount(count);
    empty = count < 1;
    if (icon) icon->setSpriteFrame(empty ? disabledFrame : normalFrame);
}

bool SkillButton::onTouchBeganHandle(Touch* touch, Event*) {
    // Returning false leaves the touch to whatever lies beneath. The touching flag also keeps a
    // second finger from starting another use while the first is down.
    if (touching || coolingDown || empty) return false;
    // In the button's own space, so the test stays right while the bar slides or the column
    // grows; a button folded to scale 0 contains no point at all.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    touching = touchRect.containsPoint(local);
    if (!touching) return false;
    if (isAimed()) {
        if (!rangeCircle) {
            rangeCircle = Sprite::createWithSpriteFrameName("skill_effect_range.png");
            // Without the circle's picture the touch is still taken, but lifting the finger then
            // throws nothing and uses up nothing.
            if (!rangeCircle) return true;
            const float half = rangeCircle->getContentSize().width / 2;
            // Scales the circle so that its radius equals the prop's reach: a picture 200 wide has
            // a half of 100, so a reach of 150 gives a scale of 1.5. The test avoids a division by
            // zero.
            if (half > 0.0f) rangeCircle->setScale(AIM_RADIUS[static_cast<size_t>(index)] / half);
            rangeCircle->setPosition(local);
            rangeCircle->runAction(RepeatForever::create(RotateBy::create(4.0f, 360.0f)));
            addChild(rangeCircle);
        }
        return true;
    }
    QMSoundEngine::playGameEffect("sound/effect_button_in.mp3");
    retain();  // the start callback may take the button out of the scene
    if (startTarget && startCallback) (startTarget->*startCallback)(this);
    // Comes after the start callback, which therefore still sees the count from before this use.
    beginCooldown();
    release();
    return true;
}

void SkillButton::onTouchMovedHandle(Touch* touch, Event*) {
    if (!isAimed() || !touching || !rangeCircle) return;
    // The circle is a child of the button, so the finger's world point is turned into the button's
    // space.
    rangeCircle->setPosition(convertToNodeSpace(touch->getLocation()));
}

void SkillButton::onTouchEndedHandle(Touch* touch, Event*) {
    // The circle's presence marks an aim in progress. For an instant prop there is none, and only
    // the touching flag is cleared.
    if (isAimed() && rangeCircle) {
        removeRangeCircle();
        // The field lies at the origin, so the world point is the field point.
        if (GameScene* scene = GameScene::getSharedScene()) scene->addAEffect(index, touch->getLocation());
        beginCooldown();
    }
    touching = false;
}

void SkillButton::onTouchCancelledHandle(Touch*, Event*) {
    // An aiming touch that is taken away throws nothing; an instant prop stays used.
    removeRangeCircle();
    touching = false;
}

void SkillButton::removeRangeCircle() {
    if (!rangeCircle) return;
    rangeCircle->removeFromParentAndCleanup(true);
    // Set to null so that the next aim builds a new circle and a lift without an aim does nothing.
    rangeCircle = nullptr;
}

void SkillButton::beginCooldown() {
    coolingDown = true;
    if (cooldownShade) {
        // An earlier run is stopped together with its end call, which would otherwise free the
        // button too soon.
        cooldownShade->stopActionByTag(COOLDOWN_ACTION_TAG);
        Action* run = Sequence::create(ProgressFromTo::create(DURATION[static_cast<size_t>(index)], 100.0f, 0.0f),
                                       CallFunc::create([this]() { timeEndCallback(); }));
        run->setTag(COOLDOWN_ACTION_TAG);
        cooldownShade->runAction(run);
    }
    GameData* data = GameData::shareData();
    // A reference, so the decrement changes the record itself. The count stops at 0.
    int32_t& count = data->propCount[static_cast<size_t>(index)];
    if (count > 0) --count;
    // Announces the new count. When the last prop goes from 1 to 0, refresh marks the button
    // empty, so it stays closed after the cooldown too.
    data->dataChanged();
}

void SkillButton::timeEndCallback() {
    // Cleared before the end callback, which thus finds the button already free.
    coolingDown = false;
    if (endTarget && endCallback) (endTarget->*endCallback)(this);
}

void SkillButton::datachangeHandler() { refresh(); }
