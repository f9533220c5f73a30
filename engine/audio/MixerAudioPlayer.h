#pragma once

#include "engine/audio/AudioPlayer.h"

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Sound through SDL_mixer: one music stream, effects on a fixed set of mixing channels.
// Effects are decoded once per file into the device format and kept until the player closes;
// a pitch other than 1 is a copy of the decoded sound resampled by that factor (linear
// interpolation, so it also changes the length, like a tape played faster), made once per
// file and pitch (in hundredths) and kept as well.
class MixerAudioPlayer : public AudioPlayer {
public:
    static constexpr int CHANNELS = 32;

    // Opens the default output device; null with the reason in `error` when there is none.
    static std::unique_ptr<MixerAudioPlayer> open(std::string& error);
    ~MixerAudioPlayer() override;
    MixerAudioPlayer(const MixerAudioPlayer&) = delete;
    MixerAudioPlayer& operator=(const MixerAudioPlayer&) = delete;

    bool playMusic(const std::string& path, bool loop, std::string& error) override;
    void stopMusic(bool releaseData) override;
    [[nodiscard]] bool isMusicPlaying() const override;

    Result playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain,
                      std::string& error) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    [[nodiscard]] bool isEffectPlaying(unsigned id) const override;

private:
    struct Resampled {
        std::vector<int16_t> samples;  // owned here: the chunk only points at them
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        unsigned id = 0;  // the effect last started on this channel
        bool loop = false;
        uint64_t started = 0;  // order of starting, to find the oldest effect
    };

    MixerAudioPlayer() = default;
    Mix_Chunk* chunkFor(const std::string& path, float pitch, std::string& error);
    int freeChannel();
    [[nodiscard]] int channelOf(unsigned id) const;

    Mix_Music* music = nullptr;
    std::string musicPath;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::map<std::pair<std::string, int>, Resampled> pitched;
    std::vector<Channel> channels;
    uint64_t startCount = 0;
    int deviceChannels = 2;
    uint16_t deviceFormat = 0;
};

}  // namespace engine
