/*
 * Runs the bar at the bottom of the hunt: it holds the current cannon, shows gold, shot cost and
 * power, and sorts each touch into opening the weapon chooser, closing it or firing. Three flags
 * steer this: chooserOpen, chooserBusy while the buttons fly, and superActive during a
 * super-weapon turn. Gold, ownership and power live in the shared GameData, and datachangeHandler
 * carries them into the display, which may itself start a super turn. Such a turn swaps the cannon
 * and lasts until the delayed return set up by setWeaponBackAfterPowerRelease.
 */
#include "hud/GameBottomLayer.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/Touch.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "field/ParticleChangeWeapon.h"
#include "field/ParticleParams.h"
#include "field/SingleShotWeapon.h"
#include "field/SpreadShotWeapon.h"
#include "field/SuperWeapon.h"
#include "hud/GoldenEggsLayer.h"
#include "hud/PauseLayer.h"
#include "progression/GameData.h"
#include "shell/GameLogic.h"
#include "shell/PlatformHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
constexpr const char* SOUND_OUT = "sound/effect_button_out.wav";
// The pending return after a super shot, on the weapon; stopped when a new turn begins.
constexpr int WEAPON_BACK_ACTION_TAG = 0x5b0;
// The cost figure inside the cannon's well right of its base (from the cannon's x): the coin's
// centre and size, where the digits start, their scale, and the width they may take before the
// plus button.
constexpr float COST_COIN_X = 44.0f;
constexpr float COST_COIN_SIZE = 22.0f;
constexpr float COST_TEXT_X = 57.0f;
constexpr float COST_SCALE = 0.5f;
constexpr float COST_ROOM = 38.0f;
// A fraction of the window height, while the x offsets above are fixed lengths.
constexpr float COST_Y = 0.03f;

// Gives null when either picture is missing, which init treats as its own failure.
MenuItemSprite* makeButton(const char* normal, const char* pressed, const MenuItemSprite::Callback& callback) {
    Sprite* up = Sprite::createWithSpriteFrameName(normal);
    Sprite* down = Sprite::createWithSpriteFrameName(pressed);
    if (!up || !down) return nullptr;
    return MenuItemSprite::create(up, down, callback);
}

}  // namespace

GameBottomLayer* GameBottomLayer::create() { return createAutoreleased<GameBottomLayer>(); }

GameBottomLayer::~GameBottomLayer() = default;

// Polled through the schedule set up in init, because the level can change without this layer
// being told: a refused charge lowers it inside the weapon. shownCost spares the label any work
// while the price stands still.
void GameBottomLayer::refreshCost(float) {
    if (!weapon || !costLabel) return;
    const int cost = weapon->getCost();
    if (cost == shownCost) return;
    shownCost = cost;
    costLabel->setString(std::to_string(cost));
    const float width = costLabel->getContentSize().width;
    // The width is the unscaled one. Two digits of 36 would take 72 x 0.5 = 36 and keep the half
    // size; the 300 of the super weapon is 108 wide, would take 54, and is shrunk to 38 / 108,
    // about 0.35.
    costLabel->setScale(width * COST_SCALE > COST_ROOM ? COST_ROOM / width : COST_SCALE);
}

