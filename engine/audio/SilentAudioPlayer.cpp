/*
 * Reduces sound calls to bookkeeping: one flag for music and one set of ids for looping effects,
 * which the two queries read back. No path is opened and no error text written, so each play
 * request reports success.
 */
#include "engine/audio/SilentAudioPlayer.h"

namespace engine {

bool SilentAudioPlayer::playMusic(const std::string&, bool, std::string&) {
    musicPlaying = true;
    return true;
}

void SilentAudioPlayer::stopMusic(bool) { musicPlaying = false; }

AudioPlayer::Result SilentAudioPlayer::playEffect(unsigned id, const std::string&, bool loop, float, float, float,
                                                  std::string&) {
    if (loop) loopingEffects.insert(id);
    return Result::Played;
}

void SilentAudioPlayer::stopEffect(unsigned id) { loopingEffects.erase(id); }

void SilentAudioPlayer::stopAllEffects() { loopingEffects.clear(); }

bool SilentAudioPlayer::isEffectPlaying(unsigned id) const { return loopingEffects.count(id) != 0; }

}  // namespace engine
