#pragma once

#include "engine/audio/AudioPlayer.h"

#include <unordered_set>

namespace engine {

// Plays nothing, but keeps the state a listener would notice: music counts as playing from its
// start until it is stopped (a track never ends by itself here), and a looping effect plays
// until stopped while a single-shot effect is over at once.
class SilentAudioPlayer : public AudioPlayer {
public:
    bool playMusic(const std::string& path, bool loop, std::string& error) override;
    void stopMusic(bool releaseData) override;
    [[nodiscard]] bool isMusicPlaying() const override { return musicPlaying; }

    Result playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain,
                      std::string& error) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    [[nodiscard]] bool isEffectPlaying(unsigned id) const override;

private:
    bool musicPlaying = false;
    std::unordered_set<unsigned> loopingEffects;
};

}  // namespace engine