// A missing picture fails the whole layer, except for the coin beside the cost and the flash of a
// weapon change, which are left out instead.
bool GameBottomLayer::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    winWidth = win.width;
    winHeight = win.height;
    const float W = winWidth;
    const float H = winHeight;

    buttons = Menu::create();
    if (!buttons) return false;
    buttons->setPosition(Vec2::ZERO);
    addChild(buttons);
    struct ButtonLayout {
        const char* normal = nullptr;
        const char* pressed = nullptr;
        void (GameBottomLayer::*callback)(Ref*) = nullptr;
        Vec2 position;
    };
    // Positions are fractions of the window, so the bar spreads with it: at 1024 x 768 the gold
    // button sits at about (75, 50).
    const ButtonLayout layouts[] = {
        {"btn_gold_nor.png", "btn_gold_dow.png", &GameBottomLayer::goldCallback, {0.0732421875f * W, 0.065104166f * H}},
        {"btn_pause_nor.png",
         "btn_pause_dow.png",
         &GameBottomLayer::pauseCallback,
         {0.9248046875f * W, 0.065104166f * H}},
        {"btn_plus_nor.png", "btn_plus_dow.png", &GameBottomLayer::btnPluseCallback, {0.6171875f * W, 0.0390625f * H}},
        {"btn_reduce_nor.png",
         "btn_reduce_dow.png",
         &GameBottomLayer::btnReduceCallback,
         {0.3828125f * W, 0.0390625f * H}},
    };
    for (const ButtonLayout& button : layouts) {
        // Copied out for the lambda to keep by value, since the layouts table is gone once init
        // returns.
        auto callback = button.callback;
        MenuItemSprite* item =
            makeButton(button.normal, button.pressed, [this, callback](Ref* sender) { (this->*callback)(sender); });
        if (!item) return false;
        item->setPosition(button.position);
        buttons->addChild(item);
    }

    chooser = Menu::create();
    if (!chooser) return false;
    chooser->setPosition(Vec2::ZERO);
    // Above the dimming layer that showWeaponBtn adds at 1, so the chooser stays bright while the
    // button menu below it is darkened.
    addChild(chooser, 2);
    GameData* data = GameData::shareData();
    const Vec2 cannon = getCannonPosition();
    for (int i = 0; i < WEAPON_KINDS; ++i) {
        MenuItemSprite* item = makeButton("btn_weapon_exchange_nor.png", "btn_weapon_exchange_dow.png",
                                          [this](Ref* sender) { onWeaponCallback(sender); });
        if (!item) return false;
        item->setPosition(cannon);
        const bool owned = data->weaponOwned[static_cast<size_t>(i)] >= 1;
        // A kind not owned yet shows a common icon; refreshChooserButtons puts in the real one
        // after a purchase.
        Sprite* icon = Sprite::createWithSpriteFrameName(owned ? "weapon_icon_" + std::to_string(i) + ".png"
                                                               : std::string("weapon_not_own.png"));
        if (!icon) return false;
        const Size size = item->getContentSize();
        icon->setPosition(size.width * 0.5f, size.height * 0.5f);
        item->addChild(icon, 0, ICON_TAG);
        // Hidden, at scale 0 and on the cannon: the same state in which a closed chooser ends, and
        // the one showWeaponBtn fans out from.
        item->setVisible(false);
        item->setScale(0.0f);
        // The tag is the weapon kind. chooserButton finds the button by it, and onWeaponCallback
        // reads the chosen kind from it.
        chooser->addChild(item, 1, i);
    }

    // The same-kind check in setWeapon applies only when a weapon exists, so asking for the kind
    // that weaponKind already names still builds the first cannon.
    setWeapon(weaponKind, 0);
    if (!weapon) return false;

    for (int i = 0; i < GOLD_DIGITS; ++i) {
        Sprite* background = Sprite::createWithSpriteFrameName("gold_num_bg.png");
        if (!background) return false;
        // Index 0 is the units digit at the right end, and each further digit lies to the left.
        // The step of 0.83 widths makes neighbouring backgrounds overlap: with a width of 100 they
        // stand 83 apart.
        const float x =
            0.3828125f * W - 0.05859375f * W - static_cast<float>(i) * 0.83f * background->getContentSize().width;
        const float y = 0.0390625f * H;
        background->setPosition(x, y);
        addChild(background);
        LabelAtlas* digit = LabelAtlas::create("0", "comm_res/game_gold_num.png", 36, 46, '0');
        if (!digit) return false;
        goldDigits[static_cast<size_t>(i)] = digit;
        digit->setAnchorPoint(Vec2(0.5f, 0.5f));
        digit->setPosition(x, y);
        addChild(digit);
    }
    resetGoldNums();

    // What a shot costs: a coin and the counter's digits at half size, in the cannon's well
    // right of its base.
    if (Sprite* coin = Sprite::createWithSpriteFrameName("gold_0.png")) {
        const float side = std::max(coin->getContentSize().width, coin->getContentSize().height);
        if (side > 0.0f) coin->setScale(COST_COIN_SIZE / side);
        coin->setPosition(getCannonPosition().x + COST_COIN_X, COST_Y * H);
        addChild(coin, 3);
    }
    costLabel = LabelAtlas::create("0", "comm_res/game_gold_num.png", 36, 46, '0');
    if (!costLabel) return false;
    costLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
    costLabel->setPosition(getCannonPosition().x + COST_TEXT_X, COST_Y * H);
    addChild(costLabel, 3);
    // Called once directly, so the right price is shown before the schedule first runs. It needs
    // both the weapon and the label, which exist by now.
    refreshCost(0.0f);
    schedule(&GameBottomLayer::refreshCost, 0.0f);

    Sprite* barBackground = Sprite::createWithSpriteFrameName("power_bar_bg.png");
    Sprite* barFill = Sprite::createWithSpriteFrameName("power_bg.png");
    if (!barBackground || !barFill) return false;
    const Vec2 barPosition(0.76171875f * W, 0.0390625f * H);
    barBackground->setPosition(barPosition);
    addChild(barBackground);
    powerBar = ProgressTimer::create(barFill);
    if (!powerBar) return false;
    powerBar->setType(ProgressTimer::Type::BAR);
    // With the midpoint on the left edge and change along x only, the bar fills from left to
    // right.
    powerBar->setMidpoint(Vec2(0.0f, 0.5f));
    powerBar->setBarChangeRate(Vec2(1.0f, 0.0f));
    // Stands only until checkPower first sets the real share.
    powerBar->setPercentage(10.0f);
    powerBar->setPosition(barPosition);
    addChild(powerBar);

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    EventListenerTouchAllAtOnce* touchListener = EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event* event) {
        onTouchesBeganHandle(touches, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    EventListenerKeyboard* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleasedHandle(key, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener, this);
    return true;
}

// The data listener runs only between onEnter and onExit, so a change of data does not redraw a
// layer that is off the stage or send it into a super turn.
void GameBottomLayer::onEnter() {
    Layer::onEnter();
    dataListener.start();
}

void GameBottomLayer::onExit() {
    dataListener.stop();
    Layer::onExit();
}

// The chooser's centre, the cost figure and the touch rectangle are all derived from this point,
// so they move together when it is changed.
Vec2 GameBottomLayer::getCannonPosition() const { return Vec2(0.5f * winWidth, 0.065f * winHeight); }

// Swaps the cannon for one of another kind. A kind out of range is ignored, and so is the kind
// already mounted; in that case the level is not applied either, so this cannot be used to change
// only the level.
void GameBottomLayer::setWeapon(int kind, int level) {
    if (kind < 0 || kind >= WEAPON_KINDS) return;
    if (weapon && kind == weaponKind) return;
    // Built before the old cannon goes: a kind whose pictures are missing (bought during this
    // hunt, its sheet not loaded yet) leaves the old cannon in place instead of none.
    Weapon* created = nullptr;
    switch (kind) {
        case 0: created = SingleShotWeapon::create(0, 1); break;
        case 1: created = SingleShotWeapon::create(1, 3); break;
        case 2: created = SingleShotWeapon::create(2, 1); break;
        case 3: created = SpreadShotWeapon::create(3, 3, 30.0f); break;
        default: created = SuperWeapon::create(SUPER_KIND); break;
    }
    if (!created) return;
    // The first cannon of the hunt has no earlier one to go back to.
    previousWeaponKind = weapon ? weaponKind : kind;
    if (weapon) weapon->removeFromParentAndCleanup(true);
    weapon = created;
    weaponKind = kind;
    weapon->setLevel(level);

    const Vec2 cannon = getCannonPosition();
    weapon->setPosition(cannon);
    addChild(weapon, 2);
    // The node grows from 0.2 while the barrel inside it grows from 0, started by setLevel above;
    // the two scales multiply.
    weapon->setScale(0.2f);
    weapon->runAction(EaseBackOut::create(ScaleTo::create(0.8f, 1.0f)));
    // The weapon node is its barrel: a node without a size of its own is measured by the barrel.
    Size size = weapon->getContentSize();
    if ((size.width <= 0.0f || size.height <= 0.0f) && weapon->getBarrel())
        size = weapon->getBarrel()->getContentSize();
    // A touch in here opens the chooser instead of firing. The size is taken unscaled, so the
    // target is full-sized while the cannon is still growing. An 80 x 120 barrel gives a rectangle
    // reaching 40 to each side and 60 up and down.
    weaponRect = Rect(cannon.x - size.width * 0.5f, cannon.y - size.height * 0.5f, size.width, size.height);

    if (auto* flash = createBurst<ParticleChangeWeapon>("comm_res/star3.png", cannon)) addChild(flash, 2);
}

// Starts a super turn, or renews the one that is running. It folds an open chooser through
// hindChooserNow, because hindWeaponBtn refuses to act during a turn.
void GameBottomLayer::beginSuperTurn() {
    if (chooserOpen) hindChooserNow();
    // A turn that is already running keeps the level of the real weapon it will return to.
    if (!superActive && weapon) savedWeaponLevel = weapon->getLevel();
    // Changes nothing when the super weapon is already mounted, so a renewed turn keeps the same
    // cannon and previousWeaponKind still names the real one.
    setWeapon(SUPER_KIND, 0);
    superActive = true;
    auto* super = dynamic_cast<SuperWeapon*>(weapon.get());
    if (!super) return;
    // A new turn during the wait for the way back gives a fresh shot instead of being lost.
    super->stopActionByTag(WEAPON_BACK_ACTION_TAG);
    super->ready = true;
    super->setChangeable(true);
}

void GameBottomLayer::setOnceSuperWeapon() { beginSuperTurn(); }

// The wait runs on the weapon and not on the layer, so a cannon that is replaced in the meantime
// takes its pending return with it.
void GameBottomLayer::setWeaponBackAfterPowerRelease() {
    if (!weapon) return;
    Action* back =
        Sequence::create(DelayTime::create(WEAPON_BACK_DELAY), CallFunc::create([this]() { setWeaponBackCallback(); }));
    back->setTag(WEAPON_BACK_ACTION_TAG);
    weapon->runAction(back);
}

void GameBottomLayer::setWeaponBackCallback() {
    // Cleared before checkPower below, which leaves a full bar untouched while a turn is running.
    superActive = false;
    // The kind is passed by value, which matters because setWeapon overwrites previousWeaponKind
    // with the super kind on the way. A cannon of kind 2 at level 3 comes back as kind 2 at level
    // 3.
    setWeapon(previousWeaponKind, savedWeaponLevel);
    // Power that filled up during the turn arms the next one now.
    checkPower();
}

Node* GameBottomLayer::chooserButton(int kind) const { return chooser ? chooser->getChildByTag(kind) : nullptr; }

// Fans the buttons out from the cannon over a dimmed field. chooserOpen is set at once, while
// chooserBusy lasts until the last button has landed, and touches are ignored in between.
void GameBottomLayer::showWeaponBtn() {
    if (chooserOpen) return;
    chooserBusy = true;
    // A closing removes its dimming layer only at its very end, so an earlier one may still be
    // here; two under one tag could not be told apart.
    removeChildByTag(DIM_TAG, true);
    LayerColor* dim = LayerColor::create(Color4B(25, 25, 25, 200), winWidth, winHeight);
    if (dim) addChild(dim, 1, DIM_TAG);
    const Vec2 cannon = getCannonPosition();
    for (int i = 0; i < WEAPON_KINDS; ++i) {
        Node* button = chooserButton(i);
        if (!button) continue;
        // Also stops a fold still under way together with its end call, which would hide the
        // buttons again.
        button->stopAllActions();
        button->setVisible(true);
        // Angles start at 10 degrees and go up by 40, so kind 0 lies low on the right, kind 2
        // straight above the cannon at 90, and kind 3 at 130 on the left.
        const double a = (10.0 + 40.0 * i) * M_PI / 180.0;
        const Vec2 target(cannon.x + CHOOSER_RADIUS * static_cast<float>(std::cos(a)),
                          cannon.y + CHOOSER_RADIUS * static_cast<float>(std::sin(a)));
        // Each button takes 0.05 s longer than the one before: 0.5 s for kind 0, 0.6 s for kind 2.
        // The last one therefore lands last, and its end call can speak for all of them.
        const float t = 0.5f + 0.05f * static_cast<float>(i);
        FiniteTimeAction* fan = EaseBackOut::create(
            Spawn::create(MoveTo::create(t, target), RotateTo::create(t, 720.0f), ScaleTo::create(t, 1.0f)));
        if (i == WEAPON_KINDS - 1)
            button->runAction(Sequence::create(fan, CallFunc::create([this]() { showWeaponEndCallback(); })));
        else
            button->runAction(fan);
    }
    chooserOpen = true;
}

// The closing asked for by a touch. Nothing happens during a super turn, whose start has already
// folded the chooser.
void GameBottomLayer::hindWeaponBtn() {
    if (superActive || !chooserOpen) return;
    hindChooserNow();
}

// Folds the buttons back into the cannon whatever the state of the turn. chooserOpen falls at
// once, but chooserBusy holds touches off until hindWeaponEndCallback.
void GameBottomLayer::hindChooserNow() {
    chooserBusy = true;
    const Vec2 cannon = getCannonPosition();
    for (int i = 0; i < WEAPON_KINDS; ++i) {
        Node* button = chooserButton(i);
        if (!button) continue;
        // An opening still under way is cut short, so its end call cannot clear the busy flag.
        button->stopAllActions();
        const float t = 0.5f + 0.05f * static_cast<float>(i);
        FiniteTimeAction* fold = EaseBackIn::create(
            Spawn::create(MoveTo::create(t, cannon), RotateTo::create(t, 720.0f), ScaleTo::create(t, 0.0f)));
        if (i == WEAPON_KINDS - 1)
            button->runAction(Sequence::create(fold, CallFunc::create([this]() { hindWeaponEndCallback(); })));
        else
            button->runAction(fold);
    }
    chooserOpen = false;
}

void GameBottomLayer::showWeaponEndCallback() { chooserBusy = false; }

void GameBottomLayer::hindWeaponEndCallback() {
    chooserBusy = false;
    // Hidden only after the last button is home, so that the whole fold is seen; the dimming goes
    // with them.
    for (int i = 0; i < WEAPON_KINDS; ++i)
        if (Node* button = chooserButton(i)) button->setVisible(false);
    removeChildByTag(DIM_TAG, true);
}

// Has no check of its own for a super turn or a running animation: onTouchesBeganHandle makes both
// before calling.
void GameBottomLayer::btnWeaponCallback() {
    QMSoundEngine::playGameEffect(SOUND_OUT);
    if (chooserOpen)
        hindWeaponBtn();
    else
        showWeaponBtn();
}

void GameBottomLayer::onWeaponCallback(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node || superActive) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    // A newly chosen weapon starts at level 0. Choosing the one already mounted leaves it and its
    // level alone, and the chooser closes either way.
    setWeapon(node->getTag(), 0);
    hindWeaponBtn();
}

