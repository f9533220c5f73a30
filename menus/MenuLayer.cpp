/*
 * Assembles the menu with its title, bar and main buttons out of sight, then animates them in.
 * init creates those three before calling showBanner, which uses them all; the reward buttons take
 * no part in showing or hiding. openPanel hides the banner and hands the panel showBanner as its
 * exit callback. Two timers of equal length, one from init and one from onEnter, lead to the daily
 * reward and the house ads, and logOnChecked and adsWaiting keep the reward first whichever timer
 * fires first.
 */
#include "menus/MenuLayer.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/ParticleLeaf.h"
#include "menus/AchieveListLayer.h"
#include "menus/RateLayer.h"
#include "menus/SettingLayer.h"
#include "menus/StoreLayer.h"
#include "progression/GameData.h"
#include "shell/GameLogic.h"
#include "shell/PlatformHandler.h"
#include "widgets/PromptLayer.h"

#include <string>

using namespace engine;

namespace {

// One set shared by all menus and created on first use, so hooks can be installed before a menu
// exists and outlast it.
MenuLayer::RemoteHooks& remoteHooks() {
    static MenuLayer::RemoteHooks hooks;
    return hooks;
}

void buttonSound() { QMSoundEngine::playGameEffect("sound/effect_button_in.mp3"); }

std::string localImg(const char* name) { return QMTextManager::getInstance()->getLocalImg(name); }

// A missing normal or pressed picture gives null, which makes the menu's build fail. An empty
// disabled name means there is no third picture.
MenuItemSprite* pictureItem(const std::string& normal, const std::string& pressed, const std::string& disabled,
                            const MenuItem::Callback& callback) {
    Sprite* up = Sprite::createWithSpriteFrameName(normal);
    Sprite* down = Sprite::createWithSpriteFrameName(pressed);
    Sprite* off = disabled.empty() ? nullptr : Sprite::createWithSpriteFrameName(disabled);
    if (!up || !down) return nullptr;
    return MenuItemSprite::create(up, down, off, callback);
}

// A frame animation played forever, followed by `pause` (and by its own reverse when asked).
Action* titleLoop(const char* name, int frames, float delay, bool andBack, float pause) {
    Animation* animation = QMAnimationManager::getAnimationByName(name, frames, delay);
    if (!animation) return nullptr;
    Animate* forth = Animate::create(animation);
    if (!forth) return nullptr;
    // The pause goes last, so the first pass starts at once and the rest falls between passes,
    // after the reverse if there is one.
    std::vector<FiniteTimeAction*> steps{forth};
    if (andBack) steps.push_back(forth->reverse());
    steps.push_back(DelayTime::create(pause));
    return RepeatForever::create(Sequence::create(steps));
}

}  // namespace

// Replaces the whole set, so an entry left out becomes missing again. createBtnAd is read only in
// init, so a set installed later brings the button ad with the next menu; the other hooks are
// looked up when they are needed.
void MenuLayer::setRemoteHooks(RemoteHooks hooks) { remoteHooks() = std::move(hooks); }

MenuLayer::MenuLayer() = default;

// Defined here, where Menu and Sprite are complete; the header only declares them, and releasing
// its RefPtr members can need the full types.
MenuLayer::~MenuLayer() = default;

