/*
 * Plays a coin's way from a catch to the gold counter and pays out when it lands. init works out
 * the flight time and queues wait, flight and flyEndCallback as one sequence on the node. The
 * payout hangs on that last step, so the sequence has to run to its end for gold and power to
 * change.
 */
#include "field/FlyCoin.h"

#include "field/ParticleGold.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "progression/GameData.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"

#include <cmath>

FlyCoin* FlyCoin::create(const engine::Vec2& position, int value, bool noCredit) {
    return engine::createAutoreleased<FlyCoin>(position, value, noCredit);
}

engine::Vec2 FlyCoin::getTarget() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // Fractions of the window: 1024 x 768 puts the target at about (120, 50).
    return engine::Vec2{win.width * 0.1171875f, win.height * 0.065104164f};
}

bool FlyCoin::init(const engine::Vec2& start, int coinValue, bool withoutCredit) {
    if (!Node::init()) return false;
    arrived = false;
    value = coinValue;
    noCredit = withoutCredit;
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("gold_0.png");
    if (!picture) return false;
    sprite = picture;
    addChild(sprite);
    // Without the animation the coin still flies, showing the still first picture.
    if (engine::Animation* spin = QMAnimationManager::getAnimationByName("gold", 5, 0.1f)) {
        sprite->runAction(engine::RepeatForever::create(engine::Animate::create(spin)));
    }

    engine::Vec2 target = getTarget();
    double dx = static_cast<double>(target.x) - start.x;
    double dy = static_cast<double>(target.y) - start.y;
    // Time follows distance, so near and far coins fly at the same pace: 300 across and 400 down
    // is 500 units, 0.5 s, and the coin lands 1.5 s after it starts.
    auto flight = static_cast<float>(std::sqrt(dx * dx + dy * dy) / FLIGHT_SPEED);
    setPosition(start);
    runAction(engine::Sequence::create(engine::DelayTime::create(WAIT_SECONDS), engine::MoveTo::create(flight, target),
                                       engine::CallFunc::create([this] { flyEndCallback(); })));

    if (ParticleGold* trail = ParticleGold::createTrail()) addChild(trail);
    return true;
}

FlyCoin::~FlyCoin() = default;

void FlyCoin::flyEndCallback() {
    QMSoundEngine::playGameEffect("sound/effect_gettingcoin.mp3");
    arrived = true;
    // The coin may go with its removal: keep what the credit needs first.
    const int32_t credit = value;
    const bool credits = !noCredit;
    // Removal with clean-up drops the parent's reference and ends the sequence this call runs in;
    // the extra reference keeps the coin valid until release.
    retain();
    removeFromParentAndCleanup(true);
    if (credits) {
        GameData* data = GameData::shareData();
        data->power = GameData::saturatingAdd(data->power, credit);
        data->addMoney(credit);
    }
    release();
}
