#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float seconds, const Vec2& delta) { return createAutoreleased<MoveBy>(seconds, delta); }

bool MoveBy::init(float seconds, const Vec2& d) {
    delta = d;
    return initWithDuration(seconds);
}

void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startPosition = previousPosition = t->getPosition();
}

void MoveBy::update(float t) {
    if (!target) return;
    // If the last update wrote x = 10 and the target is now at 13, the start shifts by 3.
    startPosition += target->getPosition() - previousPosition;
    Vec2 next = t == 1.0f ? startPosition + delta : startPosition + delta * t;
    target->setPosition(next);
    previousPosition = next;
}

}  // namespace engine
