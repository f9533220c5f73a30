/*
 * Sets the target's position to a stored point on update, and does nothing without a target.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }

bool Place::init(const Vec2& p) {
    position = p;
    return true;
}

void Place::update(float) {
    if (target) target->setPosition(position);
}

}  // namespace engine
