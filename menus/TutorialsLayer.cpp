/*
 * Runs a scripted lesson on a copy of the hunt's screen, as a state machine over step. init builds
 * the pieces and tags the explained ones with their step's number, so nextStep can find, raise and
 * point at the current one. Touches advance the script, work the step's element or fire the
 * cannon. In steps 5 to 9 progress goes from 0 (waiting for the player) through 1 (armed) to 2 or
 * more (goal met): the field rules raise it and gameLoop moves on. The prop menu and the fan
 * advance through callbacks at the end of their animations.
 */
#include "menus/TutorialsLayer.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "field/AnimalItem.h"
#include "field/BirdKinds.h"
#include "field/Bullet.h"
#include "field/FieldRandom.h"
#include "field/FloatNum.h"
#include "field/FlyCoin.h"
#include "field/Light.h"
#include "field/Net.h"
#include "field/ParticleChangeWeapon.h"
#include "field/ParticleParams.h"
#include "field/SkillEffect.h"
#include "hud/GameTopLayer.h"
#include "hud/TipsLayer.h"
#include "progression/TaskLayer.h"
#include "shell/GameLogic.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

using namespace engine;

namespace {

// Elements rest at 5 and the current step's one is raised to 7, which lifts it above the guide's
// shade at 6.
constexpr int ELEMENT_Z = 5;
constexpr int RAISED_Z = 7;
// A fraction of the window height. The cannon, its flash and the centre of the fan all use it, so
// they stay together when it changes.
constexpr float CANNON_Y = 0.065f;
constexpr const char* FONT = "fonts/font_fzcyt.ttf";

Sprite* frame(const std::string& name) { return Sprite::createWithSpriteFrameName(name); }

// Zero when the frame is not in the cache, so callers can calculate with the result without a null
// check.
Size frameSize(const char* name) {
    SpriteFrame* picture = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return picture ? picture->getOriginalSize() : Size::ZERO;
}

// A frame animation of `count` frames, or a wait of the same length when they are missing.
FiniteTimeAction* frames(const std::string& name, int count, float delay, bool restore) {
    Animation* animation = QMAnimationManager::getAnimationByName(name.c_str(), count, delay);
    if (animation && !animation->getFrames().empty()) {
        animation->setRestoreOriginalFrame(restore);
        return Animate::create(animation);
    }
    // With 12 frames at 0.12 s this waits 1.44 s, so a callback placed after it in a sequence
    // still comes at the same time.
    return DelayTime::create(static_cast<float>(count) * delay);
}

}  // namespace

TutorialsLayer::TutorialsLayer() = default;

TutorialsLayer::~TutorialsLayer() = default;

