/*
 * Runs the player's record through its life on a real settings file: first run, migration, saving,
 * loading, listeners, money, levels, daily streak, achievements and sounds. Tests change the
 * record or write entries straight into the store, then restart the sandbox so that the next load
 * reads the file and not memory. Later tests damage the stored entries or make writes fail, and
 * compare the main file, its .bak and the .bad-1 copies byte for byte. The store, the audio
 * engine, the clock and the hooks are shared by the whole process, so whatever a test sets there
 * has to be undone before the next one.
 */
#include "ccgamelibs/QMDataChangeListener.h"
#include "ccgamelibs/QMSavePoint.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/IoLog.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "progression/GameData.h"
#include "progression/QMGameUtils.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/SmallTmpfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fetched anew at every use, because sandbox.restart() puts a new store instance in place and a
// kept pointer would refer to the old one.
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// Writes the number as encoded decimal text, the form the record itself reads. The change sits in
// the store only; a test that wants it on disk calls flush() afterwards.
void putEncoded(const std::string& key, int value) {
    std::string text = QMTools::qmIntToStr(value);
    store()->setStringForKey(key, QMTools::qmEncodeData(text.c_str(), static_cast<int>(text.size())));
}

// atoi gives 0 for text that does not start with a number, so a 0 from here does not prove that
// the entry exists. Tests that care about presence ask hasKey().
int storedEncoded(const std::string& key) {
    return std::atoi(QMTools::qmDecodeData(store()->getStringForKey(key)).c_str());
}

struct PromptCall {
    std::string text;
    int type;
    float delay;
};

