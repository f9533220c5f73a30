#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Event;
class Menu;
class Node;
class Sprite;
}  // namespace engine
class QMExitableLayer;

// The main menu: the animated title over falling leaves, the start, shop, help, achievement,
// settings and (by channel) more-games buttons, the two bouncing reward buttons and the house
// button ad. Entering it pays the daily log-on reward and may show a house dialog ad or
// interstitial. Panels open over it, hiding its title and buttons until they close; the back
// key closes an open panel, else asks for the platform's exit view.
class MenuLayer : public engine::Layer {
public:
    static constexpr int FREE_GOLD_TAG = 79154;
    static constexpr float FREE_GOLD_LOCK_SECONDS = 10.0f;
    static constexpr float LOG_ON_DELAY = 0.5f;
    static constexpr float AD_DELAY = 0.5f;
    static constexpr int PANEL_Z = 5;
    static constexpr int BTN_AD_Z = 10;

    // What the menu asks of the remote configuration and the house ads. Until the
    // configuration module installs them, every entry is missing and nothing is shown.
    struct RemoteHooks {
        std::function<bool()> checkUpgrade;          // true when an update prompt is now shown
        std::function<bool()> showQMDialogAd;        // one-time house dialog ad; true when shown
        std::function<bool()> showQMInterstitial;    // one-time house interstitial; true when shown
        std::function<bool()> closeInterstitial;     // true when a shown interstitial was closed
        std::function<engine::Node*()> createBtnAd;  // the house button ad node, or null
    };
    static void setRemoteHooks(RemoteHooks hooks);

    static MenuLayer* create() { return engine::createAutoreleased<MenuLayer>(); }
    MenuLayer();
    ~MenuLayer() override;
    bool init() override;
    // The update check, then the house ads 0.5 s later unless an update prompt is up.
    void onEnter() override;

    void showBanner();
    void hideBanner();

    void startGameCallback(engine::Ref* sender);
    void storeCallback(engine::Ref* sender);
    void helpCallback(engine::Ref* sender);
    void achieveCallback(engine::Ref* sender);
    void settingCallback(engine::Ref* sender);
    void moregameCallback(engine::Ref* sender);
    void rateCallback(engine::Ref* sender);
    void freegoldCallback(engine::Ref* sender);
    void enableFreegoldBtn(float dt);
    // The daily log-on reward: a prompt with the streak and the gold, and the payment.
    void continueLogOn(float dt);
    void onKeyReleasedHandler(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // The house dialog ad, else the interstitial; after the daily reward's message has closed.
    void showQMDialogAndInterstitial(float dt);

    // Hides the banner and puts the panel over the running scene (z 5, PANEL_TAG), its exit
    // bringing the banner back. Nothing when no scene runs or a panel is already open.
    void openPanel(QMExitableLayer* panel);

    // The main buttons in table order (start, shop, help, achievements, settings, more games);
    // a row that is not shown is null.
    [[nodiscard]] engine::Node* getMainItem(int row) const;

    engine::RefPtr<engine::Menu> mainMenu;
    engine::RefPtr<engine::Menu> rewardMenu;
    engine::RefPtr<engine::Sprite> bottomBar;
    engine::Sprite* title = nullptr;
    float titleScale = 1.0f;

private:
    void buildTitle();
    bool buildMainMenu();
    bool buildRewardMenu();
    // Set once a scene switch has been asked for, so a second press cannot ask for another.
    bool leaving = false;
    // The daily reward has been checked (and its message shown, if any); house ads due before
    // that wait for it.
    bool logOnChecked = false;
    bool adsWaiting = false;
    engine::Node* mainItems[6] = {};
};