bool MenuLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();

    if (Sprite* background = Sprite::create("imgs/menu_bg.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
    buildTitle();
    // buildTitle returns nothing, so a null title is its sign of a missing picture. showBanner
    // uses the title unchecked.
    if (!title) return false;

    bottomBar = Sprite::createWithSpriteFrameName("menu_bottom_bar.png");
    if (!bottomBar) return false;
    bottomBar->setScaleX(win.width / 1024.0f);
    // Hung by its top edge at y 0, the bar lies wholly below the window until showBanner raises
    // that edge to 70.
    bottomBar->setAnchorPoint(Vec2(0.5f, 1.0f));
    bottomBar->setPosition(win.width / 2, 0.0f);
    addChild(bottomBar);

    if (!buildMainMenu()) return false;
    showBanner();
    if (!buildRewardMenu()) return false;

    if (const auto& createBtnAd = remoteHooks().createBtnAd) {
        if (Node* ad = createBtnAd()) {
            ad->setPosition(0.12f * win.width, 0.75f * win.height);
            addChild(ad, BTN_AD_Z);
        }
    }

    QMSoundEngine::playBGM("sound/bgm_menu.mp3", true);
    // Scheduled once for this menu, while onEnter schedules the ads each time the menu is entered.
    scheduleOnce(&MenuLayer::continueLogOn, LOG_ON_DELAY);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleasedHandler(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void MenuLayer::buildTitle() {
    const Size win = Director::getInstance()->getWinSize();
    const bool chinese = Application::getInstance()->getCurrentLanguage() == kLanguageChinese;
    title = chinese ? Sprite::createWithSpriteFrameName("title.png") : Sprite::create("comm_res/title_en.png");
    if (!title) return;
    // Kept for showBanner, as the title's own scale is set to zero further down. A window 640 high
    // gives 640 / 768, about 0.83.
    titleScale = win.height / 768.0f;
    title->setScale(titleScale);
    title->setPosition(win.width / 2, 0.66f * win.height);
    addChild(title);

    if (ParticleLeaf* leaves = ParticleLeaf::create()) {
        leaves->setTexture(TextureCache::getInstance()->addImage("comm_res/leaf.png"));
        addChild(leaves);
    }

    // The content size ignores scaling, so parts placed by fractions of it keep their spot on the
    // title while it grows and shrinks.
    const Size t = title->getContentSize();
    Sprite* wings = Sprite::createWithSpriteFrameName("wing_0.png");
    Sprite* eyes = Sprite::createWithSpriteFrameName("eye_0.png");
    if (wings) {
        if (Action* flap = titleLoop("wing", 4, 0.1f, false, 2.0f)) wings->runAction(flap);
        wings->setPosition(0.47f * t.width, 0.656f * t.height);
        title->addChild(wings);
    }
    if (eyes) {
        if (Action* blink = titleLoop("eye", 3, 0.06f, true, 3.0f)) eyes->runAction(blink);
        eyes->setPosition(0.453f * t.width, 0.55f * t.height);
        title->addChild(eyes);
    }

    // target is a fraction of the title's size, pulse the seconds the flash takes each way and
    // size its largest scale.
    struct Letter {
        Vec2 target;
        float pulse = 0;
        float size = 0;
    };
    const Letter letters[2] = {{{0.722f, 0.578f}, 1.0f, 1.0f}, {{0.283f, 0.649f}, 0.9f, 0.8f}};
    for (int i = 0; i < 2; ++i) {
        Sprite* letter = Sprite::createWithSpriteFrameName("title_gold_" + std::to_string(i) + ".png");
        if (!letter) continue;
        const Vec2 target(letters[i].target.x * t.width, letters[i].target.y * t.height);
        // Starts two thirds of the window's height above its target, measured in the title's own
        // scale: 512 points for a height of 768. The 0.5 second wait outlasts the title's 0.4
        // second growth, so the letter drops onto a title of full size.
        letter->setPosition(target.x, target.y + 2.0f * win.height / 3.0f);
        letter->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.1f, target)));
        if (Sprite* flash = Sprite::createWithSpriteFrameName("flash.png")) {
            const Size l = letter->getContentSize();
            flash->setPosition(0.45f * l.width, 0.64f * l.height);
            // A cycle takes twice this, 2 seconds for the first letter and 1.8 for the second, so
            // the two flashes drift out of step.
            const float d = letters[i].pulse;
            flash->runAction(
                RepeatForever::create(Sequence::create(ScaleTo::create(d, 0.0f), ScaleTo::create(d, letters[i].size))));
            letter->addChild(flash);
        }
        title->addChild(letter);
    }

    title->setScale(0.0f);
    if (!chinese) {
        // The other title picture needs its own spots, replacing those set above: on a title 626
        // points wide the wings go to x 600.
        if (wings) wings->setPosition(600.0f / 626.0f * t.width, 325.0f / 576.0f * t.height);
        if (eyes) eyes->setPosition(285.0f / 626.0f * t.width, 344.0f / 576.0f * t.height);
    }
}

