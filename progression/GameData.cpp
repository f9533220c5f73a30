#include "progression/GameData.h"

#include "ccgamelibs/QMSavePoint.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "widgets/PromptLayer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// The first marker says that the whole record is present. With only the second, tasks, the
// tutorial flag and achievements are not read and keep their starting values.
const char* const data_format_current = "isSaveFileXml_netfowl1.0.1";
const char* const data_format_older = "isSaveFileXml_netfowl";

namespace {

// Keys of the persisted record; indexed keys append the decimal index.
constexpr const char* KEY_LEVEL = "datsadgj345vel";
// Stored records are found by these strings. Under a changed key an existing number counts as
// absent and reads as 0.
constexpr const char* KEY_GOLD = "dataghrou3op6dafodfnjmoney";
constexpr const char* KEY_LOGON_STREAK = "dageh2563ghfdsfasount";
constexpr const char* KEY_LOGON_DAY = "data23rgrtjqlogon";
constexpr const char* KEY_CAUGHT_TOTAL = "datasgd24t6ehpoint";
constexpr const char* KEY_EXPERIENCE = "daq236t34ysdfhgexp";
constexpr const char* KEY_POWER = "datuahdkafjavalue";
constexpr const char* KEY_EGGS = "datidklajeiorekj8dfcount";
constexpr const char* KEY_TASKS = "dadhe0nee4didjame";
constexpr const char* KEY_HIGHEST_GOLD = "datadahjfkbwuejddjkfscore";
constexpr const char* KEY_PROP = "dag24ah453count_";
constexpr const char* KEY_CAUGHT_KIND = "dadoxmhdsae832oount_";
constexpr const char* KEY_WEAPON = "daeiarjoowedhakfstate_";
constexpr const char* KEY_FRESH = "ag3fhhahh452tgsds";
constexpr const char* KEY_RATED = "dadheiche4didjame";
constexpr const char* KEY_TUTORIAL = "dadidhdjahedtech";
constexpr const char* KEY_ACHIEVEMENT = "dafh34yrgtjhment_";

// A static inside the function is built on first use, so the record can be asked for while other
// globals are still being set up.
std::unique_ptr<GameData>& instanceSlot() {
    static std::unique_ptr<GameData> instance;
    return instance;
}

GameData::PromptPresenter& presenterSlot() {
    static GameData::PromptPresenter presenter;
    return presenter;
}

std::string indexedKey(const char* prefix, int index) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%d", prefix, index);
    return buffer;
}

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// Encoded entries: signed decimal text, passed through the library encoder.
void writeEncoded(const std::string& key, int32_t value) {
    // Gold above the signed range arrives here as a negative number: 4000000000 is written as
    // "-294967296", and the cast back to unsigned on loading restores it.
    std::string text = QMTools::qmIntToStr(value);
    store()->setStringForKey(key, QMTools::qmEncodeData(text.c_str(), static_cast<int>(text.size())));
}

// Keys of every entry of the record (not the base entries, which the library shares).
std::vector<std::string> recordKeys() {
    std::vector<std::string> keys = {KEY_LEVEL,      KEY_GOLD,  KEY_LOGON_STREAK, KEY_LOGON_DAY, KEY_CAUGHT_TOTAL,
                                     KEY_EXPERIENCE, KEY_POWER, KEY_EGGS,         KEY_TASKS,     KEY_HIGHEST_GOLD,
                                     KEY_FRESH,      KEY_RATED, KEY_TUTORIAL};
    const std::pair<const char*, int> indexed[] = {{KEY_PROP, GameData::PROP_KINDS},
                                                   {KEY_CAUGHT_KIND, GameData::BIRD_KINDS},
                                                   {KEY_WEAPON, GameData::WEAPON_KINDS},
                                                   {KEY_ACHIEVEMENT, GameData::ACHIEVEMENT_COUNT}};
    for (const auto& [prefix, count] : indexed) {
        for (int i = 0; i < count; ++i) keys.push_back(indexedKey(prefix, i));
    }
    return keys;
}

