#include "ccgamelibs/QMSavePoint.h"
#include "ccgamelibs/QMTools.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/IoLog.h"
#include "engine/io/UserDefault.h"
#include "fuzz/FuzzTargets.h"
#include "progression/GameData.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

namespace {

// The encoded entries of the record, in the order input lines fill them.
const std::vector<std::string>& encodedKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"datsadgj345vel",           "dataghrou3op6dafodfnjmoney", "dageh2563ghfdsfasount",
                                      "data23rgrtjqlogon",        "datasgd24t6ehpoint",         "daq236t34ysdfhgexp",
                                      "datuahdkafjavalue",        "datidklajeiorekj8dfcount",   "dadhe0nee4didjame",
                                      "datadahjfkbwuejddjkfscore"};
        for (int i = 0; i < 5; ++i) k.push_back("dag24ah453count_" + std::to_string(i));
        for (int i = 0; i < 20; ++i) k.push_back("dadoxmhdsae832oount_" + std::to_string(i));
        for (int i = 0; i < 5; ++i) k.push_back("daeiarjoowedhakfstate_" + std::to_string(i));
        return k;
    }();
    return keys;
}

// Removed with everything in it when the process ends.
struct RunFolder {
    std::string path;
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& folder() {
    static const RunFolder run{[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-fuzz-record-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        engine::setIoLogHook([](const std::string&) {});
        engine::setLogSink([](const std::string&) {});
        QMSavePoint::setNotice([](const std::string&) {});
        return pattern + "/";
    }()};
    return run.path;
}

// Every field the store keeps, for comparing two loads.
std::vector<int64_t> fields(const GameData& r) {
    std::vector<int64_t> f = {r.gold.getValue(), r.highestGold.getValue(),
                              r.logOnStreak,     r.lastLogOnDay,
                              r.experience,      r.level,
                              r.caughtTotal,     r.eggCount,
                              r.tasksCompleted,  r.power};
    f.insert(f.end(), r.propCount.begin(), r.propCount.end());
    f.insert(f.end(), r.caughtByKind.begin(), r.caughtByKind.end());
    f.insert(f.end(), r.weaponOwned.begin(), r.weaponOwned.end());
    f.insert(f.end(), r.mapUnlocked.begin(), r.mapUnlocked.end());
    return f;
}

// Whatever the store held, a loaded record is within its ranges.
void checkRanges(const GameData& r) {
    check(r.level >= 1 && r.level <= GameData::MAX_LEVEL, "the level is 1..99");
    check(r.weaponOwned[0] == 1, "the starting weapon is owned");
    for (int32_t owned : r.weaponOwned) check(owned == 0 || owned == 1, "a weapon is owned or not");
    check(r.mapUnlocked[3] == 0, "map 3 stays closed");
    const int32_t counts[] = {r.logOnStreak, r.lastLogOnDay,   r.experience, r.caughtTotal,
                              r.eggCount,    r.tasksCompleted, r.power};
    for (int32_t n : counts) check(n >= 0, "a counter is not negative");
    for (int32_t n : r.propCount) check(n >= 0, "a prop count is not negative");
    for (int32_t n : r.caughtByKind) check(n >= 0, "a catch count is not negative");
}

std::vector<int64_t> loadAndSave() {
    engine::UserDefault::destroyInstance();
    GameData::releaseData();
    GameData* record = GameData::shareData();
    checkRanges(*record);
    check(record->saveNecessaryData(), "the record saves");
    std::vector<int64_t> f = fields(*record);
    GameData::releaseData();
    return f;
}

}  // namespace

int recordValues(const uint8_t* data, size_t size) {
    const std::string& dir = folder();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::UserDefault::destroyInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey("isSaveFileXml_netfowl1.0.1", true);
    // Line i of the input is the stored text of entry i; a leading '#' asks for the line to be
    // encoded first, so the fuzzer reaches both well-formed and damaged entries.
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (const std::string& key : encodedKeys()) {
        if (start > text.size()) break;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] == '#') {
            line = QMTools::qmEncodeData(line.c_str() + 1, static_cast<int>(line.size() - 1));
        }
        store->setStringForKey(key, line);
        start = end + 1;
    }
    check(store->flush(), "the store is written");
    // The first load may repair (a level above 99 is clamped at save); from then on a load and a
    // save are a fixed point.
    (void)loadAndSave();
    const std::vector<int64_t> second = loadAndSave();
    const std::vector<int64_t> third = loadAndSave();
    check(second == third, "a saved record reloads unchanged");
    // The level rule runs on whatever was loaded without overflow (the sanitizers watch).
    (void)GameData::shareData()->checkLevelUp();
    GameData::releaseData();
    engine::UserDefault::destroyInstance();
    return 0;
}

}  // namespace fuzz