// Fails when a needed picture or node is missing; decorations such as the background, the guide
// and the exit label are left out instead.
bool TutorialsLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // Measured from the window's centre. In a 1024 by 768 window it is 768, while a corner is 640
    // away, so a bird is well out of sight before it is dropped.
    escapeRadius = 0.75f * win.width;
    // The field of the hunt with the tutorial's own rules: every net and beam catches what it
    // covers, catches pay nothing and only feed the step's goal.
    FieldStep::Rules rules;
    rules.netCovers = [this](AnimalItem* bird, Net*) {
        catchForTheGoal(bird);
        // progress is above 0 only once the step's prop has been tapped, so nets of ordinary shots
        // fired before that do not complete the step.
        if (step == 9 && progress > 0) progress += 1;
    };
    rules.beamStrikes = [this](AnimalItem* bird) {
        catchForTheGoal(bird);
        if (step == 8 && progress > 0) progress += 1;
    };
    // The net storm ends when its last net is gone, caught or not.
    rules.afterNets = [this] {
        // Without this a storm that catches nothing would leave progress at 1 and the script
        // stuck. It may add more than once, which does no harm because gameLoop only asks for 2 or
        // more.
        if (step == 9 && nets.empty() && progress > 0) progress += 1;
    };
    rules.birdStays = [this](AnimalItem* bird) {
        // dragging outlives the release of the finger: it stays set until a bird shows the effect,
        // and clearing it here makes one throw count once however many birds are hit. Clearing
        // aiming as well means that the release of a drag still under way is ignored and cannot
        // put progress back to 1.
        if (dragging && ((step == 6 && bird->isFrozen) || (step == 7 && bird->isBurning))) {
            dragging = false;
            aiming = false;
            progress += 1;
        }
    };
    rules.moveBeforeLeaving = false;
    // Its own boxes: both centred, a net's and a bird's at 0.8 of their sizes, a shot's and a
    // bird's at 0.4.
    rules.boxes = {.net = 0.8f, .birdUnderNet = 0.8f, .shot = 0.4f, .birdUnderShot = 0.4f, .birdBoxHangs = false};
    fieldStep.setRules(std::move(rules));

    if (Sprite* background = Sprite::create("imgs/game_bg_0.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background, -1);
    }
    if (!buildTopBar() || !buildBottomBar() || !buildFan()) return false;

    if (Sprite* guide = frame("help_birds.png")) {
        guide->setPosition(win.width / 2, win.height / 2);
        guide->setVisible(false);
        addChild(guide, ELEMENT_Z, GUIDE_STEP);
    }

    MenuItemSprite* exitItem = MenuItemSprite::create(frame("teach_btn_bg_nor.png"), frame("teach_btn_bg_dow.png"),
                                                      [this](Ref* sender) { onExitCallback(sender); });
    if (!exitItem) return false;
    if (Sprite* label = frame(QMTextManager::getInstance()->getLocalImg("btn_str_exit.png"))) {
        const Size size = exitItem->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        exitItem->addChild(label);
    }
    exitItem->setPosition(0.1f * win.width, 0.8f * win.height);
    Menu* exitMenu = Menu::create(exitItem);
    if (!exitMenu) return false;
    exitMenu->setPosition(0.0f, 0.0f);
    // The same height as a raised element, so the exit stays above the guide's shade at 6.
    addChild(exitMenu, 7);

    tips = TipsLayer::create();
    if (!tips) return false;
    addChild(tips, 6);

    rangeMarker = frame("skill_effect_range.png");
    if (!rangeMarker) return false;
    rangeMarker->setVisible(false);
    addChild(rangeMarker, 7);

    if (!buildHint()) return false;

    // This first call creates the cannon and leaves it null when its picture is missing, so the
    // check and the tag must come after it.
    setWeapon(0, 2);
    if (!cannon) return false;
    // Makes the cannon the element of step 14, found by getStepElement like the tagged sprites.
    cannon->setTag(14);
    handTouchTips(Vec2(win.width / 2, win.height / 2), "help_tips_touch_next");

    std::srand(static_cast<unsigned>(QMTools::qmGetMillisecond() / 1000));
    QMSoundEngine::playBGM("sound/bgm_map.mp3", true);

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBeganHandle(t, e); };
    touches->onTouchMoved = [this](Touch* t, Event* e) { onTouchMovedHandle(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEndedHandle(t, e); };
    touches->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelledHandle(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* e) { onKeyReleasedHandler(key, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Builds the elements of steps 0 to 9. The tag given to addChild is the step number, so changing a
// tag or the order of the script means changing both, along with the cases in nextStep,
// touchHandleByIndex and the touch handler.
bool TutorialsLayer::buildTopBar() {
    const Size win = Director::getInstance()->getWinSize();
    // Every piece where the hunt has it: the level panel top left, the clock and the camera
    // toward the right, the prop button in the corner, the task and egg buttons on the left.
    const float top = GameTopLayer::BAR_Y * win.height;

    Sprite* camera = frame("btn_camera_nor.png");
    Sprite* clock = frame("clock.png");
    Sprite* levelBar = frame("level_bar_bg.png");
    Sprite* egg = frame("btn_egg_nor.png");
    Sprite* prop = frame("btn_prop_nor.png");
    // All five are checked before the first is added, since each is the element of a step; the
    // labels and the task button may be absent.
    if (!camera || !clock || !levelBar || !egg || !prop) return false;
    camera->setPosition(GameTopLayer::CAMERA_X * win.width, top);
    addChild(camera, ELEMENT_Z, 0);

    clock->setPosition(GameTopLayer::CLOCK_X * win.width, top);
    if (LabelAtlas* seconds = LabelAtlas::create("60", "comm_res/time_num.png", 24, 32, '0')) {
        seconds->setAnchorPoint(Vec2(0.5f, 0.5f));
        seconds->setPosition(0.5f * clock->getContentSize().width, 0.48f * clock->getContentSize().height);
        clock->addChild(seconds);
    }
    addChild(clock, ELEMENT_Z, 1);

    // The hunt's panel starts at the left edge; the copy is centred on the same box so that
    // its position is the middle the tip points at.
    const Size bar = levelBar->getContentSize();
    levelBar->setPosition(bar.width / 2, top);
    if (Sprite* fillPicture = frame("level_bar.png")) {
        if (ProgressTimer* fill = ProgressTimer::create(fillPicture)) {
            fill->setType(ProgressTimer::Type::BAR);
            // The midpoint at the left edge and a change rate of (1, 0) make the bar fill from
            // left to right at full height; here it stands half full.
            fill->setMidpoint(Vec2(0.0f, 0.5f));
            fill->setBarChangeRate(Vec2(1.0f, 0.0f));
            fill->setPercentage(50.0f);
            fill->setAnchorPoint(Vec2(0.0f, 0.5f));
            // Offsets inside the panel are written as pixels of a 426 by 94 picture divided by
            // that size, so they scale with the real one: at 426 wide the fill's left edge is at
            // 193, at 213 wide it is at 96.5.
            fill->setPosition(193.0f / 426.0f * bar.width, 0.515f * bar.height);
            levelBar->addChild(fill);
        }
    }
    const Color4B textColor{215, 255, 255, 255};
    const Color4B outline{7, 41, 99, 255};
    if (Label* number = Label::createWithTTF("01", FONT, 26)) {
        number->setTextColor(textColor);
        number->enableOutline(outline, 1);
        number->setPosition(42.0f / 426.0f * bar.width, 39.0f / 94.0f * bar.height);
        levelBar->addChild(number);
    }
    if (Label* rank = Label::createWithTTF(QMTextManager::getInstance()->getStringByName("level_title_0"), FONT, 26)) {
        rank->setTextColor(textColor);
        rank->enableOutline(outline, 1);
        rank->setScale(0.8f);
        rank->setPosition(135.0f / 426.0f * bar.width, 0.52f * bar.height);
        levelBar->addChild(rank);
    }
    addChild(levelBar, ELEMENT_Z, 2);

    egg->setPosition(TaskLayer::EDGE_X * win.width, TaskLayer::EGG_BUTTON_Y * win.height);
    addChild(egg, ELEMENT_Z, 3);
    prop->setPosition(GameTopLayer::PROP_X * win.width, top);
    addChild(prop, ELEMENT_Z, 4);
    // The task button has no step of its own; it is drawn so that the copy looks like the hunt.
    if (Sprite* task = frame("task_btn.png")) {
        task->setPosition(TaskLayer::EDGE_X * win.width, TaskLayer::TASK_BUTTON_Y * win.height);
        task->setScale(TaskLayer::MARKER_SCALE);
        addChild(task, ELEMENT_Z);
    }

    // An even column, each button 0.125 of the height below the last.
    const float columnY[5] = {0.9375f, 0.8125f, 0.6875f, 0.5625f, 0.4375f};
    for (int k = 0; k < 5; ++k) {
        Sprite* button = frame("btn_prop_" + std::to_string(k) + "_nor.png");
        if (!button) return false;
        button->setPosition(GameTopLayer::PROP_X * win.width, columnY[k] * win.height);
        // Scale 0 keeps the button out of sight until step 4 opens the menu and scales it up to 1.
        button->setScale(0.0f);
        addChild(button, ELEMENT_Z, 5 + k);
    }
    return true;
}

// Builds the elements of steps 10 to 13 and 16. The pause button and the back of the power bar get
// no tag because no step points at them.
bool TutorialsLayer::buildBottomBar() {
    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* bar = Sprite::create("imgs/game_bottom_bar.png")) {
        bar->setAnchorPoint(Vec2(0.5f, 0.0f));
        bar->setPosition(win.width / 2, 0.0f);
        addChild(bar);
    }
    const float low = 0.0391f * win.height;
    Sprite* gold = frame("btn_gold_nor.png");
    Sprite* reduce = frame("btn_reduce_nor.png");
    Sprite* plus = frame("btn_plus_nor.png");
    Sprite* pause = frame("btn_pause_nor.png");
    Sprite* powerBack = frame("power_bar_bg.png");
    Sprite* powerFill = frame("power_bg.png");
    if (!gold || !reduce || !plus || !pause || !powerBack || !powerFill) return false;
    gold->setPosition(0.0732f * win.width, 0.0651f * win.height);
    addChild(gold, ELEMENT_Z, 10);

    // Seven boxes leftward from the ones digit at 0.3242 w, as in the hunt; the node spans them
    // and sits on their middle, so that the tip points at the whole counter.
    const Size box = frameSize("gold_num_bg.png");
    const float pitch = 0.83f * box.width;
    Node* counter = Node::create();
    // With a box 40 wide the pitch is 33.2 and the node 239.2 wide. The ones box is centred 20
    // from the right end, at 219.2, which is 99.6 or three pitches right of the middle at 119.6;
    // moving the node three pitches left therefore puts that box at 0.3242 of the window width.
    counter->setContentSize(Size(6.0f * pitch + box.width, box.height));
    counter->setAnchorPoint(Vec2(0.5f, 0.5f));
    counter->setPosition(0.3242f * win.width - 3.0f * pitch, low);
    for (int k = 0; k < 7; ++k) {
        Sprite* slot = frame("gold_num_bg.png");
        if (!slot) return false;
        // k counts from the ones box at the right end, so each further box lies one pitch to the
        // left.
        slot->setPosition(
            counter->getContentSize().width - slot->getContentSize().width / 2 - pitch * static_cast<float>(k),
            slot->getContentSize().height / 2);
        counter->addChild(slot);
        if (LabelAtlas* digit = LabelAtlas::create("9", "comm_res/game_gold_num.png", 36, 46, '0')) {
            digit->setAnchorPoint(Vec2(0.5f, 0.5f));
            digit->setPosition(slot->getPosition());
            counter->addChild(digit);
        }
    }
    addChild(counter, ELEMENT_Z, 11);

    reduce->setPosition(0.3828f * win.width, low);
    addChild(reduce, ELEMENT_Z, 12);
    plus->setPosition(0.6172f * win.width, low);
    addChild(plus, ELEMENT_Z, 13);
    pause->setPosition(0.9248f * win.width, 0.0651f * win.height);
    addChild(pause, ELEMENT_Z);

    powerBack->setPosition(0.7617f * win.width, low);
    addChild(powerBack, ELEMENT_Z);
    ProgressTimer* power = ProgressTimer::create(powerFill);
    if (!power) return false;
    power->setType(ProgressTimer::Type::BAR);
    power->setMidpoint(Vec2(0.0f, 0.5f));
    power->setBarChangeRate(Vec2(1.0f, 0.0f));
    power->setPercentage(50.0f);
    power->setPosition(0.7617f * win.width, low);
    // The fill carries the tag, so the tip of step 16 and the raising to the front apply to it and
    // not to its back.
    addChild(power, ELEMENT_Z, 16);
    return true;
}

// Prepares the five weapon buttons folded away: invisible, at scale 0 and at the bottom centre.
// showWeaponBtn opens them from there, finding each by its entry in FAN_TAGS.
bool TutorialsLayer::buildFan() {
    const Size win = Director::getInstance()->getWinSize();
    for (int k = 0; k < 5; ++k) {
        Sprite* button = frame("btn_weapon_exchange_nor.png");
        if (!button) return false;
        if (Sprite* icon = frame("weapon_icon_" + std::to_string(k) + ".png")) {
            icon->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
            button->addChild(icon);
        }
        button->setVisible(false);
        button->setScale(0.0f);
        button->setPosition(win.width / 2, 0.0f);
        addChild(button, 6, FAN_TAGS[k]);
    }
    return true;
}

// The hint is a bare node whose three parts are looked up by tag later, so handTouchTips and
// getHintBox rely on the tags set here. Moving the node moves all parts together.
bool TutorialsLayer::buildHint() {
    hint = Node::create();
    Sprite* circle = frame("circle.png");
    Sprite* hand = frame("hand.png");
    // Centred under the hand, with a dark outline that reads on the bright sky too.
    Label* text = Label::createWithTTF("", FONT, 24, Size::ZERO, TextHAlignment::CENTER);
    if (!hint || !circle || !hand || !text) return false;
    hint->addChild(circle, 0, CIRCLE_TAG);
    // This anchor puts the point 20 % across and 78 % up the hand picture on the hint's origin,
    // which is the spot being pointed at.
    hand->setAnchorPoint(Vec2(0.2f, 0.78f));
    hint->addChild(hand, 1, HAND_TAG);
    text->enableOutline(Color4B{7, 41, 99, 255}, 2);
    text->setPosition(0.0f, -hand->getContentSize().height);
    hint->addChild(text, 1, HINT_LABEL_TAG);
    addChild(hint, 8);
    return true;
}

void TutorialsLayer::onEnter() {
    Layer::onEnter();
    // 20 ticks a second. The tick counts in gameLoop are based on this interval, so changing it
    // changes the pace of the birds and of the script.
    schedule(&TutorialsLayer::gameLoop, 0.05f);
}

void TutorialsLayer::onExit() {
    unschedule(&TutorialsLayer::gameLoop);
    Layer::onExit();
}

// A negative index, as before the first step, yields null instead of a search by tag. Null is also
// the answer for a step without an element, so callers check for it.
Node* TutorialsLayer::getStepElement(int index) const { return index >= 0 ? getChildByTag(index) : nullptr; }

// Takes the position as the centre and ignores scale, so it suits elements with a centred anchor
// shown at full size. An 80 by 60 button at (100, 100) is hit from 60 to 140 across and from 70 to
// 130 up, edges included.
bool TutorialsLayer::isOnElement(const Node* element, const Vec2& point) const {
    if (!element) return false;
    const Size size = element->getContentSize();
    const Vec2& at = element->getPosition();
    return std::fabs(point.x - at.x) <= size.width / 2 && std::fabs(point.y - at.y) <= size.height / 2;
}

// Leaves the current step and sets up the next. The old element is put back while step still names
// it, then step is raised and the tip, the hint and the height of the new element follow.
// Everything a step may have left half done is reset first, so each step starts with progress 0
// and no drag.
void TutorialsLayer::nextStep() {
    const Size win = Director::getInstance()->getWinSize();
    tips->setVisible(true);
    rangeMarker->setVisible(false);
    progress = 0;
    dragging = false;
    aiming = false;
    if (Node* done = getStepElement(step)) {
        if (step == GUIDE_STEP) {
            done->setVisible(false);
        } else {
            done->setLocalZOrder(ELEMENT_Z);
        }
    }
    step += 1;
    if (step >= LAST_STEP) {
        // Holds step at the end, so the touch handler's case for it is met by the next tap, which
        // leaves the tutorial.
        step = LAST_STEP;
        tips->setVisible(false);
        handTouchTips(Vec2(win.width / 2, win.height / 2), "help_tips_end");
        return;
    }
    Node* element = getStepElement(step);
    if (element) element->setLocalZOrder(RAISED_Z);
    if (step <= 16) {
        if (element) tips->setTipString(step, element->getPosition());
    } else {
        // The guide step covers the screen: the shade at 6 darkens the elements resting at 5, and
        // the guide, already raised to 7, is shown above it.
        if (LayerColor* shade = LayerColor::create(Color4B{20, 20, 20, 200})) addChild(shade, 6, GUIDE_SHADE_TAG);
        tips->setVisible(false);
        if (element) element->setVisible(true);
    }
    switch (step) {
        case 4:
        case 5:
        case 8:
        case 9:
        case 12:
        case 13:
        case 14:
        case 15:
            if (element) handTouchTips(element->getPosition(), nullptr);
            break;
        case 6:
        case 7:
            if (element) handDDragTips(element->getPosition());
            break;
        case 0:
        case 1:
        case 2:
        case 3:
            handTouchTips(Vec2(win.width / 2, win.height / 2), "help_tips_touch_next");
            // Must follow both setTipString and handTouchTips, because it compares the tip's
            // bubble with the hint at its new place and with its new text.
            moveHintClearOf(element);
            break;
        case 10:
        case 11:
        case 16:
            handTouchTips(Vec2(win.width / 2, 0.75f * win.height), "help_tips_touch_next");
            moveHintClearOf(element);
            break;
        default: hint->setVisible(false); break;
    }
}

// The box around the visible parts of the hint in world coordinates. It depends on the hint's
// present position, so the hint has to be moved before a place can be tested.
Rect TutorialsLayer::getHintBox() const {
    Rect box;
    bool first = true;
    for (int partTag : {CIRCLE_TAG, HAND_TAG, HINT_LABEL_TAG}) {
        const Node* part = hint->getChildByTag(partTag);
        if (!part || (partTag == HINT_LABEL_TAG && static_cast<const Label*>(part)->getString().empty())) continue;
        // The circle at its largest: it pulses between half and full size.
        const Size size = part->getContentSize();
        const Vec2 anchor = part->getAnchorPoint();
        // With a centred anchor, a circle 120 wide at (512, 384) counts as the box from (452, 324)
        // to (572, 444), even at a moment when it is drawn at half that size.
        const float scale = partTag == CIRCLE_TAG ? 1.0f : part->getScale();
        const Vec2 at = hint->convertToWorldSpace(part->getPosition());
        const Rect r(at.x - anchor.x * size.width * scale, at.y - anchor.y * size.height * scale, size.width * scale,
                     size.height * scale);
        // The first part replaces the default box instead of being joined to it, so that the
        // default has no say in the result.
        box = first ? r : box.unionWithRect(r);
        first = false;
    }
    return box;
}

// Tries places in order and keeps the first at which the hint touches neither the tip's bubble nor
// the element. Without an element only the bubble limits the choice in practice.
void TutorialsLayer::moveHintClearOf(const Node* element) {
    const Size win = Director::getInstance()->getWinSize();
    const Rect bubble = tips->getBubbleBox();
    const Rect target = element ? element->getBoundingBox() : Rect::ZERO;
    // The step's own place first, then other open parts of the sky.
    const Vec2 places[] = {hint->getPosition(),
                           Vec2(win.width / 2, 0.75f * win.height),
                           Vec2(0.25f * win.width, 0.75f * win.height),
                           Vec2(0.75f * win.width, 0.75f * win.height),
                           Vec2(win.width / 2, win.height / 2),
                           Vec2(win.width / 2, 0.35f * win.height),
                           Vec2(0.3f * win.width, 0.5f * win.height),
                           Vec2(0.7f * win.width, 0.5f * win.height)};
    for (const Vec2& place : places) {
        // The hint really moves for each trial; its starting position was copied into the list
        // before the loop and so is not lost.
        hint->setPosition(place);
        const Rect box = getHintBox();
        if (!box.intersectsRect(bubble) && !box.intersectsRect(target)) return;
    }
    // Every place overlaps something: go back to the one the step asked for.
    hint->setPosition(places[0]);
}

// Points the hint at a place and restarts its pulse. A null text name empties the label, which
// getHintBox then leaves out.
void TutorialsLayer::handTouchTips(const Vec2& at, const char* textName) {
    auto* label = static_cast<Label*>(hint->getChildByTag(HINT_LABEL_TAG));
    label->setString(textName ? QMTextManager::getInstance()->getStringByName(textName) : "");
    hint->setPosition(at);
    hint->setVisible(true);
    Node* circle = hint->getChildByTag(CIRCLE_TAG);
    circle->stopAllActions();
    circle->setScale(0.5f);
    circle->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.0f), ScaleTo::create(0.1f, 0.5f))));
    Node* hand = hint->getChildByTag(HAND_TAG);
    hand->stopAllActions();
    // A drag motion may have been stopped halfway, so the hand is put back on the hint's origin.
    hand->setPosition(0.0f, 0.0f);
}

