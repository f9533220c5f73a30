#include "field/FloatNum.h"

#include "ccgamelibs/QMTools.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"

FloatNum* FloatNum::create(int number, float duration) {
    return engine::createAutoreleased<FloatNum>(number, duration);
}

bool FloatNum::init(int number, float duration) {
    if (!Node::init()) return false;
    engine::LabelAtlas* digits =
        engine::LabelAtlas::create(QMTools::qmIntToStr(number), "comm_res/float_nums.png", 48, 48, '0');
    engine::Sprite* times = engine::Sprite::createWithSpriteFrameName("num_x.png");
    if (!digits || !times) return false;
    digits->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
    digits->setPosition(engine::Vec2{0.0f, 0.0f});
    digits->setOpacity(255);
    addChild(digits);
    times->setAnchorPoint(engine::Vec2{1.0f, 0.5f});
    times->setPosition(engine::Vec2{-5.0f, 0.0f});
    times->setOpacity(255);
    addChild(times);
    // Fully opaque for the first half and faded over the second: a number that fades from the
    // start is half transparent most of its life and hard to read on the bright sky.
    const float hold = duration * HOLD_SHARE;
    runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(hold), engine::FadeTo::create(duration - hold, 0)),
            engine::MoveBy::create(duration, engine::Vec2{0.0f, 80.0f})),
        engine::CallFunc::create([this] { floatEndCallback(); })));
    return true;
}

void FloatNum::floatEndCallback() {
    // Removal can drop the parent's last reference while this method still runs, so the extra one
    // holds the node until release(), after which nothing may touch it.
    retain();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    release();
}