bool MenuLayer::buildMainMenu() {
    const Size win = Director::getInstance()->getWinSize();
    struct Row {
        const char* normal;
        const char* pressed;
        const char* label;
        bool localized;
        void (MenuLayer::*callback)(Ref*);
    };
    // The order matters: rows 0 and 1 get places of their own, row 5 is optional, and getMainItem
    // answers by these indexes.
    static const Row rows[6] = {
        {"btn_start_nor.png", "btn_start_dow.png", nullptr, true, &MenuLayer::startGameCallback},
        {"btn_store_nor.png", "btn_store_dow.png", nullptr, false, &MenuLayer::storeCallback},
        {"btn_help_nor.png", "btn_help_dow.png", "menu_str_help.png", false, &MenuLayer::helpCallback},
        {"btn_achieve_nor.png", "btn_achieve_dow.png", "menu_str_achievement.png", false, &MenuLayer::achieveCallback},
        {"btn_setting_nor.png", "btn_setting_dow.png", "menu_str_settings.png", false, &MenuLayer::settingCallback},
        {"btn_moregame_nor.png", "btn_moregame_dow.png", "menu_str_more.png", false, &MenuLayer::moregameCallback},
    };
    const bool moreGames = PlatformHandler::isShowMoreGameBtn();
    const int bottomRow = moreGames ? 4 : 3;

    mainMenu = Menu::create();
    if (!mainMenu) return false;
    int k = 0;
    for (int row = 0; row < 6; ++row) {
        if (row == 5 && !moreGames) continue;
        const Row& r = rows[row];
        auto callback = [this, method = r.callback](Ref* sender) { (this->*method)(sender); };
        MenuItemSprite* item = r.localized ? pictureItem(localImg(r.normal), localImg(r.pressed), "", callback)
                                           : pictureItem(r.normal, r.pressed, "", callback);
        if (!item) return false;
        if (row == 0) {
            item->setPosition(win.width / 2, 0.3776f * win.height);
        } else if (row == 1) {
            item->setPosition(82.0f, 140.0f);
        } else {
            const float step = win.width / 8.0f;
            // The last button stands one step from the right edge either way. At a width of 1024 a
            // step is 128: four buttons take x 512, 640, 768 and 896, three take 640, 768 and 896.
            item->setPosition(win.width - static_cast<float>(bottomRow) * step + static_cast<float>(k) * step, 120.0f);
            ++k;
        }
        if (r.label) {
            // A missing label is skipped, while a missing button picture fails the build. As a
            // child, the label scales with its button.
            if (Sprite* label = Sprite::createWithSpriteFrameName(localImg(r.label))) {
                label->setAnchorPoint(Vec2(0.5f, 0.0f));
                label->setPosition(item->getContentSize().width / 2, 0.0f);
                label->setScale(0.8f);
                item->addChild(label);
            }
        }
        item->setScale(0.0f);
        mainMenu->addChild(item);
        // A plain pointer, good for as long as mainMenu holds the item.
        mainItems[row] = item;
    }
    // Lowers all the main buttons by 70: the row placed at 120 appears at 50, and in a window 768
    // high the start button appears at 290 - 70 = 220.
    mainMenu->setPosition(0.0f, -70.0f);
    addChild(mainMenu);
    return true;
}

bool MenuLayer::buildRewardMenu() {
    const Size win = Director::getInstance()->getWinSize();
    rewardMenu = Menu::create();
    if (!rewardMenu) return false;
    struct Row {
        const char* picture = nullptr;
        const char* label = nullptr;
        Vec2 at;
        bool shown = false;
        void (MenuLayer::*callback)(Ref*) = nullptr;
    };
    // Not static like the main table, because which rows are shown depends on the platform's
    // answers when this menu is built.
    const Row rows[2] = {
        {"free_gold",
         "str_rate_award.png",
         {0.12f, 0.3f},
         PlatformHandler::isShowCommentBtn(),
         &MenuLayer::rateCallback},
        {"btn_ad", "str_ad.png", {0.88f, 0.3f}, PlatformHandler::isShowFreeGoldBtn(), &MenuLayer::freegoldCallback},
    };
    for (int row = 0; row < 2; ++row) {
        const Row& r = rows[row];
        if (!r.shown) continue;
        const std::string base = r.picture;
        // The pressed picture doubles as the disabled one, which the free gold button shows while
        // it is locked.
        MenuItemSprite* item = pictureItem(base + "_nor.png", base + "_dow.png", base + "_dow.png",
                                           [this, method = r.callback](Ref* sender) { (this->*method)(sender); });
        if (!item) return false;
        item->setPosition(r.at.x * win.width, r.at.y * win.height);
        if (Sprite* label = Sprite::createWithSpriteFrameName(localImg(r.label))) {
            const Size size = item->getContentSize();
            label->setPosition(size.width / 2, size.height / 4);
            item->addChild(label);
        }
        if (row == 1) item->setTag(FREE_GOLD_TAG);
        // Three hops of 0.3 seconds and a second's rest, 1.9 seconds a round. The jump covers no
        // distance, so the button lands where it started and does not creep away.
        item->runAction(RepeatForever::create(Sequence::create(
            Repeat::create(JumpBy::create(0.3f, Vec2(0.0f, 0.0f), 10.0f, 1), 3), DelayTime::create(1.0f))));
        rewardMenu->addChild(item);
    }
    rewardMenu->setPosition(0.0f, 0.0f);
    addChild(rewardMenu);
    return true;
}

