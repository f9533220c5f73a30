#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// An ordered list that holds one reference on each element (an element may appear more than
// once and then holds one reference per entry). Reading is through const iterators of plain
// pointers; every change goes through the list so the counts stay paired.
template <typename T>
class RefVector {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;
    using const_reverse_iterator = typename std::vector<T*>::const_reverse_iterator;

    RefVector() = default;
    RefVector(std::initializer_list<T*> objects) {
        for (T* object : objects) pushBack(object);
    }
    RefVector(const RefVector& other) : items(other.items) { retainAll(); }
    RefVector(RefVector&& other) noexcept : items(std::move(other.items)) { other.items.clear(); }
    ~RefVector() { releaseAll(); }

    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            std::vector<T*> old = std::move(items);
            items = other.items;
            retainAll();
            for (T* object : old) object->release();
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            std::vector<T*> old = std::move(items);
            items = std::move(other.items);
            other.items.clear();
            for (T* object : old) object->release();
        }
        return *this;
    }

    // Null is ignored: the list never holds an empty slot.
    void pushBack(T* object) {
        if (!object) return;
        object->retain();
        items.push_back(object);
    }
    // Drops the entry at `index` and releases it; the next entry takes the index.
    void erase(size_t index) {
        T* object = items[index];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    // Drops the first entry for `object`; false when the list did not hold it.
    bool eraseObject(const T* object) {
        auto found = std::find(items.begin(), items.end(), object);
        if (found == items.end()) return false;
        erase(static_cast<size_t>(found - items.begin()));
        return true;
    }
    // Drops every entry the predicate picks, keeping the order of the rest. The predicate sees
    // each entry once, in order, and may keep notes; the dropped ones are released afterwards.
    template <typename Predicate>
    void eraseIf(Predicate pick) {
        std::vector<T*> dropped;
        size_t kept = 0;
        for (T* object : items) {
            if (pick(object))
                dropped.push_back(object);
            else
                items[kept++] = object;
        }
        items.resize(kept);
        for (T* object : dropped) object->release();
    }
    // Empties the list first and then releases, so a destructor that reads the list sees it empty.
    void clear() {
        std::vector<T*> old = std::move(items);
        items.clear();
        for (T* object : old) object->release();
    }
    void reserve(size_t count) { items.reserve(count); }
    // Reorders the entries (stable); the counts stay as they are.
    template <typename Compare>
    void sort(Compare before) {
        std::stable_sort(items.begin(), items.end(), before);
    }

    [[nodiscard]] bool contains(const T* object) const {
        return std::find(items.begin(), items.end(), object) != items.end();
    }
    [[nodiscard]] size_t size() const { return items.size(); }
    [[nodiscard]] bool empty() const { return items.empty(); }
    T* operator[](size_t index) const { return items[index]; }
    [[nodiscard]] T* front() const { return items.front(); }
    [[nodiscard]] T* back() const { return items.back(); }
    [[nodiscard]] const_iterator begin() const { return items.begin(); }
    [[nodiscard]] const_iterator end() const { return items.end(); }
    [[nodiscard]] const_reverse_iterator rbegin() const { return items.rbegin(); }
    [[nodiscard]] const_reverse_iterator rend() const { return items.rend(); }
    // The plain pointers, for a caller that walks a copy while the list may change.
    [[nodiscard]] const std::vector<T*>& pointers() const { return items; }

private:
    void retainAll() {
        for (T* object : items) object->retain();
    }
    void releaseAll() {
        for (T* object : items) object->release();
    }

    std::vector<T*> items;
};

}  // namespace engine