// Adds the sweep after handTouchTips, which stops the hand's actions. The two moves cancel out,
// 200 left in 1 s and 200 back in 0.1 s, so the loop does not drift.
void TutorialsLayer::handDDragTips(const Vec2& at) {
    handTouchTips(at, nullptr);
    hint->getChildByTag(HAND_TAG)->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.0f, Vec2(-200.0f, 0.0f)), MoveBy::create(0.1f, Vec2(200.0f, 0.0f)))));
}

// What a tap on the element of a step sets off. The touch handler calls it only while progress is
// 0; steps that set progress to 1 thereby run once, and steps 14 and 15, which leave it at 0, are
// guarded by fanMoving instead.
void TutorialsLayer::touchHandleByIndex(int index) {
    const Size win = Director::getInstance()->getWinSize();
    switch (index) {
        case 4: {
            // Armed at once: a second tap during the slide would push the button off-screen and
            // skip the next step.
            progress = 1;
            Node* button = getStepElement(4);
            // The slide, the turn and the pause take 1.1 s. The last prop button starts after 0.6
            // s and is full size at 0.75 s, so all five are in place when the callback starts step
            // 5.
            button->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.0f, -0.625f * win.height)),
                                               RotateBy::create(0.1f, 180.0f), DelayTime::create(0.5f),
                                               CallFunc::create([this] { touchEndCallback(); })));
            for (int k = 0; k < 5; ++k) {
                if (Node* prop = getStepElement(5 + k)) {
                    prop->runAction(Sequence::create(DelayTime::create(0.15f * static_cast<float>(k)),
                                                     EaseBackOut::create(ScaleTo::create(0.15f, 1.0f))));
                }
            }
            hint->setVisible(false);
            tips->setVisible(false);
            break;
        }
        case 5:
            // From here catches pay out twice and count for the step; the doubling lasts until the
            // prop of step 6 is first touched.
            doubleReward = true;
            progress = 1;
            ticksAfterGoal = 0;
            tips->setVisible(false);
            handTouchTips(Vec2(win.width / 2, win.height / 2), "help_tips_fire");
            break;
        case 6: doubleReward = false; break;
        case 8:
            tips->setVisible(false);
            handTouchTips(Vec2(win.width / 2, win.height / 2), "help_tips_fire");
            // The goal is a beam that strikes a bird, so the player gets the beam weapon; it stays
            // on the cannon until step 9's prop is tapped.
            setWeapon(SUPER_KIND, 0);
            progress = 1;
            ticksAfterGoal = 0;
            break;
        case 9:
            // Back from the beam to an ordinary weapon. Its level 2 is also what steps 12 and 13
            // start from: minus makes it 1 and plus makes it 2 again.
            setWeapon(0, 2);
            tips->setVisible(false);
            addNetByCount(20, 0, 0);
            progress = 1;
            ticksAfterGoal = 0;
            break;
        case 12:
            // Levels run from 0 to 4 and wrap round: minus at 0 gives 4, and plus at 4 gives 0 in
            // the next case.
            setWeapon(weaponKind, weaponLevel == 0 ? 4 : weaponLevel - 1);
            nextStep();
            break;
        case 13:
            setWeapon(weaponKind, weaponLevel == 4 ? 0 : weaponLevel + 1);
            nextStep();
            break;
        case 14:
            // Blocks touches until the end callback clears it, because a second tap would start
            // the fan's motion again and advance the script twice.
            fanMoving = true;
            tips->setVisible(false);
            showWeaponBtn();
            break;
        case 15:
            fanMoving = true;
            tips->setVisible(false);
            hindWeaponBtn();
            setWeapon(2, 0);
            break;
        default: break;
    }
}

