#pragma once

#include "ccgamelibs/QMExitableLayer.h"

#include <functional>
#include <string>

namespace engine {
class MenuItemSprite;
class MenuItemToggle;
}  // namespace engine

// The hunt's pause panel: the music and sound switches, one main button whose picture and
// action the opener chooses, and a close button. Nothing behind it stops while it is open.
class PauseLayer : public QMExitableLayer {
public:
    using MainCallback = std::function<void(PauseLayer*)>;
    static constexpr const char* SHEET = "comm_res/pause_scene.plist";

    static PauseLayer* create() { return engine::createAutoreleased<PauseLayer>(); }
    // The panel's sheet is loaded while a panel exists.
    PauseLayer();
    ~PauseLayer() override;
    bool init() override;

    // Shows the localized picture in the middle of the main button and sets what it does.
    void setBtnCallback(MainCallback callback, const std::string& pictureName);

    void onBgMusic(engine::Ref* toggle);
    void onSoundEffect(engine::Ref* toggle);
    // Ignored while the panel closes.
    void onBtnCallback(engine::Ref* sender);
    void onCloseCallback(engine::Ref* sender);

    engine::MenuItemSprite* mainButton = nullptr;
    MainCallback mainCallback;

    // For the opener and tests: the two switches and the close button.
    engine::MenuItemToggle* musicToggle = nullptr;
    engine::MenuItemToggle* soundToggle = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;

private:
    static constexpr int MAIN_PICTURE_TAG = 1;
};
