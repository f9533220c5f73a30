#pragma once

#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {
class MenuItemSprite;
}

// A pulsing house button ad. Screens create it, place it and call updateBtnNode once; while it
// is in a running scene the button-ad manager redraws it whenever the shown ad changes.
class QMBtnAdNode : public engine::Node {
public:
    static QMBtnAdNode* create();

    // Rebuilds the button for the manager's current ad; empty while ads are off or the ad is
    // not ready or its pictures cannot be loaded.
    void updateBtnNode();
    // Opens the shown ad's link and moves the rotation on.
    void onClickHandler(engine::Ref* sender);

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] int32_t getShownIndex() const { return shownIndex; }
    [[nodiscard]] bool getIsShowing() const { return isShowing; }
    // The button while one is shown (for tests and layout).
    [[nodiscard]] engine::MenuItemSprite* getButton() const { return button; }

private:
    int32_t shownIndex = -1;
    bool isShowing = false;
    engine::MenuItemSprite* button = nullptr;  // a descendant, not retained
};
