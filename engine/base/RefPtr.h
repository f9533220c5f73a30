#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owns one reference on a `Ref` object: taking a pointer retains it, letting go releases it, so
// a member held through a `RefPtr` needs no hand-written release in its owner's destructor.
// Converts to the raw pointer so it can be passed wherever the engine takes `T*`; the pointer
// stays valid only while some handle holds it.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : ptr(object) { retainPointer(); }
    RefPtr(const RefPtr& other) : ptr(other.ptr) { retainPointer(); }
    RefPtr(RefPtr&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : ptr(other.get()) {
        retainPointer();
    }
    ~RefPtr() { releasePointer(); }

    // Retains the new value before releasing the old one, so assigning an object to itself (or a
    // handle the old object alone keeps alive) is safe.
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) {
        reset(other.ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(ptr, std::exchange(other.ptr, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(ptr, object);
        if (old) old->release();
    }

    // Takes over the reference a new object starts with, in place of retaining it.
    [[nodiscard]] static RefPtr adopt(T* object) {
        RefPtr handle;
        handle.ptr = object;
        return handle;
    }

    // Gives the reference up without releasing it and empties the handle: the caller now owns it
    // (to autorelease it, say, when it must outlive the current call).
    [[nodiscard]] T* handOver() { return std::exchange(ptr, nullptr); }

    [[nodiscard]] T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    operator T*() const { return ptr; }

private:
    void retainPointer() {
        if (ptr) ptr->retain();
    }
    void releasePointer() {
        if (ptr) ptr->release();
    }

    T* ptr = nullptr;
};

}  // namespace engine
