/*
 * Gates requests to the engine's audio player on three stored switches and remembers the last
 * music track requested. The static methods work on one lazily created instance, whose switches
 * are loaded from the settings store on creation. The static switch setters update the instance,
 * stop or restart music where needed and then save through QMSavePoint; the instance's own setters
 * change a value and nothing else.
 */
#include "ccgamelibs/QMSoundEngine.h"

#include "ccgamelibs/QMSavePoint.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"

#include <memory>

const char* const data_sound = "qmsound_djadda";
const char* const data_bgm = "qmsound_ihisfk";
const char* const data_effect = "qmsound_dafead";

namespace {

std::unique_ptr<QMSoundEngine>& instanceSlot() {
    static std::unique_ptr<QMSoundEngine> instance;
    return instance;
}

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

}  // namespace

QMSoundEngine* QMSoundEngine::getInstance() {
    std::unique_ptr<QMSoundEngine>& slot = instanceSlot();
    if (!slot) {
        // The slot must be filled before readArguments runs, since that calls getInstance itself
        // and would otherwise recurse without end.
        slot.reset(new QMSoundEngine());
        readArguments();
    }
    return slot.get();
}

void QMSoundEngine::releaseInstance() { instanceSlot().reset(); }

void QMSoundEngine::readArguments() {
    QMSoundEngine* self = getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    self->setIsSoundEnable(store->getBoolForKey(data_sound, true));
    self->setIsBGMEnable(store->getBoolForKey(data_bgm, true));
    self->setIsEffectEnable(store->getBoolForKey(data_effect, true));
}

bool QMSoundEngine::saveArguments() {
    QMSoundEngine* self = getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(data_sound, self->getIsSoundEnable());
    store->setBoolForKey(data_bgm, self->getIsBGMEnable());
    store->setBoolForKey(data_effect, self->getIsEffectEnable());
    return QMSavePoint::flush();
}

void QMSoundEngine::stopMusicIfPlaying() {
    if (audio()->isBackgroundMusicPlaying()) audio()->stopBackgroundMusic(true);
}

void QMSoundEngine::playBGM(const char* path, bool loop) {
    QMSoundEngine* self = getInstance();
    // A copy is needed because setSoundEnable and setBGMEnable pass in curBGM's own characters,
    // and setCurBGM below assigns to that string.
    std::string track = path ? path : "";
    if (self->getIsBGMEnable() && self->getIsSoundEnable() && !track.empty()) {
        stopMusicIfPlaying();
        audio()->playBackgroundMusic(track, loop);
    }
    // A null or empty path leaves playing music alone but clears the remembered track, so
    // switching music on later starts nothing.
    self->setIsLoop(loop);
    self->setCurBGM(track);
}

unsigned QMSoundEngine::playGameEffect(const char* path, bool loop) {
    QMSoundEngine* self = getInstance();
    if (!path || !self->getIsEffectEnable() || !self->getIsSoundEnable()) return INVALID_SOUND_ID;
    return audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void QMSoundEngine::stopBGM() { stopMusicIfPlaying(); }

void QMSoundEngine::stopEffectById(int id) {
    if (id >= 0) audio()->stopEffect(static_cast<unsigned>(id));
}

// Forces all three switches to the same value, so separate choices are lost: with music off and
// effects on, switching sound off and on again leaves both on.
void QMSoundEngine::setSoundEnable(bool on) {
    QMSoundEngine* self = getInstance();
    if (on == self->getIsSoundEnable()) return;
    self->setIsSoundEnable(on);
    self->setIsBGMEnable(on);
    self->setIsEffectEnable(on);
    if (!on) {
        stopMusicIfPlaying();
    } else if (!self->getCurBGM().empty()) {
        // Must follow the switch updates above, because playBGM starts nothing unless both music
        // and sound are on.
        playBGM(self->getCurBGM().c_str(), self->getIsLoop());
    }
    // A failed save is reported by the save point and retried at the next one.
    (void)saveArguments();
}

void QMSoundEngine::setBGMEnable(bool on) {
    QMSoundEngine* self = getInstance();
    if (on == self->getIsBGMEnable()) return;
    self->setIsBGMEnable(on);
    // Recomputed before playBGM, which also needs the master on. With everything off, switching
    // music on gives true || false, so the master comes on and the track can start.
    self->setIsSoundEnable(self->getIsBGMEnable() || self->getIsEffectEnable());
    if (!on) {
        stopMusicIfPlaying();
    } else if (!self->getCurBGM().empty()) {
        playBGM(self->getCurBGM().c_str(), self->getIsLoop());
    }
    (void)saveArguments();
}

void QMSoundEngine::setEffectEnable(bool on) {
    QMSoundEngine* self = getInstance();
    if (on == self->getIsEffectEnable()) return;
    self->setIsEffectEnable(on);
    // No music has to be stopped here: the master becomes false only when the music switch is
    // already false.
    self->setIsSoundEnable(self->getIsBGMEnable() || self->getIsEffectEnable());
    (void)saveArguments();
}

bool QMSoundEngine::isSoundEnable() { return getInstance()->getIsSoundEnable(); }

bool QMSoundEngine::isBGMEnable() { return getInstance()->getIsBGMEnable(); }

bool QMSoundEngine::isEffectEnable() { return getInstance()->getIsEffectEnable(); }
