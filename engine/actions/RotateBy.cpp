/*
 * Sets the rotation to the starting angle plus a share of the delta proportional to t.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float seconds, float deltaAngle) {
    return createAutoreleased<RotateBy>(seconds, deltaAngle);
}

bool RotateBy::init(float seconds, float d) {
    deltaAngle = d;
    return initWithDuration(seconds);
}

void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startAngle = t->getRotation();
}

void RotateBy::update(float t) {
    // Based on the captured start, so unlike MoveBy, rotation changed between updates is
    // overwritten.
    if (target) target->setRotation(startAngle + deltaAngle * t);
}

}  // namespace engine
