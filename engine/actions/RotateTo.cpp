#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float seconds, float angle) { return createAutoreleased<RotateTo>(seconds, angle); }

bool RotateTo::init(float seconds, float angle) {
    endAngle = angle;
    return initWithDuration(seconds);
}

void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startAngle = t->getRotation();
}

void RotateTo::update(float t) {
    // Takes the plain difference: from 350 to 10 it turns back by 340, passing 180 at t = 0.5.
    if (target) target->setRotation(t == 1.0f ? endAngle : startAngle + (endAngle - startAngle) * t);
}

}  // namespace engine
