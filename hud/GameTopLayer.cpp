/*
 * Runs the hunt's top bar: the folding column of props, the level panel, the screenshot button and
 * a countdown that pays gold while the player is poor. init builds every node once, and
 * datachangeHandler then turns the game data into the panel's contents and decides whether the
 * countdown runs. actTimer ticks each second but acts only under that decision. The props open and
 * close through propCallback under one lock, propButtonMoving, which movingPropBtnCallback
 * releases when the toggle's animation ends. moveOut relies on the same lock to fold the props
 * before or after they finish opening.
 */
#include "hud/GameTopLayer.h"

#include "ccgamelibs/QMBtnAdNode.h"
#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "hud/SkillButton.h"
#include "progression/GameData.h"
#include "widgets/PromptLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
constexpr const char* FONT = "fonts/font_fzcyt.ttf";
constexpr float LABEL_SIZE = 26.0f;
const Color4B LABEL_COLOR{215, 255, 255, 255};
const Color4B LABEL_OUTLINE{7, 41, 99, 255};

// Gives null when either sprite frame is missing, so init can test one pointer for each button and
// give up.
MenuItemSprite* makeButton(const char* normal, const char* pressed, const MenuItemSprite::Callback& callback) {
    Sprite* up = Sprite::createWithSpriteFrameName(normal);
    Sprite* down = Sprite::createWithSpriteFrameName(pressed);
    if (!up || !down) return nullptr;
    return MenuItemSprite::create(up, down, callback);
}

Label* makeLevelLabel(const std::string& text) {
    Label* label = Label::createWithTTF(text, FONT, LABEL_SIZE);
    if (!label) return nullptr;
    label->setTextColor(LABEL_COLOR);
    label->enableOutline(LABEL_OUTLINE, 1);
    return label;
}

// The band for the level's title on the panel (426 design units wide): right of the badge, and
// clear of the experience bar's trough, which starts at 187 (its fill at 193).
constexpr float TITLE_LEFT = 84.0f;
constexpr float TITLE_RIGHT = 178.0f;

std::string text(const std::string& name) { return QMTextManager::getInstance()->getStringByName(name.c_str()); }

}  // namespace

GameTopLayer* GameTopLayer::create() { return createAutoreleased<GameTopLayer>(); }

GameTopLayer::~GameTopLayer() = default;