// Creates the cannon on the first call and changes its picture on later ones. Each change makes it
// pop up from a fifth of its size, with a burst at the same spot.
void TutorialsLayer::setWeapon(int kind, int level) {
    const Size win = Director::getInstance()->getWinSize();
    weaponKind = kind;
    weaponLevel = level;
    const std::string frameName = QMTools::getFormattedString("weapon_%d_%d_0.png", kind, level);
    if (!cannon) {
        cannon = frame(frameName);
        if (!cannon) return;
        cannon->setPosition(win.width / 2, CANNON_Y * win.height);
        addChild(cannon, ELEMENT_Z);
    } else {
        // Ends a firing animation as well, which restores its original frame when it finishes and
        // could put the old weapon's picture over the new one.
        cannon->stopAllActions();
        cannon->setSpriteFrame(frameName);
    }
    cannon->setScale(0.2f);
    cannon->runAction(EaseBackOut::create(ScaleTo::create(0.8f, 1.0f)));
    if (auto* flash =
            createBurst<ParticleChangeWeapon>("comm_res/star3.png", Vec2(win.width / 2, CANNON_Y * win.height)))
        addChild(flash, ELEMENT_Z);
}

// Turns the cannon toward a point and shoots. An ordinary weapon sends a bullet at once; the beam
// weapon first plays a charge and shoots from the callback at its end. The touch handler passes
// only points above the cannon, where the angle lies between 0 and 180 degrees.
void TutorialsLayer::fire(float x, float y) {
    const int64_t now = QMTools::qmGetMillisecond();
    const int64_t gap = weaponKind == SUPER_KIND ? SUPER_SHOT_GAP_MS : SHOT_GAP_MS;
    // A tap that comes too soon is dropped before anything changes: the cannon does not turn and
    // the time of the last shot stays.
    if (now - lastShotTime < gap) return;
    lastShotTime = now;
    const Vec2 at = cannon->getPosition();
    // Straight above (or below) the cannon the slope has no value: the barrel points up.
    const double degrees = x == at.x ? 90.0 : std::atan((y - at.y) / (x - at.x)) * 180.0 / 3.1415925;
    // atan gives -90 to 90, so the left half comes out negative and is moved up by 180. A point
    // 100 left and 100 up gives -45, then 135, and a rotation of -45; its mirror image on the
    // right gives 45 and a rotation of 45.
    const float a = static_cast<float>(degrees < 0.0 ? degrees + 180.0 : degrees);
    cannon->setRotation(90.0f - a);

    if (weaponKind == SUPER_KIND) {
        QMSoundEngine::playGameEffect("sound/effect_powerup.wav");
        // At most one charge sits on the cannon; an earlier one goes before a new one is added.
        cannon->removeChildByTag(CHARGE_TAG, true);
        Sprite* charge = frame("collect_power_0.png");
        if (!charge) return;
        const Size size = cannon->getContentSize();
        charge->setPosition(0.5f * size.width, 19.0f / 17.0f * size.height);
        cannon->addChild(charge, 1, CHARGE_TAG);
        // 12 frames and 4 frames at 0.12 s make 1.92 s from the tap to the beam. frames keeps that
        // time even when the pictures are missing.
        charge->runAction(Sequence::create(frames("collect_power", 12, 0.12f, false),
                                           frames("weapon_fire", 4, 0.12f, false),
                                           CallFunc::create([this] { superWeaponFireCallback(); })));
        return;
    }
    QMSoundEngine::playGameEffect("sound/effect_fire.mp3");
    // The frame is restored afterwards, so the cannon returns to its resting picture.
    cannon->runAction(frames(QMTools::getFormattedString("weapon_%d_%d", weaponKind, weaponLevel), 2, 0.1f, true));
    Bullet* bullet = Bullet::create(weaponKind, weaponLevel, at.x, at.y, cannon->getRotation(), 0.0f);
    if (!bullet) return;
    bullets.pushBack(bullet);
    // At 1 the bullet is drawn under the cannon at 5 and seems to come out of it.
    addChild(bullet, 1);
}

