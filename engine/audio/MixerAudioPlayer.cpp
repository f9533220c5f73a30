/*
 * Plays sound through SDL_mixer: one music track at a time, and effects as decoded chunks on a
 * fixed set of channels. open() is the way in, and the destructor undoes its steps in reverse.
 * Effects go from chunkFor(), which caches decoded files and their resampled copies until
 * destruction, to freeChannel(), which picks a place, and then to the mixer. `channels` notes what
 * was last started on each channel; entries are not cleared when a sound ends, so Mix_Playing()
 * decides whether one is still heard.
 */
#include "engine/audio/MixerAudioPlayer.h"

#include <SDL2/SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHUNK_FRAMES = 1024;

std::string mixerError() {
    const char* text = Mix_GetError();
    return text && *text ? text : "unknown error";
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Without sound hardware and without a sound server every SDL driver fails, and the ALSA one
// floods stderr on the way; a machine like that gets the silent player straight away. An
// explicitly chosen SDL driver (the tests' dummy one) is always tried.
bool soundOutputPossible() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's Web Audio context is the device
#endif
    // The checks run from an explicit driver choice through a named server or sound hardware to
    // the sockets a PulseAudio or PipeWire server leaves in the runtime directory.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (std::getenv("PULSE_SERVER") || pathExists("/dev/snd")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::string dir = runtime;
    return pathExists(dir + "/pulse/native") || pathExists(dir + "/pipewire-0");
}

}  // namespace

