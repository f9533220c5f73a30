/*
 * Routes music and effect requests to one AudioPlayer at a time, the mixer or the silent one. A
 * play request creates the player if needed, resolves the name to a full path and hands it over;
 * stops and queries never create one. Failures are remembered twice: `broken` holds full paths not
 * to be tried again, `reported` holds names already logged. `musicPath` and `musicLoop` describe
 * the track that switchPlayer() restarts when the player changes.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/MixerAudioPlayer.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

AudioEngine* instance = nullptr;

void audioLog(const std::string& line) { log("%s", line.c_str()); }

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!instance) instance = new AudioEngine();
    return instance;
}

// The next getInstance() builds a new engine: ids start at 1 again and files known as broken get
// another try.
void AudioEngine::end() {
    delete instance;
    instance = nullptr;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() {
    if (player) {
        player->stopAllEffects();
        player->stopMusic(true);
    }
}

bool AudioEngine::init() {
    if (deviceOpen) return true;
    // The device is tried once; after a failure only unmuting clears `deviceTried` and allows
    // another attempt.
    if (!muted && !deviceTried) {
        deviceTried = true;
        std::string error;
        if (std::unique_ptr<AudioPlayer> device = MixerAudioPlayer::open(error)) {
            switchPlayer(std::move(device), true);
            return true;
        }
        audioLog("AudioEngine: no audio device (" + error + "), sound is silent");
    }
    // A silent player already in place is kept, along with the music it counts as playing.
    if (!player) player = std::make_unique<SilentAudioPlayer>();
    return false;
}

void AudioEngine::setMuted(bool on) {
    muted = on;
    if (on) {
        // Nothing to switch when a silent player already serves.
        if (!player || deviceOpen) switchPlayer(std::make_unique<SilentAudioPlayer>(), false);
    } else {
        deviceTried = false;
        // With no player yet, opening the device is left to the first play request or to init().
        if (player) init();
    }
}

AudioPlayer& AudioEngine::activePlayer() {
    if (!player) init();
    return *player;
}

void AudioEngine::switchPlayer(std::unique_ptr<AudioPlayer> next, bool device) {
    bool musicWasPlaying = false;
    if (player) {
        // Has to be asked before stopMusic(), after which the answer would be false.
        musicWasPlaying = player->isMusicPlaying();
        player->stopAllEffects();
        player->stopMusic(true);
    }
    // The old player (and with it the device, when it was the mixer) goes before the new one
    // opens anything.
    player.reset();
    player = std::move(next);
    deviceOpen = device;
    if (musicWasPlaying && !musicPath.empty()) {
        std::string error;
        // The name the caller used is not kept, so the full path serves as the name in the log as
        // well.
        if (!player->playMusic(musicPath, musicLoop, error)) reportBroken(musicPath, musicPath, error);
    }
}

std::string AudioEngine::resolve(const std::string& path) {
    std::string fullPath = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        // insert() yields true only for a name not seen before, which limits the log to one line
        // per name.
        if (reported.insert(path).second) audioLog("AudioEngine: sound file \"" + path + "\" not found");
        return {};
    }
    // No log line here: reportBroken() wrote one when the file first failed.
    if (broken.count(fullPath)) return {};
    return fullPath;
}

void AudioEngine::reportBroken(const std::string& path, const std::string& fullPath, const std::string& error) {
    broken.insert(fullPath);
    if (reported.insert(path).second) audioLog("AudioEngine: cannot play \"" + path + "\": " + error);
}

void AudioEngine::record(AudioRequest request) {
    if (recording) requests.push_back(std::move(request));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioRequest request;
    request.kind = AudioRequest::Kind::PlayMusic;
    request.path = path;
    request.loop = loop;
    record(std::move(request));

    AudioPlayer& active = activePlayer();
    // The request replaces the current track even when the new one cannot play.
    active.stopMusic(false);
    musicPath.clear();
    const std::string fullPath = resolve(path);
    if (fullPath.empty()) return;
    std::string error;
    if (!active.playMusic(fullPath, loop, error)) {
        // The player may have loaded the track and failed only at starting it, so its data is
        // released too.
        active.stopMusic(true);
        reportBroken(path, fullPath, error);
        return;
    }
    // Set only after a successful start, so a switch of players does not retry a track that
    // failed.
    musicPath = fullPath;
    musicLoop = loop;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioRequest request;
    request.kind = AudioRequest::Kind::StopMusic;
    request.releaseData = releaseData;
    record(std::move(request));
    if (player) player->stopMusic(releaseData);
    musicPath.clear();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return player && player->isMusicPlaying(); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioRequest request;
    request.kind = AudioRequest::Kind::PlayEffect;
    request.path = path;
    request.loop = loop;
    request.pitch = pitch;
    request.pan = pan;
    request.gain = gain;
    request.id = INVALID_ID;

    AudioPlayer& active = activePlayer();
    const std::string fullPath = resolve(path);
    if (!fullPath.empty()) {
        // NaN falls to the neutral value rather than through the clamps.
        pitch = pitch == pitch ? std::clamp(pitch, 0.5f, 2.0f) : 1.0f;
        pan = pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
        gain = gain == gain ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
        const unsigned id = nextId;
        std::string error;
        switch (active.playEffect(id, fullPath, loop, pitch, pan, gain, error)) {
            case AudioPlayer::Result::Played:
                // Only a played effect uses up an id. After 2147483647 comes 1, so ids never reach
                // INVALID_ID.
                nextId = id == static_cast<unsigned>(INT_MAX) ? 1 : id + 1;
                request.id = id;
                break;
            case AudioPlayer::Result::BadFile: reportBroken(path, fullPath, error); break;
            case AudioPlayer::Result::NoChannel:
                // A lack of channels is logged once for the engine's lifetime, and the file is not
                // marked broken because it can play once a channel is free.
                if (!channelsFullReported) audioLog("AudioEngine: \"" + path + "\" not played: " + error);
                channelsFullReported = true;
                break;
        }
    }
    const unsigned id = request.id;
    // Recorded last because the id is known only now. The other fields were copied before
    // clamping: a pitch of 3 is listed as 3 though it plays at 2.
    record(std::move(request));
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    AudioRequest request;
    request.kind = AudioRequest::Kind::StopEffect;
    request.id = id;
    record(std::move(request));
    if (player && id != INVALID_ID) player->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    AudioRequest request;
    request.kind = AudioRequest::Kind::StopAllEffects;
    record(std::move(request));
    if (player) player->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return player && id != INVALID_ID && player->isEffectPlaying(id);
}

}  // namespace engine