// Set while a load finds an entry it cannot decode, so the store is kept aside once.
bool damagedEntrySeen = false;

// An absent entry reads as 0, held to the field's range. A present one must be the encoding of a
// decimal number; anything else is logged with its key, marks the record damaged and reads as
// the C conversion reads it (0 for text that is not a number). A number outside lowest..highest
// (a level of 5000, gold beyond 32 bits) is held to that range, with one log line: never wrapped;
// one below lowest reads as underflow.
int64_t readEncoded(const std::string& key, int64_t lowest, int64_t highest, int64_t underflow) {
    if (!store()->hasKey(key)) return std::clamp<int64_t>(0, lowest, highest);
    const std::string stored = store()->getStringForKey(key, "");
    const std::string text = QMTools::qmDecodeData(stored);
    errno = 0;
    char* end = nullptr;
    // strtoll holds a longer number to its own range, which is beyond every field's.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    const bool number = !text.empty() && end == text.c_str() + text.size() &&
                        QMTools::qmEncodeData(text.c_str(), static_cast<int>(text.size())) == stored;
    const int64_t held = value < lowest ? underflow : std::min<int64_t>(value, highest);
    if (!number) {
        engine::log("GameData: entry \"%s\" does not decode to a number (stored \"%.40s\"); read as %lld", key.c_str(),
                    stored.c_str(), static_cast<long long>(held));
        damagedEntrySeen = true;
    } else if (held != value || errno == ERANGE) {
        engine::log("GameData: entry \"%s\" holds %.40s, outside %lld..%lld; read as %lld", key.c_str(), text.c_str(),
                    static_cast<long long>(lowest), static_cast<long long>(highest), static_cast<long long>(held));
    }
    return held;
}

// A counter of the record: 0 up to the largest 32-bit value.
int32_t readCount(const std::string& key) { return static_cast<int32_t>(readEncoded(key, 0, INT32_MAX, 0)); }

// Gold is saved as the signed text of its 32 bits, so -2^31..-1 stand for 2^31..2^32-1; text
// above 2^32-1 reads as 2^32-1 and text below -2^31 as 0.
uint32_t readGold(const std::string& key) { return static_cast<uint32_t>(readEncoded(key, INT32_MIN, UINT32_MAX, 0)); }

}  // namespace

// The slot is filled before the load starts, so a nested call during loading gets this same object
// instead of starting a second load.
GameData* GameData::shareData() {
    std::unique_ptr<GameData>& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<GameData>();
        slot->getNecessaryData();
    }
    return slot.get();
}

GameData* GameData::loadedData() { return instanceSlot().get(); }

// Nothing is saved here. Pointers from shareData() become invalid, and the next call loads the
// record from the store again.
void GameData::releaseData() { instanceSlot().reset(); }

void GameData::getNecessaryData() {
    engine::UserDefault* s = store();
    std::string damage = readRecord();
    // A damaged main file with a readable backup: play goes on from the backup, and the damaged
    // file is kept aside (never rotated into the backup's place).
    if (!damage.empty() && s->loadBackup(damage)) damage = readRecord();
    // The next save writes over what could not be read: the original stays recoverable.
    if (!damage.empty()) (void)s->keepAside(damage);
    savedWeaponOwned = weaponOwned;
    savedPropCount = propCount;
    if (s->getBoolForKey(data_format_current, false)) return;
    // First run of this format (or a record without a valid marker): the marker and the whole
    // record go to disk in one write.
    s->setBoolForKey(data_format_current, true);
    (void)saveNecessaryData();
}