// The cost figure needs no call here, as refreshCost picks up the new level by itself. While the
// chooser is open the button is dead, like the others of the bar.
void GameBottomLayer::btnPluseCallback(Ref* sender) {
    if (chooserOpen || !weapon) return;
    weapon->levelUp();
    QMSoundEngine::playGameEffect(SOUND_IN);
}

void GameBottomLayer::btnReduceCallback(Ref* sender) {
    if (chooserOpen || !weapon) return;
    weapon->levelDow();
    QMSoundEngine::playGameEffect(SOUND_IN);
}

namespace {
// A local static is built on first use, so the factory can be set from any place without depending
// on the order in which globals are initialised.
std::function<QMExitableLayer*()>& storePanelFactory() {
    static std::function<QMExitableLayer*()> factory;
    return factory;
}
}  // namespace

// The store panel is supplied from outside, and this layer knows it only as a QMExitableLayer.
// With no factory set the gold button does nothing.
void GameBottomLayer::setStorePanelFactory(std::function<QMExitableLayer*()> factory) {
    storePanelFactory() = std::move(factory);
}

void GameBottomLayer::goldCallback(Ref* sender) {
    if (chooserOpen) return;
    Scene* runningScene = Director::getInstance()->getRunningScene();
    if (!runningScene) return;
    // One panel at a time, as for the pause button.
    if (runningScene->getChildByTag(PANEL_TAG)) return;
    const auto& factory = storePanelFactory();
    if (!factory) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    if (GameScene* scene = GameScene::getSharedScene()) scene->hindBar();
    if (QMExitableLayer* panel = factory()) {
        // Leaving the panel leads to panelExitCallback, which brings back the bar hidden above.
        panel->setExitCallback(this, &GameBottomLayer::panelExitCallback);
        // The store and the pause panel share this tag, so each keeps the other from opening, and
        // the back key finds whichever is there.
        runningScene->addChild(panel, 1, PANEL_TAG);
    }
}

