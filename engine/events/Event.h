#pragma once

namespace engine {

class Node;

// Base of everything the event dispatcher delivers. A listener may stop propagation so that
// listeners after it do not see the event.
class Event {
public:
    enum class Type { Touch, Keyboard, Mouse, Custom };

    explicit Event(Type t) : type(t) {}
    virtual ~Event() = default;

    [[nodiscard]] Type getType() const { return type; }
    void stopPropagation() { stopped = true; }
    [[nodiscard]] bool isStopped() const { return stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    [[nodiscard]] Node* getCurrentTarget() const { return currentTarget; }
    void setCurrentTarget(Node* n) { currentTarget = n; }

private:
    Type type;
    bool stopped = false;
    Node* currentTarget = nullptr;
};

}  // namespace engine