std::string GameData::readRecord() {
    readData();
    engine::UserDefault* s = store();
    damagedEntrySeen = false;
    // What the entries do not set comes from the defaults, also when a backup is read after a
    // damaged main file.
    const GameData defaults;
    mapUnlocked = defaults.mapUnlocked;
    tasksCompleted = defaults.tasksCompleted;
    tutorialPending = defaults.tutorialPending;
    achievements = defaults.achievements;
    if (s->getBoolForKey(data_format_current, false)) {
        getVersion1Data();
        tasksCompleted = readCount(KEY_TASKS);
        tutorialPending = s->getBoolForKey(KEY_TUTORIAL, true);
        for (int i = 0; i < ACHIEVEMENT_COUNT; ++i)
            achievements[i] = s->getBoolForKey(indexedKey(KEY_ACHIEVEMENT, i), false);
        return damagedEntrySeen ? "holds record entries that do not decode" : "";
    }
    if (s->getBoolForKey(data_format_older, false)) {
        getVersion1Data();
        return damagedEntrySeen ? "holds record entries that do not decode" : "";
    }
    // Record entries without a valid marker are a damaged record, not a first run.
    const std::vector<std::string> keys = recordKeys();
    if (std::any_of(keys.begin(), keys.end(), [s](const std::string& k) { return s->hasKey(k); }))
        return "holds record entries but no valid format marker";
    return "";
}

void GameData::getVersion1Data() {
    engine::UserDefault* s = store();
    gold = readGold(KEY_GOLD);
    logOnStreak = readCount(KEY_LOGON_STREAK);
    lastLogOnDay = readCount(KEY_LOGON_DAY);
    caughtTotal = readCount(KEY_CAUGHT_TOTAL);
    experience = readCount(KEY_EXPERIENCE);
    level = static_cast<int32_t>(readEncoded(KEY_LEVEL, 1, MAX_LEVEL, 1));
    power = readCount(KEY_POWER);
    eggCount = readCount(KEY_EGGS);
    highestGold = readGold(KEY_HIGHEST_GOLD);
    for (int i = 0; i < PROP_KINDS; ++i) propCount[i] = readCount(indexedKey(KEY_PROP, i));
    for (int i = 0; i < BIRD_KINDS; ++i) caughtByKind[i] = readCount(indexedKey(KEY_CAUGHT_KIND, i));
    for (int k = 0; k < MAP_COUNT; ++k) {
        if (level >= MAP_OPEN_LEVEL[k]) mapUnlocked[k] = 1;
    }
    // Owned is 0 or 1, and the starting weapon is always owned (the hunt always builds it).
    for (int i = 0; i < WEAPON_KINDS; ++i)
        weaponOwned[i] =
            static_cast<int32_t>(readEncoded(indexedKey(KEY_WEAPON, i), i == 0 ? 1 : 0, 1, i == 0 ? 1 : 0));
    freshRecord = s->getBoolForKey(KEY_FRESH, false);
    hasRated = s->getBoolForKey(KEY_RATED, false);
}

void GameData::setOwed(const void* owner, OwedSource source) {
    owedOwner = owner;
    owedSource = std::move(source);
}

void GameData::clearOwed(const void* owner) {
    if (owner != owedOwner) return;
    owedOwner = nullptr;
    owedSource = nullptr;
}

