/*
 * Builds autoreleased wheel listeners, which the dispatcher retains once they are added.
 */
#include "engine/events/EventListenerMouse.h"

namespace engine {

EventListenerMouse* EventListenerMouse::create() { return createAutoreleased<EventListenerMouse>(); }

}  // namespace engine