// A record on a real settings file in a temporary folder, with the prompts and the achievement
// sound recorded.
class GameDataTest : public ::testing::Test {
protected:
    // The plist is written and the search paths are narrowed to the sandbox before the text
    // manager is released, so the next use of it finds these two texts. The shared record is
    // dropped as well, since it may hold values from the store of an earlier test.
    void SetUp() override {
        std::ofstream(sandbox.path() + "qmgameinfo_en.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>prompt_1</key><string>Not enough gold</string>"
               "<key>info_ad_award</key><string>You got %d gold</string>"
               "</dict></plist>\n";
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({sandbox.path()});
        QMTextManager::releaseInstance();
        QMSoundEngine::releaseInstance();
        GameData::releaseData();
        // The presenter captures this fixture, so it must be taken out before the fixture is
        // destroyed; TearDown does that first.
        GameData::setPromptPresenter([this](const std::string& text, int type, float delay) {
            prompts.push_back({text, type, delay});
        });
        // Muted and recording: nothing is heard, but the requests are kept for the tests to count.
        engine::AudioEngine::getInstance()->setMuted(true);
        engine::AudioEngine::getInstance()->setRecording(true);
        engine::AudioEngine::getInstance()->clearRequests();
    }
    void TearDown() override {
        GameData::setPromptPresenter(nullptr);
        GameData::releaseData();
        QMTextManager::releaseInstance();
        QMSoundEngine::releaseInstance();
        engine::AudioEngine::getInstance()->setRecording(false);
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        // A test may have switched the clock to manual time; destroying the instance keeps that
        // out of the following tests.
        engine::Clock::destroyInstance();
    }

    // Gives a record of the test's own, separate from the one behind shareData(). Construction
    // alone does not read the store; getNecessaryData() does.
    std::unique_ptr<GameData> load() {
        auto record = std::make_unique<GameData>();
        record->getNecessaryData();
        return record;
    }
    // Restarts first, so the values come from the settings file and show what was really written.
    std::unique_ptr<GameData> restartAndLoad() {
        sandbox.restart();
        return load();
    }
    // Counts since the last clearRequests(), so a test with several steps compares running totals.
    int achievementSounds() const {
        int n = 0;
        for (const auto& r : engine::AudioEngine::getInstance()->getRequests()) {
            if (r.kind == engine::AudioRequest::Kind::PlayEffect && r.path == "sound/effect_achievement.wav") ++n;
        }
        return n;
    }

    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
    std::vector<PromptCall> prompts;
};

// Writes its id into a log shared between listeners, which makes the order of the calls visible
// and not just their number.
class CountingListener : public QMDataChangeListener {
public:
    explicit CountingListener(std::vector<int>* log, int id) : log(log), id(id) {}
    void datachangeHandler() override { log->push_back(id); }
    std::vector<int>* log;
    int id;
};

// A listener that is also an engine object, as the game's listeners are.
class RefListener : public engine::Ref, public QMDataChangeListener {
public:
    void datachangeHandler() override { ++calls; }
    int calls = 0;
};

// Loads twice: the first load finds no record and stores the defaults, the second reads them back
// in the current format. freshRecord has to survive that second load, otherwise a new player would
// be taken for one from the older format.
TEST_F(GameDataTest, FreshInstallHasDefaultsAndStoresThemAtOnce) {
    auto record = load();
    EXPECT_EQ(record->gold.getValue(), 1000u);
    EXPECT_EQ(record->highestGold.getValue(), 300u);
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(record->weaponOwned, (std::array<int32_t, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(record->propCount, (std::array<int32_t, 5>{2, 2, 2, 2, 2}));
    EXPECT_EQ(record->mapUnlocked, (std::array<int32_t, 4>{1, 0, 0, 0}));
    EXPECT_TRUE(record->tutorialPending);
    EXPECT_TRUE(record->freshRecord);

    // The file itself already holds everything: a new store instance reads it back.
    sandbox.restart();
    EXPECT_TRUE(store()->getBoolForKey(data_format_current, false));
    EXPECT_FALSE(store()->hasKey(data_format_older));
    EXPECT_EQ(storedEncoded("dataghrou3op6dafodfnjmoney"), 1000);
    EXPECT_EQ(storedEncoded("datsadgj345vel"), 1);
    EXPECT_EQ(storedEncoded("datadahjfkbwuejddjkfscore"), 300);
    // Decoding to 2 proves that the defaults were written; the has-key checks below only show that
    // an entry is there.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(storedEncoded("dag24ah453count_" + std::to_string(i)), 2);
    EXPECT_EQ(storedEncoded("daeiarjoowedhakfstate_0"), 1);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(store()->hasKey("dadoxmhdsae832oount_" + std::to_string(i)));
    for (int i = 0; i < 34; ++i) EXPECT_TRUE(store()->hasKey("dafh34yrgtjhment_" + std::to_string(i)));
    for (const char* key :
         {"ag3fhhahh452tgsds", "dadheiche4didjame", "dadidhdjahedtech", "daakdldhaldintc", "datdakldsoundkdhk",
          "dadhe0nee4didjame", "dageh2563ghfdsfasount", "data23rgrtjqlogon", "datasgd24t6ehpoint", "daq236t34ysdfhgexp",
          "datuahdkafjavalue", "datidklajeiorekj8dfcount"})
        EXPECT_TRUE(store()->hasKey(key)) << key;

    record = load();
    EXPECT_TRUE(record->freshRecord);
    record->dataChanged();
    // The best gold starts at 300, below the 1000 in the purse; the notification raises it to the
    // present gold.
    EXPECT_EQ(record->highestGold.getValue(), 1000u);
    EXPECT_EQ(achievementSounds(), 0);  // 1000 gold is not more than 1000
}

// The older marker sends the load down the migration path, which takes over some entries, gives
// the others their defaults and saves in the current format.
TEST_F(GameDataTest, OlderFormatIsMigratedAndGrantsAchievementsOnNextNotification) {
    store()->setBoolForKey(data_format_older, true);
    putEncoded("dataghrou3op6dafodfnjmoney", 5000);
    putEncoded("datsadgj345vel", 12);
    putEncoded("datasgd24t6ehpoint", 1500);
    putEncoded("daeiarjoowedhakfstate_0", 1);
    putEncoded("daeiarjoowedhakfstate_3", 1);
    putEncoded("dadoxmhdsae832oount_11", 1);
    putEncoded("dag24ah453count_2", 7);
    store()->setBoolForKey("dadheiche4didjame", true);
    // Entries the older format did not have are not read from it.
    putEncoded("dadhe0nee4didjame", 9);
    store()->setBoolForKey("dadidhdjahedtech", false);
    store()->setBoolForKey("dafh34yrgtjhment_0", true);
    // The restart reads the file, so the entries have to be on disk first.
    ASSERT_TRUE(store()->flush());

    auto record = restartAndLoad();
    EXPECT_EQ(record->gold.getValue(), 5000u);
    EXPECT_EQ(record->level, 12);
    EXPECT_EQ(record->caughtTotal, 1500);
    EXPECT_EQ(record->propCount[2], 7);
    EXPECT_EQ(record->propCount[0], 0);  // absent entries read as 0
    // Open maps follow from the level: 12 is past the 10 that opens map 1 and short of the 30 that
    // opens map 2.
    EXPECT_EQ(record->mapUnlocked, (std::array<int32_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(record->tasksCompleted, 0);
    // The store holds false for this entry, but the older format is not asked for it, so the
    // default true stands.
    EXPECT_TRUE(record->tutorialPending);
    EXPECT_FALSE(record->freshRecord);
    EXPECT_TRUE(record->hasRated);
    // Migration grants nothing by itself, even though conditions are already met; the grants wait
    // for dataChanged().
    for (bool a : record->achievements) EXPECT_FALSE(a);

    // Saved in the current format right away: a restart reads it as such.
    sandbox.restart();
    EXPECT_TRUE(store()->getBoolForKey(data_format_current, false));
    // The 9 put there before has been overwritten: the save after migration writes the record's
    // own 0.
    EXPECT_EQ(storedEncoded("dadhe0nee4didjame"), 0);
    EXPECT_TRUE(store()->getBoolForKey("dadidhdjahedtech", false));

    record->dataChanged();
    // caughtTotal is 1500, beyond both 1 and 1000, yet achievements 0 and 1 are missing from the
    // list below, because the catch counters have to be met exactly.
    std::vector<int> granted;
    for (int i = 0; i < 34; ++i)
        if (record->achievements[i]) granted.push_back(i);
    // gold > 1000, level > 1, rated, weapon 3, the golden bird caught once, not a fresh record.
    EXPECT_EQ(granted, (std::vector<int>{3, 6, 18, 20, 23, 33}));
    EXPECT_EQ(achievementSounds(), 6);
    record->dataChanged();
    // A second notification finds the same conditions met, but what is already granted makes no
    // further sound.
    EXPECT_EQ(achievementSounds(), 6);
}

TEST_F(GameDataTest, CurrentFormatRoundTripsEveryStoredField) {
    auto record = load();
    // Above 2147483647 on purpose, so that a signed 32-bit step anywhere on the way out and back
    // would show.
    record->gold = 3000000000u;
    record->highestGold = 3500000000u;
    record->level = 30;
    record->experience = 1234;
    record->logOnStreak = 4;
    record->lastLogOnDay = 19000;
    record->caughtTotal = 777;
    record->power = 4999;
    record->eggCount = 3;
    record->tasksCompleted = 11;
    record->weaponOwned = {1, 1, 0, 1, 0};
    record->propCount = {0, 1, 2, 3, 4};
    record->caughtByKind[19] = 2;
    record->achievements[5] = true;
    record->tutorialPending = false;
    record->hasRated = true;
    record->baseCounter = 17;
    record->saveNecessaryData();
    // Gold is stored as signed 32-bit text: 3000000000 - 4294967296 = -1294967296. The load turns
    // such a negative number back into the upper half of the unsigned range.
    EXPECT_EQ(QMTools::qmDecodeData(store()->getStringForKey("dataghrou3op6dafodfnjmoney")), "-1294967296");

    auto loaded = restartAndLoad();
    EXPECT_EQ(loaded->gold.getValue(), 3000000000u);
    EXPECT_EQ(loaded->highestGold.getValue(), 3500000000u);
    EXPECT_EQ(loaded->level, 30);
    // The test never set the maps; level 30 alone opens 1 and 2.
    EXPECT_EQ(loaded->mapUnlocked, (std::array<int32_t, 4>{1, 1, 1, 0}));
    EXPECT_EQ(loaded->experience, 1234);
    EXPECT_EQ(loaded->logOnStreak, 4);
    EXPECT_EQ(loaded->lastLogOnDay, 19000);
    EXPECT_EQ(loaded->caughtTotal, 777);
    EXPECT_EQ(loaded->power, 4999);
    EXPECT_EQ(loaded->eggCount, 3);
    EXPECT_EQ(loaded->tasksCompleted, 11);
    EXPECT_EQ(loaded->weaponOwned, (std::array<int32_t, 5>{1, 1, 0, 1, 0}));
    EXPECT_EQ(loaded->propCount, (std::array<int32_t, 5>{0, 1, 2, 3, 4}));
    EXPECT_EQ(loaded->caughtByKind[19], 2);
    EXPECT_TRUE(loaded->achievements[5]);
    EXPECT_FALSE(loaded->achievements[4]);
    EXPECT_FALSE(loaded->tutorialPending);
    EXPECT_TRUE(loaded->hasRated);
    EXPECT_TRUE(loaded->freshRecord);
    EXPECT_EQ(loaded->baseCounter, 17);
}

// Level 99 is the top. The save corrects the record in memory as well as the stored entry, and the
// load holds the level before it decides on maps, so a stored 100 opens no more than 99 does.
TEST_F(GameDataTest, LevelIsClampedAtSaveAndAtLoadSoMapThreeStaysClosed) {
    auto record = load();
    record->level = 150;
    record->saveNecessaryData();
    EXPECT_EQ(record->level, 99);
    EXPECT_EQ(storedEncoded("datsadgj345vel"), 99);
    EXPECT_EQ(restartAndLoad()->mapUnlocked[3], 0);

    putEncoded("datsadgj345vel", 100);  // only a store written elsewhere can hold this
    ASSERT_TRUE(store()->flush());
    auto high = restartAndLoad();
    EXPECT_EQ(high->level, 99);
    EXPECT_EQ(high->mapUnlocked, (std::array<int32_t, 4>{1, 1, 1, 0}));
}

// Adding a listener calls it once straight away, which is why the log is cleared before the order
// is checked. Notifications then run in the order of registration.
TEST_F(GameDataTest, ListenersAreCalledAtOnceAndThenInOrder) {
    auto record = load();
    std::vector<int> calls;
    CountingListener a(&calls, 1), b(&calls, 2);
    record->addAListener(&a);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    record->addAListener(&b);
    calls.clear();
    record->dataChanged();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    record->removeAListener(&a);
    record->removeAListener(&a);  // not registered any more: ignored
    calls.clear();
    // A change of money notifies by itself; no separate dataChanged() is needed.
    record->addMoney(5);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    // The stack listeners are declared after the record and die before it, so both are taken out
    // to leave no dead pointer in its list.
    record->removeAListener(&b);

    auto* node = new RefListener();
    record->addAListener(node);
    EXPECT_EQ(node->calls, 1);
    // One hold from new and one from the record while it is registered. Removal gives back only
    // the record's, so the node is still alive for the check below.
    EXPECT_EQ(node->getReferenceCount(), 2u);
    record->removeAListener(node);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

// A refused payment returns false, leaves the gold alone, calls no listener and shows one prompt.
// A payment of exactly the gold at hand goes through, leaves 0, notifies once and shows nothing.
TEST_F(GameDataTest, ReduceMoneyAtExactlyEnoughAndOneShort) {
    auto record = load();
    std::vector<int> calls;
    CountingListener listener(&calls, 1);
    record->addAListener(&listener);
    calls.clear();

    record->gold = 300u;
    EXPECT_FALSE(record->reduceMoney(301));
    EXPECT_EQ(record->gold.getValue(), 300u);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "Not enough gold");
    EXPECT_EQ(prompts[0].type, GameData::PROMPT_TOUCH_CLOSE_TYPE);
    EXPECT_EQ(prompts[0].delay, 0.0f);

    EXPECT_TRUE(record->reduceMoney(300));
    EXPECT_EQ(record->gold.getValue(), 0u);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(prompts.size(), 1u);

    // Unsigned comparison: gold above 2^31 still pays.
    record->gold = 3000000000u;
    // Read as a signed 32-bit number, 3000000000 would be -1294967296 and the payment would be
    // refused.
    EXPECT_TRUE(record->reduceMoney(2000000000));
    EXPECT_EQ(record->gold.getValue(), 1000000000u);
    record->gold = 0xFFFFFFF0u;
    // 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and cost the player nearly everything.
    record->addMoney(0x20);
    EXPECT_EQ(record->gold.getValue(), 0xFFFFFFFFu);  // a full purse stays full
    record->gold = 5;
    // Taking 10 from 5 stops at 0; unsigned arithmetic would turn it into 4294967291.
    record->addMoney(-10);
    EXPECT_EQ(record->gold.getValue(), 0u);
    record->removeAListener(&listener);
}

// The need at level L is 200 * L * L + 500, so level 1 needs 700 and level 98 needs 1921300. A
// call gains at most one level and drops the surplus: 5000 at level 1 gives level 2 with 0. At 99
// a full bar still reports a level-up and empties the experience, but the level stays; a level of
// 150 is brought down to 99.
TEST_F(GameDataTest, LevelUpTable) {
    struct Case {
        int level, experience;
        bool up;
        int newLevel, newExperience;
    };
    const Case cases[] = {
        {1, 699, false, 1, 699},           {1, 700, true, 2, 0},        {1, 5000, true, 2, 0},
        {98, 1921299, false, 98, 1921299}, {98, 1921300, true, 99, 0},  {99, 1960700, true, 99, 0},
        {99, 1960699, false, 99, 1960699}, {150, 4500500, true, 99, 0},
    };
    for (const Case& c : cases) {
        GameData record;
        record.level = c.level;
        record.experience = c.experience;
        GameData::LevelUpResult r = record.checkLevelUp();
        EXPECT_EQ(r.levelledUp, c.up) << c.level << "/" << c.experience;
        // The need belongs to the level before the call, so it is compared with c.level and not
        // with the level the record has now.
        EXPECT_EQ(r.need, GameData::experienceToLevelUp(c.level));
        EXPECT_EQ(record.level, c.newLevel) << c.level << "/" << c.experience;
        EXPECT_EQ(record.experience, c.newExperience) << c.level << "/" << c.experience;
    }
    EXPECT_EQ(GameData::experienceToLevelUp(10), 20500);
    EXPECT_EQ(GameData::experienceToLevelUp(50), 500500);
}

// Maps are opened by checkLevelUp() only when it gains a level, and openedMaps lists those that
// were closed until then, so that nothing is announced twice.
TEST_F(GameDataTest, MapsOpenOnlyOnARealLevelUp) {
    GameData record;
    record.level = 9;
    record.experience = GameData::experienceToLevelUp(9);
    // Level 9 needs 200 * 81 + 500 = 16700, which is just what the record has; it reaches 10,
    // where map 1 opens.
    EXPECT_EQ(record.checkLevelUp().openedMaps, (std::vector<int>{1}));
    EXPECT_EQ(record.mapUnlocked, (std::array<int32_t, 4>{1, 1, 0, 0}));
    // The record is now at level 10, which needs 20500, so 10 points gain nothing.
    record.experience = 10;
    EXPECT_TRUE(record.checkLevelUp().openedMaps.empty());

    // Loaded at level 12: map 1 is open already, so the next level-up opens nothing.
    record.level = 12;
    record.experience = GameData::experienceToLevelUp(12);
    EXPECT_TRUE(record.checkLevelUp().openedMaps.empty());

    // A record whose map 1 is closed above level 10 opens it only when a level is gained.
    GameData stale;
    stale.level = 29;
    stale.experience = 0;
    EXPECT_TRUE(stale.checkLevelUp().openedMaps.empty());
    EXPECT_EQ(stale.mapUnlocked[1], 0);
    stale.experience = GameData::experienceToLevelUp(29);
    // Reaching 30 opens everything the new level allows, so map 1, missed earlier, comes along
    // with map 2.
    EXPECT_EQ(stale.checkLevelUp().openedMaps, (std::vector<int>{1, 2}));
    EXPECT_EQ(stale.mapUnlocked, (std::array<int32_t, 4>{1, 1, 1, 0}));
}

// Drives the clock by hand. The first check on a day returns the new streak, further checks on
// that day return 0, and the caller pays the reward.
TEST_F(GameDataTest, DailyStreakOverSimulatedDays) {
    engine::Clock* clock = engine::Clock::getInstance();
    clock->setMode(engine::Clock::Mode::Manual);
    const int64_t day0 = 20000;  // whole days since 1970
    // hourMs is the time within the day in milliseconds, from 0 to 86399999, not an hour. The sum
    // is in milliseconds and the clock takes microseconds, hence the last factor.
    auto setDay = [&](int64_t day, int64_t hourMs) {
        clock->setManualMicros((day * GameData::DAY_MS + hourMs) * 1000);
    };
    auto record = load();
    // getContinousLogOn() only counts and pays nothing, so the gold is added here. The reward is
    // 100 per day of the streak and stops at 500, so day 6 pays the same as day 5.
    auto checkAndPay = [&]() {
        int n = record->getContinousLogOn();
        if (n) record->addMoney(GameData::logOnReward(n));
        return n;
    };

    unsigned gold = record->gold.getValue();
    struct Step {
        int64_t day;
        int64_t ms;
        int streak;
        int paid;
    };
    // The steps build on each other, so their order matters. After day0 + 5 the jump to day0 + 7
    // starts again at 1. Going back to day0 + 6 pays nothing but moves lastLogOnDay there, so day0
    // + 7 counts as the following day and makes the streak 2.
    const Step steps[] = {
        {day0, 1000, 1, 100},    // first check ever: lastLogOnDay 0
        {day0, 80000000, 0, 0},  // same day: nothing
        {day0 + 1, 0, 2, 200},  {day0 + 2, 5, 3, 300}, {day0 + 3, 86399999, 4, 400}, {day0 + 4, 1, 5, 500},
        {day0 + 4, 2, 0, 0},    {day0 + 5, 3, 6, 500}, {day0 + 7, 0, 1, 100},  // a missed day starts again
        {day0 + 6, 0, 0, 0},  // the clock went back: nothing, day follows the clock
        {day0 + 7, 0, 2, 200},
    };
    for (const Step& s : steps) {
        setDay(s.day, s.ms);
        EXPECT_EQ(checkAndPay(), s.streak) << "day " << s.day - day0;
        // Added even when it is 0, so that a payment on a day that should give nothing shows in
        // the comparison below.
        gold += static_cast<unsigned>(s.paid);
        EXPECT_EQ(record->gold.getValue(), gold) << "day " << s.day - day0;
        EXPECT_EQ(record->lastLogOnDay, s.day);
        // A returned 0 means nothing new today, not that the streak is lost, so the stored streak
        // is compared only after a counted day.
        if (s.streak) {
            EXPECT_EQ(record->logOnStreak, s.streak);
        }
    }
    // A same-day check keeps the streak, also across a save and a restart.
    EXPECT_EQ(record->logOnStreak, 2);
    record->saveNecessaryData();
    // The manual clock still stands on day0 + 7, so the reloaded record has to recognise the day
    // as already counted.
    record = restartAndLoad();
    EXPECT_EQ(checkAndPay(), 0);
    EXPECT_EQ(record->logOnStreak, 2);
    setDay(day0 + 8, 0);
    EXPECT_EQ(checkAndPay(), 3);
}

// Starts every case from a new record with one thing changed, so the list shows what that change
// grants and what it leaves out. Then one record is followed through several notifications to
// check that a grant happens once.
TEST_F(GameDataTest, AchievementsTable) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> apply;
        std::vector<int> granted;
    };
    const std::vector<Case> cases = {
        {"1000 gold", [](GameData& d) {}, {}},
        {"1001 gold", [](GameData& d) { d.gold = 1001u; }, {3}},
        {"10001 gold", [](GameData& d) { d.gold = 10001u; }, {3, 4}},
        {"500001 gold", [](GameData& d) { d.gold = 500001u; }, {3, 4, 5}},
        {"level 2", [](GameData& d) { d.level = 2; }, {6}},
        {"level 99", [](GameData& d) { d.level = 99; }, {6, 14}},
        {"one catch", [](GameData& d) { d.caughtTotal = 1; }, {0}},
        {"100000 catches", [](GameData& d) { d.caughtTotal = 100000; }, {2}},
        {"1000 tasks", [](GameData& d) { d.tasksCompleted = 1000; }, {17}},
        {"ten eggs", [](GameData& d) { d.eggCount = 10; }, {19}},
        {"rated", [](GameData& d) { d.hasRated = true; }, {18}},
        {"weapon 4", [](GameData& d) { d.weaponOwned[4] = 1; }, {21}},
        {"all weapons",
         [](GameData& d) {
             // Having all weapons asks only for nonzero entries, while the achievement for a
             // single weapon asks for exactly 1. That is why 3 and 5 in the last two places grant
             // 22 without 20 and 21.
             d.weaponOwned = {1, 2, 1, 3, 5};
         },
         {22}},
        {"500 of kind 6", [](GameData& d) { d.caughtByKind[6] = 500; }, {32}},
        {"2000 of kind 0", [](GameData& d) { d.caughtByKind[0] = 2000; }, {26}},
        {"one of kind 19", [](GameData& d) { d.caughtByKind[19] = 1; }, {30}},
        {"older record", [](GameData& d) { d.freshRecord = false; }, {33}},
    };
    for (const Case& c : cases) {
        GameData record;
        // The strict limit for achievement 3 is 1000, so this purse grants nothing by itself. It
        // is set before apply(), which may put another amount there.
        record.gold = 1000u;
        c.apply(record);
        record.dataChanged();
        std::vector<int> granted;
        for (int i = 0; i < GameData::ACHIEVEMENT_COUNT; ++i)
            if (record.achievements[i]) granted.push_back(i);
        EXPECT_EQ(granted, c.granted) << c.what;
    }
    // The cases above have made achievement sounds; the counts below start from zero.
    engine::AudioEngine::getInstance()->clearRequests();

    // Strict gold: exactly 1000 does not count; 900 -> 1100 in one notification grants once.
    GameData record;
    record.gold = 900u;
    record.dataChanged();
    EXPECT_FALSE(record.achievements[3]);
    record.gold = 1100u;
    record.dataChanged();
    // Repeated without a change: achievement 3 is already granted, so the sound count stays at 1.
    record.dataChanged();
    EXPECT_TRUE(record.achievements[3]);
    EXPECT_EQ(achievementSounds(), 1);

    // Equality counters: granted at the exact value, not by a counter that passed it unseen.
    record.caughtTotal = 999;
    record.dataChanged();
    EXPECT_FALSE(record.achievements[1]);
    record.caughtTotal = 1001;
    record.dataChanged();
    EXPECT_FALSE(record.achievements[1]);
    // 1000 grants, 1001 does not take it back, and the return to 1000 does not grant again.
    // Together with the gold achievement that makes two sounds.
    for (int total : {1000, 1001, 1000}) {
        record.caughtTotal = total;
        record.dataChanged();
    }
    EXPECT_TRUE(record.achievements[1]);
    EXPECT_EQ(achievementSounds(), 2);
}

// Works on the shared record, because the reward function takes no record and pays into that one.
TEST_F(GameDataTest, RewardedVideoPaysSavesAndTellsThePlayer) {
    GameData* record = GameData::shareData();
    unsigned before = record->gold.getValue();
    QMGameUtils::viewRewardAdSuccess();
    EXPECT_EQ(record->gold.getValue(), before + 100);
    ASSERT_EQ(prompts.size(), 1u);
    // The %d of the text in the sandbox plist is filled with the amount paid.
    EXPECT_EQ(prompts[0].text, "You got 100 gold");
    EXPECT_EQ(prompts[0].type, GameData::PROMPT_TOUCH_CLOSE_TYPE);
    EXPECT_FLOAT_EQ(prompts[0].delay, 0.5f);

    // The shared record has to go before the restart, or shareData() would hand back the one in
    // memory. The test never saves, so finding the 100 gold again shows that the reward call did.
    GameData::releaseData();
    sandbox.restart();
    EXPECT_EQ(GameData::shareData()->gold.getValue(), before + 100);
}

}  // namespace

namespace {

// The record's soundOn decides whether a request reaches the audio engine at all; with it off,
// neither effects nor music leave a trace in the recording.
TEST_F(GameDataTest, BaseRecordSoundIsGatedByItsOwnSwitch) {
    std::filesystem::create_directories(sandbox.path() + "sound");
    std::ofstream(sandbox.path() + "sound/a.wav") << "x";
    std::ofstream(sandbox.path() + "sound/m.mp3") << "x";
    GameData record;
    record.soundOn = false;
    record.playSoundEffect("sound/a.wav");
    record.playSoundBG("sound/m.mp3");
    EXPECT_TRUE(engine::AudioEngine::getInstance()->getRequests().empty());
    record.soundOn = true;
    record.playSoundEffect("sound/a.wav");
    record.playSoundBG("sound/m.mp3");
    const auto& requests = engine::AudioEngine::getInstance()->getRequests();
    // An ASSERT, because the lines below index the vector and would read past its end if a request
    // were missing.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, engine::AudioRequest::Kind::PlayEffect);
    EXPECT_FALSE(requests[0].loop);
    EXPECT_EQ(requests[1].kind, engine::AudioRequest::Kind::PlayMusic);
    EXPECT_FALSE(requests[1].loop);
    // Music is a lasting state of the shared engine, so it is ended here and not left to the next
    // test.
    engine::AudioEngine::getInstance()->stopBackgroundMusic(true);
}

}  // namespace

// What the developer log and the io log said during a test.
class LogCapture {
public:
    // Both hooks capture this, so the object must stay where it is while they are installed. They
    // are process-wide; a second capture in the same scope sets the same two hooks.
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
        engine::setIoLogHook([this](const std::string& line) { lines.push_back(line); });
    }
    // Clears the hooks, since a later log line would otherwise write into a destroyed vector.
    ~LogCapture() {
        engine::setLogSink({});
        engine::setIoLogHook({});
    }
    // Counts lines that contain the text, so a line with the text in it twice counts once.
    [[nodiscard]] int count(const std::string& part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    std::vector<std::string> lines;
};

// Read as binary, so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, so two missing files would compare equal.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store that has entries but no usable marker is treated as a first run: the player gets the
// defaults, and the old file is copied to .bad-1 before the save replaces it. The empty marker
// stands for an entry that is not written at all.
TEST_F(GameDataTest, RecordWithoutAValidMarkerIsKeptAsideBeforeTheFirstRunSave) {
    for (const char* marker : {"", "false", "abc", "0"}) {
        SCOPED_TRACE(marker);
        sandbox.restart();
        for (const auto& name : std::filesystem::directory_iterator(sandbox.path())) {
            // Matches by the start of the name, so the .bak and .bad- files of the previous marker
            // go as well and .bad-1 can be expected again.
            if (name.path().filename().string().rfind("UserDefault", 0) == 0) std::filesystem::remove(name.path());
        }
        // Restarted once more after the deletion, so that the store holds no entries from the
        // round before.
        sandbox.restart();
        putEncoded("dataghrou3op6dafodfnjmoney", 5000);
        putEncoded("datsadgj345vel", 12);
        if (*marker) store()->setStringForKey(data_format_current, marker);
        ASSERT_TRUE(store()->flush());
        // Taken before the load, which writes the defaults over this file.
        const std::string before = fileText(sandbox.settingsFile());

        LogCapture log;
        auto record = restartAndLoad();
        // The first-run rule still holds, but the old record survives byte for byte.
        EXPECT_EQ(record->gold.getValue(), 1000u);
        EXPECT_EQ(fileText(sandbox.settingsFile() + ".bad-1"), before);
        EXPECT_EQ(log.count("no valid format marker"), 1);
        sandbox.restart();
        // The defaults were saved with a valid marker, so the next start reads an ordinary current
        // record.
        EXPECT_TRUE(store()->getBoolForKey(data_format_current, false));
    }
    // A true fresh install keeps nothing aside.
    sandbox.restart();
    for (const auto& name : std::filesystem::directory_iterator(sandbox.path())) {
        if (name.path().filename().string().rfind("UserDefault", 0) == 0) std::filesystem::remove(name.path());
    }
    sandbox.restart();
    auto fresh = load();
    EXPECT_FALSE(std::filesystem::exists(sandbox.settingsFile() + ".bad-1"));
}

// Puts different kinds of damage into the level entry alone and expects one log line that names
// its key. Text that decodes but is not wholly a number counts as damage too, such as 12x or a
// minus sign without digits.
TEST_F(GameDataTest, UndecodableEntriesAreLoggedWithTheirKeyAndTheStoreIsKeptAside) {
    // One changed character that turns a digit into something else (without a checksum, a change
    // that gives other digits cannot be seen).
    const std::string goodLevel = QMTools::qmEncodeData("12", 2);
    std::string oneChanged;
    // Tries the printable characters 33 to 126 in the first place until the decoded text still has
    // two characters but no longer starts with a digit. Searching this way keeps the test
    // independent of how the encoding works.
    for (int c = 33; c < 127 && oneChanged.empty(); ++c) {
        std::string candidate = goodLevel;
        candidate[0] = static_cast<char>(c);
        const std::string decoded = QMTools::qmDecodeData(candidate);
        if (decoded.size() == 2 && (decoded[0] < '0' || decoded[0] > '9')) oneChanged = candidate;
    }
    // Without this an unsuccessful search would quietly test an empty entry under the wrong label.
    ASSERT_FALSE(oneChanged.empty());
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {{"not encoded at all", "abc"},
                 {"one character changed", oneChanged},
                 {"a plain number", "5000"},
                 {"trailing text", QMTools::qmEncodeData("12x", 3)},
                 {"no digits", QMTools::qmEncodeData("-", 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (void)restartAndLoad();  // a current-format record
        // The intact level is flushed first, and the second flush turns that file into the backup.
        // Only the main copy is damaged then, so one line about decoding is expected and not two.
        putEncoded("datsadgj345vel", 12);
        ASSERT_TRUE(store()->flush());
        store()->setStringForKey("datsadgj345vel", c.stored);
        ASSERT_TRUE(store()->flush());
        // Copies set aside by the previous case would make the .bad-1 check below pass without any
        // new copy.
        for (const auto& name : std::filesystem::directory_iterator(sandbox.path())) {
            if (name.path().string().find(".bad-") != std::string::npos) std::filesystem::remove(name.path());
        }
        LogCapture log;
        (void)restartAndLoad();
        EXPECT_EQ(log.count("\"datsadgj345vel\" does not decode"), 1);
        EXPECT_EQ(log.count("does not decode"), 1);  // only the damaged entry
        EXPECT_TRUE(std::filesystem::exists(sandbox.settingsFile() + ".bad-1"));
    }
    // An intact record logs nothing of the kind.
    putEncoded("datsadgj345vel", 7);
    ASSERT_TRUE(store()->flush());
    LogCapture log;
    // An ASSERT is not needed for the pointer here: the temporary record lives until the end of
    // the full expression, long enough for its level to be read.
    EXPECT_EQ(restartAndLoad()->level, 7);
    EXPECT_EQ(log.count("does not decode"), 0);
}

// Every counter is held to its range as it is read, with one log line each, and the record is
// not set aside for it: a number out of range is a number, not damage.
TEST_F(GameDataTest, CountersReadOutOfRangeAreHeldToTheirRangeNeverWrapped) {
    const std::string gold = "dataghrou3op6dafodfnjmoney";
    // Gold and best gold go from 0 to 4294967295, the level from 1 to 99, a weapon is 0 or 1 with
    // the first always owned, and the other counters here go from 0 to 2147483647. For best gold,
    // -2147483649 is one below what the signed 32-bit form can hold, so it becomes 0 and is not
    // turned into a large amount. For the prop count, 4294967297 would wrap to 1 in 32 bits; it
    // has to give 2147483647.
    const struct {
        const char* key;
        const char* stored;  // decimal text, encoded before it is stored
        int64_t expected;
    } cases[] = {
        {"dataghrou3op6dafodfnjmoney", "9223372036854775807", 4294967295},
        {"dataghrou3op6dafodfnjmoney", "4294967296", 4294967295},
        {"dataghrou3op6dafodfnjmoney", "99999999999999999999999", 4294967295},
        {"dataghrou3op6dafodfnjmoney", "-9223372036854775808", 0},
        {"datadahjfkbwuejddjkfscore", "-2147483649", 0},
        {"datsadgj345vel", "2147483647", 99},
        {"datsadgj345vel", "9223372036854775807", 99},
        {"datsadgj345vel", "-5", 1},
        {"datsadgj345vel", "0", 1},
        {"daq236t34ysdfhgexp", "-1", 0},
        {"daq236t34ysdfhgexp", "8589934592", 2147483647},
        {"datasgd24t6ehpoint", "-2147483648", 0},
        {"dag24ah453count_2", "4294967297", 2147483647},
        {"dadoxmhdsae832oount_7", "-40", 0},
        {"datuahdkafjavalue", "-1", 0},
        {"datidklajeiorekj8dfcount", "-3", 0},
        {"dadhe0nee4didjame", "12345678901", 2147483647},
        {"dageh2563ghfdsfasount", "-1", 0},
        {"data23rgrtjqlogon", "-19000", 0},
        {"daeiarjoowedhakfstate_0", "0", 1},
        {"daeiarjoowedhakfstate_3", "7", 1},
        {"daeiarjoowedhakfstate_3", "-1", 0},
    };
    // Returns 64 bits, so unsigned gold and signed counters compare without loss. The -999 at the
    // end matches no expected value, so a new row whose key has no branch here fails and does not
    // pass unnoticed.
    const auto field = [](const GameData& r, const std::string& key) -> int64_t {
        if (key == "dataghrou3op6dafodfnjmoney") return r.gold.getValue();
        if (key == "datadahjfkbwuejddjkfscore") return r.highestGold.getValue();
        if (key == "datsadgj345vel") return r.level;
        if (key == "daq236t34ysdfhgexp") return r.experience;
        if (key == "datasgd24t6ehpoint") return r.caughtTotal;
        if (key == "dag24ah453count_2") return r.propCount[2];
        if (key == "dadoxmhdsae832oount_7") return r.caughtByKind[7];
        if (key == "datuahdkafjavalue") return r.power;
        if (key == "datidklajeiorekj8dfcount") return r.eggCount;
        if (key == "dadhe0nee4didjame") return r.tasksCompleted;
        if (key == "dageh2563ghfdsfasount") return r.logOnStreak;
        if (key == "data23rgrtjqlogon") return r.lastLogOnDay;
        if (key == "daeiarjoowedhakfstate_0") return r.weaponOwned[0];
        if (key == "daeiarjoowedhakfstate_3") return r.weaponOwned[3];
        return -999;
    };
    (void)load();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        (void)restartAndLoad();
        // Encoded from text and not through putEncoded(), whose int parameter could not carry
        // these numbers.
        store()->setStringForKey(c.key, QMTools::qmEncodeData(c.stored, static_cast<int>(std::strlen(c.stored))));
        ASSERT_TRUE(store()->flush());
        LogCapture log;
        auto record = restartAndLoad();
        EXPECT_EQ(field(*record, c.key), c.expected);
        // The quotes around the key keep one key from matching inside another.
        EXPECT_EQ(log.count(std::string("\"") + c.key + "\" holds"), 1);
        EXPECT_EQ(log.count("does not decode"), 0);
        EXPECT_FALSE(std::filesystem::exists(sandbox.settingsFile() + ".bad-1"));
        // Saved and read again, the held value stays and nothing more is said.
        ASSERT_TRUE(record->saveNecessaryData());
        // It sets the same hooks as log, so the checks on log have to come before this point.
        LogCapture again;
        auto reloaded = restartAndLoad();
        EXPECT_EQ(field(*reloaded, c.key), c.expected);
        EXPECT_EQ(again.count(" holds "), 0);
        // The level rule and the achievements run on the held values without overflow.
        (void)reloaded->checkLevelUp();
        reloaded->dataChanged();
    }
    // The very largest level from a store written elsewhere is no overflow either.
    EXPECT_EQ(GameData::experienceToLevelUp(INT32_MAX), INT32_MAX);
    EXPECT_EQ(GameData::experienceToLevelUp(99), 200 * 99 * 99 + 500);
}

// A damaged main file with a good backup: play goes on from the backup, said once, and the
// damaged file is kept aside but never rotated into the backup's place.
TEST_F(GameDataTest, ADamagedMainFileWithAGoodBackupLoadsTheBackupAndKeepsIt) {
    const std::string gold = "dataghrou3op6dafodfnjmoney";
    // The damage is kept as a function because it must be applied to the good record of its own
    // case, after that has been saved.
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"gold that does not decode", [&] { store()->setStringForKey(gold, "abc!"); }},
        {"the marker removed", [] { store()->deleteValueForKey(data_format_current); }},
        {"the marker false", [] { store()->setBoolForKey(data_format_current, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes main file, backup and set-aside copies, so that the file names checked below
        // belong to this case alone.
        for (const auto& name : std::filesystem::directory_iterator(sandbox.path())) {
            if (name.path().filename().string().rfind("UserDefault", 0) == 0) std::filesystem::remove(name.path());
        }
        sandbox.restart();
        auto record = load();
        record->gold = 4000u;
        record->level = 12;
        ASSERT_TRUE(record->saveNecessaryData());
        // The damage goes in with a flush, which makes the good file the backup.
        c.damage();
        ASSERT_TRUE(store()->flush());
        // Both files are read before the restart, as the state that loading and saving are
        // measured against.
        const std::string goodBackup = fileText(sandbox.settingsFile() + ".bak");
        const std::string damaged = fileText(sandbox.settingsFile());

        LogCapture log;
        auto loaded = restartAndLoad();
        // 4000 can only come from the backup: a first run would give 1000 and undecodable gold
        // would give 0.
        EXPECT_EQ(loaded->gold.getValue(), 4000u);
        EXPECT_EQ(loaded->level, 12);
        EXPECT_EQ(log.count("loaded the backup copy"), 1);
        EXPECT_EQ(fileText(sandbox.settingsFile() + ".bad-1"), damaged);
        // Saved twice: the damaged file never becomes the backup, and the good gold stays on disk.
        ASSERT_TRUE(loaded->saveNecessaryData());
        // The first save after such a load replaces the damaged main file but leaves the backup
        // alone, since it is still the only proven copy.
        EXPECT_EQ(fileText(sandbox.settingsFile() + ".bak"), goodBackup);
        loaded->gold = 4100u;
        ASSERT_TRUE(loaded->saveNecessaryData());
        // The second save may rotate again, because the main file it finds was written by the
        // first one.
        EXPECT_NE(fileText(sandbox.settingsFile() + ".bak"), damaged);
        EXPECT_EQ(restartAndLoad()->gold.getValue(), 4100u);
        // The restart just above read the repaired main file, so the backup was not needed a
        // second time.
        EXPECT_EQ(log.count("loaded the backup copy"), 1);
    }

    // Both copies damaged: the backup is read, zeros stand for what does not decode, and both
    // copies are kept.
    sandbox.restart();
    // Two flushes build two different damaged copies: after the first the main file has bad gold,
    // and the second makes that the backup while the main file has bad gold and a bad level.
    store()->setStringForKey(gold, "abc!");
    ASSERT_TRUE(store()->flush());
    store()->setStringForKey("datsadgj345vel", "abc!");
    ASSERT_TRUE(store()->flush());
    const std::string olderDamage = fileText(sandbox.settingsFile() + ".bak");
    for (const auto& name : std::filesystem::directory_iterator(sandbox.path())) {
        if (name.path().string().find(".bad-") != std::string::npos) std::filesystem::remove(name.path());
    }
    LogCapture log;
    auto zeros = restartAndLoad();
    // Read before the save below replaces the main file; it is compared with the .bad-1 copy
    // afterwards.
    const std::string newerDamage = fileText(sandbox.settingsFile());
    EXPECT_EQ(zeros->gold.getValue(), 0u);
    // The level is still good in the backup and bad in the main file, so 12 shows which of the two
    // was read.
    EXPECT_EQ(zeros->level, 12);
    EXPECT_EQ(log.count("loaded the backup copy"), 1);
    ASSERT_TRUE(zeros->saveNecessaryData());
    EXPECT_EQ(fileText(sandbox.settingsFile() + ".bak"), olderDamage);
    EXPECT_EQ(fileText(sandbox.settingsFile() + ".bad-1"), newerDamage);
    EXPECT_EQ(fileText(sandbox.settingsFile() + ".bak.bad-1"), olderDamage);
}

// The sum is held at the ends of the 32-bit range: INT32_MAX - 5 plus 10 gives INT32_MAX. The
// INT64_MAX row also shows that the amount is not cut to 32 bits first, where it would become -1.
TEST_F(GameDataTest, CountersSaturateInsteadOfOverflowing) {
    const struct {
        int32_t value;
        int64_t n;
        int32_t expected;
    } cases[] = {{INT32_MAX, 1, INT32_MAX}, {INT32_MAX - 5, 10, INT32_MAX}, {5, 10, 15}, {INT32_MIN, -1, INT32_MIN},
                 {0, INT64_MAX, INT32_MAX}, {0, INT64_MIN, INT32_MIN},      {-3, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " + " + std::to_string(c.n));
        EXPECT_EQ(GameData::saturatingAdd(c.value, c.n), c.expected);
    }
}

TEST_F(GameDataTest, OneSavePointWritesTheStoreOnce) {
    int writes = 0;
    // A hook that returns false lets the step go on; returning true makes it fail, as in the tests
    // that follow. The Rename step is counted because it comes once for each file written.
    engine::AtomicFile::setFaultHook([&](engine::AtomicFile::Step step) {
        writes += step == engine::AtomicFile::Step::Rename;
        return false;
    });
    auto record = load();  // the first run: marker and record in one write
    EXPECT_EQ(writes, 1);
    record->gold = 777;
    EXPECT_TRUE(record->saveNecessaryData());
    EXPECT_EQ(writes, 2);
    // The hook refers to the local counter, so it is removed before the test returns.
    engine::AtomicFile::setFaultHook({});
}

// While writes fail, the record keeps the new values in memory, the player is told once, and the
// files stay as they were. The first save that works clears the failing state and writes the
// latest values.
TEST_F(GameDataTest, AFailedSaveIsReportedOnceKeptInMemoryAndRetried) {
    std::vector<std::string> notices;
    QMSavePoint::setNotice([&](const std::string& text) { notices.push_back(text); });
    auto record = load();
    record->gold = 4321;
    ASSERT_TRUE(record->saveNecessaryData());
    // The last good main file and backup, against which the failed attempts are compared.
    const std::string good = fileText(sandbox.settingsFile());
    const std::string backup = fileText(sandbox.settingsFile() + ".bak");

    LogCapture log;
    engine::AtomicFile::setFaultHook(
        [](engine::AtomicFile::Step step) { return step == engine::AtomicFile::Step::Write; });
    // Three failures in a row, with gold going 5000, 5001, 5002, so that repeated messages would
    // show and the last value can be told apart.
    for (int i = 0; i < 3; ++i) {
        record->gold = 5000 + i;
        EXPECT_FALSE(record->saveNecessaryData());
        EXPECT_TRUE(QMSavePoint::isFailing());
    }
    // Once: one line with the reason, one toast; the files are as they were.
    EXPECT_EQ(log.count("progress could not be saved"), 1);
    EXPECT_EQ(log.count("write failed: " + std::string(std::strerror(EIO))), 1);  // the C library's words
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], QMTextManager::getInstance()->getStringByName(QMSavePoint::SAVE_FAILED_TEXT));
    EXPECT_EQ(fileText(sandbox.settingsFile()), good);
    EXPECT_EQ(fileText(sandbox.settingsFile() + ".bak"), backup);

    // The next save point writes what the failed ones could not.
    engine::AtomicFile::setFaultHook({});
    EXPECT_TRUE(record->saveNecessaryData());
    EXPECT_FALSE(QMSavePoint::isFailing());
    EXPECT_EQ(log.count("written again"), 1);
    // 5002 is the value of the last failed attempt: nothing was lost, and nothing older was
    // written in its place.
    EXPECT_EQ(restartAndLoad()->gold.getValue(), 5002u);
    // The notice refers to the local vector, so it must not outlive the test.
    QMSavePoint::setNotice({});
}

// The record and the sound engine share one failing state: both saves fail here, but only one
// notice is shown.
TEST_F(GameDataTest, SavePointsOfTheLibraryReportLikeTheRecord) {
    std::vector<std::string> notices;
    QMSavePoint::setNotice([&](const std::string& text) { notices.push_back(text); });
    auto record = load();
    engine::AtomicFile::setFaultHook(
        [](engine::AtomicFile::Step step) { return step == engine::AtomicFile::Step::Rename; });
    record->baseCounter = 9;
    EXPECT_FALSE(record->saveData());
    QMSoundEngine::getInstance()->setIsEffectEnable(false);
    EXPECT_FALSE(QMSoundEngine::saveArguments());
    EXPECT_EQ(notices.size(), 1u);
    engine::AtomicFile::setFaultHook({});
    // This writes the whole store, including the counter that the failed saveData() had put there.
    // Hence the 9 below, although saveData() is never called again.
    EXPECT_TRUE(QMSoundEngine::saveArguments());
    sandbox.restart();
    EXPECT_EQ(store()->getIntegerForKey(data_base_counter), 9);
    QMSavePoint::setNotice({});
}

TEST_F(GameDataTest, AFullDataFolderKeepsTheLastGoodFilesAndSavesOnceThereIsRoom) {
    SmallTmpfs small;
    // Skips before the writable path is changed, so there is nothing to undo on this way out.
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    // The path is set before the restart, so that the new store opens its file on the small file
    // system.
    engine::FileUtils::getInstance()->setWritablePath(small.path());
    sandbox.restart();
    std::vector<std::string> notices;
    QMSavePoint::setNotice([&](const std::string& text) { notices.push_back(text); });
    auto record = load();
    record->gold = 2222;
    ASSERT_TRUE(record->saveNecessaryData());
    const std::string file = small.path() + "/UserDefault.xml";
    const std::string good = fileText(file);
    const std::string backup = fileText(file + ".bak");

    // Filled only after a save has succeeded, so that there are good files to keep.
    small.fill();
    LogCapture log;
    // Gold goes from 2222 to 2722 in memory in five steps of 100, and none of them reaches the
    // disk.
    for (int i = 0; i < 5; ++i) {
        record->addMoney(100);
        EXPECT_FALSE(record->saveNecessaryData());
    }
    EXPECT_EQ(log.count("progress could not be saved"), 1);
    EXPECT_EQ(log.count("No space left on device"), 1);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(fileText(file), good);
    EXPECT_EQ(fileText(file + ".bak"), backup);
    // No temporary is left behind to eat the space.
    for (const auto& entry : std::filesystem::directory_iterator(small.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

    small.makeRoom();
    EXPECT_TRUE(record->saveNecessaryData());
    EXPECT_EQ(restartAndLoad()->gold.getValue(), 2722u);
    // The successful save rotates the last good file into the backup; the failed ones before it
    // had left both files in place.
    EXPECT_EQ(fileText(file + ".bak"), good);
    QMSavePoint::setNotice({});
    sandbox.restart();
    // The small folder belongs to this test only, so the shared path is pointed back at the
    // sandbox before it goes away.
    engine::FileUtils::getInstance()->setWritablePath(sandbox.path());
}
