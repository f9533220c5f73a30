#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The tag under which every closable panel is added to the running scene; the back key finds
// the open panel by it.
constexpr int PANEL_TAG = 1044752;

// Base of every panel opened over a screen and closed with a shrink: it takes every touch while
// shown, and tells its opener through the exit callback when it starts closing.
class QMExitableLayer : public engine::Layer {
public:
    using ExitCallback = void (engine::Ref::*)();

    static QMExitableLayer* create() { return engine::createAutoreleased<QMExitableLayer>(); }
    // Registers the swallowing touch listener after the layer's own initialisation.
    bool init() override;

    // Sets quitting, calls the exit callback at once (again on every call), then shrinks the
    // panel in 0.5 s and removes it; a second call while shrinking does not restart the shrink.
    virtual void onQuit();
    // Removes the panel from its parent, stopping its actions and timers.
    virtual void quitCallback();
    // The target is not retained: the opener outlives the panel it opened.
    virtual void setExitCallback(engine::Ref* target, ExitCallback callback);
    template <typename T>
    void setExitCallback(T* target, void (T::*callback)()) {
        setExitCallback(static_cast<engine::Ref*>(target), static_cast<ExitCallback>(callback));
    }

    // Accepts every touch, so nothing beneath the panel reacts.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    [[nodiscard]] bool isQuitting() const { return quitting; }

protected:
    engine::Ref* exitTarget = nullptr;
    ExitCallback exitCallback = nullptr;
    bool quitting = false;

private:
    static constexpr int SHRINK_ACTION_TAG = 0x51e7;
};
