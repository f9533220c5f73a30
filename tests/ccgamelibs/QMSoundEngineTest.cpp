/*
 * Checks how the sound, music and effect switches decide which requests reach the audio engine,
 * and that they are kept in the settings. The audio engine runs muted with recording on, so tests
 * compare the recorded requests instead of listening. QMSoundEngine, the audio engine, the file
 * search paths and the settings are shared singletons, so the fixture puts them in a known state
 * first and restores the search paths afterwards. Releasing the QMSoundEngine instance and
 * restarting the sandbox imitates a new launch of the game.
 */
#include "ccgamelibs/QMSoundEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Kind = engine::AudioRequest::Kind;

// Each test gets its own settings folder, four tiny sound files in it and an empty request record.
class QMSoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The silent player needs the files to exist, not to decode.
        std::filesystem::create_directories(sandbox.path() + "sound");
        for (const char* name : {"bgm_menu.mp3", "bgm_map.mp3", "effect_hit.mp3", "effect_fire.mp3"})
            std::ofstream(sandbox.path() + "sound/" + name) << "x";
        // Taken before the paths are replaced, because TearDown has to give the other tests their
        // old list back.
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({sandbox.path()});
        // An instance left from an earlier test would still hold that test's switches and current
        // track.
        QMSoundEngine::releaseInstance();
        audio()->setMuted(true);
        audio()->stopBackgroundMusic(true);
        audio()->setRecording(true);
        // Comes last, so that the record starts empty and the set-up's own stop cannot be mistaken
        // for one made by the test.
        audio()->clearRequests();
    }
    void TearDown() override {
        QMSoundEngine::releaseInstance();
        audio()->stopBackgroundMusic(true);
        audio()->setRecording(false);
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    // Music started since the last call, as "path" or "path+loop".
    std::vector<std::string> takeMusicStarts() {
        // Reading also empties the whole record, including stops and effects. A test that wants to
        // look at those has to do so before calling this.
        std::vector<std::string> starts;
        for (const auto& r : audio()->getRequests()) {
            if (r.kind == Kind::PlayMusic) starts.push_back(r.path + (r.loop ? "+loop" : ""));
        }
        audio()->clearRequests();
        return starts;
    }
    // The instance goes first, so the next use builds a new one from the stored settings and not
    // from switches still in memory.
    void restart() {
        QMSoundEngine::releaseInstance();
        sandbox.restart();
    }
    static void expectSwitches(bool sound, bool bgm, bool effect) {
        EXPECT_EQ(QMSoundEngine::isSoundEnable(), sound);
        EXPECT_EQ(QMSoundEngine::isBGMEnable(), bgm);
        EXPECT_EQ(QMSoundEngine::isEffectEnable(), effect);
    }

    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(QMSoundEngineTest, EmptyStoreStartsWithEverythingOn) {
    expectSwitches(true, true, true);
    QMSoundEngine::playBGM("sound/bgm_menu.mp3", true);
    EXPECT_EQ(takeMusicStarts(), (std::vector<std::string>{"sound/bgm_menu.mp3+loop"}));
    // A new track replaces the playing one after stopping it with its data released.
    QMSoundEngine::playBGM("sound/bgm_map.mp3", false);
    // The record was emptied just above, so its front is the first request made by the second
    // playBGM.
    EXPECT_EQ(audio()->getRequests().front().kind, Kind::StopMusic);
    EXPECT_TRUE(audio()->getRequests().front().releaseData);
    EXPECT_EQ(takeMusicStarts(), (std::vector<std::string>{"sound/bgm_map.mp3"}));
}

TEST_F(QMSoundEngineTest, TrackRequestedWhileMusicIsOffStartsWhenMusicComesOn) {
    QMSoundEngine::setBGMEnable(false);
    // The request is not lost while music is off: the name and the loop flag are both kept, as
    // "+loop" shows below.
    QMSoundEngine::playBGM("sound/bgm_map.mp3", true);
    EXPECT_TRUE(takeMusicStarts().empty());
    EXPECT_EQ(QMSoundEngine::getInstance()->getCurBGM(), "sound/bgm_map.mp3");
    QMSoundEngine::setBGMEnable(true);
    EXPECT_EQ(takeMusicStarts(), (std::vector<std::string>{"sound/bgm_map.mp3+loop"}));
}

TEST_F(QMSoundEngineTest, MasterSwitchFollowsMusicOrEffects) {
    QMSoundEngine::playBGM("sound/bgm_menu.mp3", true);
    // The master switch stays on as long as music or effects are on, so turning off one of two
    // leaves it on.
    QMSoundEngine::setEffectEnable(false);
    expectSwitches(true, true, false);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());  // effects off leaves the music alone
    QMSoundEngine::setBGMEnable(false);
    // Now both are off, and the master switch has gone off with them although nobody set it.
    expectSwitches(false, false, false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    QMSoundEngine::setEffectEnable(true);
    expectSwitches(true, false, true);
    QMSoundEngine::setEffectEnable(false);
    QMSoundEngine::setBGMEnable(true);
    expectSwitches(true, true, false);

    QMSoundEngine::setSoundEnable(false);
    expectSwitches(false, false, false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Turning music on again above restarted the track. That start is dropped here so the check
    // below sees only the one caused by the master switch.
    takeMusicStarts();
    QMSoundEngine::setSoundEnable(true);
    // Effects were off before the master switch went off. Turning it on sets both parts on; it
    // does not bring back the earlier mix.
    expectSwitches(true, true, true);
    EXPECT_EQ(takeMusicStarts(), (std::vector<std::string>{"sound/bgm_menu.mp3+loop"}));
}

TEST_F(QMSoundEngineTest, UnchangedSwitchSavesNothing) {
    QMSoundEngine::setBGMEnable(true);
    QMSoundEngine::setEffectEnable(true);
    QMSoundEngine::setSoundEnable(true);
    EXPECT_TRUE(takeMusicStarts().empty());
    // The keys are absent, yet the switches read as on: a missing key counts as on, and setting a
    // switch to its present value writes nothing.
    for (const char* key : {data_sound, data_bgm, data_effect})
        EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(key)) << key;
}

TEST_F(QMSoundEngineTest, SwitchesSurviveARestart) {
    QMSoundEngine::setEffectEnable(false);
    restart();
    expectSwitches(true, true, false);
    // The default passed is true, so a false result can only come from a stored value.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(data_effect, true));
    QMSoundEngine::playBGM("sound/bgm_menu.mp3", true);
    EXPECT_EQ(takeMusicStarts(), (std::vector<std::string>{"sound/bgm_menu.mp3+loop"}));

    unsigned id = QMSoundEngine::playGameEffect("sound/effect_fire.mp3", false);
    // With effects off no request is made, and the id returned is one that stopEffectById ignores,
    // so callers need not check it.
    EXPECT_EQ(id, 0xFFFFFFFFu);
    QMSoundEngine::stopEffectById(static_cast<int>(id));
    for (const auto& r : audio()->getRequests()) EXPECT_NE(r.kind, Kind::PlayEffect);
    for (const auto& r : audio()->getRequests()) EXPECT_NE(r.kind, Kind::StopEffect);

    // Effects are already off, so this turns everything off; the master switch then turns all
    // three on, and that is the state the restart must find.
    QMSoundEngine::setBGMEnable(false);
    QMSoundEngine::setSoundEnable(true);
    restart();
    expectSwitches(true, true, true);
}

TEST_F(QMSoundEngineTest, EffectsPlayWithNeutralPitchPanAndGain) {
    unsigned id = QMSoundEngine::playGameEffect("sound/effect_hit.mp3", false);
    ASSERT_NE(id, QMSoundEngine::INVALID_SOUND_ID);
    ASSERT_FALSE(audio()->getRequests().empty());
    // Refers into the engine's record, so all its fields are read before the stop below adds
    // another entry.
    const engine::AudioRequest& r = audio()->getRequests().back();
    EXPECT_EQ(r.kind, Kind::PlayEffect);
    EXPECT_EQ(r.path, "sound/effect_hit.mp3");
    EXPECT_FALSE(r.loop);
    EXPECT_EQ(r.pitch, 1.0f);
    EXPECT_EQ(r.pan, 0.0f);
    EXPECT_EQ(r.gain, 1.0f);
    QMSoundEngine::stopEffectById(static_cast<int>(id));
    EXPECT_EQ(audio()->getRequests().back().kind, Kind::StopEffect);
    EXPECT_EQ(audio()->getRequests().back().id, id);
}

}  // namespace
