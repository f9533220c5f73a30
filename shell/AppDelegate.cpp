/*
 * Brings the game up and links its parts. The start-up installs the hooks, loads the player
 * record, sets up remote configuration, then registers the background handlers and autosave before
 * showing a first scene. The hooks are small functions stored by the lower layers and run on
 * demand, so screens, panels and managers are reached when needed instead of being built here.
 * Going to the background stops the frame loop and saves the record; releaseRemoteConfiguration
 * undoes the remote links at shutdown.
 */
#include "shell/AppDelegate.h"

#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMBtnAdNode.h"
#include "ccgamelibs/QMChannelData.h"
#include "ccgamelibs/QMConfigManager.h"
#include "ccgamelibs/QMDialogAdManager.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "hud/GameTopLayer.h"
#include "hud/GoldenEggsLayer.h"
#include "menus/MenuLayer.h"
#include "menus/RoomSelectLayer.h"
#include "menus/ShowPrtScreenLayer.h"
#include "menus/StoreLayer.h"
#include "menus/TutorialsLayer.h"
#include "progression/GameData.h"
#include "progression/QMGameUtils.h"
#include "progression/RecordAutosave.h"
#include "progression/TaskLayer.h"
#include "shell/LoadingLayer.h"
#include "shell/PlatformHandler.h"
#include "shell/SplashScene.h"
#include "widgets/PromptLayer.h"

using namespace engine;

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // The director owns its view from the start; the window (titled "fowlnet") is the
    // platform target's.
    director->getOpenGLView()->setDesignResolutionSize(1136.0f, 640.0f, ResolutionPolicy::EXACT_FIT);
    director->setDisplayStats(false);
    // Seconds per frame: 0.02 gives 50 frames a second.
    director->setAnimationInterval(0.02);

    // Must come before a scene is built: without its layer factory the menu scene, for one, fails
    // to initialise.
    installGameHooks();
    // The record is loaded (and checked) before anything else writes the shared store: a flush
    // before it would make a damaged file the backup and lose the good copy.
    (void)GameData::shareData();
    startRemoteConfiguration();
    // The record passes the prompt type as a plain int, so the number must be a valid PROMPTTYPE
    // value.
    GameData::setPromptPresenter([](const std::string& text, int type, float delay) {
        PromptLayer::showPrompt(text, static_cast<PROMPTTYPE>(type), delay);
    });
    Application* app = Application::getInstance();
    app->addBackgroundHook([] { applicationDidEnterBackground(); });
    app->addForegroundHook([] { applicationWillEnterForeground(); });
    RecordAutosave::start();

    // The splash goes straight to the director, not through GameLogic, so currentSceneId stays -1
    // until the first switch by id.
    if (!startScene) {
        SplashScene* splash = SplashScene::create();
        if (!splash) return false;
        director->runWithScene(splash);
        return true;
    }
    // This path creates no splash scene, so the shared sheets are loaded here, before a screen
    // that may use them is built.
    SplashScene::loadSharedSheets();
    GameLogic* logic = GameLogic::getInstance();
    switch (*startScene) {
        case SCENE_GAME: logic->gotoSceneFromLoading(SCENE_GAME); break;
        case SCENE_TUTORIAL:
            // Gives backToOriginScene a target, as no earlier screen has set one.
            logic->setOriginSceneId(SCENE_MENU);
            logic->gotoSceneFromLoading(SCENE_TUTORIAL);
            break;
        default: logic->gotoSceneById(*startScene); break;
    }
    // A switch may still be pending at this point, so a scene waiting to run counts as success
    // too. With neither, no screen could be built and the start-up fails.
    return director->getRunningScene() != nullptr || director->getNextScene() != nullptr;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    GameData::shareData()->saveNecessaryData();
}

void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

void AppDelegate::startRemoteConfiguration() const {
    QMConfigManager* config = QMConfigManager::getInstance();
    config->setChannelIdSource([] { return PlatformHandler::getChannelId(); });
    // The entries are filled by position. The four button switches look alike, so exchanging two
    // would still compile and show the wrong buttons. Each one asks QMChannelData when called, so
    // values that change later are picked up.
    PlatformHandler::setChannelSource({
        [] { return static_cast<int>(QMChannelData::getInstance()->getAdShowType()); },
        [] { return QMChannelData::getInstance()->getIsShowMoreGameBtn(); },
        [] { return QMChannelData::getInstance()->getIsShowCommentBtn(); },
        [] { return QMChannelData::getInstance()->getIsShowShareBtn(); },
        [] { return QMChannelData::getInstance()->getIsShowFreeGoldBtn(); },
        [] { return QMChannelData::getInstance()->getMoreGameUrl(); },
    });
    // The menu's update offer and house ads, each shown at most once a run.
    // Named, so that an entry can never land in another's place (a node pointer would pass
    // for a bool).
    MenuLayer::setRemoteHooks({
        .checkUpgrade = [] { return QMConfigManager::getInstance()->checkUpgrade(); },
        .showQMDialogAd =
            [] {
                QMDialogAdManager* dialogs = QMDialogAdManager::getInstance();
                // Set before the request, so that the limit already covers this showing.
                dialogs->setIsOnlyShowOneTime(true);
                return dialogs->showQMDialogAd();
            },
        .showQMInterstitial =
            [] {
                QMInterstitialManager* interstitials = QMInterstitialManager::getInstance();
                interstitials->setIsOnlyShowOneTime(true);
                return interstitials->showQMInterstitial();
            },
        .closeInterstitial = [] { return QMInterstitialNode::closeShown(); },
        .createBtnAd = []() -> engine::Node* {
            QMBtnAdNode* ad = QMBtnAdNode::create();
            ad->updateBtnNode();
            return ad;
        },
    });
    // With an empty address no request is made, while the sources and hooks above stay installed.
    if (!configUrl.empty()) config->initWithConfigUrl(configUrl);
    config->setExtraRewardCallback(extraRewardCallback);
}

