#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

// A full-screen house ad: a dark veil, the picture at 0.8 of the window height and a close
// mark on its top-right corner. It swallows every touch; a touch ending on the picture opens
// the link and closes the ad, the mark closes it without opening anything.
class QMInterstitialNode : public engine::Node {
public:
    // Null when the picture cannot be loaded.
    static QMInterstitialNode* createWithArguments(const std::string& picturePath, const std::string& clickUrl);
    bool initWithArguments(const std::string& picturePath, const std::string& clickUrl);

    void onClose();
    // Closes an interstitial standing on the running scene (the back key); false when none is.
    static bool closeShown();
    bool onTouchBeganHandle(engine::Touch* touch, engine::Event* event);
    void onTouchEndedHandle(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] const std::string& getClickUrl() const { return clickUrl; }
    [[nodiscard]] engine::Sprite* getPicture() const { return picture; }

private:
    std::string clickUrl;
    engine::Sprite* picture = nullptr;  // a child, not retained
};