void TutorialsLayer::superWeaponFireCallback() {
    cannon->removeChildByTag(CHARGE_TAG, true);
    const Vec2 at = cannon->getPosition();
    // The beam takes the cannon's rotation as it is now, after the charge, and starts a little
    // above its middle: 14.7 up for a cannon 100 high.
    addLight(Vec2(at.x, at.y + (0.6471f - 0.5f) * cannon->getContentSize().height), cannon->getRotation());
}

void TutorialsLayer::addLight(const Vec2& at, float angle) { fieldStep.addLight(at.x, at.y, angle); }

void TutorialsLayer::addNet(int kind, int level, float x, float y, float delay) {
    fieldStep.addNet(kind, level, x, y, delay);
}

// Scatters nets that open one after another, the delay growing by 0.1 s: a count of 20 spreads
// them from 0 to 1.9 s.
void TutorialsLayer::addNetByCount(int count, int kind, int level) {
    const Size win = Director::getInstance()->getWinSize();
    std::srand(static_cast<unsigned>(QMTools::qmGetMillisecond() / 1000));
    for (int i = 0; i < count; ++i) {
        // The margins keep nets off the edges: a uniform value of 0.5 gives the middle of the
        // window on both axes, 0.1 + 0.4 across and 0.2 + 0.3 up.
        const float x = win.width * (0.1f + 0.8f * static_cast<float>(fieldUniform()));
        const float y = win.height * (0.2f + 0.6f * static_cast<float>(fieldUniform()));
        addNet(kind, level, x, y, 0.1f * static_cast<float>(i));
    }
}

