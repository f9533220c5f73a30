/*
 * Strikes birds around a point and shows the matching ball there, both driven by a table row
 * picked by kind. Creation loads the row's frames, takes its radius and starts a delay timer that
 * leads to startEffect. The picture's last action, or a missing picture, ends in
 * skillEffectEndCallback, which closes the effect for further attacks. attackMonster runs apart
 * from that chain, so its caller need not wait for the delay.
 */
#include "field/SkillEffect.h"

#include "field/AnimalItem.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTools.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace {

struct EffectKind {
    const char* sheet;      // added to the frame cache at creation
    const char* animation;  // frames "<animation>_%d.png"
    int frames;
    int32_t radius;
    const char* sound;
    const char* picture;  // released from the texture cache when the effect goes
};

// Indexed by kind. The empty rows have radius 0 and no animation, so such an effect reaches no
// bird and ends as soon as its delay is over.
constexpr EffectKind EFFECT_KINDS[5] = {
    {nullptr, nullptr, 0, 0, nullptr, nullptr},
    {"comm_res/ice_effect.plist", "ice_effect", 9, 180, "sound/effect_iceball.mp3", "comm_res/ice_effect.png"},
    {"comm_res/fire_effect.plist", "fire_effect", 8, 180, "sound/effect_fireball.wav", "comm_res/fire_effect.png"},
    {nullptr, nullptr, 0, 0, nullptr, nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr},
};

const EffectKind& effectKind(int kind) {
    static constexpr EffectKind none{nullptr, nullptr, 0, 0, nullptr, nullptr};
    // A kind outside the table gets an empty row instead of reading past the array, so callers
    // test the row's pointers and not the kind.
    return kind >= 0 && kind < 5 ? EFFECT_KINDS[kind] : none;
}

}  // namespace

SkillEffect* SkillEffect::create(int kind, int x, int y, float delay, float frameFactor) {
    return engine::createAutoreleased<SkillEffect>(kind, x, y, delay, frameFactor);
}

bool SkillEffect::init(int effectKindIndex, int centreX, int centreY, float delay, float factor) {
    if (!Node::init()) return false;
    finished = false;
    spent = false;
    kind = effectKindIndex;
    x = centreX;
    y = centreY;
    frameFactor = factor;
    const EffectKind& entry = effectKind(kind);
    if (entry.sheet) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry.sheet);
    effectRange = entry.radius;
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { startEffect(); })));
    return true;
}

SkillEffect::~SkillEffect() {
    const EffectKind& entry = effectKind(kind);
    if (entry.picture) engine::TextureCache::getInstance()->removeTextureForKey(entry.picture);
}

// A call doesn't use the effect up: until the end callback sets spent, another call strikes the
// birds in range again.
void SkillEffect::attackMonster(const std::vector<AnimalItem*>& birds) {
    if (spent) return;
    for (AnimalItem* bird : birds) {
        const engine::Vec2& p = bird->getPosition();
        double dx = static_cast<double>(p.x) - x;
        double dy = static_cast<double>(p.y) - y;
        // Truncated before the comparison: 179.9 units away is inside a radius of 180.
        auto distance = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
        // With radius 0 this skips all birds, because a distance is at least 0. That is why the
        // else branch below is reached for kind 2 alone.
        if (distance >= effectRange) continue;
        if (kind == 1) {
            bird->iceAttack();
        } else {
            bird->fireAttack();
        }
    }
}

void SkillEffect::startEffect() {
    const EffectKind& entry = effectKind(kind);
    if (!entry.animation) {
        skillEffectEndCallback();
        return;
    }
    QMSoundEngine::playGameEffect(entry.sound);
    engine::Sprite* ball =
        engine::Sprite::createWithSpriteFrameName(QMTools::getFormattedString("%s_0.png", entry.animation));
    if (!ball) {
        skillEffectEndCallback();
        return;
    }
    float halfWidth = ball->getContentSize().width / 2.0f;
    // Scales the ball so that half its width equals the radius: a frame 200 wide has a half width
    // of 100 and gets scale 1.8 for radius 180. A frame without width keeps its scale, which
    // avoids a division by zero.
    if (halfWidth > 0.0f) ball->setScale(static_cast<float>(effectRange) / halfWidth);
    addChild(ball);
    setPosition(static_cast<float>(x), static_cast<float>(y));
    std::vector<engine::FiniteTimeAction*> steps;
    // At frameFactor 1 a frame lasts 0.1 s, so the 9 ice frames take 0.9 s and the fade ends 2.9 s
    // after the start. Without an animation the ball just fades, and the end callback still runs.
    if (engine::Animation* animation =
            QMAnimationManager::getAnimationByName(entry.animation, entry.frames, frameFactor * 0.1f)) {
        steps.push_back(engine::Animate::create(animation));
    }
    steps.push_back(engine::FadeOut::create(2.0f));
    steps.push_back(engine::CallFunc::create([this] { skillEffectEndCallback(); }));
    ball->runAction(engine::Sequence::create(steps));
}

void SkillEffect::skillEffectEndCallback() {
    finished = true;
    spent = true;
}
