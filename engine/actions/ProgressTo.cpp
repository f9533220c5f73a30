/*
 * Reuses ProgressFromTo, replacing its starting percentage with the timer's current one.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float seconds, float toPercentage) {
    return createAutoreleased<ProgressTo>(seconds, toPercentage);
}

void ProgressTo::startWithTarget(Node* t) {
    ProgressFromTo::startWithTarget(t);
    // Read at each start, so the 0 set by init is replaced.
    if (auto* timer = dynamic_cast<ProgressTimer*>(t)) from = timer->getPercentage();
}

}  // namespace engine
