#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

namespace engine {

class Node;

// Something that changes a node over time. The action manager starts it on its target, steps
// it once per frame with the frame's delta and stops it when it is done.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, unstarted copy (autoreleased).
    [[nodiscard]] virtual Action* clone() const = 0;
    // The opposite action (autoreleased), or null where none is meaningful.
    [[nodiscard]] virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    // Natural completion: runs completion hooks (a blink restores visibility) and detaches.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t, 0 at the start and 1 at the end (eases may overshoot both ends).
    virtual void update(float t) {}
    [[nodiscard]] virtual bool isDone() const { return true; }

    [[nodiscard]] Node* getTarget() const { return target; }
    [[nodiscard]] Node* getOriginalTarget() const { return originalTarget; }
    // Detaches without completion hooks; composites stop stepping once their target is gone.
    void detach() { target = nullptr; }

    void setTag(int t) { tag = t; }
    [[nodiscard]] int getTag() const { return tag; }

protected:
    Action() = default;

    Node* target = nullptr;
    Node* originalTarget = nullptr;
    int tag = INVALID_TAG;
};

}  // namespace engine
