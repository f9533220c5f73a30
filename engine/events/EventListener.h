#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

// Receives events from the dispatcher. A listener is attached either to a node (scene-graph
// priority: front-most drawn node first; only while the node is running and it and all its
// ancestors are visible) or to a fixed priority (lower first; negative before every node
// listener, positive after).
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom, Mouse };

    [[nodiscard]] Type getType() const { return type; }
    void setEnabled(bool e) { enabled = e; }
    [[nodiscard]] bool isEnabled() const { return enabled; }
    // False when the listener lacks the call-backs its kind needs.
    [[nodiscard]] virtual bool checkAvailable() const = 0;

    [[nodiscard]] Node* getSceneGraphNode() const { return node; }
    [[nodiscard]] int getFixedPriority() const { return fixedPriority; }
    [[nodiscard]] bool isRegistered() const { return registered; }

protected:
    explicit EventListener(Type t) : type(t) {}

private:
    friend class EventDispatcher;
    Type type;
    bool enabled = true;
    bool registered = false;
    Node* node = nullptr;
    int fixedPriority = 0;
    uint64_t order = 0;
};

}  // namespace engine
