#pragma once

#include "ccgamelibs/QMDataChangeListener.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "progression/DataListenerRegistration.h"

#include <cstdint>
#include <vector>

namespace engine {
class Label;
class LabelAtlas;
class Menu;
class MenuItem;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace engine
class SkillButton;

// The hunt's top bar: the level panel (number, title, experience bar), the timer-gold clock
// that pays a poor player 6 gold a minute, the camera button, and the prop button that folds
// the column of the five prop buttons out and in. Its change handler runs the level rule and
// announces level-ups and new maps.
class GameTopLayer : public engine::Layer, public QMDataChangeListener {
public:
    static constexpr int PROP_BUTTON_TAG = 65281;
    static constexpr int CLOCK_TAG = 65284;
    static constexpr int TIMER_START = 60;
    static constexpr int TIMER_GOLD = 6;
    // Below this much gold the clock runs.
    static constexpr uint32_t POOR_GOLD = 200;
    static constexpr int LEVEL_UP_NETS = 20;
    static constexpr int NET_STORM_NETS = 30;
    static constexpr int BUTTON_AD_Z = 10;
    // Where the bar's pieces sit, as shares of the window (the tutorial's copy uses them too).
    static constexpr float CAMERA_X = 0.8203125f;
    static constexpr float PROP_X = 0.931640625f;
    static constexpr float BAR_Y = 0.9375f;
    static constexpr float CLOCK_X = 726.0f / 1024.0f;

    static GameTopLayer* create();
    bool init() override;
    ~GameTopLayer() override;

    void onEnter() override;
    void onExit() override;

    // The clock, every second while gold is short; a paused clock keeps its value.
    void actTimer(float dt);
    void resetTimer(float dt);

    void cameraCallback(engine::Ref* sender);
    // Folds the column out or in; ignored (with its sound) while the prop button slides.
    void propCallback(engine::Ref* sender);
    void movingPropBtnCallback();

    // The instant props' effects, by the button's index.
    void propStartCallback(SkillButton* button);
    void propEndCallback(SkillButton* button);

    // Slide the bar up out of sight (folding an open column first) and back.
    void moveOut();
    void moveIn();

    void datachangeHandler() override;

    [[nodiscard]] const std::vector<SkillButton*>& getPropButtons() const { return propButtons; }
    [[nodiscard]] SkillButton* getPropButton(int index) const;
    // The menu item that folds the column.
    [[nodiscard]] engine::MenuItem* getPropToggle() const;
    [[nodiscard]] engine::MenuItem* getCameraButton() const { return cameraButton; }
    [[nodiscard]] engine::Menu* getMenu() const { return menu; }
    [[nodiscard]] engine::Node* getClock() const;
    [[nodiscard]] bool isPropsOpen() const { return propsOpen; }
    [[nodiscard]] bool isPropButtonMoving() const { return propButtonMoving; }
    // Where the house button ad sits: the middle of the bar.
    [[nodiscard]] engine::Vec2 getButtonAdPosition() const;

    engine::RefPtr<engine::ProgressTimer> levelBar;
    std::vector<SkillButton*> propButtons;
    float propDropDistance = 0.0f;
    bool propButtonMoving = false;
    bool propsOpen = false;
    engine::Label* levelLabel = nullptr;
    engine::Label* levelTitleLabel = nullptr;
    engine::Menu* menu = nullptr;
    engine::RefPtr<engine::LabelAtlas> timerLabel;
    int32_t timerSeconds = TIMER_START;
    bool timerRunning = false;
    engine::RefPtr<engine::Sprite> levelPanel;

private:
    void openProps();
    void closeProps();
    // The house button ad in the middle of the bar.
    void addButtonAd();
    // Level-up sound, prompts (with a new map's message) and the bonus nets.
    void announceLevelUp(const std::vector<int>& openedMaps);

    static constexpr int SLIDE_ACTION_TAG = 0x5d0;

    engine::MenuItem* cameraButton = nullptr;
    // A fold asked for while the column was still opening (the bar slid out meanwhile).
    bool foldWhenStill = false;
    DataListenerRegistration dataListener{this};
    float winWidth = 0.0f;
    float winHeight = 0.0f;
};