bool GameData::saveNecessaryData() {
    writeBaseEntries();
    if (level > MAX_LEVEL) level = MAX_LEVEL;
    // The stored gold and eggs include what an open game owes, paid the way addMoney pays.
    const Owed owed = owedSource ? owedSource() : Owed{};
    const auto storedGold =
        static_cast<uint32_t>(std::clamp<int64_t>(int64_t{gold.getValue()} + owed.gold, 0, UINT32_MAX));
    // The best purse so far follows gold only when a notification runs; owed gold raises it
    // here as its payment's notification would.
    const uint32_t storedHighest =
        owed.gold > 0 ? std::max(highestGold.getValue(), storedGold) : highestGold.getValue();
    writeEncoded(KEY_LEVEL, level);
    writeEncoded(KEY_GOLD, static_cast<int32_t>(storedGold));
    writeEncoded(KEY_LOGON_STREAK, logOnStreak);
    writeEncoded(KEY_LOGON_DAY, lastLogOnDay);
    writeEncoded(KEY_CAUGHT_TOTAL, caughtTotal);
    writeEncoded(KEY_EXPERIENCE, experience);
    writeEncoded(KEY_POWER, power);
    writeEncoded(KEY_EGGS, saturatingAdd(eggCount, owed.eggs));
    writeEncoded(KEY_TASKS, tasksCompleted);
    writeEncoded(KEY_HIGHEST_GOLD, static_cast<int32_t>(storedHighest));
    for (int i = 0; i < PROP_KINDS; ++i) writeEncoded(indexedKey(KEY_PROP, i), propCount[i]);
    for (int i = 0; i < BIRD_KINDS; ++i) writeEncoded(indexedKey(KEY_CAUGHT_KIND, i), caughtByKind[i]);
    for (int i = 0; i < WEAPON_KINDS; ++i) writeEncoded(indexedKey(KEY_WEAPON, i), weaponOwned[i]);
    engine::UserDefault* s = store();
    s->setBoolForKey(KEY_FRESH, freshRecord);
    s->setBoolForKey(KEY_RATED, hasRated);
    s->setBoolForKey(KEY_TUTORIAL, tutorialPending);
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) s->setBoolForKey(indexedKey(KEY_ACHIEVEMENT, i), achievements[i]);
    return QMSavePoint::flush();
}

// To be called after a change to gold, weapons or props. Achievements and the highest gold are
// settled before the save, so one write carries them too.
void GameData::dataChanged() {
    // A weapon newly owned or a prop count that rose is a purchase (or a reward): saved at once,
    // so that nothing paid for is lost to a crash.
    bool gained = false;
    for (int i = 0; i < WEAPON_KINDS; ++i) gained = gained || weaponOwned[i] > savedWeaponOwned[i];
    for (int i = 0; i < PROP_KINDS; ++i) gained = gained || propCount[i] > savedPropCount[i];
    // The baseline follows drops as well: a prop used from 5 down to 4 and bought back to 5 counts
    // as a gain, even though 5 was seen before.
    savedWeaponOwned = weaponOwned;
    savedPropCount = propCount;
    checkAchievement();
    if (highestGold.getValue() < gold.getValue()) highestGold = gold.getValue();
    if (gained) (void)saveNecessaryData();
    QMGameData::dataChanged();
}

// Takes negative amounts too and stops at both ends: 100 gold and -250 give 0, and the top is
// 4294967295. The sum is made in 64 bits because it may leave the unsigned range either way.
void GameData::addMoney(int n) {
    const int64_t sum = static_cast<int64_t>(gold.getValue()) + n;
    gold = static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, UINT32_MAX));
    dataChanged();
}

// Adds and stops at the 32-bit limits instead of wrapping: 2147483640 plus 100 gives 2147483647.
// The first clamp does not alter any result, since 2^40 already exceeds the distance between the
// two limits.
int32_t GameData::saturatingAdd(int32_t value, int64_t n) {
    // n itself is held first so that the sum cannot overflow 64 bits either.
    const int64_t step = std::clamp<int64_t>(n, -(int64_t{1} << 40), int64_t{1} << 40);
    return static_cast<int32_t>(std::clamp<int64_t>(value + step, INT32_MIN, INT32_MAX));
}

bool GameData::reduceMoney(int n) {
    if (gold.getValue() < static_cast<unsigned>(n)) {
        presentPrompt(QMTextManager::getInstance()->getStringByName("prompt_1"), PROMPT_TOUCH_CLOSE_TYPE, 0.0f);
        return false;
    }
    gold -= static_cast<unsigned>(n);
    dataChanged();
    return true;
}

