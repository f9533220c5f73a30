#pragma once

#include <string>
#include <vector>

namespace sound {

class AudioBuffer;

// The game's sound effects, each synthesised from a fixed recipe (same samples every run).
class EffectSounds {
public:
    struct Effect {
        std::string file;  // resource path, "sound/..."
        AudioBuffer (*make)(int sampleRate);
    };

    // Every effect the game plays, under the file name it is played by.
    static const std::vector<Effect>& all();

    static AudioBuffer buttonIn(int sampleRate);
    static AudioBuffer buttonOut(int sampleRate);
    static AudioBuffer fire(int sampleRate);
    static AudioBuffer powerUp(int sampleRate);
    static AudioBuffer noBullet(int sampleRate);
    static AudioBuffer netHit(int sampleRate);
    static AudioBuffer laser(int sampleRate);
    static AudioBuffer catchCoin(int sampleRate);
    static AudioBuffer coinArrives(int sampleRate);
    static AudioBuffer eggArrives(int sampleRate);
    static AudioBuffer iceBall(int sampleRate);
    static AudioBuffer fireBall(int sampleRate);
    static AudioBuffer levelUp(int sampleRate);
    static AudioBuffer achievement(int sampleRate);
    static AudioBuffer camera(int sampleRate);
};

}  // namespace sound
