#include "progression/RecordAutosave.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "progression/GameData.h"

namespace {

// The timer's owner: nothing but an address of its own.
const char timerTarget = 0;
constexpr const char* TIMER_KEY = "record_autosave";
float interval = RecordAutosave::INTERVAL_SECONDS;

}  // namespace

void RecordAutosave::start() {
    engine::Director::getInstance()->getScheduler()->schedule(
        // A failure is reported by the save point; the next tick retries.
        [](float) { (void)GameData::shareData()->saveNecessaryData(); }, &timerTarget, interval, false, TIMER_KEY);
}

void RecordAutosave::setInterval(float seconds) {
    if (seconds > 0.0f) interval = seconds;
}

float RecordAutosave::getInterval() { return interval; }

void RecordAutosave::stop() {
    if (engine::Director* director = engine::Director::getInstanceIfExists())
        director->getScheduler()->unschedule(TIMER_KEY, &timerTarget);
}

bool RecordAutosave::isRunning() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    return director && director->getScheduler()->isScheduled(TIMER_KEY, &timerTarget);
}
