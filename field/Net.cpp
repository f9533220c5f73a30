/*
 * Runs a net through its life with timed actions that end in flags the field polls. init()
 * prepares a hidden picture and opens it at once or after a delay. A catching net passes from
 * opening to its catch flag, then to the fade and the removal flag; any other net becomes
 * removable as soon as it is open.
 */
#include "field/Net.h"

#include "field/ParticleBijo.h"
#include "field/ParticleParams.h"
#include "field/WeaponTable.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTools.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

Net* Net::create(int kind, int level, bool catching, float delay) {
    return engine::createAutoreleased<Net>(kind, level, catching, delay);
}

bool Net::init(int netKind, int netLevel, bool catches, float delay) {
    if (!Node::init()) return false;
    kind = netKind;
    level = netLevel;
    catching = catches;
    engine::Sprite* picture =
        engine::Sprite::createWithSpriteFrameName(QMTools::getFormattedString("net_%d_%d.png", kind, level));
    if (!picture) return false;
    sprite = picture;
    addChild(sprite);
    netPower = WeaponTable::netPower(kind, level);
    // Scale 0 keeps the net out of sight through the delay and is where the opening starts from.
    sprite->setScale(0.0f);
    if (delay > 0.0f) {
        runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           engine::CallFunc::create([this] { activeCallback(); })));
    } else {
        // Without a delay the net opens inside init(), so the sound has been requested before
        // create() returns.
        activeCallback();
    }
    return true;
}

Net::~Net() = default;

void Net::activeCallback() {
    QMSoundEngine::playGameEffect("sound/effect_hit.mp3");
    opened = true;
    auto* open = engine::EaseBackOut::create(engine::ScaleTo::create(OPEN_SECONDS, 1.0f));
    // With no delay, a catching net raises `catchReady` at 0.1 s and `canRemove` at 0.6 s;
    // otherwise `canRemove` comes at 0.1 s and `catchReady` stays false.
    if (catching) {
        sprite->runAction(engine::Sequence::create(open, engine::CallFunc::create([this] { animCallback(); }),
                                                   engine::FadeOut::create(FADE_SECONDS),
                                                   engine::CallFunc::create([this] { fadeOutCallback(); })));
    } else {
        sprite->runAction(engine::Sequence::create(open, engine::CallFunc::create([this] { fadeOutCallback(); })));
    }

    // Added to the node, not the sprite, so the opening scale does not shrink the stars.
    if (ParticleBijo* burst = createBurst<ParticleBijo>("comm_res/star3.png", engine::Vec2{0.0f, 0.0f}))
        addChild(burst);
}

void Net::animCallback() { catchReady = true; }

void Net::fadeOutCallback() { canRemove = true; }

engine::Size Net::getContentSize() const { return sprite->getContentSize(); }
