#pragma once

#include "engine/base/RefPtr.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame. Targets are stepped in the order they first got
// an action, and a target's actions in the order they were run. An action added while the
// manager is stepping starts counting time on the next frame. The manager keeps its targets
// and actions alive while they are stepped; removed ones are released at the end of the frame.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; `paused` holds it until the target is resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    [[nodiscard]] bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;  // null slots are removed actions awaiting compaction
        size_t live = 0;
        bool paused = false;
    };

    Entry* find(const Node* target) const;
    void removeAt(Entry& entry, size_t index);
    // Drops null slots and empty entries; releases what was removed.
    void compact();
    // The same for one entry, outside a frame's stepping (removing a node's actions should not
    // cost a pass over every other target).
    void compactEntry(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Node*, Entry*> byTarget;
    bool updating = false;
};

}  // namespace engine
