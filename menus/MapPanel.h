#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

// The room selection's strip of four cards seen through the window frame: maps 0 to 2 and a
// closing card that cannot be entered. A swipe of more than 50 points or an arrow slides one
// card; a tap shakes the lock of a closed map or flashes an open one and starts the hunt there.
class MapPanel : public engine::Layer {
public:
    static constexpr int CARD_COUNT = 4;
    static constexpr int LAST_CARD = CARD_COUNT - 1;
    // The padlock's round shade on a locked card i (its lock carries LOCK_TAG + i).
    static constexpr int LOCK_SHADE_TAG = 12360;
    // Air between a locked card's padlock shade and the texts above and below it.
    static constexpr float LOCK_MARGIN = 4.0f;
    static constexpr int CARD_TAG = 54231;
    static constexpr int LOCK_TAG = 12345;
    static constexpr int FLASH_TAG = 54299;
    static constexpr float SWIPE_DISTANCE = 50.0f;
    // The area around the window centre in which a touch reaches the cards.
    static constexpr float TOUCH_LEFT = 290.0f, TOUCH_BOTTOM = 210.0f, TOUCH_WIDTH = 590.0f, TOUCH_HEIGHT = 442.0f;

    static MapPanel* create() { return engine::createAutoreleased<MapPanel>(); }
    ~MapPanel() override;
    bool init() override;

    // One card forward (towards the closing card) or back; nothing while moving or at the end.
    void moveRight();
    void moveLeft();
    // Whether a step that way would slide now.
    [[nodiscard]] bool canMoveRight() const { return !moving && currentIndex < LAST_CARD; }
    [[nodiscard]] bool canMoveLeft() const { return !moving && currentIndex > 0; }
    // End of a slide or a lock shake.
    void moveEndCallback();
    // Through the loading screen into the hunt.
    void enterMainGame();

    bool onTouchBeganHandle(engine::Touch* touch, engine::Event* event);
    void onTouchEndedHandle(engine::Touch* touch, engine::Event* event);

    [[nodiscard]] int getCurrentIndex() const { return currentIndex; }
    [[nodiscard]] bool isMoving() const { return moving; }
    [[nodiscard]] engine::Node* getStrip() const { return strip; }
    [[nodiscard]] const engine::Size& getCardSize() const { return cardSize; }

    engine::RefPtr<engine::Node> strip;
    engine::Size cardSize;
    engine::Vec2 touchStart;
    int currentIndex = 0;
    bool moving = false;

private:
    bool buildMapCard(int index);
    bool buildClosingCard();
    void slide(int step);
    void shakeLock(int index);
    void flashCard(int index);
    // The closing card asks for a full-screen ad each time it is reached.
    static void requestInterstitial();
    // A touch-to-close prompt over the screen owns the touches until it is gone (the touch that
    // closes it included).
    [[nodiscard]] static bool promptShown();
};
