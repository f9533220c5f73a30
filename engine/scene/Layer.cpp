/*
 * Gives a new layer the design size and bottom-left positioning before running Node::init().
 */
#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace engine {

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

}  // namespace engine
