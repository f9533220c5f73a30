/*
 * Creates the fade to opacity 255; its reverse heads for 0, not for the opacity the target started
 * with.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float seconds) { return createAutoreleased<FadeIn>(seconds); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(duration); }

}  // namespace engine
