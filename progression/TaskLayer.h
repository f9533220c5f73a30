#pragma once

#include "ccgamelibs/QMDataChangeListener.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "progression/DataListenerRegistration.h"

#include <functional>

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine
class AwardData;
class TaskPanel;

// The hunt's left edge: the task button with its attention marker and tag, the task card, the
// hint bubble, the golden-egg button with its count and, where the platform offers videos, the
// free-gold button. It pays finished tasks and opens the golden-egg game.
class TaskLayer : public engine::Layer, public QMDataChangeListener {
public:
    static constexpr float MARKER_SCALE = 0.68f;
    // The column of buttons on the left edge, as shares of the window.
    static constexpr float EDGE_X = 0.068359375f;
    static constexpr float TASK_BUTTON_Y = 0.6510417f;
    static constexpr float EGG_BUTTON_Y = 0.390625f;

    static TaskLayer* create();
    bool init() override;
    ~TaskLayer() override;

    void onEnter() override;
    void onExit() override;

    void onTaskBtn(engine::Ref* sender);
    void onEggBtn(engine::Ref* sender);
    // Opens the golden-egg game; true when it opened (only then is an egg spent). Installed by
    // the start-up, which knows the HUD. Unset: the button opens nothing and spends nothing.
    static void setEggGameOpener(std::function<bool()> opener);
    // Flies one coin of the value from a point over the hunt.
    using CoinFlyer = std::function<void(int value, const engine::Vec2& position)>;
    // The flyer of the hunt that is alive, or an empty one when none is (a finished task then
    // pays its gold at once). Installed by the start-up, which knows the field. Unset: no hunt.
    static void setCoinFlyerSource(std::function<CoinFlyer()> source);
    void onFreeGoldBtn(engine::Ref* sender);

    void taskCreatedCallback();
    void taskCompletedCallback(AwardData* award);
    void taskFailedCallback();

    // A flying egg landed on the egg button.
    void addAnEgg();
    void datachangeHandler() override;

    void moveOut();
    void moveIn();

    [[nodiscard]] TaskPanel* getTaskPanel() const { return taskPanel; }
    [[nodiscard]] engine::Sprite* getTaskMarker() const { return taskMarker; }
    [[nodiscard]] engine::Sprite* getTaskTag() const { return taskTag; }
    [[nodiscard]] engine::Sprite* getHintBubble() const { return hintBubble; }
    [[nodiscard]] engine::Label* getHintLabel() const { return hintLabel; }
    [[nodiscard]] engine::Label* getEggLabel() const { return eggLabel; }
    [[nodiscard]] engine::MenuItemSprite* getEggButton() const { return eggButton; }
    [[nodiscard]] engine::MenuItemSprite* getTaskButton() const { return taskButton; }
    [[nodiscard]] engine::MenuItemSprite* getFreeGoldButton() const { return freeGoldButton; }

    TaskPanel* taskPanel = nullptr;
    engine::Sprite* taskMarker = nullptr;
    engine::Sprite* taskTag = nullptr;
    engine::Sprite* hintBubble = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::Label* eggLabel = nullptr;
    engine::MenuItemSprite* eggButton = nullptr;

private:
    // Shows the bubble with the named text for `seconds`, growing and shrinking.
    void showHint(const char* textName, float seconds);
    void stopMarker();

    static constexpr int SLIDE_ACTION_TAG = 0x7a1;

    engine::MenuItemSprite* taskButton = nullptr;
    engine::MenuItemSprite* freeGoldButton = nullptr;
    DataListenerRegistration dataListener{this};
    float winWidth = 0.0f;
    float winHeight = 0.0f;
};
