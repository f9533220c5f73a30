#pragma once

#include <string>

namespace engine {

// What AudioEngine needs from something that makes (or pretends to make) sound. Paths are full
// paths of existing files; ids are handed out by AudioEngine. A play that fails puts the reason
// into `error`.
class AudioPlayer {
public:
    enum class Result { Played, BadFile, NoChannel };

    virtual ~AudioPlayer() = default;

    // Replaces whatever music is playing. `loop` repeats the track until it is stopped.
    virtual bool playMusic(const std::string& path, bool loop, std::string& error) = 0;
    // `releaseData` frees the decoded track; otherwise a replay of the same file reuses it.
    virtual void stopMusic(bool releaseData) = 0;
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;

    // pitch in [0.5, 2], pan in [-1, 1] (left to right), gain in [0, 1]; AudioEngine clamps.
    virtual Result playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain,
                              std::string& error) = 0;
    // Stopping an id that has finished, or whose channel moved on to a newer effect, does nothing.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    [[nodiscard]] virtual bool isEffectPlaying(unsigned id) const = 0;
};

}  // namespace engine
