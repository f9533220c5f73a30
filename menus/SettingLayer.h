#pragma once

#include "ccgamelibs/QMExitableLayer.h"

namespace engine {
class MenuItemSprite;
class MenuItemToggle;
}  // namespace engine

// The menu's settings: the music and sound switches. It opens to 1.1 times its size.
class SettingLayer : public QMExitableLayer {
public:
    static constexpr const char* SHEET = "comm_res/pause_scene.plist";

    static SettingLayer* create() { return engine::createAutoreleased<SettingLayer>(); }
    SettingLayer();
    // Releases the sheet and tells the record's listeners, so the screen behind redraws.
    ~SettingLayer() override;
    bool init() override;

    void onBgMusic(engine::Ref* toggle);
    void onSoundEffect(engine::Ref* toggle);
    void onCloseCallback(engine::Ref* sender);
    // The closing sound, once, then the shrink.
    void onQuit() override;

    [[nodiscard]] engine::MenuItemToggle* getMusicToggle() const { return musicToggle; }
    [[nodiscard]] engine::MenuItemToggle* getSoundToggle() const { return soundToggle; }
    [[nodiscard]] engine::MenuItemSprite* getCloseButton() const { return closeButton; }

private:
    engine::MenuItemToggle* musicToggle = nullptr;
    engine::MenuItemToggle* soundToggle = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
};
