/*
 * Keeps one entry per target, holding its actions in order, with a map for finding the entry by
 * node. Removal only empties a slot and lowers the live count; compaction later erases empty slots
 * and entries with nothing live. While the updating flag is set, compaction is held back, so
 * actions may add or remove actions, even themselves, without shifting the indices the stepping
 * loop uses.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Out of line: the header only declares the node and action types.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget.find(target);
    return it == byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entries.push_back(std::make_unique<Entry>());
        entry = entries.back().get();
        entry->target = target;
        // Only a new entry takes the paused argument; a target that already has actions keeps its
        // current state.
        entry->paused = paused;
        byTarget[target] = entry;
    }
    entry->actions.push_back(action);
    ++entry->live;
    // Started last, when the action is already stored and counted.
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, size_t index) {
    // Released at the end of the frame: the action may be the one being stepped right now.
    Action* action = entry.actions[index].handOver();
    // The slot was emptied earlier, so removing twice does not lower the live count twice.
    if (!action) return;
    --entry.live;
    action->detach();
    action->autorelease();
    // This may destroy the entry, so callers must not touch it after removing outside an update.
    if (!updating) compactEntry(entry);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because detach() clears only the current one.
    Node* target = action->getOriginalTarget();
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            removeAt(*entry, i);
            return;
        }
    }
}

// Removes just the first action with this tag; later ones with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Saved and restored because this can be called from an action being stepped; clearing the
    // flag then would let compaction run under the loop in update.
    bool wasUpdating = updating;
    updating = true;  // compact once, after the loop
    for (size_t i = 0; i < entry->actions.size(); ++i) removeAt(*entry, i);
    updating = wasUpdating;
    if (!updating) compactEntry(*entry);
}

void ActionManager::removeAllActions() {
    bool wasUpdating = updating;
    updating = true;
    for (size_t e = 0; e < entries.size(); ++e) {
        for (size_t i = 0; i < entries[e]->actions.size(); ++i) removeAt(*entries[e], i);
    }
    updating = wasUpdating;
    if (!updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* a : entry->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    // The live count is used since the list may still hold emptied slots.
    return entry ? entry->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : entries) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an entry there is nowhere to record the pause, so pausing a target that has no
    // actions has no effect.
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    updating = true;
    // Both counts are taken before stepping, so additions wait for the next frame: if the first of
    // two actions adds a third, the loop still ends after two. Entries are held by pointer, so
    // growing the vector does not move them.
    size_t entryCount = entries.size();
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries[e].get();
        size_t actionCount = entry->actions.size();
        for (size_t i = 0; i < actionCount; ++i) {
            // Checked before each action, so one that pauses its own target also holds back the
            // rest of that target's list in this frame.
            if (entry->paused) break;
            Action* action = entry->actions[i];
            if (!action) continue;
            action->step(dt);
            // The step may have removed the action, leaving the slot null, in which case stop()
            // must not run.
            if (entry->actions[i] == action && action->isDone()) {
                action->stop();
                // Checked again because stop() may have removed it too.
                if (entry->actions[i] == action) removeAt(*entry, i);
            }
        }
    }
    updating = false;
    compact();
}

void ActionManager::compactEntry(Entry& entry) {
    auto& list = entry.actions;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (entry.live > 0) return;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&entry](const std::unique_ptr<Entry>& e) { return e.get() == &entry; });
    if (it == entries.end()) return;
    // Taken out before the erase below, which destroys the entry and ends the life of the
    // reference passed in.
    Node* target = entry.target.handOver();
    byTarget.erase(target);
    entries.erase(it);
    // Autoreleased rather than released: the target may be inside one of its own methods.
    target->autorelease();
}

void ActionManager::compact() {
    for (auto& entry : entries) {
        auto& list = entry->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    // A stable partition keeps the surviving targets in stepping order: live counts 1, 0, 2 become
    // 1, 2, 0 and the last entry is dropped.
    auto keep = std::stable_partition(entries.begin(), entries.end(),
                                      [](const std::unique_ptr<Entry>& e) { return e->live > 0; });
    for (auto it = keep; it != entries.end(); ++it) {
        // The map key has to be erased first, as handing over the target empties the pointer it is
        // read from.
        byTarget.erase((*it)->target);
        // Autoreleased rather than released: the target may be inside one of its own methods.
        (*it)->target.handOver()->autorelease();
    }
    entries.erase(keep, entries.end());
}

}  // namespace engine