// Serves the pause button and, with a null sender, the back key; the sender is not used.
void GameBottomLayer::pauseCallback(Ref* sender) {
    if (chooserOpen) return;
    Scene* runningScene = Director::getInstance()->getRunningScene();
    if (!runningScene) return;
    // One panel at a time: a second pause (a key repeat under an opening panel) opens nothing.
    if (runningScene->getChildByTag(PANEL_TAG)) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    if (GameScene* scene = GameScene::getSharedScene()) scene->hindBar();
    PauseLayer* panel = PauseLayer::create();
    if (panel) {
        panel->setBtnCallback([this](PauseLayer* layer) { onBackToMenu(layer); }, "bstr_menu.png");
        panel->setExitCallback(this, &GameBottomLayer::panelExitCallback);
        runningScene->addChild(panel, 1, PANEL_TAG);
    }
    // Runs whether or not a panel could be made, so a pause that got past the checks above saves
    // the record.
    GameData::shareData()->saveNecessaryData();
    PlatformHandler::showInterstitial();
}

void GameBottomLayer::onBackToMenu(PauseLayer* panel) {
    QMSoundEngine::playGameEffect(SOUND_IN);
    if (panel) panel->onQuit();
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
}

void GameBottomLayer::panelExitCallback() {
    if (GameScene* scene = GameScene::getSharedScene()) scene->showBar();
}

