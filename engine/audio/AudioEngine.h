#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class AudioPlayer;

// One call made on the AudioEngine, as the recording seam lists it. `path` and the numbers are
// as the caller gave them (before clamping); `id` is what playEffect returned (AudioEngine::INVALID_ID when nothing played)
// or the id passed to stopEffect.
struct AudioRequest {
    enum class Kind { PlayMusic, StopMusic, PlayEffect, StopEffect, StopAllEffects };
    Kind kind = Kind::PlayMusic;
    std::string path;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    unsigned id = 0;
    bool releaseData = false;  // StopMusic only
};

// Background music and sound effects. Sound goes to the audio device through SDL_mixer; when no
// device opens, or while muted, a silent player stands in with the same behaviour towards the
// caller (ids, music playing until stopped) and no output. Names are resolved through
// FileUtils; a file that is missing or cannot be decoded is reported once in the log, and every
// request for it plays nothing. The device opens at the first request unless init() or
// setMuted() came first.
class AudioEngine {
public:
    // Effect ids run from 1 to INT_MAX and then start again at 1, so an id never reads as
    // negative when stored in an int; INVALID_ID (all bits set, -1 as an int) means "nothing
    // played" and is ignored by stopEffect.
    static constexpr unsigned INVALID_ID = 0xFFFFFFFFu;

    static AudioEngine* getInstance();
    // Stops all sound, frees every decoded file and closes the device. Call it before SDL_Quit.
    static void end();

    // Opens the device now; false when there is none (or while muted), the silent player then
    // serves. Calling it again when the device is open does nothing.
    bool init();
    // Muting closes the device and hands over to the silent player; unmuting reopens it. Music
    // that is playing carries on across the switch (restarting from its beginning on the
    // device); effects that are playing stop.
    void setMuted(bool muted);
    [[nodiscard]] bool isMuted() const { return muted; }
    // True while no device is open: muted, no device, or nothing requested yet.
    [[nodiscard]] bool isSilent() const { return !deviceOpen; }

    // Replaces the current music; with `loop` the track repeats until stopped.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // `releaseData` frees the decoded track; without it a replay of the same file reuses it.
    void stopBackgroundMusic(bool releaseData = false);
    // False once a track that does not loop has played to its end.
    [[nodiscard]] bool isBackgroundMusicPlaying() const;

    // pitch is a speed factor clamped to [0.5, 2] (1 plays as recorded), pan goes from -1 (left)
    // through 0 (centre) to 1 (right), gain from 0 to 1. Returns the effect's id or INVALID_ID.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Stops the effect if it is still playing; finished and unknown ids are ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();
    [[nodiscard]] bool isEffectPlaying(unsigned id) const;

    // The recording seam for tests: while on, every request above is appended to the list.
    // Off by default so that a long run does not grow it.
    void setRecording(bool on) { recording = on; }
    [[nodiscard]] const std::vector<AudioRequest>& getRequests() const { return requests; }
    void clearRequests() { requests.clear(); }

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    ~AudioEngine();
    AudioPlayer& activePlayer();
    void switchPlayer(std::unique_ptr<AudioPlayer> next, bool device);
    // The full path of a playable file, or "" (reported once) when it is missing or known bad.
    std::string resolve(const std::string& path);
    void reportBroken(const std::string& path, const std::string& fullPath, const std::string& error);
    void record(AudioRequest request);

    std::unique_ptr<AudioPlayer> player;
    bool muted = false;
    bool deviceOpen = false;
    bool deviceTried = false;  // a failed open is not retried on every request
    bool channelsFullReported = false;
    unsigned nextId = 1;
    std::string musicPath;  // full path of the last track started, for carrying it across a switch
    bool musicLoop = false;
    std::unordered_set<std::string> reported;  // names already reported as missing or broken
    std::unordered_set<std::string> broken;    // full paths that failed to decode
    bool recording = false;
    std::vector<AudioRequest> requests;
};

}  // namespace engine
