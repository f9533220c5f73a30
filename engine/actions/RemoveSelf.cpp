/*
 * Detaches the target from its parent on update, asking for clean-up as well.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() { return createAutoreleased<RemoveSelf>(); }

void RemoveSelf::update(float) {
    if (target) target->removeFromParentAndCleanup(true);
}

}  // namespace engine