std::unique_ptr<MixerAudioPlayer> MixerAudioPlayer::open(std::string& error) {
    if (!soundOutputPossible()) {
        error = "no sound hardware and no sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    // No format changes allowed: SDL converts for the device, so decoded effects are always
    // 16-bit samples and can be resampled without caring about the hardware.
    if (Mix_OpenAudioDevice(FREQUENCY, AUDIO_S16SYS, 2, CHUNK_FRAMES, nullptr, 0) != 0) {
        error = mixerError();
        // The destructor does not run on this path, so what was started above is undone here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioPlayer> player(new MixerAudioPlayer());
    int frequency = 0, channelCount = 0;
    uint16_t format = 0;
    // The values really in use are read back, since chunkFor() steps through samples by this
    // format and channel count.
    Mix_QuerySpec(&frequency, &format, &channelCount);
    player->deviceFormat = format;
    player->deviceChannels = channelCount > 0 ? channelCount : 2;
    Mix_AllocateChannels(CHANNELS);
    // Must match the number of mixer channels, as the searches below index it up to CHANNELS.
    player->channels.resize(CHANNELS);
    return player;
}

MixerAudioPlayer::~MixerAudioPlayer() {
    // Playback stops before anything is freed, as the mixer would otherwise still be reading it.
    // The sample buffers in `pitched` go later, with the members.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music) Mix_FreeMusic(music);
    for (auto& [path, chunk] : chunks) Mix_FreeChunk(chunk);
    for (auto& [key, resampled] : pitched) Mix_FreeChunk(resampled.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioPlayer::playMusic(const std::string& path, bool loop, std::string& error) {
    Mix_HaltMusic();
    // The same path keeps the loaded track, so playing it again skips the load.
    if (music && musicPath != path) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
    if (!music) {
        music = Mix_LoadMUS(path.c_str());
        if (!music) {
            error = mixerError();
            return false;
        }
        musicPath = path;
    }
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        error = mixerError();
        return false;
    }
    return true;
}

void MixerAudioPlayer::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && music) {
        Mix_FreeMusic(music);
        music = nullptr;
        musicPath.clear();
    }
}

bool MixerAudioPlayer::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

Mix_Chunk* MixerAudioPlayer::chunkFor(const std::string& path, float pitch, std::string& error) {
    auto found = chunks.find(path);
    Mix_Chunk* base = found != chunks.end() ? found->second : nullptr;
    if (!base) {
        base = Mix_LoadWAV(path.c_str());
        // An empty file would decode without an error, so it is turned into a failure with a
        // message of its own.
        if (base && base->alen == 0) {
            Mix_FreeChunk(base);
            base = nullptr;
            Mix_SetError("the file holds no sound");
        }
        if (!base) {
            error = mixerError();
            return nullptr;
        }
        chunks.emplace(path, base);
    }
    // Pitch is rounded to hundredths, which bounds the copies per file: the range 0.5 to 2 gives
    // keys 50 to 200. A pitch of 1.004 becomes 100 and uses the decoded chunk as it is.
    const int hundredths = static_cast<int>(std::lround(pitch * 100.0f));
    if (hundredths == 100 || deviceFormat != AUDIO_S16SYS) return base;

    auto key = std::make_pair(path, hundredths);
    auto done = pitched.find(key);
    if (done != pitched.end()) return done->second.chunk;

    const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
    const size_t inFrames = base->alen / (sizeof(int16_t) * static_cast<size_t>(deviceChannels));
    // Interpolation needs two neighbouring frames; a shorter sound plays unchanged.
    if (inFrames < 2) return base;
    const double step = hundredths / 100.0;
    // Counts the steps that fit between the first and last input frame, plus the first. 44100
    // frames at pitch 2 give 22050, at pitch 0.5 they give 88199.
    const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames - 1) / step) + 1;
    Resampled resampled;
    resampled.samples.resize(outFrames * static_cast<size_t>(deviceChannels));
    for (size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        // Capped so that frame j + 1 exists. When the position falls exactly on the last frame, j
        // is the one before it and t is 1.
        const auto j = std::min(static_cast<size_t>(position), inFrames - 2);
        const double t = std::min(position - static_cast<double>(j), 1.0);
        for (int c = 0; c < deviceChannels; ++c) {
            const double a = in[j * deviceChannels + c];
            const double b = in[(j + 1) * deviceChannels + c];
            // Linear interpolation: at pitch 1.5, output frame 1 lies at position 1.5, so samples
            // 100 and 200 around it give 150. The result stays between its two neighbours and so
            // fits 16 bits.
            resampled.samples[i * deviceChannels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    // The chunk points into the vector without copying it, so the samples must live as long as the
    // chunk; Resampled holds both.
    resampled.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(resampled.samples.data()),
                                        static_cast<Uint32>(resampled.samples.size() * sizeof(int16_t)));
    // Falls back to the original speed rather than losing the sound.
    if (!resampled.chunk) return base;
    // The vector's buffer does not move when the record is moved into the map.
    Mix_Chunk* chunk = resampled.chunk;
    pitched.emplace(std::move(key), std::move(resampled));
    return chunk;
}

int MixerAudioPlayer::freeChannel() {
    int oldest = -1;
    for (int i = 0; i < CHANNELS; ++i) {
        if (!Mix_Playing(i)) return i;
        // Remembers the one-shot with the lowest start number while the search for an idle channel
        // goes on.
        if (!channels[i].loop && (oldest < 0 || channels[i].started < channels[oldest].started)) oldest = i;
    }
    // Every channel is busy: the oldest single-shot effect makes room; looping effects are kept
    // because they would never come back, while a one-shot sound is nearly over anyway.
    if (oldest < 0) return -1;
    Mix_HaltChannel(oldest);
    return oldest;
}

// Finds the channel on which this id was last started, even if it has finished. Once a newer
// effect takes the channel, the old id is no longer found.
int MixerAudioPlayer::channelOf(unsigned id) const {
    for (int i = 0; i < CHANNELS; ++i) {
        if (channels[i].id == id) return i;
    }
    return -1;
}

AudioPlayer::Result MixerAudioPlayer::playEffect(unsigned id, const std::string& path, bool loop, float pitch,
                                                 float pan, float gain, std::string& error) {
    // Comes before freeChannel(), which may cut off a running effect; a file that cannot be
    // decoded must not cost another sound its channel.
    Mix_Chunk* chunk = chunkFor(path, pitch, error);
    if (!chunk) return Result::BadFile;
    const int channel = freeChannel();
    if (channel < 0) {
        error = "every channel holds a looping effect";
        return Result::NoChannel;
    }
    // Volume and panning are set before the start, so the first samples are already right.
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives 128 and 255, pan -1
    // gives 255 and 0.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        error = mixerError();
        return Result::BadFile;
    }
    // Noted only after a successful start; the growing count is what freeChannel() compares to
    // find the oldest effect.
    channels[channel] = Channel{id, loop, ++startCount};
    return Result::Played;
}

void MixerAudioPlayer::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

// Channel -1 means every effect channel; music runs apart from them and goes on.
void MixerAudioPlayer::stopAllEffects() { Mix_HaltChannel(-1); }

bool MixerAudioPlayer::isEffectPlaying(unsigned id) const {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
