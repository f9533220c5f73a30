#include "SoundFiles.h"
#include "tests/support/TempFolder.h"

#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using engine::AudioEngine;

// Plays through the machine's real sound output. Runs only under the CTest label "device"
// (ctest -L device), which sets FOWLNET_AUDIO_DEVICE; skipped where no output device exists.
TEST(AudioDeviceSmoke, PlaysOnTheDefaultOutput) {
    if (!std::getenv("FOWLNET_AUDIO_DEVICE")) GTEST_SKIP() << "run with ctest -L device";
    unsetenv("SDL_AUDIODRIVER");
    AudioEngine::end();
    if (!AudioEngine::getInstance()->init()) {
        AudioEngine::end();
        GTEST_SKIP() << "no audio output device on this machine";
    }
    TempFolder folder;
    const std::string tone = folder.file("tone.wav");
    soundfiles::writeWav(tone, 0.3, 44100, 2);
    AudioEngine& audio = *AudioEngine::getInstance();
    audio.playBackgroundMusic(tone, false);
    const unsigned id = audio.playEffect(tone, false, 1.0f, 0.0f, 0.2f);
    EXPECT_NE(id, AudioEngine::INVALID_ID);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isEffectPlaying(id));
    AudioEngine::end();
}
