#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace platform {

// What the phone side shows natively, drawn in the game window on a desktop: short toasts at
// the bottom of the screen and modal dialogs with a message and buttons. Both sit over the
// running scene, above everything the game draws; a dialog takes every touch until a button
// closes it.
class DesktopOverlay {
public:
    static constexpr int TOAST_TAG = 0x7f0001;
    static constexpr int DIALOG_TAG = 0x7f0002;
    static constexpr int OVERLAY_Z = 100000;
    static constexpr float TOAST_SECONDS = 2.0f;

    struct Button {
        std::string title;
        std::function<void()> action;  // run after the dialog has closed; may be empty
    };

    // Replaces a toast still on screen. Nothing when no scene runs.
    static void showToast(const std::string& text);
    // Replaces a dialog still open. Nothing when no scene runs. The back key presses the last
    // button. A dialog whose scene is replaced within the next frame is shown again on the new
    // scene.
    static void showDialog(const std::string& message, const std::vector<Button>& buttons);

private:
    static void followSceneSwitch(engine::Scene* shownOn, const std::string& message,
                                  const std::vector<Button>& buttons);
};

}  // namespace platform