void GameData::checkAchievement() {
    unsigned g = gold.getValue();
    const auto& kind = caughtByKind;
    bool allWeapons = std::all_of(weaponOwned.begin(), weaponOwned.end(), [](int32_t w) { return w != 0; });
    const std::array<bool, ACHIEVEMENT_COUNT> holds = {
        caughtTotal == 1,
        caughtTotal == 1000,
        caughtTotal == 100000,
        g > 1000u,
        g > 10000u,
        g > 500000u,
        level > 1,
        level == 10,
        level == 15,
        level == 30,
        level == 40,
        level == 50,
        level == 60,
        level == 80,
        level == 99,
        tasksCompleted == 1,
        tasksCompleted == 10,
        tasksCompleted == 1000,
        hasRated,
        eggCount == 10,
        weaponOwned[3] == 1,
        weaponOwned[4] == 1,
        allWeapons,
        kind[11] == 1,
        kind[9] == 200,
        kind[10] == 200,
        kind[0] == 2000,
        kind[12] == 500,
        kind[16] == 500,
        kind[7] == 500,
        kind[19] == 1,
        kind[4] == 500,
        kind[6] == 500,
        !freshRecord,
    };
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) {
        if (!achievements[i] && holds[i]) {
            achievements[i] = true;
            showAchievement(i);
        }
    }
}

GameData::AchievementGoal GameData::achievementGoal(int index) const {
    const auto& kind = caughtByKind;
    const int64_t g = gold.getValue();
    // The counts of checkAchievement's rules, by achievement; the gold ones ask for more than
    // the figure, which is what the player reads in their description.
    switch (index) {
        case 1: return {caughtTotal, 1000};
        case 2: return {caughtTotal, 100000};
        case 3: return {g, 1000};
        case 4: return {g, 10000};
        case 5: return {g, 500000};
        case 6: return {level, 2};
        case 7: return {level, 10};
        case 8: return {level, 15};
        case 9: return {level, 30};
        case 10: return {level, 40};
        case 11: return {level, 50};
        case 12: return {level, 60};
        case 13: return {level, 80};
        case 14: return {level, 99};
        case 16: return {tasksCompleted, 10};
        case 17: return {tasksCompleted, 1000};
        case 19: return {eggCount, 10};
        case 24: return {kind[9], 200};
        case 25: return {kind[10], 200};
        case 26: return {kind[0], 2000};
        case 27: return {kind[12], 500};
        case 28: return {kind[16], 500};
        case 29: return {kind[7], 500};
        case 31: return {kind[4], 500};
        case 32: return {kind[6], 500};
        default: return {};
    }
}

// Returns the length of the streak on the first call of a new day and 0 on later calls that day.
// With day 19000 stored and a streak of 4, day 19001 gives 5, while day 19003 starts again at 1.
// Nothing is saved here.
int GameData::getContinousLogOn() {
    int64_t today64 = QMTools::qmGetMillisecond() / DAY_MS;
    auto today = static_cast<int32_t>(today64);
    int64_t d = today64 - lastLogOnDay;
    // A clock set back also lands here. The stored day moves back with it, the streak is kept, and
    // no new day is counted.
    if (d <= 0) {
        lastLogOnDay = today;
        return 0;
    }
    logOnStreak = d == 1 ? saturatingAdd(logOnStreak, 1) : 1;
    lastLogOnDay = today;
    return logOnStreak;
}

// A streak of 3 pays 300. From the fifth day on it stays at 500, and zero or less pays nothing.
int GameData::logOnReward(int streak) { return std::clamp(streak, 0, 5) * 100; }

int GameData::experienceToLevelUp(int lvl) {
    // Computed wide, from a level held to a range whose square cannot overflow.
    const int64_t held = std::clamp(lvl, -(1 << 20), 1 << 20);
    int64_t need = 200 * held * held + 500;
    return static_cast<int>(std::min<int64_t>(need, INT32_MAX));
}

