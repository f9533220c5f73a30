#include "menus/RoomSelectLayer.h"

bool RoomSelectLayer::init() { return Layer::init(); }
