#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Touch;

// Touches one at a time. onTouchBegan returning true claims the touch: its moved, ended and
// cancelled calls then go to this listener. With swallowing on, a claimed touch reaches no
// listener after this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallowTouches = s; }
    [[nodiscard]] bool isSwallowTouches() const { return swallowTouches; }
    [[nodiscard]] bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    [[nodiscard]] bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;
    bool swallowTouches = false;
    std::vector<const Touch*> claimedTouches;
};

}  // namespace engine