void AppDelegate::releaseRemoteConfiguration() {
    // The links are cut before the singletons go, because the stored functions call getInstance()
    // on them and must not run after the release.
    PlatformHandler::setChannelSource({});
    MenuLayer::setRemoteHooks({});
    QMConfigManager::releaseInstance();
    QMBtnAdManager::releaseInstance();
    QMDialogAdManager::releaseInstance();
    QMInterstitialManager::releaseInstance();
    QMChannelData::releaseInstance();
}

void AppDelegate::installGameHooks() {
    GameTopLayer::setScreenshotPanelFactory([]() -> Node* { return ShowPrtScreenLayer::create(); });
    GameBottomLayer::setStorePanelFactory([]() -> QMExitableLayer* { return StoreLayer::create(); });
    TaskLayer::setEggGameOpener([] { return GoldenEggsLayer::showEggLayer() != nullptr; });
    TaskLayer::setCoinFlyerSource([]() -> TaskLayer::CoinFlyer {
        // Looks for the existing hunt, unlike shareScene, which the scene switcher uses to obtain
        // one. Without a hunt the result is an empty function, which the caller has to test. The
        // returned function holds a plain pointer, so it must not be kept beyond the hunt's life.
        GameScene* hunt = GameScene::getSharedScene();
        if (!hunt) return {};
        return [hunt](int value, const Vec2& position) { hunt->addFlyCoin(value, position); };
    });
    PlatformHandler::setRewardAdPayer([] { QMGameUtils::viewRewardAdSuccess(); });
    GameScene::setBarFactories([]() -> HuntBar* { return GameTopLayer::create(); },
                               []() -> HuntBar* { return GameBottomLayer::create(); });
    GameLogic::setHuntScene({[]() -> Scene* { return GameScene::shareScene(); }, [] { GameScene::releaseScene(); }});
    GameLogic::setScreenLayerFactory(SCENE_MENU, []() -> Layer* { return MenuLayer::create(); });
    GameLogic::setScreenLayerFactory(SCENE_ROOM_SELECT, []() -> Layer* { return RoomSelectLayer::create(); });
    GameLogic::setScreenLayerFactory(SCENE_TUTORIAL, []() -> Layer* { return TutorialsLayer::create(); });
    LoadingLayer::setHuntRecordSource([] {
        const GameData* record = GameData::shareData();
        LoadingLayer::HuntRecord hunt;
        hunt.currentMap = record->currentMap;
        // Turns owned counts into flags: counts of 0, 2, 0, 1 become false, true, false, true. The
        // loop is bound by the flags' array, so the record needs at least as many kinds.
        for (size_t kind = 0; kind < hunt.weaponOwned.size(); ++kind)
            hunt.weaponOwned[kind] = record->weaponOwned[kind] >= 1;
        return hunt;
    });
}

// The match is exact and case-sensitive: "Menu" gives nothing, and passing that result to
// setStartScene selects the splash.
std::optional<SCENE_ID> AppDelegate::sceneFromName(const std::string& name) {
    if (name == "menu") return SCENE_MENU;
    if (name == "room") return SCENE_ROOM_SELECT;
    if (name == "game") return SCENE_GAME;
    if (name == "tutorial") return SCENE_TUTORIAL;
    return std::nullopt;
}

void extraRewardCallback(int amount) {
    std::string format = QMTextManager::getInstance()->getStringByName("extra_reward_info");
    std::string text = QMTools::getFormattedString(format.c_str(), amount);
    GameData* record = GameData::shareData();
    // addMoney notifies the listeners itself.
    record->addMoney(amount);
    // Saved before the message appears, so the reward is already stored while the player reads it.
    record->saveNecessaryData();
    PromptLayer::showPrompt(text, PROMPT_TOUCH_CLOSE, 0.0f);
}
