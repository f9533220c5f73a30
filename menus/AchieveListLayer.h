#pragma once

#include "ccgamelibs/QMExitableLayer.h"
#include "engine/scene/ScrollView.h"

namespace engine {
class MenuItemSprite;
}

// The list of the 34 achievements, earned ones lit and locked ones that count something with
// the player's progress, in a vertical scrolling view that opens on the first row.
class AchieveListLayer : public QMExitableLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int ROW_Z = 2;
    // On a locked row that counts something: "have / need".
    static constexpr int PROGRESS_TAG = 0x4a1;
    static constexpr float PROGRESS_RIGHT = 400.0f;
    static constexpr float PROGRESS_GAP = 12.0f;

    static AchieveListLayer* create() { return engine::createAutoreleased<AchieveListLayer>(); }
    bool init() override;

    void onCloseCallback(engine::Ref* sender);
    // End of the opening animation.
    void showCallback();

    [[nodiscard]] engine::ScrollView* getList() const { return list; }
    [[nodiscard]] engine::Node* getRows() const { return rows; }
    [[nodiscard]] engine::MenuItemSprite* getCloseButton() const { return closeButton; }

private:
    engine::ScrollView* list = nullptr;
    engine::Node* rows = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
};
