/*
 * Creates autoreleased listeners and tells whether one holds a touch, comparing Touch addresses
 * and not their ids.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimedTouches.begin(), claimedTouches.end(), touch) != claimedTouches.end();
}

}  // namespace engine
