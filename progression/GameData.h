#pragma once

#include "ccgamelibs/QMEncryptData.h"
#include "ccgamelibs/QMGameData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// The player record: everything the player owns and has achieved. One instance per process,
// loaded from the settings store on first use, saved as a whole at fixed moments, and
// announcing every change to its listeners. Other classes read and write the fields directly
// and call dataChanged() when the screens should follow; gold moves through addMoney and
// reduceMoney.
class GameData : public QMGameData {
public:
    static constexpr int ACHIEVEMENT_COUNT = 34;
    static constexpr int WEAPON_KINDS = 5;
    static constexpr int PROP_KINDS = 5;
    static constexpr int MAP_COUNT = 4;
    static constexpr int BIRD_KINDS = 20;
    static constexpr int MAX_LEVEL = 99;
    static constexpr int64_t DAY_MS = 86400000;
    // Level from which each map opens.
    static constexpr std::array<int, MAP_COUNT> MAP_OPEN_LEVEL = {-1, 10, 30, 100};

    // The record, created and loaded on the first call.
    static GameData* shareData();
    // The record when it is loaded, else null (never loads it).
    [[nodiscard]] static GameData* loadedData();
    // Drops the record so that the next shareData() loads it again, as after a restart.
    static void releaseData();

    GameData() = default;

    // Loads the record (current format, or migrates the older one and saves at once). Every
    // counter is held to its range as it is read (level 1..99, counts from 0, the starting
    // weapon owned). A damaged record (an entry that does not decode, entries without a valid
    // marker) is kept aside; with a readable backup, the backup is loaded instead.
    void getNecessaryData();
    // Reads the entries both formats share.
    void getVersion1Data();
    // Writes the whole record and flushes the store once; a level above 99 is clamped first.
    // False when the store could not be written (reported once by the save point; the next
    // save retries).
    bool saveNecessaryData();

    // What a game still open owes the player and has not paid yet (the egg game: the egg it
    // took, or the gold of the egg picked). Every save stores the record as if it were paid,
    // so no save point loses it; the owner clears it before it pays for real. One owner at a
    // time: a new one replaces the last.
    struct Owed {
        int32_t eggs = 0;
        int64_t gold = 0;
    };
    using OwedSource = std::function<Owed()>;
    void setOwed(const void* owner, OwedSource source);
    // Clears what `owner` set; nothing when another owner's is in place.
    void clearOwed(const void* owner);

    // Grants achievements, raises highestGold to gold, saves when a weapon or props were gained
    // since the last notification (a purchase), then notifies the listeners.
    void dataChanged() override;

    // gold += n, held to 0..2^32-1 so that a full purse stays full, then notifies.
    void addMoney(int n);
    // Takes n when gold (unsigned) is at least n and notifies; otherwise shows the missing-gold
    // prompt and returns false with gold unchanged.
    bool reduceMoney(int n);

    // Grants every achievement whose condition holds and that is not yet earned.
    void checkAchievement();
    // How far the player is toward an achievement that counts something (catches, gold, levels,
    // tasks, eggs, birds of a kind) up to more than one; `need` is 0 for the others.
    struct AchievementGoal {
        int64_t have = 0;
        int64_t need = 0;
    };
    [[nodiscard]] AchievementGoal achievementGoal(int index) const;
    // Plays the achievement sound and slides the banner up from below the running scene for
    // 4.4 s (up 1.2 s, still 2 s, down 1.2 s), then removes it. No running scene: sound only.
    // While a message box is up, both wait until it has closed.
    void showAchievement(int index);
    static constexpr int BANNER_TITLE_TAG = 123;
    static constexpr int BANNER_INFO_TAG = 124;
    static constexpr const char* BANNER_FONT = "fonts/font_fzcyt.ttf";
    // Static so that a banner still flying never reaches back into the record.
    static void removeAchievement(engine::Node* banner);

    // Applies the daily log-on rule and returns the new streak, or 0 when no new day began
    // (the streak then stays as it is). Pays nothing: the caller pays logOnReward(streak).
    int getContinousLogOn();
    // Gold paid for a log-on streak of n days: 100 per day, at most 500; 0 for no streak.
    static int logOnReward(int streak);

    // value + n computed wide and held to the 32-bit range: every counter of the record grows
    // through this, so a damaged or very old record cannot overflow it.
    [[nodiscard]] static int32_t saturatingAdd(int32_t value, int64_t n);

    // Experience needed to leave `level`: 200 L^2 + 500.
    static int experienceToLevelUp(int level);
    struct LevelUpResult {
        bool levelledUp = false;
        int need = 0;                 // experience needed at the level before the check
        std::vector<int> openedMaps;  // maps opened by this level-up, in order
    };
    // The level rule, run by the top bar on every notification: at most one level per call,
    // experience reset to 0, level capped at 99; maps 0..2 open on a real level-up only. A
    // level-up saves the record.
    LevelUpResult checkLevelUp();

    // How the record shows a message box (text, PROMPTTYPE value, delay in seconds). Installed
    // by the application shell; without one the message goes to the developer log.
    using PromptPresenter = std::function<void(const std::string& text, int type, float delay)>;
    static void setPromptPresenter(PromptPresenter presenter);
    static void presentPrompt(const std::string& text, int type, float delay);
    static constexpr int PROMPT_AUTO_CLOSE_TYPE = 0;
    static constexpr int PROMPT_TOUCH_CLOSE_TYPE = 1;

    bool tutorialPending = true;
    bool freshRecord = true;
    bool hasRated = false;
    std::array<bool, ACHIEVEMENT_COUNT> achievements{};
    QMEncryptData gold{1000};
    QMEncryptData highestGold{300};
    int32_t logOnStreak = 0;
    int32_t lastLogOnDay = 0;
    int32_t experience = 0;
    int32_t level = 1;
    int32_t bonusNetKind = 0;
    std::array<int32_t, WEAPON_KINDS> weaponOwned{1, 0, 0, 0, 0};
    std::array<int32_t, PROP_KINDS> propCount{2, 2, 2, 2, 2};
    std::array<int32_t, MAP_COUNT> mapUnlocked{1, 0, 0, 0};
    int32_t currentMap = 0;
    std::array<int32_t, BIRD_KINDS> caughtByKind{};
    int32_t caughtTotal = 0;
    int32_t goldMultiplier = 1;
    int32_t eggCount = 0;
    int32_t tasksCompleted = 0;
    int32_t power = 0;

private:
    // Reads the record from the store as it stands; why it is damaged, or "" when it is whole.
    std::string readRecord();

    // The sound and the banner of showAchievement.
    static void slideBanner(int index);

    const void* owedOwner = nullptr;
    OwedSource owedSource;
    // Weapons and props as of the last notification, to tell a purchase when it happens.
    std::array<int32_t, WEAPON_KINDS> savedWeaponOwned{1, 0, 0, 0, 0};
    std::array<int32_t, PROP_KINDS> savedPropCount{2, 2, 2, 2, 2};
};

// Format markers of the saved record.
extern const char* const data_format_current;
extern const char* const data_format_older;
