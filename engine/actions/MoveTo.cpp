#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float seconds, const Vec2& position) { return createAutoreleased<MoveTo>(seconds, position); }

bool MoveTo::init(float seconds, const Vec2& position) {
    endPosition = position;
    return initWithDuration(seconds);
}

void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startPosition = t->getPosition();
}

void MoveTo::update(float t) {
    if (!target) return;
    // Using the stored end at t = 1 avoids float error in the final position.
    target->setPosition(t == 1.0f ? endPosition : startPosition + (endPosition - startPosition) * t);
}

}  // namespace engine