// Shows a skill effect at a point and lets it act at once on the birds present. The goal is not
// counted here: the birdStays rule sees a frozen or burning bird on a later pass of the field.
void TutorialsLayer::addAEffect(int kind, const Vec2& at) {
    SkillEffect* effect = SkillEffect::create(kind, static_cast<int>(at.x), static_cast<int>(at.y), 0.1f, 0.8f);
    if (!effect) return;
    addChild(effect, 4);
    // A copy: the attack may not see birds added or removed while it runs.
    std::vector<AnimalItem*> targets = birds.pointers();
    effect->attackMonster(targets);
}

void TutorialsLayer::addCoin(int value, const Vec2& at) {
    QMSoundEngine::playGameEffect("sound/effect_catch.mp3");
    if (FlyCoin* coin = FlyCoin::create(at, value, true)) addChild(coin, 5);
    if (FloatNum* number = FloatNum::create(value, 2.0f)) {
        // Set off up and to the right so that the number does not cover the coin.
        number->setPosition(at + Vec2(40.0f, 40.0f));
        addChild(number, 5);
    }
}

// Adds one bird of each kind from 0 to 4, starting at the right edge. A bird that cannot be
// created is skipped and the others still come.
void TutorialsLayer::createAnimalQuene() {
    const Size win = Director::getInstance()->getWinSize();
    for (int i = 0; i < 5; ++i) {
        AnimalItem* bird = AnimalItem::create(i, 0.0f);
        if (!bird) continue;
        // The rows lie at 2/8 to 6/8 of the height, so in a window 768 high they are 192, 288,
        // 384, 480 and 576.
        bird->initMoveArgs(MOVE_WAY_AXIS, win.width, static_cast<float>(i + 2) * win.height / 8.0f, 4.0f);
        bird->setAngle(180.0f);
        // In the list for the field's pass and in the scene for drawing; a bird needs both.
        birds.pushBack(bird);
        addChild(bird, 4);
    }
}

