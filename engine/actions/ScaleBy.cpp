/*
 * Reuses ScaleTo's interpolation by turning factors into end scales once the starting scale is
 * known.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(seconds, factorX, factorY);
}

bool ScaleBy::init(float seconds, float fx, float fy) {
    factorX = fx;
    factorY = fy;
    // These end scales are provisional; startWithTarget replaces them.
    return ScaleTo::init(seconds, fx, fy);
}

ScaleBy* ScaleBy::reverse() const {
    if (factorX == 0.0f || factorY == 0.0f) return nullptr;
    return create(duration, 1.0f / factorX, 1.0f / factorY);
}

void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    // Must follow the base call, which reads the starting scale: 2 with a factor of 1.5 ends at 3.
    endScaleX = startScaleX * factorX;
    endScaleY = startScaleY * factorY;
}

}  // namespace engine
