/*
 * Interpolates the x and y scales separately, from those captured at the start to the end scales.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(seconds, scaleX, scaleY);
}

bool ScaleTo::init(float seconds, float sx, float sy) {
    endScaleX = sx;
    endScaleY = sy;
    return initWithDuration(seconds);
}

void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startScaleX = t->getScaleX();
    startScaleY = t->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target) return;
    // Writes the stored end scales directly, so the result carries no float error.
    if (t == 1.0f) {
        target->setScale(endScaleX, endScaleY);
        return;
    }
    // Values of t beyond 1 extrapolate: from 1 to 2, t = 1.1 gives 2.1.
    target->setScale(startScaleX + (endScaleX - startScaleX) * t, startScaleY + (endScaleY - startScaleY) * t);
}

}  // namespace engine
