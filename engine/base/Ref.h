#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Reference-counted base of every engine object. A new object starts with one reference owned
// by its creator; `autorelease` hands that reference to the pool, which drops it after the
// current frame unless somebody retained the object meanwhile.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    [[nodiscard]] uint32_t getReferenceCount() const { return referenceCount; }

    // Live engine objects, for leak checks in tests.
    [[nodiscard]] static int64_t liveCount();

protected:
    Ref();

private:
    uint32_t referenceCount = 1;
};

// Retains the new value before releasing the old one, so assigning an object to itself is safe.
template <typename T>
void safeAssign(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

template <typename T>
void safeRelease(T*& slot) {
    if (slot) {
        slot->release();
        slot = nullptr;
    }
}

// Two-step creation shared by every engine class: construct, initialise, autorelease; a failed
// initialisation destroys the object and yields null.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same with a named initialiser: createAutoreleased<Sprite>(&Sprite::initWithFile, name).
template <typename T, typename Base, typename... Params, typename... Args>
T* createAutoreleased(bool (Base::*initialise)(Params...), Args&&... args) {
    T* object = new T();
    if ((object->*initialise)(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