void TutorialsLayer::showWeaponBtn() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, CANNON_Y * win.height);
    for (int k = 0; k < 5; ++k) {
        Node* button = getChildByTag(FAN_TAGS[k]);
        if (!button) continue;
        button->setVisible(true);
        // Angles of 10, 50, 90, 130 and 170 degrees at radius 256: the middle button ends straight
        // above the centre, the first about 252 to the right and 44 up.
        const float a = (10.0f + 40.0f * static_cast<float>(k)) * 3.1415925f / 180.0f;
        const float t = 0.5f + 0.05f * static_cast<float>(k);
        auto* open =
            EaseBackOut::create(Spawn::create(MoveTo::create(t, centre + Vec2(std::cos(a), std::sin(a)) * 256.0f),
                                              RotateTo::create(t, 720.0f), ScaleTo::create(t, 1.0f)));
        // The last button is the slowest, 0.7 s against 0.5 s for the first, so its callback comes
        // after all the others have arrived. Keep it on the slowest one if the times change.
        if (k == 4) {
            button->runAction(
                Sequence::create(open, DelayTime::create(0.5f), CallFunc::create([this] { showWeaponEndCallback(); })));
        } else {
            button->runAction(open);
        }
    }
}

// The opening in reverse: the buttons return to the cannon and shrink to scale 0, which hides them
// although they stay visible nodes. Again the slowest button carries the callback that lets
// touches in and advances the script.
void TutorialsLayer::hindWeaponBtn() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, CANNON_Y * win.height);
    hint->setVisible(false);
    for (int k = 0; k < 5; ++k) {
        Node* button = getChildByTag(FAN_TAGS[k]);
        if (!button) continue;
        const float t = 0.5f + 0.05f * static_cast<float>(k);
        auto* close = EaseBackIn::create(
            Spawn::create(MoveTo::create(t, centre), RotateTo::create(t, 720.0f), ScaleTo::create(t, 0.0f)));
        if (k == 4) {
            button->runAction(Sequence::create(close, DelayTime::create(0.5f),
                                               CallFunc::create([this] { hindWeaponEndCallback(); })));
        } else {
            button->runAction(close);
        }
    }
}

