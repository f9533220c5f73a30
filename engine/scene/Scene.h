#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows: covers the design area, positioned by its bottom-left
// corner.
class Scene : public Node {
public:
    static Scene* create() { return createAutoreleased<Scene>(); }
    bool init() override;
};

}  // namespace engine