void GameBottomLayer::resetGoldNums() {
    // Unsigned, so the remainder below lies in 0..9 and '0' + digit is a digit character.
    const uint32_t gold = static_cast<uint32_t>(GameData::shareData()->gold.getValue());
    uint32_t divisor = 1;
    for (int i = 0; i < GOLD_DIGITS; ++i) {
        // Gold of 1234 gives 1234 / 1 % 10 = 4 for index 0 and 1234 / 10 % 10 = 3 for index 1;
        // places beyond the number get 0.
        const uint32_t digit = (gold / divisor) % 10;
        if (LabelAtlas* label = goldDigits[static_cast<size_t>(i)])
            label->setString(std::string(1, static_cast<char>('0' + digit)));
        divisor *= 10;
    }
}

// Goes from the highest index down, which is left to right on the screen, so the text includes the
// leading zeros.
std::string GameBottomLayer::getGoldText() const {
    std::string text;
    for (int i = GOLD_DIGITS - 1; i >= 0; --i)
        if (LabelAtlas* label = goldDigits[static_cast<size_t>(i)]) text += label->getString();
    return text;
}

// Only the first touch of a batch counts. The cannon's rectangle is tested first, so a touch on
// the cannon toggles the chooser or is dropped, but does not fire. Elsewhere a touch closes an
// open chooser, and that touch is used up; otherwise it is a shot, during a super turn too.
void GameBottomLayer::onTouchesBeganHandle(const std::vector<Touch*>& touches, Event* event) {
    if (touches.empty() || !touches.front()) return;
    const Vec2 location = touches.front()->getLocation();
    if (weaponRect.containsPoint(location)) {
        if (superActive || chooserBusy) return;
        btnWeaponCallback();
        return;
    }
    if (chooserBusy) return;
    if (chooserOpen) {
        QMSoundEngine::playGameEffect(SOUND_OUT);
        hindWeaponBtn();
        return;
    }
    if (weapon) weapon->fire(location.x, location.y);
}