// Raises at most one level per call. At level 1 with 900 experience the need is 700, so the level
// becomes 2 and the other 200 are dropped with the reset to 0. The need in the result belongs to
// the level before the rise.
GameData::LevelUpResult GameData::checkLevelUp() {
    LevelUpResult result;
    result.need = experienceToLevelUp(level);
    if (experience < result.need) return result;
    result.levelledUp = true;
    // At the top level the number stays, but the experience is still used up and the result still
    // reports a level-up.
    level = level >= MAX_LEVEL ? MAX_LEVEL : level + 1;
    experience = 0;
    for (int k = 0; k < 3; ++k) {
        // A map already open is passed over, so the result lists only those this level has opened.
        if (level >= MAP_OPEN_LEVEL[k] && mapUnlocked[k] == 0) {
            mapUnlocked[k] = 1;
            result.openedMaps.push_back(k);
        }
    }
    // A level-up is a save point.
    (void)saveNecessaryData();
    return result;
}

// An empty function takes the presenter away again, and prompts then go to the log.
void GameData::setPromptPresenter(PromptPresenter presenter) { presenterSlot() = std::move(presenter); }

// The text is never dropped silently: without a presenter it is logged, though type and delay are
// then ignored.
void GameData::presentPrompt(const std::string& text, int type, float delay) {
    if (presenterSlot()) {
        presenterSlot()(text, type, delay);
    } else {
        engine::log("prompt: %s", text.c_str());
    }
}

void GameData::showAchievement(int index) {
    // A banner never piles up on a message box (the daily reward's, a level-up's): it waits
    // until the box has closed. Waits run in order, so banners keep theirs.
    static const char bannerWaits = 0;
    static unsigned waitCount = 0;
    PromptLayer::runAfterPrompt(&bannerWaits, "achievement_banner_" + std::to_string(waitCount++),
                                [index] { slideBanner(index); });
}

void GameData::slideBanner(int index) {
    QMSoundEngine::playGameEffect("sound/effect_achievement.wav", false);
    engine::Director* director = engine::Director::getInstanceIfExists();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return;
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("achieve_item_bg_act.png");
    if (!banner) return;
    engine::Size window = director->getWinSize();
    banner->setAnchorPoint({0.5f, 1.0f});
    banner->setPosition(window.width / 2, -20.0f);  // just below the bottom edge
    const float w = banner->getContentSize().width;
    const float h = banner->getContentSize().height;
    scene->addChild(banner, 20);

    QMTextManager* texts = QMTextManager::getInstance();
    std::string number = std::to_string(index);
    engine::Label* title =
        engine::Label::createWithTTF(texts->getStringByName(("achieve_" + number).c_str()), BANNER_FONT, 35);
    title->setAnchorPoint({0.0f, 0.5f});
    title->setPosition(80 * w / 512, 60 * h / 102);
    title->setTextColor(engine::Color4B(95, 37, 18, 255));
    banner->addChild(title, 0, BANNER_TITLE_TAG);
    engine::Label* info =
        engine::Label::createWithTTF(texts->getStringByName(("achieve_info_" + number).c_str()), BANNER_FONT, 20);
    info->setAnchorPoint({1.0f, 0.5f});
    info->setPosition(w - 40 * w / 512, 25 * h / 102);
    info->setTextColor(engine::Color4B(0, 0, 0, 255));
    banner->addChild(info, 0, BANNER_INFO_TAG);

    banner->runAction(
        engine::Sequence::create(engine::MoveBy::create(1.2f, {0.0f, 200.0f}), engine::DelayTime::create(2.0f),
                                 engine::MoveBy::create(1.2f, {0.0f, -200.0f}),
                                 engine::CallFuncN::create([](engine::Node* node) { removeAchievement(node); })));
}

// Takes the banner off its parent and, with cleanup on, ends what still runs on it. Null is
// accepted.
void GameData::removeAchievement(engine::Node* banner) {
    if (banner) banner->removeFromParentAndCleanup(true);
}
