#pragma once

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class EventMouse;

// Mouse-wheel turns; every available listener gets each turn in priority order (the front-most
// node first) until one stops propagation.
class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    bool init() { return true; }
    EventListenerMouse() : EventListener(Type::Mouse) {}

    std::function<void(EventMouse*)> onMouseScroll;

    [[nodiscard]] bool checkAvailable() const override { return static_cast<bool>(onMouseScroll); }
};

}  // namespace engine