void GameBottomLayer::onKeyReleasedHandle(EventKeyboard::KeyCode key, Event* event) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    Scene* runningScene = Director::getInstance()->getRunningScene();
    if (!runningScene) return;
    // The egg game takes no back key: a pause panel under it would be out of reach.
    if (runningScene->getChildByTag(GoldenEggsLayer::LAYER_TAG)) return;
    // An open panel takes the key and is left through its own onQuit, the same call the way back
    // to the menu uses.
    if (auto* panel = dynamic_cast<QMExitableLayer*>(runningScene->getChildByTag(PANEL_TAG))) {
        panel->onQuit();
        return;
    }
    // With the chooser open pauseCallback returns at once, so the key has no effect then.
    pauseCallback(nullptr);
}

// Slides the bar down by a quarter of the window height, 150 for a height of 600. It shares its
// tag with moveIn, so the newer slide replaces the older one instead of both driving the position.
void GameBottomLayer::moveOut() {
    stopActionByTag(SLIDE_ACTION_TAG);
    Action* slide = EaseBackIn::create(MoveTo::create(0.5f, Vec2(0.0f, -0.25f * winHeight)));
    slide->setTag(SLIDE_ACTION_TAG);
    runAction(slide);
}

void GameBottomLayer::moveIn() {
    stopActionByTag(SLIDE_ACTION_TAG);
    // The target is an absolute position, so the bar comes home from wherever an interrupted slide
    // left it.
    Action* slide = EaseBackOut::create(MoveTo::create(0.5f, Vec2::ZERO));
    slide->setTag(SLIDE_ACTION_TAG);
    runAction(slide);
}

