/*
 * Interpolates opacity linearly between the value read at the start and the requested one.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float seconds, uint8_t opacity) { return createAutoreleased<FadeTo>(seconds, opacity); }

bool FadeTo::init(float seconds, uint8_t opacity) {
    toOpacity = opacity;
    return initWithDuration(seconds);
}

void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    fromOpacity = t->getOpacity();
}

void FadeTo::update(float t) {
    if (!target) return;
    float value = static_cast<float>(fromOpacity) + (static_cast<float>(toOpacity) - fromOpacity) * t;
    // Clamped before the narrowing cast, since t may lie outside 0..1: from 200 to 255, t = 1.2
    // gives 266, held at 255.
    target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

}  // namespace engine
