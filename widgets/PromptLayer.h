#pragma once

#include "engine/scene/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Event;
class Label;
class Touch;
}  // namespace engine

enum PROMPTTYPE : int32_t {
    // Shows after the delay and closes by itself 3 s after it started to show.
    PROMPT_AUTO_CLOSE = 0,
    // Shows after the delay and stays until the player touches the screen.
    PROMPT_TOUCH_CLOSE = 1,
};

// The game's one transient message box, over the running scene. Only one is on screen: a new
// one replaces the last at once.
class PromptLayer : public engine::Layer {
public:
    static constexpr int PROMPT_TAG = 1044738;
    static constexpr int BACKGROUND_TAG = 1044497;

    // Builds a prompt, starts its show sequence and puts it over the running scene (z 10, tag
    // PROMPT_TAG) in place of any earlier one. Null when no scene runs or the box cannot be built.
    static PromptLayer* showPrompt(const std::string& text, PROMPTTYPE type, float delay);
    // True while a prompt is over the running scene (waiting for its delay, shown or closing).
    [[nodiscard]] static bool isPromptShown();
    // Runs `then` at once when no prompt is over the running scene, else on the first frame
    // after it has gone (one that replaces it keeps `then` waiting), so that what comes after
    // a message never piles up on it. The wait is a timer of `owner` under `key`: it ends with
    // a node that goes first, and waits run in the order they began.
    static void runAfterPrompt(const void* owner, const std::string& key, std::function<void()> then);

    static PromptLayer* create() { return engine::createAutoreleased<PromptLayer>(); }
    bool init() override;

    void setParameters(const std::string& text, PROMPTTYPE type, float delay);
    // A picture from the frame cache on the box's upper part.
    void addTitle(const std::string& frameName);
    void showLayer();
    // Shrinks and removes the box; later calls while it shrinks change nothing.
    void hideLayer();
    void hideEndHandle();
    // Claims every touch without swallowing it; a touch-to-close box starts hiding.
    bool onTouchBeganHandler(engine::Touch* touch, engine::Event* event);

    [[nodiscard]] bool isHiding() const { return hiding; }

    PROMPTTYPE type = PROMPT_TOUCH_CLOSE;
    engine::Label* label = nullptr;

private:
    static constexpr int SHOW_ACTION_TAG = 0x5e0;
    bool hiding = false;
};