// Brings the chooser in line with the weapons owned: one bought during the hunt can be pressed
// from then on and gets its own icon, while the others are disabled.
void GameBottomLayer::refreshChooserButtons() {
    GameData* data = GameData::shareData();
    for (int i = 0; i < WEAPON_KINDS; ++i) {
        auto* button = dynamic_cast<MenuItemSprite*>(chooserButton(i));
        if (!button) continue;
        const int32_t owned = data->weaponOwned[static_cast<size_t>(i)];
        button->setEnabled(owned > 0);
        if (owned >= 1)
            if (auto* icon = dynamic_cast<Sprite*>(button->getChildByTag(ICON_TAG)))
                icon->setSpriteFrame("weapon_icon_" + std::to_string(i) + ".png");
    }
}

// Shows the power and starts a super turn when the bar is full. It is called on each change of
// data and again at the end of a turn.
void GameBottomLayer::checkPower() {
    GameData* data = GameData::shareData();
    // During a turn full power waits for the turn to end instead of being spent on nothing.
    if (data->power > POWER_FULL - 1 && !superActive) {
        // Emptied before the turn starts, so the bar below shows 0 and the next call does not
        // start a second turn from the same power.
        data->power = 0;
        beginSuperTurn();
    }
    // Power may pass POWER_FULL while a turn is running, since it is not spent then, so the share
    // is capped at 100 for the bar.
    const float percent = static_cast<float>(data->power) / static_cast<float>(POWER_FULL) * 100.0f;
    if (powerBar) powerBar->setPercentage(percent > 100.0f ? 100.0f : percent);
}

// checkPower can mount the super weapon, so a change of data may replace the cannon as well as
// refresh the display.
void GameBottomLayer::datachangeHandler() {
    resetGoldNums();
    refreshChooserButtons();
    checkPower();
}
