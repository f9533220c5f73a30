/*
 * Runs the task card as a two-state cycle driven by a one-second tick. While `task` is null,
 * updatePanel counts down and a one-shot timer of the same length ends the wait through
 * createNewTask. startTask then takes the catch counters as a baseline and starts the listener, so
 * datachangeHandler can measure progress as a difference. The tick also checks the task's outcome,
 * and finishTask drops the task and arms the next wait before the owner is told.
 */
#include "progression/TaskPanel.h"

#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "progression/AwardData.h"
#include "progression/GameData.h"
#include "progression/GameTask.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace engine;

namespace {

constexpr const char* FONT = "fonts/font_fzcyt.ttf";
constexpr const char* CLOCK_FRAME = "clock.png";
// The card's layout was drawn for a 299-wide background.
constexpr float DESIGN_WIDTH = 299.0f;

}  // namespace

bool TaskPanel::init(CompletedCallback completed, Callback created, Callback failed) {
    if (!Node::init()) return false;
    completedCallback = std::move(completed);
    createdCallback = std::move(created);
    failedCallback = std::move(failed);

    background = Sprite::createWithSpriteFrameName("task_bg.png");
    icon = Sprite::createWithSpriteFrameName(CLOCK_FRAME);
    contentLabel = Label::createWithTTF("", FONT, 17, Size::ZERO, TextHAlignment::RIGHT);
    countdownLabel = Label::createWithTTF("", FONT, 19);
    // Checked before the first addChild and before the timers are armed, so a failed init leaves
    // neither children nor ticks behind.
    if (!background || !icon || !contentLabel || !countdownLabel) return false;
    const Size card = background->getContentSize();
    addChild(background);

    icon->setAnchorPoint(Vec2(0.0f, 0.5f));
    icon->setPosition(-0.47f * card.width, 0.0f);
    addChild(icon);
    setIcon(CLOCK_FRAME);

    const float labelScale = card.width / DESIGN_WIDTH;
    contentLabel->setTextColor(Color4B(255, 255, 255, 255));
    contentLabel->setAnchorPoint(Vec2(1.0f, 0.5f));
    contentLabel->setPosition(0.45f * card.width, 0.0f);
    contentLabel->setScale(labelScale);
    addChild(contentLabel);

    // The number sits on the clock's face.
    const Size clock = icon->getContentSize();
    countdownLabel->setTextColor(Color4B(0, 0, 0, 255));
    // The position is in the icon's own space, hence its unscaled size. As a child, the number
    // also follows the scale setIcon gives the icon.
    countdownLabel->setPosition(0.5f * clock.width, 0.5f * clock.height);
    countdownLabel->setScale(labelScale);
    countdownLabel->setVisible(false);
    icon->addChild(countdownLabel);

    countdown = WAIT_SECONDS;
    // This one-shot starts the task, not the shown number reaching 0. Both take WAIT_SECONDS, so
    // they agree: the first tick, one second in, shows 5.
    scheduleOnce(&TaskPanel::createNewTask, static_cast<float>(WAIT_SECONDS));
    schedule(&TaskPanel::updatePanel, 1.0f);
    return true;
}

TaskPanel::TaskPanel() = default;

TaskPanel::~TaskPanel() = default;

// A wait armed by init or finishTask that is still pending is left running, so entering does not
// lengthen it.
void TaskPanel::onEnter() {
    Node::onEnter();
    // Back in a scene after a task was closed on leaving: wait for the next one afresh.
    if (!task && !isScheduled(&TaskPanel::createNewTask)) {
        countdown = WAIT_SECONDS;
        scheduleOnce(&TaskPanel::createNewTask, static_cast<float>(WAIT_SECONDS));
    }
}

void TaskPanel::onExit() {
    closeCurrentTask();
    Node::onExit();
}

void TaskPanel::createNewTask(float dt) { startTask(GameTask::create()); }

