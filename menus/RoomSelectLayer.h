#pragma once

#include "engine/scene/Layer.h"

// The room selection's layer; its map cards come with the room selection itself.
class RoomSelectLayer : public engine::Layer {
public:
    static RoomSelectLayer* create() { return engine::createAutoreleased<RoomSelectLayer>(); }
    bool init() override;
};
