/*
 * Checks the audio engine both on a device opened through SDL's dummy driver and on its silent
 * player, which takes over when the engine is muted. The fixture writes good and broken sound
 * files into a temporary folder and collects log lines through a sink. The engine is a
 * process-wide singleton, so it is ended before and after each test, and audio() builds it again
 * on demand. Sound is consumed in real time, so tests start sounds and then wait for the playing
 * state to change.
 */
#include "SoundFiles.h"
#include "tests/support/TempFolder.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

using engine::AudioEngine;
using engine::AudioRequest;

namespace {

// Waits until `done` holds; the dummy device consumes sound in real time. No deadline of its
// own: a sound that never ends is caught by the test run's time-out.
void waitFor(const std::function<bool()>& done) {
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Counts lines, not matches: a line that holds the needle twice counts once.
int countLines(const std::vector<std::string>& lines, const std::string& needle) {
    int count = 0;
    for (const std::string& line : lines) {
        if (line.find(needle) != std::string::npos) ++count;
    }
    return count;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver must be chosen before the engine opens its device. The final 0 keeps a driver
        // that the environment has already set.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // An engine left from an earlier test would bring its device, ids and mute state with it.
        AudioEngine::end();
        engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
        soundfiles::writeWav(wav, 0.2);
        soundfiles::writeWav(stereoWav, 0.4, 44100, 2);
        soundfiles::writeMp3(mp3, 0.2);
        soundfiles::writeBytes(junkWav, soundfiles::junk(4000));
        soundfiles::writeBytes(junkMp3, soundfiles::junk(4000));
        soundfiles::writeBytes(emptyWav, "");
        // Only the header of a wave file, with no samples after it.
        soundfiles::writeBytes(truncatedWav, std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    }
    void TearDown() override {
        // The engine ends first, while the sink and the sound files still exist.
        AudioEngine::end();
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        engine::setLogSink({});
    }

    // Fetched on each use and not stored, because some tests call AudioEngine::end() midway and a
    // kept reference would then refer to a destroyed engine.
    AudioEngine& audio() { return *AudioEngine::getInstance(); }

    std::vector<std::string> logged;
    // Must be declared before the paths below: members are initialised in order of declaration,
    // and their initialisers call folder.file().
    TempFolder folder;
    std::string wav = folder.file("tone.wav");
    std::string stereoWav = folder.file("stereo.wav");
    std::string mp3 = folder.file("tone.mp3");
    std::string junkWav = folder.file("junk.wav");
    std::string junkMp3 = folder.file("junk.mp3");
    std::string emptyWav = folder.file("empty.wav");
    std::string truncatedWav = folder.file("truncated.wav");
    std::string missing = folder.file("missing.mp3");
};

TEST_F(AudioEngineTest, MusicPlaysToItsEndOrLoopsUntilStopped) {
    ASSERT_TRUE(audio().init()) << "the dummy driver should open";
    ASSERT_FALSE(audio().isSilent());
    for (const std::string& track : {wav, mp3}) {
        SCOPED_TRACE(track);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        audio().playBackgroundMusic(track, false);
        EXPECT_TRUE(audio().isBackgroundMusicPlaying());
        // A track that is not looped stops by itself after about 0.2 seconds.
        waitFor([&] { return !audio().isBackgroundMusicPlaying(); });

        audio().playBackgroundMusic(track, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the track's length
        EXPECT_TRUE(audio().isBackgroundMusicPlaying());
        audio().stopBackgroundMusic(true);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    }
    // A new track replaces the playing one, and a kept track can be replayed.
    audio().playBackgroundMusic(wav, true);
    audio().playBackgroundMusic(mp3, true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // False keeps the data of the stopped track, where the true above releases it; the same track
    // is then started again.
    audio().stopBackgroundMusic(false);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic(mp3, true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, NamesResolveThroughTheSearchPaths) {
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    const std::vector<std::string> saved = files.getSearchPaths();
    std::filesystem::create_directory(folder.file("sound"));
    soundfiles::writeWav(folder.file("sound/click.wav"), 0.2);
    files.setSearchPaths({folder.path()});
    audio().setRecording(true);
    // init() is not called in this test; playing works without an explicit call.
    const unsigned id = audio().playEffect("sound/click.wav");
    audio().playBackgroundMusic("sound/click.wav", false);
    const bool musicPlays = audio().isBackgroundMusicPlaying();
    // The paths are restored before the first check, so a failing ASSERT cannot leave the changed
    // paths to later tests.
    files.setSearchPaths(saved);

    EXPECT_NE(id, AudioEngine::INVALID_ID);
    EXPECT_TRUE(musicPlays);
    ASSERT_EQ(audio().getRequests().size(), 2u);
    // The record keeps the name as the caller gave it, not the full path found through the search.
    EXPECT_EQ(audio().getRequests()[0].path, "sound/click.wav");
    EXPECT_EQ(audio().getRequests()[1].path, "sound/click.wav");
    audio().clearRequests();
    EXPECT_TRUE(audio().getRequests().empty());
}

TEST_F(AudioEngineTest, EffectsEndOrStopByTheirOwnId) {
    ASSERT_TRUE(audio().init());
    const unsigned once = audio().playEffect(mp3);
    const unsigned looping = audio().playEffect(wav, true);
    ASSERT_NE(once, AudioEngine::INVALID_ID);
    ASSERT_NE(looping, AudioEngine::INVALID_ID);
    EXPECT_NE(once, looping);
    EXPECT_TRUE(audio().isEffectPlaying(once));
    waitFor([&] { return !audio().isEffectPlaying(once); });
    // The end of one effect must leave the others alone.
    EXPECT_TRUE(audio().isEffectPlaying(looping));

    audio().stopEffect(looping);
    EXPECT_FALSE(audio().isEffectPlaying(looping));

    // The stopped effect's channel is free again and goes to the next effect; the old id must
    // not stop the new sound.
    const unsigned next = audio().playEffect(wav, true);
    audio().stopEffect(looping);
    // Three ids that must have no effect now: one stopped by hand, one that ended by itself and
    // the invalid one.
    audio().stopEffect(once);
    audio().stopEffect(AudioEngine::INVALID_ID);
    EXPECT_TRUE(audio().isEffectPlaying(next));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(next));
}

TEST_F(AudioEngineTest, PitchChangesHowLongAnEffectLasts) {
    ASSERT_TRUE(audio().init());
    // The file lasts 0.4 seconds. Pitch 2 halves that to 0.2 and pitch 0.5 doubles it to 0.8, so
    // the effects must end in the order fast, normal, slow, well apart from each other.
    const unsigned fast = audio().playEffect(stereoWav, false, 2.0f, -1.0f, 1.0f);
    const unsigned normal = audio().playEffect(stereoWav, false, 1.0f, 0.0f, 0.5f);
    const unsigned slow = audio().playEffect(stereoWav, false, 0.5f, 1.0f, 0.0f);
    // All three must have started, otherwise the waits below would return at once and prove
    // nothing.
    ASSERT_TRUE(audio().isEffectPlaying(fast) && audio().isEffectPlaying(normal) && audio().isEffectPlaying(slow));
    waitFor([&] { return !audio().isEffectPlaying(fast); });
    EXPECT_TRUE(audio().isEffectPlaying(normal));
    EXPECT_TRUE(audio().isEffectPlaying(slow));
    waitFor([&] { return !audio().isEffectPlaying(normal); });
    EXPECT_TRUE(audio().isEffectPlaying(slow));
    waitFor([&] { return !audio().isEffectPlaying(slow); });
}

TEST_F(AudioEngineTest, FullChannelsMakeRoomByEndingTheOldestSingleShot) {
    ASSERT_TRUE(audio().init());
    std::vector<unsigned> ids;
    // Pitch 0.5 stretches each effect to 0.8 seconds, so that none ends by itself while the loop
    // starts the rest.
    for (int i = 0; i < 40; ++i) ids.push_back(audio().playEffect(stereoWav, false, 0.5f));
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(ids[i], AudioEngine::INVALID_ID);
        // With 32 channels, 40 effects are 8 too many: numbers 0 to 7 were ended to make room, and
        // 8 to 39 still play.
        EXPECT_EQ(audio().isEffectPlaying(ids[i]), i >= 8) << "effect " << i;
    }
    audio().stopAllEffects();

    // Looping effects are never cut off: once every channel holds one, a new effect fails once
    // in the log and plays nothing.
    for (int i = 0; i < 32; ++i) ASSERT_NE(audio().playEffect(wav, true), AudioEngine::INVALID_ID);
    logged.clear();
    EXPECT_EQ(audio().playEffect(wav), AudioEngine::INVALID_ID);
    EXPECT_EQ(audio().playEffect(wav), AudioEngine::INVALID_ID);
    EXPECT_EQ(countLines(logged, "not played"), 1);
}

// Each bad file is reported in one log line however often it is asked for, plays nothing, and
// leaves no music playing (a failed track still replaces the one before it).
TEST_F(AudioEngineTest, MissingOrBrokenFilesLogOnceAndPlayNothing) {
    struct Case {
        std::string path;
        std::string logged;
    };
    // The missing file fails when it is looked up, the other four exist and fail when they are
    // loaded, hence the two messages.
    const Case cases[] = {
        {missing, "not found"},    {junkWav, "cannot play"},      {junkMp3, "cannot play"},
        {emptyWav, "cannot play"}, {truncatedWav, "cannot play"},
    };
    for (bool device : {true, false}) {
        // Each pass gets a new engine that has reported nothing yet, so the missing file is logged
        // again in the second pass.
        AudioEngine::end();
        if (device) {
            ASSERT_TRUE(audio().init());
        } else {
            // Muting before anything is played selects the silent player.
            audio().setMuted(true);
        }
        for (const Case& c : cases) {
            // The silent player cannot tell a broken file from a good one; a missing one it can.
            if (!device && c.path != missing) continue;
            SCOPED_TRACE(c.path + (device ? " on the device" : " muted"));
            // A good track plays first. Without it, the check for no music below would hold even
            // if a failed track left the old one running.
            audio().playBackgroundMusic(wav, true);
            logged.clear();
            // Each file is asked for six times, three as an effect and three as music, and both
            // ways share the one log line.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(audio().playEffect(c.path), AudioEngine::INVALID_ID);
                audio().playBackgroundMusic(c.path, true);
                EXPECT_FALSE(audio().isBackgroundMusicPlaying());
            }
            // The three checks together require a single line that holds both the reason and the
            // path.
            EXPECT_EQ(logged.size(), 1u);
            EXPECT_EQ(countLines(logged, c.logged), 1);
            EXPECT_EQ(countLines(logged, c.path), 1);
        }
    }
}

// What a caller can see of a run of requests: ids, playing states and the record.
struct Observed {
    std::vector<unsigned> ids;
    std::vector<bool> states;
    std::vector<AudioRequest> requests;
};

// The same calls give the same record, ids and playing states whether they reach the device or
// the silent player.
TEST_F(AudioEngineTest, SilentPlayerMatchesTheDeviceInTheRecord) {
    // Uses whichever player currently stands behind audio(), so the same calls can run twice. The
    // states are taken in a fixed order: music started, looping effect started, effect stopped,
    // music stopped.
    auto script = [&] {
        Observed seen;
        // Recording is switched on before the first request, and again in each run, because the
        // second run has a new engine.
        audio().setRecording(true);
        audio().playBackgroundMusic(mp3, true);
        seen.states.push_back(audio().isBackgroundMusicPlaying());
        seen.ids.push_back(audio().playEffect(wav, false, 1.5f, -0.25f, 0.75f));
        const unsigned looping = audio().playEffect(mp3, true);
        seen.ids.push_back(looping);
        seen.ids.push_back(audio().playEffect(missing));
        seen.states.push_back(audio().isEffectPlaying(looping));
        audio().stopEffect(looping);
        seen.states.push_back(audio().isEffectPlaying(looping));
        audio().stopBackgroundMusic(true);
        seen.states.push_back(audio().isBackgroundMusicPlaying());
        audio().stopAllEffects();
        // Copied out, because the record is lost when the engine is ended between the runs.
        seen.requests = audio().getRequests();
        return seen;
    };
    ASSERT_TRUE(audio().init());
    const Observed heard = script();
    // Ending the engine also starts the ids over, which the comparison of both id lists below
    // relies on.
    AudioEngine::end();
    audio().setMuted(true);
    const Observed silent = script();
    EXPECT_TRUE(audio().isSilent());

    // The number of the first id is left open; the next effect must get the number after it, and
    // the missing file the invalid id.
    const unsigned first = heard.ids[0];
    EXPECT_NE(first, AudioEngine::INVALID_ID);
    EXPECT_EQ(heard.ids, (std::vector<unsigned>{first, first + 1, AudioEngine::INVALID_ID}));
    EXPECT_EQ(heard.states, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(silent.ids, heard.ids);
    EXPECT_EQ(silent.states, heard.states);

    using Kind = AudioRequest::Kind;
    // The record expected from both runs. A failed effect is listed too, with the invalid id,
    // while the questions about playing states leave no entry. Fields that a request does not use
    // hold their defaults: pitch 1, pan 0, gain 1 and id 0. Only stopBackgroundMusic(true) sets
    // releaseData.
    const struct {
        Kind kind;
        std::string path;
        bool loop;
        float pitch, pan, gain;
        unsigned id;
        bool releaseData;
    } expected[] = {
        {Kind::PlayMusic, mp3, true, 1, 0, 1, 0, false},
        {Kind::PlayEffect, wav, false, 1.5f, -0.25f, 0.75f, first, false},
        {Kind::PlayEffect, mp3, true, 1, 0, 1, first + 1, false},
        {Kind::PlayEffect, missing, false, 1, 0, 1, AudioEngine::INVALID_ID, false},
        {Kind::StopEffect, "", false, 1, 0, 1, first + 1, false},
        {Kind::StopMusic, "", false, 1, 0, 1, 0, true},
        {Kind::StopAllEffects, "", false, 1, 0, 1, 0, false},
    };
    for (const Observed* run : {&heard, &silent}) {
        // Must be an ASSERT, since the loop indexes the record by the length of the table.
        ASSERT_EQ(run->requests.size(), std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(i);
            const AudioRequest& r = run->requests[i];
            EXPECT_EQ(r.kind, expected[i].kind);
            EXPECT_EQ(r.path, expected[i].path);
            EXPECT_EQ(r.loop, expected[i].loop);
            // Exact comparison works for these floats: the values are passed through unchanged,
            // and 1.5, -0.25 and 0.75 have exact binary forms.
            EXPECT_EQ(r.pitch, expected[i].pitch);
            EXPECT_EQ(r.pan, expected[i].pan);
            EXPECT_EQ(r.gain, expected[i].gain);
            EXPECT_EQ(r.id, expected[i].id);
            EXPECT_EQ(r.releaseData, expected[i].releaseData);
        }
    }
}

TEST_F(AudioEngineTest, MutingHandsMusicOverAndLogsNothing) {
    ASSERT_TRUE(audio().init());
    audio().playBackgroundMusic(wav, true);
    audio().setMuted(true);
    EXPECT_TRUE(audio().isMuted());
    EXPECT_TRUE(audio().isSilent());
    // The looping track counts as playing on the silent player too, although it was started on the
    // device.
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    logged.clear();
    std::set<unsigned> ids;
    // A hundred effects are far more than the 32 channels of the device, yet the silent player
    // accepts each one and gives it an id of its own.
    for (int i = 0; i < 100; ++i) ids.insert(audio().playEffect(i % 2 ? wav : mp3));
    // Replaces the looping track by one that plays once, and does so while muted.
    audio().playBackgroundMusic(mp3, false);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(ids.count(AudioEngine::INVALID_ID), 0u);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    // Back on the device the track of the moment plays, from its beginning.
    audio().setMuted(false);
    EXPECT_FALSE(audio().isSilent());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // Also shows which track came back: the looping one from the start of the test would never
    // end, and this wait would not return.
    waitFor([&] { return !audio().isBackgroundMusicPlaying(); });

    // Muted from the start, the device is never opened.
    AudioEngine::end();
    audio().setMuted(true);
    // False means here that no device is in use; the engine still works through the silent player.
    EXPECT_FALSE(audio().init());
    EXPECT_TRUE(audio().isSilent());
}

}  // namespace