void TutorialsLayer::showWeaponEndCallback() {
    fanMoving = false;
    nextStep();
}

void TutorialsLayer::hindWeaponEndCallback() {
    fanMoving = false;
    nextStep();
}

void TutorialsLayer::touchEndCallback() { nextStep(); }

// The sender is not used, so the touch handler can call this with null at the last step.
void TutorialsLayer::onExitCallback(Ref*) {
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    GameLogic::getInstance()->backToOriginScene();
}

void TutorialsLayer::onKeyReleasedHandler(EventKeyboard::KeyCode key, Event*) {
    if (key == EventKeyboard::KeyCode::KEY_BACK) GameLogic::getInstance()->backToOriginScene();
}

// Decides by step what a touch means. Explaining steps advance on a tap anywhere; in the others a
// touch on the element works it and a touch elsewhere fires. Returning true claims the touch,
// which is what brings the moved and ended calls that a drag needs.
bool TutorialsLayer::onTouchBeganHandle(Touch* touch, Event*) {
    if (fanMoving) return false;
    const Vec2 point = touch->getLocation();
    switch (step) {
        case -1:
        case 0:
        case 1:
        case 2:
        case 3:
        case 10:
        case 11:
        case 16:
        case 17: nextStep(); return true;
        case LAST_STEP: onExitCallback(nullptr); return true;
        default: break;
    }
    Node* element = getStepElement(step);
    if (isOnElement(element, point)) {
        if (step == 6 || step == 7) {
            if (progress == 0) touchHandleByIndex(step);
            // A throw that hit nothing leaves progress at 1, so the prop can be dragged again.
            // Once the goal is met a new drag is refused, since its release would set progress
            // back to 1.
            if (progress <= 1) {
                rangeMarker->setPosition(element->getPosition());
                rangeMarker->setVisible(true);
                tips->setVisible(false);
                dragging = true;
                aiming = true;
                // Only this finger moves and releases the marker; other touches are ignored by
                // their id.
                aimingTouch = touch->getId();
            }
        } else if (progress == 0) {
            touchHandleByIndex(step);
        }
        return true;
    }
    // No shots between the start of a drag and its effect on a bird, and none at or below the
    // cannon's height, where fire would have no sensible angle.
    if (!dragging && point.y > cannon->getPositionY()) fire(point.x, point.y);
    return true;
}

void TutorialsLayer::onTouchMovedHandle(Touch* touch, Event*) {
    if (dragging && aiming && touch->getId() == aimingTouch) rangeMarker->setPosition(touch->getLocation());
}

// Throws the prop where the finger lifts. dragging stays set on purpose, because birdStays needs
// it to count the effect.
void TutorialsLayer::onTouchEndedHandle(Touch* touch, Event*) {
    if (!dragging || !aiming || touch->getId() != aimingTouch) return;
    aiming = false;
    // The effect's kind follows from the step: 1 for step 6 and 2 for step 7.
    addAEffect(step - 5, touch->getLocation());
    rangeMarker->setVisible(false);
    progress = 1;
    ticksAfterGoal = 0;
    tips->setVisible(false);
}

void TutorialsLayer::onTouchCancelledHandle(Touch* touch, Event*) {
    if (!aiming || touch->getId() != aimingTouch) return;
    // A cancelled drag throws nothing; the prop can be dragged again.
    aiming = false;
    rangeMarker->setVisible(false);
}

// Shared by the net and beam rules: catches the bird and shows its value as a coin. The bird's
// kind indexes BIRD_KINDS, so it must lie within that table.
void TutorialsLayer::catchForTheGoal(AnimalItem* bird) {
    bird->catchAction(true);
    const int value = BIRD_KINDS[static_cast<size_t>(bird->getKind())].value;
    addCoin(value, bird->getPosition());
    if (doubleReward) {
        // The second coin is set off by 50 each way, so the doubled payment can be seen as two.
        addCoin(value, bird->getPosition() + Vec2(50.0f, 50.0f));
        // doubleReward is set by the tap on step 5's prop, so catches made before it do not count.
        if (step == 5) progress += 1;
    }
}

// The field goes first because its rules raise progress, which the check below then sees in the
// same tick.
void TutorialsLayer::gameLoop(float) {
    // Nets, beams, birds and shots; a bird outside the escape circle is gone at once.
    const Size win = Director::getInstance()->getWinSize();
    fieldStep.run(Vec2(win.width / 2, win.height / 2), escapeRadius, true);

    // A wave of five every 21 ticks until the props are done.
    if (spawnTicks > 20 && step <= 9) {
        createAnimalQuene();
        // The increment at the end makes this 1 in the same tick, so the next wave comes 21 ticks
        // later, or 1.05 s at 0.05 s a tick.
        spawnTicks = 0;
    }
    // The script moves on 0.55 s after a goal.
    if (step >= 5 && step <= 9 && progress >= 2) {
        // The tick that meets the goal already counts, and the eleventh finds 10 here: 11 ticks of
        // 0.05 s. nextStep puts progress back to 0, which stops the count until the next step is
        // armed and resets it.
        if (ticksAfterGoal++ >= 10) nextStep();
    }
    spawnTicks += 1;
}