void MenuLayer::onEnter() {
    Layer::onEnter();
    if (const auto& checkUpgrade = remoteHooks().checkUpgrade) {
        // With an update prompt up, this entry schedules no ads at all.
        if (checkUpgrade()) return;
    }
    scheduleOnce(&MenuLayer::showQMDialogAndInterstitial, AD_DELAY);
}

void MenuLayer::showQMDialogAndInterstitial(float) {
    // The daily reward's message comes first: the ad waits for it to be shown and closed.
    if (!logOnChecked) {
        // Recorded so that continueLogOn calls this method again once the reward is settled.
        adsWaiting = true;
        return;
    }
    PromptLayer::runAfterPrompt(this, "house_ads", [] {
        // Read when the callback runs, not when it was registered. Each hook is tested first,
        // since calling an empty std::function throws. A dialog that was shown rules out the
        // interstitial.
        const RemoteHooks& hooks = remoteHooks();
        if (hooks.showQMDialogAd && hooks.showQMDialogAd()) return;
        if (hooks.showQMInterstitial) hooks.showQMInterstitial();
    });
}

void MenuLayer::showBanner() {
    const Size win = Director::getInstance()->getWinSize();
    // A new slide replaces one still running, so a quick close after an open ends shown.
    title->stopAllActions();
    // The end values are fixed, not relative, so a slide cut halfway still finishes in the right
    // place. Wings, eyes and letters run actions of their own, which stopping the title's does not
    // touch.
    title->runAction(EaseBackOut::create(ScaleTo::create(0.4f, titleScale)));
    bottomBar->stopAllActions();
    bottomBar->runAction(MoveTo::create(0.3f, Vec2(win.width / 2, 70.0f)));
    for (Node* item : mainMenu->getChildren()) {
        item->stopAllActions();
        // The wait equals the bar's rise, so the buttons pop up once the bar is in place.
        item->runAction(Sequence::create(DelayTime::create(0.3f), EaseBackOut::create(ScaleTo::create(0.4f, 1.0f))));
    }
}

// Undoes showBanner in the opposite order: the buttons shrink for 0.3 seconds, then the bar and
// title leave together, all gone after 0.7.
void MenuLayer::hideBanner() {
    const Size win = Director::getInstance()->getWinSize();
    for (Node* item : mainMenu->getChildren()) {
        item->stopAllActions();
        item->runAction(EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)));
    }
    bottomBar->stopAllActions();
    bottomBar->runAction(Sequence::create(DelayTime::create(0.3f), MoveTo::create(0.2f, Vec2(win.width / 2, 0.0f))));
    title->stopAllActions();
    title->runAction(Sequence::create(DelayTime::create(0.3f), EaseBackOut::create(ScaleTo::create(0.4f, 0.0f))));
}

Node* MenuLayer::getMainItem(int row) const { return row >= 0 && row < 6 ? mainItems[row] : nullptr; }

void MenuLayer::startGameCallback(Ref*) {
    buttonSound();
    // Start and help share this flag, and neither clears it, so the first of them pressed wins; a
    // repeated press only plays the sound.
    if (leaving) return;
    leaving = true;
    GameLogic* logic = GameLogic::getInstance();
    GameData* record = GameData::shareData();
    if (record->tutorialPending) {
        // Set before the switch is asked for. The origin here is the room selection, where
        // helpCallback names the menu for the same tutorial scene.
        logic->setOriginSceneId(SCENE_ROOM_SELECT);
        logic->gotoSceneFromLoading(SCENE_TUTORIAL);
        // Written with the next save of the record.
        record->tutorialPending = false;
    } else {
        logic->gotoSceneById(SCENE_ROOM_SELECT);
    }
}