// Any piece that can't be built ends init with false, before the countdown is scheduled on the
// last lines. The other methods reach the toggle and the clock by tag, so both must be added here
// with their tags.
bool GameTopLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    winWidth = win.width;
    winHeight = win.height;
    const float W = winWidth;
    const float H = winHeight;

    menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    cameraButton =
        makeButton("btn_camera_nor.png", "btn_camera_dow.png", [this](Ref* sender) { cameraCallback(sender); });
    MenuItemSprite* propToggle =
        makeButton("btn_prop_nor.png", "btn_prop_dow.png", [this](Ref* sender) { propCallback(sender); });
    if (!cameraButton || !propToggle) return false;
    cameraButton->setPosition(CAMERA_X * W, BAR_Y * H);
    menu->addChild(cameraButton);
    propToggle->setPosition(PROP_X * W, BAR_Y * H);
    menu->addChild(propToggle, 0, PROP_BUTTON_TAG);

    // Truncating keeps the spacing in whole units: a height of 750 gives 93 rather than 93.75.
    const float step = std::trunc(0.125f * H);
    // Prop i hangs i steps below the bar, all in the toggle's column. Each starts at scale 0, the
    // folded state that openProps grows from and closeProps returns to, and z -1 keeps the column
    // under the menu.
    for (int i = 0; i < SkillButton::PROP_KINDS; ++i) {
        SkillButton* button = SkillButton::create(i);
        if (!button) return false;
        button->setStartCallback(this, &GameTopLayer::propStartCallback);
        button->setEndCallback(this, &GameTopLayer::propEndCallback);
        propButtons.push_back(button);
        button->setScale(0.0f);
        button->setPosition(PROP_X * W, BAR_Y * H - static_cast<float>(i) * step);
        addChild(button, -1);
    }
    // openProps lowers the toggle by this distance and closeProps raises it by the same amount, so
    // a full cycle brings it back to the bar. With a height of 640 the step is 80 and the drop
    // 400.
    propDropDistance = 5.0f * step;

    levelPanel = Sprite::createWithSpriteFrameName("level_bar_bg.png");
    if (!levelPanel) return false;
    levelPanel->setAnchorPoint(Vec2(0.0f, 0.5f));
    levelPanel->setPosition(0.0f, BAR_Y * H);
    addChild(levelPanel);
    const Size panel = levelPanel->getContentSize();
    const float lw = panel.width;
    const float lh = panel.height;

    Sprite* fill = Sprite::createWithSpriteFrameName("level_bar.png");
    if (!fill) return false;
    levelBar = ProgressTimer::create(fill);
    if (!levelBar) return false;
    // A midpoint on the left edge and a change rate in x alone make the bar grow from left to
    // right at full height.
    levelBar->setType(ProgressTimer::Type::BAR);
    levelBar->setMidpoint(Vec2(0.0f, 0.5f));
    levelBar->setBarChangeRate(Vec2(1.0f, 0.0f));
    levelBar->setAnchorPoint(Vec2(0.0f, 0.5f));
    levelBar->setPosition(193.0f * lw / 426.0f, 0.515f * lh);
    levelPanel->addChild(levelBar);

    GameData* data = GameData::shareData();
    levelLabel = makeLevelLabel(QMTools::getFormattedString("%02d", data->level));
    // The title stays empty until datachangeHandler fills it, since its text and scale both depend
    // on the level.
    levelTitleLabel = makeLevelLabel("");
    if (!levelLabel || !levelTitleLabel) return false;
    levelLabel->setPosition(42.0f * lw / 426.0f, 39.0f * lh / 94.0f);
    levelPanel->addChild(levelLabel);
    // The middle of the title band, (84 + 178) / 2 = 131 design units, scaled by the panel's real
    // width over 426. The label keeps its centred anchor, so shrinking a wide title leaves it
    // centred in the band.
    levelTitleLabel->setPosition((TITLE_LEFT + TITLE_RIGHT) / 2.0f * lw / 426.0f, 0.52f * lh);
    levelPanel->addChild(levelTitleLabel);

    Sprite* clock = Sprite::createWithSpriteFrameName("clock.png");
    if (!clock) return false;
    clock->setPosition(CLOCK_X * W, BAR_Y * H);
    addChild(clock, 2, CLOCK_TAG);
    timerLabel = LabelAtlas::create("60", "comm_res/time_num.png", 24, 32, '0');
    if (!timerLabel) return false;
    timerLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size clockSize = clock->getContentSize();
    timerLabel->setPosition(0.5f * clockSize.width, 0.48f * clockSize.height);
    // As a child of the clock, the number is hidden and shown together with it.
    clock->addChild(timerLabel);

    addButtonAd();

    schedule(&GameTopLayer::actTimer, 1.0f);
    return true;
}

void GameTopLayer::addButtonAd() {
    QMBtnAdNode* ad = QMBtnAdNode::create();
    ad->setPosition(getButtonAdPosition());
    addChild(ad, BUTTON_AD_Z);
    ad->updateBtnNode();
}

Vec2 GameTopLayer::getButtonAdPosition() const { return Vec2(0.5f * winWidth, 0.92f * winHeight); }

// Listening starts after the base class has entered and stops before it exits, so the two calls
// mirror each other and must stay paired.
void GameTopLayer::onEnter() {
    Layer::onEnter();
    dataListener.start();
}

void GameTopLayer::onExit() {
    dataListener.stop();
    Layer::onExit();
}

SkillButton* GameTopLayer::getPropButton(int index) const {
    if (index < 0 || index >= static_cast<int>(propButtons.size())) return nullptr;
    return propButtons[static_cast<size_t>(index)];
}

// Found by tag at each call, and null before init has made the menu, so callers test the result.
MenuItem* GameTopLayer::getPropToggle() const {
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(PROP_BUTTON_TAG)) : nullptr;
}

Node* GameTopLayer::getClock() const { return getChildByTag(CLOCK_TAG); }

// While the player has enough gold the count is frozen, not reset: it resumes from the same second
// when gold runs low again. At zero the gold flies from the clock and the count restarts in the
// same tick, so "00" is replaced before it can be drawn. Without a game scene nothing is paid, yet
// the count still restarts.
void GameTopLayer::actTimer(float) {
    if (!timerRunning) return;
    --timerSeconds;
    if (timerLabel) timerLabel->setString(QMTools::getFormattedString("%02d", timerSeconds));
    if (timerSeconds > 0) return;
    if (GameScene* scene = GameScene::getSharedScene()) {
        // The clock's position is in this layer's space, so this layer must convert it; the result
        // stays right even while the layer is slid away.
        if (Node* clock = getClock()) scene->addFlyCoin(TIMER_GOLD, convertToWorldSpace(clock->getPosition()));
    }
    resetTimer(0.0f);
}

