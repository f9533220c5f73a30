/*
 * Carries a batch of touches sharing one phase, from which the dispatcher picks the callback.
 */
#pragma once

#include "engine/events/Event.h"

#include <vector>

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), eventCode(code), touches(std::move(touches)) {}

    [[nodiscard]] EventCode getEventCode() const { return eventCode; }
    [[nodiscard]] const std::vector<Touch*>& getTouches() const { return touches; }

private:
    EventCode eventCode;
    // Plain pointers, not retained here: the touches must outlive the event.
    std::vector<Touch*> touches;
};

}  // namespace engine
