/*
 * Creates the fade to opacity 0; its reverse heads for 255, whatever opacity the target started
 * with.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float seconds) { return createAutoreleased<FadeOut>(seconds); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration); }

}  // namespace engine
