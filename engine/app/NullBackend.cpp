/*
 * Reduces a presented frame to two numbers, keeping no renderer reference.
 */
#include "engine/app/NullBackend.h"

#include "engine/render/Renderer.h"

namespace engine {

void NullBackend::present(const Renderer& renderer) {
    ++presents;
    lastQuads = renderer.getQuads().size();
}

}  // namespace engine
