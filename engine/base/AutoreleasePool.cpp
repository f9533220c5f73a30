#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

namespace {
AutoreleasePool* instance = nullptr;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    if (!instance) instance = new AutoreleasePool();
    return instance;
}

void AutoreleasePool::destroyInstance() {
    if (!instance) return;
    // Releasing may autorelease more objects; drain until nothing is left.
    while (!instance->objects.empty()) instance->clear();
    delete instance;
    instance = nullptr;
}

void AutoreleasePool::addObject(Ref* object) { objects.push_back(object); }

void AutoreleasePool::clear() {
    // The two lists trade places each drain, so their capacity survives from frame to frame.
    std::vector<Ref*> draining = std::move(spare);
    draining.clear();
    draining.swap(objects);
    for (Ref* object : draining) object->release();
    draining.clear();
    spare = std::move(draining);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace engine
