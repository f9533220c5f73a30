#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds one reference on each autoreleased object until the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    // Drains the pool and deletes it (tests: leaves nothing behind for the leak checker).
    static void destroyInstance();

    void addObject(Ref* object);
    // Releases every held reference. Objects autoreleased while draining wait for the next drain.
    void clear();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] size_t size() const { return objects.size(); }

private:
    std::vector<Ref*> objects;
    std::vector<Ref*> spare;
};

}  // namespace engine