void GameTopLayer::resetTimer(float) {
    timerSeconds = TIMER_START;
    // The text is written out here and in init, so a change of TIMER_START needs both texts
    // changed too.
    if (timerLabel) timerLabel->setString("60");
}

namespace {
// A static inside the function is built on first use, so the factory can be set at any time, even
// before a layer exists. Until then it is empty and the camera button opens nothing.
std::function<Node*()>& screenshotPanelFactory() {
    static std::function<Node*()> factory;
    return factory;
}
}  // namespace

void GameTopLayer::setScreenshotPanelFactory(std::function<Node*()> factory) {
    screenshotPanelFactory() = std::move(factory);
}

void GameTopLayer::cameraCallback(Ref*) {
    Scene* runningScene = Director::getInstance()->getRunningScene();
    // One panel at a time.
    if (!runningScene || runningScene->getChildByTag(PANEL_TAG)) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    const auto& factory = screenshotPanelFactory();
    // The panel goes into the running scene, not this layer, so moveOut doesn't carry it along.
    // Its tag is what blocks a second panel.
    if (Node* panel = factory ? factory() : nullptr) runningScene->addChild(panel, 1, PANEL_TAG);
}

// The click sounds even when the press is ignored. The lock matters because the toggle moves by
// relative amounts: a second run started halfway would leave it permanently off its place.
void GameTopLayer::propCallback(Ref*) {
    QMSoundEngine::playGameEffect(SOUND_IN);
    if (propButtonMoving) return;
    propButtonMoving = true;
    if (propsOpen)
        closeProps();
    else
        openProps();
}

void GameTopLayer::openProps() {
    propsOpen = true;
    if (MenuItem* toggle = getPropToggle()) {
        toggle->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.0f, -propDropDistance)),
                                           RotateBy::create(0.1f, 180.0f),
                                           CallFunc::create([this]() { movingPropBtnCallback(); })));
    }
    // Props pop out from the top down, 0.15 s apart. The toggle frees the lock after 0.6 s, just
    // as prop 4 begins to grow, so a quick fold can meet unfinished actions; stopAllActions clears
    // them in both directions.
    for (size_t i = 0; i < propButtons.size(); ++i) {
        SkillButton* button = propButtons[i];
        button->stopAllActions();
        button->runAction(Sequence::create(DelayTime::create(static_cast<float>(i) * 0.15f),
                                           EaseBackOut::create(ScaleTo::create(0.15f, 1.0f))));
    }
}

void GameTopLayer::closeProps() {
    propsOpen = false;
    if (MenuItem* toggle = getPropToggle()) {
        toggle->runAction(Sequence::create(RotateBy::create(0.1f, 180.0f),
                                           MoveBy::create(0.6f, Vec2(0.0f, propDropDistance)),
                                           CallFunc::create([this]() { movingPropBtnCallback(); })));
    }
    // The lowest folds first.
    const size_t last = propButtons.size() - 1;
    // With five props, prop 4 folds at once and prop 0 waits 0.6 s. On an empty list the
    // subtraction above wraps around, but the loop never uses it.
    for (size_t i = 0; i < propButtons.size(); ++i) {
        SkillButton* button = propButtons[i];
        button->stopAllActions();
        button->runAction(Sequence::create(DelayTime::create(static_cast<float>(last - i) * 0.15f),
                                           EaseBackIn::create(ScaleTo::create(0.15f, 0.0f))));
    }
}

// Frees the lock, then carries out a fold that moveOut asked for during the opening. It calls
// closeProps directly, which neither plays the click nor sets the lock, so the lock is taken again
// first.
void GameTopLayer::movingPropBtnCallback() {
    propButtonMoving = false;
    if (foldWhenStill) {
        foldWhenStill = false;
        if (propsOpen) {
            propButtonMoving = true;
            closeProps();
        }
    }
}

void GameTopLayer::propStartCallback(SkillButton* button) {
    if (!button) return;
    GameScene* scene = GameScene::getSharedScene();
    switch (button->getIndex()) {
        // Set to a fixed 2 rather than multiplied, so starting the prop twice doesn't stack.
        // propEndCallback puts it back to 1; props 3 and 4 act once and need no undoing there.
        case 0: GameData::shareData()->goldMultiplier = 2; break;
        case 3:
            if (scene) scene->setOnceSuperWeapon();
            break;
        case 4:
            if (scene) scene->addNetByCount(NET_STORM_NETS);
            break;
        default: break;
    }
}

void GameTopLayer::propEndCallback(SkillButton* button) {
    if (button && button->getIndex() == 0) GameData::shareData()->goldMultiplier = 1;
}

