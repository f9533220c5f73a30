#include "menus/MenuLayer.h"

bool MenuLayer::init() { return Layer::init(); }
