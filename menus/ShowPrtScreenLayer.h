#pragma once

#include "ccgamelibs/QMExitableLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/RenderTexture.h"

#include <future>

namespace engine {
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The hunt's screenshot panel: it captures the screen 0.2 s after it opens, writes
// "PrtScreen.png" off the frame loop, then shows the picture in a frame with a button that
// hands it to the device. A touch outside the frame closes it once it has grown.
class ShowPrtScreenLayer : public QMExitableLayer {
public:
    static constexpr const char* SHEET = "comm_res/print_scene.plist";
    static constexpr const char* FILE_NAME = "PrtScreen.png";
    static constexpr int BACKGROUND_TAG = 65281;

    static ShowPrtScreenLayer* create() { return engine::createAutoreleased<ShowPrtScreenLayer>(); }
    ShowPrtScreenLayer();
    // Waits for a write still in progress, so the file is never left to a thread of a gone panel.
    ~ShowPrtScreenLayer() override;
    bool init() override;

    // Captures the running scene and starts writing the file.
    void screenshot(float dt);
    void onSaveNative(engine::Ref* sender);
    void onCloseCallback(engine::Ref* sender);
    // The shrink, then (once) the closing sound and the hunt's bars back.
    void onQuit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] bool isContentShown() const { return contentShown; }
    [[nodiscard]] bool isWriting() const { return writing.valid(); }
    [[nodiscard]] engine::Sprite* getBackground() const { return background; }
    [[nodiscard]] engine::RenderTexture* getPicture() const { return picture; }
    [[nodiscard]] engine::MenuItemSprite* getSaveButton() const { return saveButton; }
    [[nodiscard]] engine::MenuItemSprite* getCloseButton() const { return closeButton; }

    bool contentShown = false;

private:
    // Polled every frame while the file is being written.
    void writeCheck(float dt);
    void pictureSaved();
    void pictureFailed(const std::string& reason);

    engine::Sprite* background = nullptr;
    engine::MenuItemSprite* saveButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
    engine::RefPtr<engine::RenderTexture> picture;
    std::future<engine::RenderTexture::SaveResult> writing;
};
