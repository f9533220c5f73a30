#pragma once

#include "ccgamelibs/QMDataChangeListener.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "progression/DataListenerRegistration.h"

#include <cstdint>
#include <functional>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class AwardData;
class GameTask;

// The task card: shows the running task and drives its clock, one tick a second from its
// creation. It waits 6 s, runs a task, reports the outcome to its owner and waits again. While
// a task runs the card listens to the player record and counts the catches into it.
class TaskPanel : public engine::Node, public QMDataChangeListener {
public:
    static constexpr int WAIT_SECONDS = 6;

    using CompletedCallback = std::function<void(AwardData*)>;
    using Callback = std::function<void()>;

    // The owner is the layer holding the card; it outlives the card, which holds no reference.
    template <typename T>
    static TaskPanel* create(T* owner, void (T::*completed)(AwardData*), void (T::*created)(), void (T::*failed)()) {
        return engine::createAutoreleased<TaskPanel>(
            [owner, completed](AwardData* award) { (owner->*completed)(award); },
            [owner, created]() { (owner->*created)(); }, [owner, failed]() { (owner->*failed)(); });
    }

    bool init(CompletedCallback completed, Callback created, Callback failed);
    TaskPanel();
    ~TaskPanel() override;

    void onEnter() override;
    // Leaving the scene closes the running task, so no listener outlives the hunt.
    void onExit() override;

    // Starts a random task.
    void createNewTask(float dt);
    // Starts the given task (retained) in place of any running one.
    void startTask(GameTask* newTask);
    // The one-second tick.
    void updatePanel(float dt);
    // Drops the running task and stops listening; nothing is reported.
    void closeCurrentTask();
    void datachangeHandler() override;

    [[nodiscard]] GameTask* getTask() const { return task; }
    [[nodiscard]] int getCountdown() const { return countdown; }
    [[nodiscard]] engine::Sprite* getBackground() const { return background; }
    [[nodiscard]] engine::Sprite* getIcon() const { return icon; }
    [[nodiscard]] engine::Label* getContentLabel() const { return contentLabel; }
    [[nodiscard]] engine::Label* getCountdownLabel() const { return countdownLabel; }

    engine::Sprite* background = nullptr;
    engine::RefPtr<GameTask> task;
    engine::Sprite* icon = nullptr;
    engine::Label* contentLabel = nullptr;
    engine::Label* countdownLabel = nullptr;
    int32_t countdown = WAIT_SECONDS;

private:
    // Only the initialiser with arguments is public: a bare init() would leave the node half set up.
    using engine::Node::init;

    // Shows `frame` on the icon, fitted into the card.
    void setIcon(const std::string& frame);
    void finishTask();

    CompletedCallback completedCallback;
    Callback createdCallback;
    Callback failedCallback;
    DataListenerRegistration dataListener{this};
};
