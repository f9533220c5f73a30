/*
 * Holds the current render device and answers with the software one while none is set.
 */
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
RenderDevice* current = nullptr;
}

RenderDevice* RenderDevice::getCurrent() { return current ? current : getSoftware(); }

void RenderDevice::setCurrent(RenderDevice* device) { current = device; }

}  // namespace engine
