/*
 * Tracks a touch's positions; the first call sets all three alike, giving zero delta.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int touchId, const Vec2& p) {
    id = touchId;
    previousLocation = started ? location : p;
    location = p;
    if (!started) {
        startLocation = p;
        started = true;
    }
}

}  // namespace engine
