/*
 * Intrusive reference counting: the release that takes the count to zero deletes the object.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
// Atomic, unlike each object's own count, so creation and destruction on several threads keep the
// tally exact.
std::atomic<int64_t> liveObjects{0};
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref() { --liveObjects; }

void Ref::retain() {
    assert(referenceCount > 0 && "retain of a destroyed object");
    ++referenceCount;
}

void Ref::release() {
    assert(referenceCount > 0 && "release of a destroyed object");
    if (--referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

int64_t Ref::liveCount() { return liveObjects.load(); }

}  // namespace engine
