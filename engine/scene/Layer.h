#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen group of nodes: covers the design area, positioned by its bottom-left corner.
// Touches are taken by registering listeners with the event dispatcher.
class Layer : public Node {
public:
    static Layer* create() { return createAutoreleased<Layer>(); }
    bool init() override;
};

}  // namespace engine