void TaskPanel::startTask(GameTask* newTask) {
    if (!newTask) return;
    closeCurrentTask();
    // A task can be handed in during the wait; the pending one-shot would otherwise replace it
    // with a random one.
    unschedule(&TaskPanel::createNewTask);
    countdownLabel->setVisible(false);
    task = newTask;
    GameData* data = GameData::shareData();
    // The baseline must be set before the listener starts, because the first count already
    // subtracts it. With 120 birds caught at the start and 123 now, progress is 3.
    if (task->taskIndex == GameTask::KIND_ANY_BIRDS) {
        task->initCount = data->caughtTotal;
    } else if (task->taskIndex == GameTask::KIND_ONE_BIRD) {
        task->initCount = data->caughtByKind[static_cast<size_t>(task->requiredType)];
    }
    // Registering counts at once.
    dataListener.start();
    if (createdCallback) createdCallback();
}

// Arms no new wait: that is left to finishTask, or to onEnter after the card has left the scene.
void TaskPanel::closeCurrentTask() {
    dataListener.stop();
    task = nullptr;
}

void TaskPanel::datachangeHandler() {
    if (!task) return;
    GameData* data = GameData::shareData();
    int64_t now = 0;
    if (task->taskIndex == GameTask::KIND_ANY_BIRDS) {
        now = data->caughtTotal;
    } else if (task->taskIndex == GameTask::KIND_ONE_BIRD) {
        now = data->caughtByKind[static_cast<size_t>(task->requiredType)];
    } else {
        // Other kinds do not count catches, so their completedCount is left untouched here.
        return;
    }
    // Kept in range whatever the counters hold.
    task->completedCount = static_cast<int32_t>(std::clamp<int64_t>(now - task->initCount, INT32_MIN, INT32_MAX));
}

void TaskPanel::setIcon(const std::string& frame) {
    // A picture that is missing keeps the one shown; the card stays readable.
    if (SpriteFrameCache::getInstance()->findSpriteFrame(frame)) icon->setSpriteFrame(frame);
    const Size card = background->getContentSize();
    const Size picture = icon->getContentSize();
    // Starting from 1, pictures are shrunk but not enlarged, and the tighter limit wins. On a 299
    // by 97 card the limits are about 90 by 70, so a 180 by 100 picture gets min(0.5, 0.7) = 0.5.
    // A zero side is skipped to avoid dividing by it.
    float scale = 1.0f;
    if (picture.width > 0.0f) scale = std::min(scale, 0.30100334f * card.width / picture.width);
    if (picture.height > 0.0f) scale = std::min(scale, 0.72164947f * card.height / picture.height);
    icon->setScale(scale);
}

void TaskPanel::updatePanel(float dt) {
    if (!task) {
        // Clamped: the tick and the next task can meet in one frame.
        countdown = std::max(0, countdown - 1);
        const std::string format = QMTextManager::getInstance()->getStringByName("task_next_lab");
        contentLabel->setString(
            QMTools::getFormattedString(format.c_str(), countdown / 60, countdown % 60, 0, WAIT_SECONDS));
        setIcon(CLOCK_FRAME);
        countdownLabel->setString(std::to_string(countdown));
        countdownLabel->setVisible(true);
        return;
    }
    switch (task->taskIndex) {
        case GameTask::KIND_ANY_BIRDS: setIcon("task_hunt.png"); break;
        case GameTask::KIND_ONE_BIRD: setIcon("bird_" + std::to_string(task->requiredType) + "_0_0.png"); break;
        default: setIcon("task_game.png"); break;
    }
    // One tick is one second. Counted first, so the text and both outcome checks see the same
    // time.
    task->usedTime += 1;
    contentLabel->setString(task->getTaskContent());
    // Completion is tested first, so a task that meets its goal on the tick its time runs out
    // still pays.
    if (task->isCompleted()) {
        // Kept alive over the call: the owner may close the card.
        RefPtr<AwardData> award = AwardData::create(task->awardGold, task->awardExp);
        // The award was copied from the task above, since this drops the task. Finishing before
        // the callback lets the owner start another task from it, which cancels the wait armed
        // here.
        finishTask();
        if (completedCallback) completedCallback(award);
    } else if (task->isFailed()) {
        finishTask();
        if (failedCallback) failedCallback();
    }
}

void TaskPanel::finishTask() {
    closeCurrentTask();
    countdown = WAIT_SECONDS;
    scheduleOnce(&TaskPanel::createNewTask, static_cast<float>(WAIT_SECONDS));
}
