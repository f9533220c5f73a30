/*
 * Keeps the registered listeners and delivers touch, keyboard and mouse events to them in priority
 * order. Each dispatch works on a sorted snapshot that holds references, so callbacks may add or
 * remove listeners freely. Removal during a dispatch only clears the registered flag; the entry
 * itself leaves the list when the outermost dispatch ends. Touches go first to the one-by-one
 * listeners, which can claim and swallow them, and what remains goes to the all-at-once listeners
 * as a group.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventMouse.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <span>

namespace engine {

namespace {

// One bit per listener type, so a set of types can be tested with a single AND.
int maskOf(EventListener::Type t) { return 1 << static_cast<int>(t); }

// Whether a is drawn before b, both chains of ancestors (root first, the node last) under the
// same root. Siblings draw in ascending (z, order of arrival); a node draws after its
// negative-z children and before the others. Comparing at the branch point below the deepest
// common ancestor answers this without walking the scene.
bool drawnBefore(std::span<const Node* const> a, std::span<const Node* const> b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return false;       // the same node
    // The child of a on the way down to b decides: with z -1 that whole branch is drawn before a,
    // with z 0 after it.
    if (i == a.size()) return b[i]->getLocalZOrder() >= 0;  // a is an ancestor of b
    if (i == b.size()) return a[i]->getLocalZOrder() < 0;   // b is an ancestor of a
    if (a[i]->getLocalZOrder() != b[i]->getLocalZOrder()) return a[i]->getLocalZOrder() < b[i]->getLocalZOrder();
    return a[i]->getOrderOfArrival() < b[i]->getOrderOfArrival();
}

}  // namespace

// Out of line: the header only declares the listener type.
EventDispatcher::EventDispatcher() = default;

// Removing each listener, rather than just dropping the list, also clears its registered flag, so
// one that somebody else still holds can be registered again.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::enlist(EventListener* listener) {
    listener->registered = true;
    // Every registration takes a new number, so a listener removed and added again goes behind its
    // equals.
    listener->order = nextOrder++;
    // A listener removed during a dispatch may still be listed, awaiting compaction.
    if (listeners.contains(listener)) return;
    listeners.pushBack(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener has one registration at a time; to change its node or priority, remove it first.
    if (!listener || !node || listener->registered) return;
    listener->node = node;
    listener->fixedPriority = 0;
    enlist(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->registered) return;
    listener->node = nullptr;
    listener->fixedPriority = fixedPriority;
    enlist(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered) return;
    if (!listeners.contains(listener)) return;
    // Cleared at once, even when the entry stays listed: a dispatch under way checks this flag
    // before it calls the listener.
    listener->registered = false;
    listener->node = nullptr;
    // Its claims end with the registration: registered again, it must not receive the rest of a
    // touch it did not see begin (nor a later touch that reuses a finished one's address).
    if (listener->type == EventListener::Type::TouchOneByOne) {
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches.clear();
    }
    if (dispatching > 0) return;  // compacted when the dispatch ends
    // This may drop the last reference, so the listener must not be touched afterwards.
    listeners.eraseObject(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Collected first, because removal can erase from the list being walked.
    std::vector<EventListener*> matching;
    for (EventListener* l : listeners) {
        if (l->registered && l->node == node) matching.push_back(l);
    }
    for (EventListener* l : matching) removeEventListener(l);
    if (recursive) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // A copy, since each removal may shrink the list.
    std::vector<EventListener*> all = listeners.pointers();
    for (EventListener* l : all) removeEventListener(l);
}

// Counts flags instead of entries: during a dispatch the list can still hold removed listeners.
size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners.begin(), listeners.end(), [](const EventListener* l) { return l->registered; }));
}

bool EventDispatcher::hasListenersForTarget(const Node* node) const {
    return std::any_of(listeners.begin(), listeners.end(),
                       [node](const EventListener* l) { return l->registered && l->node == node; });
}

// Listeners without a node need only the first test. For the others the node must be running and
// every node up to the root visible, so hiding a parent silences its whole subtree.
bool EventDispatcher::isReachable(const EventListener* listener) {
    if (!listener->registered || !listener->enabled || !listener->checkAvailable()) return false;
    const Node* node = listener->node;
    if (!node) return true;
    if (!node->isRunning()) return false;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// Builds the delivery order for the chosen types. Ancestor chains are gathered once before
// sorting, so the comparisons need not climb the tree again. The result retains its listeners,
// which keeps them alive even if a callback removes them.
RefVector<EventListener> EventDispatcher::ordered(int typeMask) const {
    // Fixed negative priorities, then node listeners, then fixed priorities of 0 and above.
    struct Entry {
        EventListener* listener;
        int group;
        size_t tree = 0;   // node listeners: which root, in order of first appearance
        size_t chain = 0;  // node listeners: where the ancestor chain starts in `chains`
        size_t length = 0;
    };
    std::vector<Entry> entries;
    std::vector<const Node*> chains;
    std::vector<const Node*> roots;
    for (EventListener* l : listeners) {
        if (!l->registered || !(maskOf(l->type) & typeMask)) continue;
        Entry entry{l, l->node ? 1 : (l->fixedPriority < 0 ? 0 : 2)};
        if (l->node) {
            // Stored as an offset, not a pointer, because the shared vector may move as it grows.
            entry.chain = chains.size();
            for (const Node* n = l->node; n; n = n->getParent()) chains.push_back(n);
            entry.length = chains.size() - entry.chain;
            // Climbing gives the node first; the comparison needs the root first.
            std::reverse(chains.begin() + static_cast<std::ptrdiff_t>(entry.chain), chains.end());
            auto root = std::find(roots.begin(), roots.end(), chains[entry.chain]);
            // A root not seen before gets the next free index, which is where it is then added.
            entry.tree = static_cast<size_t>(root - roots.begin());
            if (root == roots.end()) roots.push_back(chains[entry.chain]);
        }
        entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [&chains](const Entry& a, const Entry& b) {
        if (a.group != b.group) return a.group < b.group;
        const EventListener* la = a.listener;
        const EventListener* lb = b.listener;
        if (a.group == 1) {
            if (la->node != lb->node) {
                // The front-most drawn node first; later trees count as drawn later.
                if (a.tree != b.tree) return a.tree > b.tree;
                // The arguments are swapped to reverse the drawing order: of two siblings with z 0
                // and z 5, the one with z 5 is drawn last and is asked first.
                return drawnBefore({chains.data() + b.chain, b.length}, {chains.data() + a.chain, a.length});
            }
        } else if (la->fixedPriority != lb->fixedPriority) {
            // Lower numbers go first, so -2 comes before -1, and both before any node listener.
            return la->fixedPriority < lb->fixedPriority;
        }
        // Listeners on the same node, or with equal priority, go in order of registration.
        return la->order < lb->order;
    });
    RefVector<EventListener> chosen;
    chosen.reserve(entries.size());
    for (const Entry& entry : entries) chosen.pushBack(entry.listener);
    return chosen;
}

// Run only when no dispatch is active. If a callback dispatches another event, the count goes from
// 2 to 1 there and the entries stay until the outer call brings it to 0.
void EventDispatcher::compact() {
    listeners.eraseIf([](const EventListener* l) { return !l->registered; });
}

// The type tag alone picks the cast, so it must match the real class of the event. Custom events
// match no branch and reach nobody.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() == Event::Type::Touch) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else if (event->getType() == Event::Type::Keyboard) {
        dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
    } else if (event->getType() == Event::Type::Mouse) {
        dispatchMouseEvent(static_cast<EventMouse*>(event));
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    if (!enabled || !event) return;
    using Code = EventTouch::EventCode;
    Code code = event->getEventCode();
    ++dispatching;
    // One snapshot serves all touches of the event; a listener added by a callback has to wait for
    // the next event.
    RefVector<EventListener> oneByOne = ordered(maskOf(EventListener::Type::TouchOneByOne));
    // Starts with all touches and loses each one that a listener swallows.
    std::vector<Touch*> remaining = event->getTouches();

    for (Touch* touch : event->getTouches()) {
        for (EventListener* base : oneByOne) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            // An earlier callback may have removed this listener since the snapshot was taken.
            if (!l->registered) continue;
            bool claimed = false;
            if (code == Code::BEGAN) {
                if (!isReachable(l)) continue;
                event->setCurrentTarget(l->node);
                claimed = l->onTouchBegan(touch, event);
                // The callback may have removed its own listener; recording a claim then would let
                // it outlive the registration.
                if (claimed && l->registered) l->claimedTouches.push_back(touch);
            } else if (l->hasClaimed(touch)) {
                claimed = true;
                // The claim is dropped before the callback runs, and also when the callback is
                // skipped.
                if (code != Code::MOVED) {
                    auto& c = l->claimedTouches;
                    c.erase(std::remove(c.begin(), c.end(), touch), c.end());
                }
                // Visibility is left out on purpose of the claim: a node hidden in mid-touch still
                // hears how the touch ends, while one that has stopped running does not.
                bool deliverable = l->enabled && (!l->node || l->node->isRunning());
                const auto& callback = code == Code::MOVED   ? l->onTouchMoved
                                       : code == Code::ENDED ? l->onTouchEnded
                                                             : l->onTouchCancelled;
                event->setCurrentTarget(l->node);
                if (deliverable && callback) callback(touch, event);
            }
            if (event->isStopped()) break;
            // Swallowing hides the touch from listeners further back and from the group pass. With
            // two touches and one swallowed, the group pass gets the other alone.
            if (claimed && l->swallowTouches) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                break;
            }
        }
        if (event->isStopped()) break;
    }

    if (!remaining.empty() && !event->isStopped()) {
        // Sorted only now, so it reflects listeners and z orders changed by the callbacks above.
        RefVector<EventListener> allAtOnce = ordered(maskOf(EventListener::Type::TouchAllAtOnce));
        for (EventListener* base : allAtOnce) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!isReachable(l)) continue;
            const auto& callback = code == Code::BEGAN   ? l->onTouchesBegan
                                   : code == Code::MOVED ? l->onTouchesMoved
                                   : code == Code::ENDED ? l->onTouchesEnded
                                                         : l->onTouchesCancelled;
            event->setCurrentTarget(l->node);
            // One call carries all remaining touches, unlike the pass above.
            if (callback) callback(remaining, event);
            if (event->isStopped()) break;
        }
    }

    if (code == Code::ENDED || code == Code::CANCELLED) {
        // A finished touch is forgotten by every listener, delivered or not.
        for (EventListener* base : oneByOne) {
            auto& c = static_cast<EventListenerTouchOneByOne*>(base)->claimedTouches;
            // Needed because a stopped or swallowed event leaves the loop early, before later
            // claimers dropped their claims.
            for (Touch* touch : event->getTouches()) c.erase(std::remove(c.begin(), c.end(), touch), c.end());
        }
    }
    if (--dispatching == 0) compact();
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    if (!enabled || !event) return;
    ++dispatching;
    RefVector<EventListener> keyboard = ordered(maskOf(EventListener::Type::Keyboard));
    for (EventListener* base : keyboard) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        // Tested just before each call, so a callback that hides a node or removes a listener
        // takes effect within the same event.
        if (!isReachable(l)) continue;
        event->setCurrentTarget(l->node);
        const auto& callback = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (callback) callback(event->getKeyCode(), event);
        if (event->isStopped()) break;
    }
    // Pairs with the increment above; an early return between the two would block compaction for
    // good.
    if (--dispatching == 0) compact();
}

void EventDispatcher::dispatchMouseEvent(EventMouse* event) {
    if (!enabled || !event) return;
    ++dispatching;
    RefVector<EventListener> mice = ordered(maskOf(EventListener::Type::Mouse));
    for (EventListener* base : mice) {
        auto* l = static_cast<EventListenerMouse*>(base);
        if (!isReachable(l)) continue;
        event->setCurrentTarget(l->node);
        // Mouse events have this one callback, so there is no choice by kind as for keys and
        // touches.
        l->onMouseScroll(event);
        if (event->isStopped()) break;
    }
    if (--dispatching == 0) compact();
}

}  // namespace engine