// The slide carries a tag so that moveOut and moveIn can each replace the other halfway without
// stopping the layer's other actions. Both use absolute targets, so an interrupted slide still
// ends exactly at its goal.
void GameTopLayer::moveOut() {
    stopActionByTag(SLIDE_ACTION_TAG);
    bool waitForFold = false;
    if (propsOpen) {
        waitForFold = true;
        // propsOpen turns false as soon as a fold begins, so open and moving together can only
        // mean opening. A direct propCallback would be ignored by the lock here, hence the stored
        // request.
        if (propButtonMoving)
            foldWhenStill = true;  // still opening: fold as soon as it stands
        else
            propCallback(nullptr);
    }
    FiniteTimeAction* slide = EaseBackIn::create(MoveTo::create(0.5f, Vec2(0.0f, 0.25f * winHeight)));
    Action* action = waitForFold ? static_cast<Action*>(Sequence::create(slide, DelayTime::create(0.5f))) : slide;
    action->setTag(SLIDE_ACTION_TAG);
    runAction(action);
}

void GameTopLayer::moveIn() {
    stopActionByTag(SLIDE_ACTION_TAG);
    Action* slide = EaseBackOut::create(MoveTo::create(0.5f, Vec2::ZERO));
    slide->setTag(SLIDE_ACTION_TAG);
    runAction(slide);
}

void GameTopLayer::datachangeHandler() {
    GameData* data = GameData::shareData();
    // Gold exactly at POOR_GOLD doesn't count as poor: the clock hides and the countdown stops.
    const bool poor = data->gold.getValue() < POOR_GOLD;
    timerRunning = poor;
    if (Node* clock = getClock()) clock->setVisible(poor);

    // Must come before the labels are set, so that they show the level after any rise.
    const GameData::LevelUpResult result = data->checkLevelUp();
    if (result.levelledUp) announceLevelUp(result.openedMaps);

    // A fresh level shows an empty bar, and a need of zero or less also gives 0, which avoids
    // dividing by it. Otherwise 30 experience out of 120 shows 25 percent.
    const float percent = result.levelledUp || result.need <= 0
                              ? 0.0f
                              : static_cast<float>(data->experience) / static_cast<float>(result.need) * 100.0f;
    if (levelBar) levelBar->setPercentage(percent);
    // Titles 0..12 cover levels 1..99; a level from a damaged store still gets the nearest one.
    const int title = std::clamp(data->level / 8, 0, GameData::MAX_LEVEL / 8);
    if (levelTitleLabel) {
        levelTitleLabel->setString(text("level_title_" + std::to_string(title)));
        // Between the badge and the experience bar, drawn smaller where a title is wider.
        const float lw = levelPanel->getContentSize().width;
        const float room = (TITLE_RIGHT - TITLE_LEFT) * lw / 426.0f;
        // Measured after the new text is set, and the content size ignores the scale, so an
        // earlier shrink doesn't affect it. With room for 94 units, a title 188 wide is drawn at
        // 0.5.
        const float width = levelTitleLabel->getContentSize().width;
        levelTitleLabel->setScale(width > room ? room / width : 1.0f);
    }
    if (levelLabel) levelLabel->setString(QMTools::getFormattedString("%02i", data->level));
}

// Shows one prompt for the level and one more for each newly opened map, then adds the nets once
// however many maps opened.
void GameTopLayer::announceLevelUp(const std::vector<int>& openedMaps) {
    GameData* data = GameData::shareData();
    QMSoundEngine::playGameEffect("sound/effect_levelup.mp3");
    // The stored text serves as the format, so every translation must keep one whole-number
    // placeholder here, and one string placeholder in level_up_new_map below.
    const std::string levelText = QMTools::getFormattedString(text("level_up_info").c_str(), data->level);
    if (PromptLayer* prompt = PromptLayer::showPrompt(levelText, PROMPT_AUTO_CLOSE, 0.0f))
        prompt->addTitle(QMTextManager::getInstance()->getLocalImg("titile_levelup.png"));
    for (int map : openedMaps) {
        // The first map is always open and has no name of its own to announce.
        if (map < 1) continue;
        // Map names are stored one lower than the map index: map 3 reads map_name_2.
        const std::string mapName = text("map_name_" + std::to_string(map - 1));
        const std::string mapText = QMTools::getFormattedString(text("level_up_new_map").c_str(), mapName.c_str());
        PromptLayer::showPrompt(QMTools::getFormattedString("%s%s", levelText.c_str(), mapText.c_str()),
                                PROMPT_AUTO_CLOSE, 1.0f);
    }
    if (GameScene* scene = GameScene::getSharedScene()) scene->addNetByCount(LEVEL_UP_NETS);
}
