/*
 * Turns a jump to a fixed position into a relative one by working out the delta at the start.
 */
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float seconds, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(seconds, position, height, jumps);
}

bool JumpTo::init(float seconds, const Vec2& position, float h, int n) {
    endPosition = position;
    // The zero delta only holds the place until startWithTarget knows the target's position.
    return JumpBy::init(seconds, Vec2{}, h, n);
}

void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    delta = endPosition - t->getPosition();
}

}  // namespace engine
