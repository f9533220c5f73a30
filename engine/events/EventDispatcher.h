#pragma once

#include "engine/base/RefVector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Event;
class EventKeyboard;
class EventMouse;
class EventListener;
class EventTouch;
class Node;

// Delivers touches, keys and wheel turns to listeners in priority order: fixed negative priorities (lowest
// first), then node listeners from the front-most drawn node back, then fixed priorities of 0
// and above. Ties keep the order of registration. A node listener is only offered new events
// while its node is running and the node and all its ancestors are visible; it is removed when
// the node is cleaned up or destroyed. Listeners added during a dispatch see the next event.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Both retain the listener; adding a registered listener again does nothing.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchMouseEvent(EventMouse* event);

    void setEnabled(bool e) { enabled = e; }
    [[nodiscard]] bool isEnabled() const { return enabled; }
    [[nodiscard]] size_t getListenerCount() const;
    [[nodiscard]] bool hasListenersForTarget(const Node* node) const;

private:
    // Registered listeners of the given kinds in dispatch order, retained for the dispatch.
    RefVector<EventListener> ordered(int typeMask) const;
    [[nodiscard]] static bool isReachable(const EventListener* listener);
    void enlist(EventListener* listener);
    void compact();

    RefVector<EventListener> listeners;
    uint64_t nextOrder = 0;
    int dispatching = 0;
    bool enabled = true;
};

}  // namespace engine
