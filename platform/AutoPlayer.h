#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
}
class AnimalItem;
class FlyCoin;
class ItemPanel;
class PauseLayer;
class PromptLayer;
class StoreLayer;
class GameBottomLayer;
class GameMainLayer;
class GameScene;
class GameTopLayer;
class MenuLayer;
class TutorialsLayer;
class Weapon;
namespace engine {
class Node;
class Scene;
}

namespace platform {

// A bot that plays the hunt like a person with a mouse: it sends taps through the engine's
// View, so every touch takes the real path (menus, the bottom bar, the weapon's cool-down and
// the gold check). It aims at live birds within reach, leads them, waits out the cool-down with
// a human reaction time, now and then moves the bet with the bar's own buttons and picks
// another owned weapon from the fan. On the way there it goes through the menu (closing the
// daily message, pressing start), the tutorial when it comes, and room selection. Its choices
// come from its own seeded generator, so a run from the same seed replays exactly.
class AutoPlayer {
public:
    explicit AutoPlayer(uint32_t seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Plays once per director frame (after timers and actions) until stop().
    void start();
    void stop();
    // One frame of play: the hunt, or the screen on the way to it; nothing while a panel covers it.
    void step();

    // What the bot did, for demos and tests.
    [[nodiscard]] int64_t getShotTaps() const { return shotTaps; }
    // The screens it saw, in order, each once per visit ("splash", "menu", "loading",
    // "tutorial", "room", "game").
    [[nodiscard]] const std::vector<std::string>& getScenesPassed() const { return scenesPassed; }
    // The same with the seconds from the first at which each was entered: "splash 0.0s > menu 1.0s".
    [[nodiscard]] std::string describeScenesPassed() const;
    [[nodiscard]] int64_t getBetTaps() const { return betTaps; }
    [[nodiscard]] int64_t getEggsOpened() const { return eggsOpened; }
    [[nodiscard]] int64_t getCardPeeks() const { return cardPeeks; }
    // Props used, by index (a thrown ball counts when it is released).
    [[nodiscard]] int64_t getPropUses(int index) const;
    // Dialogs and interstitials touched away, and of those the review or share accepted.
    [[nodiscard]] int64_t getOverlaysAnswered() const { return overlaysAnswered; }
    [[nodiscard]] int64_t getPositiveAnswers() const { return positiveAnswers; }
    // The tour: shop visits, purchases made there, trips from the hunt back to the menu.
    [[nodiscard]] int64_t getShopVisits() const { return shopVisits; }
    [[nodiscard]] int64_t getPurchases() const { return purchases; }
    [[nodiscard]] int64_t getMenuTrips() const { return menuTrips; }
    // The maps chosen in room selection, in order ("0 1 0 1").
    [[nodiscard]] const std::string& getMapsChosen() const { return mapsChosen; }

    // The bot's own gold book: what it saw paid and charged, from the screen's side (a shot
    // fired, a coin landing on the counter, a reward's message, a purchase in the shop), next to
    // the record's gold. Opened with the record's gold on the first frame.
    struct Ledger {
        bool open = false;
        int64_t opening = 0;
        int64_t shots = 0;      // charged shots (negative)
        int64_t shotCount = 0;
        int64_t coins = 0;      // landed coins, egg gold included
        int64_t coinCount = 0;
        int64_t rewards = 0;    // daily reward, review and share bonus, watched-ad gold, rating
        int64_t purchases = 0;  // shop (negative)
        [[nodiscard]] int64_t expected() const { return opening + shots + coins + rewards + purchases; }
    };
    [[nodiscard]] const Ledger& getLedger() const { return ledger; }
    // "ledger: opening 1000 + shots -1234 (567) + coins 2345 (89) + rewards 300 + shop -150 =
    // 2261, record 2261, matches" (or "differs by N").
    [[nodiscard]] std::string describeLedger() const;

    // Tap settings: a person needs some time between seeing and tapping.
    static constexpr int64_t MIN_REACTION_MS = 40;
    static constexpr int64_t MAX_REACTION_MS = 220;
    static constexpr int64_t BET_TAP_GAP_MS = 260;
    // Speed of a shot over the field (design units per second), for leading a target.
    static constexpr float SHOT_SPEED = 500.0f;

private:
    void tap(const engine::Vec2& point);
    void releasePending();
    [[nodiscard]] int64_t randomBetween(int64_t lo, int64_t hi);
    // A bird to shoot at and the point to touch for it; false when none is within reach.
    bool chooseTarget(GameMainLayer* field, GameBottomLayer* bar, engine::Vec2& aim);
    // A touch there would reach the field (not a button, not the cannon, on the screen).
    [[nodiscard]] bool isFieldPoint(GameBottomLayer* bar, const engine::Vec2& point) const;
    // One tap toward the bet the bot wants; true when it tapped.
    bool adjustBet(GameBottomLayer* bar, int64_t now);
    void planNextBet(int64_t now);
    // Now and then another owned weapon: opens the fan; the button is pressed once it is out.
    bool planWeapon(GameBottomLayer* bar, int64_t now);
    void trackBirds(GameMainLayer* field);

    // Tasks and golden eggs (AutoPlayerTasks.cpp). Each returns true when it tapped or the bot
    // must wait for the game it plays, so the frame's other plans stand aside.
    // Opens an egg some seconds after holding one, picks an egg, and closes the game once open.
    bool playEggs(GameScene* scene, int64_t now);
    // An open egg game in front of any message box takes the touches: it is played first.
    bool playOpenEggGame(GameScene* scene, const engine::Node* prompt, int64_t now);
    // Looks at the card for a few seconds when a new task is flagged, then closes it again.
    bool peekAtTask(GameScene* scene, int64_t now);
    // The bird kind the running task asks for, or -1.
    void readTask(GameScene* scene);
    // How much more a bird is worth to the bot for the running task (1 when it counts for none).
    [[nodiscard]] float taskWeight(const AnimalItem* bird) const;
    // Hunting one kind of hard bird: a bet that makes its nets hold, when the gold allows.
    void raiseBetForTask(const Weapon* weapon);

    // Outside the hunt (AutoPlayerMenus.cpp): the menu, the tutorial and room selection are
    // played through like a player would. True when the running screen is not the hunt.
    bool playScreens();
    void noteScene(engine::Scene* scene);
    void playMenu(MenuLayer* menu, int64_t now);
    void playTutorial(TutorialsLayer* tutorial, int64_t now);
    void playRoomSelection(engine::Scene* scene, int64_t now);
    // A drag is pressed, moved and released over the next frames; true while one is under way.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int frames);
    bool continueDrag();
    // Which tutorial bird to aim at and where to touch for it; false when none is in reach.
    bool tutorialTarget(TutorialsLayer* tutorial, float leadSeconds, engine::Vec2& aim);

    // The platform's dialogs and the house interstitials, on any screen (AutoPlayerTour.cpp):
    // true while one is up, so the frame is its.
    bool answerOverlays();

    // The tour (AutoPlayerTour.cpp). In the hunt, now and then an outing: the shop through the
    // gold button, or the pause panel and back to the menu; true when it tapped.
    bool startOuting(GameBottomLayer* bar, int64_t now);
    // A panel over the screen (the shop, the pause panel, the rating): played through; the
    // frame is its.
    void playPanel(engine::Node* panel, int64_t now);
    void playShop(StoreLayer* store, int64_t now);
    // In the menu, now and then the shop before the start button; true when the frame is its.
    bool menuOuting(MenuLayer* menu, int64_t now);
    // Room selection goes to each open map in turn; one choice per visit.
    int mapForThisVisit();
    enum class Outing { None, Shop, Menu };
    Outing outing = Outing::None;
    int64_t nextOutingAt = 0;
    int64_t panelActionAt = 0;
    int64_t panelGiveUpAt = 0;
    const engine::Node* panelSeen = nullptr;
    // Screens are told apart by their place in scenesPassed (a new scene may reuse an address).
    size_t menuVisit = 0;
    size_t roomVisit = 0;
    int roomMap = 0;
    int mapTurn = 0;
    std::string mapsChosen;
    // The shop's plan for this visit: what to buy, how many.
    int shopTab = 0;
    int shopIndex = -1;
    int shopBuys = 0;
    bool shopBrowsed = false;
    int64_t shopVisits = 0;
    int64_t purchases = 0;
    int64_t menuTrips = 0;

    // The ledger (AutoPlayerTour.cpp): a look at the screen at the start and the end of every
    // frame of the bot.
    void ledgerBeginFrame();
    void ledgerEndFrame();
    // Coins in the field and the message on screen, each booked once (held until then).
    void ledgerLook();
    void ledgerClose();
    Ledger ledger;
    engine::RefVector<FlyCoin> coinsInFlight;
    engine::RefPtr<PromptLayer> promptSeen;
    struct FrameStart {
        const Weapon* weapon = nullptr;
        int64_t firedAt = 0;
        int cost = 0;
        uint32_t gold = 0;
        bool shopOpen = false;
        bool rated = false;
        int32_t props[5] = {};
        int32_t weapons[5] = {};
    } frameStart;
    int64_t overlayActionAt = 0;
    int64_t overlaysAnswered = 0;
    int64_t positiveAnswers = 0;

    std::vector<std::string> scenesPassed;
    std::vector<int64_t> sceneEnteredMs;
    const engine::Scene* lastScene = nullptr;
    int64_t screenActionAt = 0;
    int lastTutorialStep = -2;
    std::vector<engine::Vec2> dragPath;
    size_t dragIndex = 0;

    // Props (AutoPlayerProps.cpp): now and then the bot opens the column, uses a prop (a tap for
    // an instant one, a drag onto a flock for a ball) and folds the column again.
    // True while a prop turn runs: the frame is the turn's.
    bool stepProps(GameScene* scene, int64_t now);
    // An aiming drag in progress: one move per frame, then the release; true while it runs.
    bool stepPropDrag();
    // The column, or the prop button when it stands low, would take a touch there.
    [[nodiscard]] static bool isPropColumnPoint(const engine::Vec2& point);
    [[nodiscard]] int choosePropToUse(GameTopLayer* top);
    // Where a ball catches most live birds, and how many; 0 when none is in the field.
    int bestBallSpot(GameMainLayer* field, engine::Vec2& spot) const;
    // After a use the column stays out a few seconds, as a person leaves it, then folds.
    void lingerWithColumnOut(int64_t now);
    void endPropTurn(int64_t now);

    std::mt19937 random;
    bool started = false;
    bool touchDown = false;
    engine::Vec2 touchPoint;
    int64_t nextShotAt = 0;
    int64_t nextBetTapAt = 0;
    int64_t nextBetPlanAt = 0;
    int desiredLevel = 0;
    int64_t nextWeaponPlanAt = 0;
    int wantedKind = -1;
    int64_t shotTaps = 0;
    int64_t betTaps = 0;
    // Last seen position of each bird, to estimate its velocity between frames.
    struct Track {
        engine::Vec2 lastSeen;
        engine::Vec2 velocity;
        bool moving = false;     // velocity is known
        uint64_t seenInRound = 0;  // the trackBirds call that last found the bird
    };
    std::unordered_map<const AnimalItem*, Track> tracks;
    int taskBirdKind = -1;
    bool huntingAnyBirds = false;
    int64_t eggPlanAt = 0;
    int64_t nextEggTapAt = 0;
    int64_t eggsOpened = 0;
    bool eggAmountSeen = false;
    int64_t cardPlanAt = 0;
    bool cardOpenedByBot = false;
    int64_t cardPeeks = 0;
    uint64_t trackRound = 0;
    int64_t lastTrackMs = 0;

    struct PropTurn {
        enum class Phase { Idle, Opening, Using, Closing } phase = Phase::Idle;
        int64_t nextTurnAt = 0;  // 0: not planned yet
        int64_t actAt = 0;       // the next tap of the turn waits for this
        int64_t giveUpAt = 0;    // a turn that cannot finish ends here
        // The aiming drag: from the button to the target in `steps` moves.
        bool dragging = false;
        engine::Vec2 dragFrom;
        engine::Vec2 dragTo;
        int dragStep = 0;
        int dragSteps = 0;
        int dragIndex = -1;
    } propTurn;
    int64_t propUses[5] = {};
};

}  // namespace platform
