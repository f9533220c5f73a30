#pragma once

#include "ccgamelibs/QMDataChangeListener.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "progression/DataListenerRegistration.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Event;
class LabelAtlas;
class Menu;
class ProgressTimer;
class Ref;
class Touch;
}  // namespace engine
class PauseLayer;
class Weapon;

// The hunt's bottom bar and the owner of the player's cannon: the gold counter, the power bar,
// the shop, pause and bet buttons, the fan-shaped weapon chooser, and the super-weapon turns.
// Every touch on the field that is not on the cannon becomes a shot of the current weapon.
class GameBottomLayer : public engine::Layer, public QMDataChangeListener {
public:
    static constexpr int GOLD_DIGITS = 7;
    static constexpr int WEAPON_KINDS = 5;
    static constexpr int SUPER_KIND = 4;
    static constexpr int POWER_FULL = 5000;
    static constexpr int DIM_TAG = 65297;
    static constexpr int ICON_TAG = 65298;
    static constexpr float CHOOSER_RADIUS = 256.0f;
    static constexpr float WEAPON_BACK_DELAY = 2.0f;

    static GameBottomLayer* create();
    bool init() override;
    ~GameBottomLayer() override;

    void onEnter() override;
    void onExit() override;

    // Makes `kind` the cannon at `level`; nothing at all when that kind is already in use.
    void setWeapon(int kind, int level);
    // The free one-shot super weapon of the prop.
    void setOnceSuperWeapon();
    // After the super weapon's beam: back to the previous kind and level 2 s later.
    void setWeaponBackAfterPowerRelease();
    void setWeaponBackCallback();

    // The chooser: fan out (only when closed) and fold back (only when open and no super turn).
    void showWeaponBtn();
    void hindWeaponBtn();
    void showWeaponEndCallback();
    void hindWeaponEndCallback();
    // Sound, then open or close the chooser.
    void btnWeaponCallback();
    // A chooser button: its tag is the weapon kind (level 0, unless it is the kind in use).
    void onWeaponCallback(engine::Ref* item);

    void goldCallback(engine::Ref* sender);
    void pauseCallback(engine::Ref* sender);
    void btnPluseCallback(engine::Ref* sender);
    void btnReduceCallback(engine::Ref* sender);
    // The pause panel's main button: back to the menu.
    void onBackToMenu(PauseLayer* panel);
    // A panel opened from the bar started closing: the bars come back.
    void panelExitCallback();

    // The figure beside the cannon follows what the next shot costs (kind, bet, a free super shot).
    void refreshCost(float dt);
    [[nodiscard]] engine::LabelAtlas* getCostLabel() const { return costLabel; }

    // Digit i shows (gold mod 10^(i+1)) div 10^i, leading zeros included.
    void resetGoldNums();

    void onTouchesBeganHandle(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyReleasedHandle(engine::EventKeyboard::KeyCode key, engine::Event* event);

    void moveOut();
    void moveIn();

    void datachangeHandler() override;

    [[nodiscard]] Weapon* getWeapon() const { return weapon; }
    [[nodiscard]] int getWeaponKind() const { return weaponKind; }
    [[nodiscard]] bool isChooserOpen() const { return chooserOpen; }
    [[nodiscard]] bool isChooserBusy() const { return chooserBusy; }
    [[nodiscard]] bool isSuperActive() const { return superActive; }
    [[nodiscard]] engine::Menu* getChooser() const { return chooser; }
    [[nodiscard]] engine::Menu* getButtons() const { return buttons; }
    [[nodiscard]] engine::ProgressTimer* getPowerBar() const { return powerBar; }
    [[nodiscard]] const engine::Rect& getWeaponRect() const { return weaponRect; }
    [[nodiscard]] engine::LabelAtlas* getGoldDigit(int i) const { return goldDigits[static_cast<size_t>(i)]; }
    // The seven digits as shown, most significant first ("2345678").
    [[nodiscard]] std::string getGoldText() const;
    // The cannon's place: the middle of the bottom edge.
    [[nodiscard]] engine::Vec2 getCannonPosition() const;

    engine::RefPtr<Weapon> weapon;
    int32_t weaponKind = 0;
    std::array<engine::RefPtr<engine::LabelAtlas>, GOLD_DIGITS> goldDigits;
    bool chooserOpen = false;
    bool chooserBusy = false;
    engine::RefPtr<engine::Menu> chooser;
    engine::Rect weaponRect;
    engine::RefPtr<engine::ProgressTimer> powerBar;
    int32_t previousWeaponKind = 0;
    int32_t savedWeaponLevel = 0;
    bool superActive = false;
    engine::RefPtr<engine::LabelAtlas> costLabel;
    int shownCost = -1;

private:
    // Per-kind button of the chooser, by tag.
    [[nodiscard]] engine::Node* chooserButton(int kind) const;
    void refreshChooserButtons();
    // Saves the real weapon's level (unless a turn runs already) and installs a ready super weapon.
    void beginSuperTurn();
    // Folds the chooser back whatever the super-weapon state.
    void hindChooserNow();
    // Full power starts a super turn; the bar follows the power.
    void checkPower();

    static constexpr int SLIDE_ACTION_TAG = 0x5b1;

    engine::Menu* buttons = nullptr;
    DataListenerRegistration dataListener{this};
    float winWidth = 0.0f;
    float winHeight = 0.0f;
};
