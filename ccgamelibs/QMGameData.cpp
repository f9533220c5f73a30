/*
 * Keeps the base player record in step with the settings store and tells the listeners when it
 * changes. readData and writeBaseEntries share the same two keys, and saveData adds the flush.
 * Listeners sit in two lists, plain pointers for the order of calls and references that keep
 * engine objects alive, so both must change together.
 */
#include "ccgamelibs/QMGameData.h"

#include "ccgamelibs/QMDataChangeListener.h"
#include "ccgamelibs/QMSavePoint.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/io/UserDefault.h"

#include <algorithm>

const char* const data_base_counter = "daakdldhaldintc";
const char* const data_base_sound = "datdakldsoundkdhk";

namespace {

engine::Ref* refOf(QMDataChangeListener* l) { return dynamic_cast<engine::Ref*>(l); }

}  // namespace

void QMGameData::dataChanged() {
    // A handler may add or remove listeners, which would upset a walk over the live list. One
    // removed during the walk is still called.
    std::vector<QMDataChangeListener*> snapshot = listeners;
    const engine::RefVector<engine::Ref> alive = heldListeners;  // until the walk is over
    for (QMDataChangeListener* l : snapshot) l->datachangeHandler();
}

void QMGameData::writeBaseEntries() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(data_base_counter, baseCounter);
    store->setBoolForKey(data_base_sound, soundOn);
}

bool QMGameData::saveData() {
    writeBaseEntries();
    return QMSavePoint::flush();
}

void QMGameData::readData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // With nothing stored yet, the counter starts at 0 and the sound is on.
    baseCounter = store->getIntegerForKey(data_base_counter, 0);
    soundOn = store->getBoolForKey(data_base_sound, true);
}

void QMGameData::addMoneyByIndex(int index) {}

void QMGameData::playSoundEffect(const char* path) {
    if (!soundOn || !path) return;
    engine::AudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void QMGameData::playSoundBG(const char* path) {
    if (!soundOn || !path) return;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    audio->playBackgroundMusic(path, false);
}

void QMGameData::addAListener(QMDataChangeListener* l) {
    if (!l) return;
    // Called before l joins the list, so a dataChanged set off by this handler does not reach l
    // through this registration.
    l->datachangeHandler();
    heldListeners.pushBack(refOf(l));
    listeners.push_back(l);
}

void QMGameData::removeAListener(QMDataChangeListener* l) {
    // Drops one registration: a listener added twice needs two removals.
    auto it = std::find(listeners.begin(), listeners.end(), l);
    if (it == listeners.end()) return;
    listeners.erase(it);
    if (engine::Ref* ref = refOf(l)) heldListeners.eraseObject(ref);
}