void MenuLayer::helpCallback(Ref*) {
    buttonSound();
    if (leaving) return;
    leaving = true;
    GameLogic* logic = GameLogic::getInstance();
    logic->setOriginSceneId(SCENE_MENU);
    logic->gotoSceneFromLoading(SCENE_TUTORIAL);
}

void MenuLayer::openPanel(QMExitableLayer* panel) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Checked before hideBanner, because a banner hidden without a panel on screen would have no
    // exit callback to bring it back. The callers have already created the panel; a refused one is
    // not added.
    if (!panel || !scene || scene->getChildByTag(PANEL_TAG)) return;
    hideBanner();
    panel->setExitCallback(this, &MenuLayer::showBanner);
    // Added to the scene, not to this layer, under the tag that the check above and the back key
    // look for.
    scene->addChild(panel, PANEL_Z, PANEL_TAG);
}

void MenuLayer::storeCallback(Ref*) {
    buttonSound();
    openPanel(StoreLayer::create());
}

void MenuLayer::achieveCallback(Ref*) {
    buttonSound();
    openPanel(AchieveListLayer::create());
}

void MenuLayer::settingCallback(Ref*) {
    buttonSound();
    openPanel(SettingLayer::create());
}

void MenuLayer::rateCallback(Ref*) {
    buttonSound();
    openPanel(RateLayer::create());
}

void MenuLayer::moregameCallback(Ref*) {
    buttonSound();
    PlatformHandler::showMoreGame();
}

void MenuLayer::freegoldCallback(Ref*) {
    Node* item = rewardMenu->getChildByTag(FREE_GOLD_TAG);
    auto* button = dynamic_cast<MenuItem*>(item);
    if (!button || !button->isEnabled()) return;
    // Locked before the ad is requested, so quick taps cannot ask for a second one. The timer
    // unlocks the button after 10 seconds whatever became of the ad.
    button->setEnabled(false);
    // The video's 100 gold is paid when the platform reports it watched, not here.
    PlatformHandler::showRewardAd();
    scheduleOnce(&MenuLayer::enableFreegoldBtn, FREE_GOLD_LOCK_SECONDS);
}

void MenuLayer::enableFreegoldBtn(float) {
    if (auto* button = dynamic_cast<MenuItem*>(rewardMenu->getChildByTag(FREE_GOLD_TAG))) button->setEnabled(true);
}

void MenuLayer::continueLogOn(float) {
    GameData* record = GameData::shareData();
    const int days = record->getContinousLogOn();
    // No new day; a negative streak can only come from a damaged store and earns nothing.
    if (days > 0) {
        const int reward = GameData::logOnReward(days);
        const std::string format = QMTextManager::getInstance()->getStringByName("continue_log_info");
        // Shown before the waiting ads are released below, so that runAfterPrompt has this message
        // to wait for.
        PromptLayer::showPrompt(QMTools::getFormattedString(format.c_str(), days, reward), PROMPT_TOUCH_CLOSE, 0.2f);
        record->addMoney(reward);
    }
    // Set even when nothing was earned, or the ads would wait forever. If their timer fired first,
    // adsWaiting is set and they start from here; otherwise their timer finds this flag set and
    // goes straight on.
    logOnChecked = true;
    if (adsWaiting) {
        adsWaiting = false;
        showQMDialogAndInterstitial(0.0f);
    }
}

// One press does one thing: the first step that finds something to close returns, and the exit
// view comes only when none did.
void MenuLayer::onKeyReleasedHandler(EventKeyboard::KeyCode key, Event*) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) {
        if (auto* panel = dynamic_cast<QMExitableLayer*>(scene->getChildByTag(PANEL_TAG))) {
            panel->onQuit();
            return;
        }
    }
    // A house interstitial over the menu goes first, as its close mark would take it.
    if (const auto& closeInterstitial = remoteHooks().closeInterstitial) {
        if (closeInterstitial()) return;
    }
    if (scene) {
        for (Node* child : scene->getChildren()) {
            if (auto* interstitial = dynamic_cast<QMInterstitialNode*>(child)) {
                interstitial->onClose();
                // Leaves the loop at once, as closing may change the list of children being
                // walked.
                return;
            }
        }
    }
    QMPlatformHandler::showExitView();
}
