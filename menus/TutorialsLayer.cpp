#include "menus/TutorialsLayer.h"

bool TutorialsLayer::init() { return Layer::init(); }
