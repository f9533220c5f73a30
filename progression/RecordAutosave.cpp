#include "progression/RecordAutosave.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "progression/GameData.h"

namespace {

// The timer's owner: nothing but an address of its own.
const char timerTarget = 0;
constexpr const char* TIMER_KEY = "record_autosave";

}  // namespace

void RecordAutosave::start() {
    engine::Director::getInstance()->getScheduler()->schedule(
        // A failure is reported by the save point; the next tick retries.
        [](float) { (void)GameData::shareData()->saveNecessaryData(); }, &timerTarget, INTERVAL_SECONDS, false,
        TIMER_KEY);
}

void RecordAutosave::stop() {
    if (engine::Director* director = engine::Director::getInstanceIfExists())
        director->getScheduler()->unschedule(TIMER_KEY, &timerTarget);
}

bool RecordAutosave::isRunning() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    return director && director->getScheduler()->isScheduled(TIMER_KEY, &timerTarget);
}
