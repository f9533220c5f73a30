/*
 * Builds the autoreleased delay action from a length in seconds.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float seconds) { return createAutoreleased<DelayTime>(seconds); }

}  // namespace engine
