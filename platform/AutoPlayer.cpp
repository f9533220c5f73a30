/*
 * Plays the game through synthetic touches on the view, one decision pass per frame while started.
 * A pass is a chain of priorities: touches in progress come first, then overlays, screens, panels
 * and prompts, then the weapon fan and the props, and last weapon changes, bets and shots; a stage
 * that reports it acted ends the pass. Plans are kept apart from taps: wantedKind and desiredLevel
 * hold a goal that later frames tap towards. Pacing comes from deadlines in milliseconds, spread
 * by random gaps so that actions don't fall into a fixed rhythm.
 */
#include "platform/AutoPlayer.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/AnimalItem.h"
#include "field/BirdKinds.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/SingleShotWeapon.h"
#include "field/SpreadShotWeapon.h"
#include "field/SuperWeapon.h"
#include "hud/GameBottomLayer.h"
#include "hud/PromptLayer.h"
#include "progression/GameData.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace platform {

namespace {

constexpr int PROMPT_TAG = PromptLayer::PROMPT_TAG;
// Bet buttons of the bar, in the order the bar adds them.
constexpr int PLUS_BUTTON = 2;
constexpr int REDUCE_BUTTON = 3;

// The single-shot weapon is asked for its own value, while the other two types share a constant
// per class. An unmatched type, or null, falls through the casts to 300 ms.
int64_t coolDownOf(const Weapon* weapon) {
    if (auto* single = dynamic_cast<const SingleShotWeapon*>(weapon)) return single->getCoolDownMs();
    if (dynamic_cast<const SpreadShotWeapon*>(weapon)) return SpreadShotWeapon::COOL_DOWN_MS;
    if (dynamic_cast<const SuperWeapon*>(weapon)) return SuperWeapon::COOL_DOWN_MS;
    return 300;
}

}  // namespace

// Equal seeds give the same raw random sequence, but the clock and the birds still decide when
// numbers are drawn, so two runs can differ.
AutoPlayer::AutoPlayer(uint32_t seed) : random(seed) {}

// The frame service is removed before the ledger closes, because its callback holds a bare pointer
// to this object and step() writes to the ledger.
AutoPlayer::~AutoPlayer() {
    stop();
    ledgerClose();
}

void AutoPlayer::start() {
    // A second start would otherwise register the callback twice.
    if (started) return;
    started = true;
    Director::getInstance()->addFrameService(this, [this]() { step(); });
}

void AutoPlayer::stop() {
    if (!started) return;
    started = false;
    // Asking for an existing director keeps a stop during shutdown from creating a new one just to
    // unregister.
    if (Director* director = Director::getInstanceIfExists()) {
        if (propTurn.dragging) {
            // A ball still being aimed is taken back: stopping throws nothing.
            View* view = director->getOpenGLView();
            const Vec2 pixel = view->designToPixel(touchPoint);
            view->handleTouchesCancel(0, pixel.x, pixel.y);
            propTurn.dragging = false;
        } else if (touchDown) {
            // A press whose release was due next frame is finished here, since no further step()
            // will do it and touch 0 would stay down.
            releasePending();
        }
        director->removeFrameService(this);
    }
}

// Both ends are included, and lo must not exceed hi, which the distribution requires.
int64_t AutoPlayer::randomBetween(int64_t lo, int64_t hi) {
    std::uniform_int_distribution<int64_t> draw(lo, hi);
    return draw(random);
}

// Sends the press alone and remembers the point; step() sends the release on a later frame. The
// view takes pixels, hence the conversion from design coordinates. Touch id 0 is shared by all
// taps, so a new tap must wait until touchDown is false again.
void AutoPlayer::tap(const Vec2& point) {
    View* view = Director::getInstance()->getOpenGLView();
    const Vec2 pixel = view->designToPixel(point);
    view->handleTouchesBegin(0, pixel.x, pixel.y);
    touchDown = true;
    touchPoint = point;
}

void AutoPlayer::releasePending() {
    View* view = Director::getInstance()->getOpenGLView();
    const Vec2 pixel = view->designToPixel(touchPoint);
    view->handleTouchesEnd(0, pixel.x, pixel.y);
    touchDown = false;
}

void AutoPlayer::step() {
    ledgerBeginFrame();
    // The destructor closes the ledger's frame on whichever return path step() takes.
    struct EndOfFrame {
        AutoPlayer* bot;
        ~EndOfFrame() { bot->ledgerEndFrame(); }
    } endOfFrame{this};
    if (continueDrag()) return;
    // A click is a press and, one frame later, a release at the same place.
    if (touchDown) {
        releasePending();
        return;
    }
    if (stepPropDrag()) return;
    if (answerOverlays()) return;
    if (playScreens()) return;
    Director* director = Director::getInstance();
    GameScene* scene = GameScene::getSharedScene();
    if (!scene || director->getRunningScene() != scene) return;
    GameMainLayer* field = scene->getMainLayer();
    GameBottomLayer* bar = scene->getBottomLayer();
    if (!field || !bar) return;
    // Runs ahead of the panel, prompt and fan branches, so the velocity estimates stay current
    // while those keep the bot from shooting.
    trackBirds(field);
    const int64_t now = QMTools::qmGetMillisecond();
    // Zero marks the first pass that reaches the field. planNextBet() then sets a real deadline,
    // so this block is not entered again through the zero.
    if (nextBetPlanAt == 0) {
        nextShotAt = now + randomBetween(300, 800);
        nextWeaponPlanAt = now + randomBetween(20000, 60000);
        planNextBet(now);
    }
    if (Node* panel = scene->getChildByTag(PANEL_TAG)) {
        playPanel(panel, now);
        return;
    }
    // A message box waiting for a touch is dismissed like a player would, after reading it; one
    // that closes by itself (a level-up) is played through.
    auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PROMPT_TAG));
    if (playOpenEggGame(scene, prompt, now)) return;
    if (prompt && prompt->type == PROMPT_TOUCH_CLOSE) {
        // nextShotAt serves as the common pause for prompt taps, fan taps and shots, so a tap of
        // one sort also delays the others.
        if (now >= nextShotAt) {
            tap(Vec2(0.5f * director->getWinSize().width, 0.6f * director->getWinSize().height));
            nextShotAt = now + randomBetween(600, 1200);
        }
        return;
    }
    if (playEggs(scene, now)) return;
    if (bar->isChooserBusy()) return;
    if (!bar->isChooserOpen() && peekAtTask(scene, now)) return;
    readTask(scene);
    if (bar->isChooserOpen()) {
        if (now < nextShotAt) return;
        // The fan is out: press the planned weapon's button, or close the fan on the field.
        Node* button = wantedKind >= 0 && bar->getChooser() ? bar->getChooser()->getChildByTag(wantedKind) : nullptr;
        // Cleared before the tap so that a plan is used once. With no plan, or no button under
        // that tag, the tap goes to the middle of the field at three quarters of the height.
        wantedKind = -1;
        const Size win = director->getWinSize();
        tap(button ? bar->getChooser()->convertToWorldSpace(button->getPosition()) : Vec2(0.5f * win.width, 0.75f * win.height));
        nextShotAt = now + randomBetween(300, 600);
        return;
    }
    if (stepProps(scene, now)) return;
    if (startOuting(bar, now)) return;
    Weapon* weapon = bar->getWeapon();
    if (!weapon) return;

    if (now >= nextWeaponPlanAt && planWeapon(bar, now)) return;
    if (now >= nextBetPlanAt) planNextBet(now);
    // Comes after the bet plan and before the low-gold check, so that check has the last word: at
    // a cost of 10 per shot, holding less than 400 gold sets the goal back to level 0.
    raiseBetForTask(weapon);
    // Running low: back to the smallest bet at once instead of at the next plan.
    if (desiredLevel > 0 && GameData::shareData()->gold.getValue() < static_cast<uint32_t>(weapon->getCost()) * 40u)
        desiredLevel = 0;
    if (now >= nextBetTapAt && adjustBet(bar, now)) return;

    if (now < nextShotAt) return;
    // Measured from the weapon's own last shot, separately from nextShotAt, which counts from the
    // bot's last tap. Both must have passed.
    if (now - weapon->getLastFireTime() < coolDownOf(weapon)) return;
    auto* super = dynamic_cast<SuperWeapon*>(weapon);
    if (super && !super->isReady()) return;
    const uint32_t gold = GameData::shareData()->gold.getValue();
    if (gold < static_cast<uint32_t>(weapon->getCost())) {
        // Out of gold: a person lowers the bet, or waits for the coins still in the air.
        if (weapon->getLevel() > 0) desiredLevel = 0;
        nextShotAt = now + randomBetween(400, 900);
        return;
    }
    Vec2 aim;
    if (!chooseTarget(field, bar, aim)) {
        nextShotAt = now + randomBetween(60, 160);
        return;
    }
    tap(aim);
    // Counts taps meant as shots, not shots the weapon really fired.
    ++shotTaps;
    nextShotAt = now + coolDownOf(weapon) + randomBetween(MIN_REACTION_MS, MAX_REACTION_MS);
}

void AutoPlayer::trackBirds(GameMainLayer* field) {
    const int64_t now = QMTools::qmGetMillisecond();
    const float dtMs = static_cast<float>(now - lastTrackMs);
    lastTrackMs = now;
    // Birds found in this pass are stamped with the round number; entries left with an older stamp
    // are erased at the end.
    const uint64_t round = ++trackRound;
    for (const AnimalItem* bird : field->birds) {
        const Vec2 position = bird->getPosition();
        // The key is the bird's address, used for lookup and without ownership. An existing entry
        // is kept, so lastSeen still holds the earlier position below.
        auto [entry, isNew] = tracks.try_emplace(bird);
        Track& track = entry->second;
        // A new entry has no earlier position to compare with, and a zero dtMs would divide by
        // zero. Velocity is in units per millisecond: 4 units in 16 ms give 0.25.
        if (!isNew && dtMs > 0.0f) {
            const Vec2 step = position - track.lastSeen;
            // Birds move once per field tick; frames in between keep the last estimate.
            if (step.x != 0.0f || step.y != 0.0f) {
                track.velocity = step * (1.0f / dtMs);
                track.moving = true;
            }
        }
        track.lastSeen = position;
        track.seenInRound = round;
    }
    // A bird that left frees its entry, so a new bird at the same address starts afresh.
    std::erase_if(tracks, [round](const auto& entry) { return entry.second.seenInRound != round; });
}

// Tells whether a tap here would go to the field and not to a control. In a 1280 by 720 window, x
// must lie within 179.2 to 1241.6 and y must not exceed 604.8, before the weapon, the prop column
// and the visible bar buttons are ruled out.
bool AutoPlayer::isFieldPoint(GameBottomLayer* bar, const Vec2& point) const {
    const Size win = Director::getInstance()->getWinSize();
    // Keep clear of the top bar and the task layer's button, which take their own touches.
    if (point.x < 0.14f * win.width || point.x > 0.97f * win.width) return false;
    if (point.y > 0.84f * win.height) return false;
    if (bar->getWeaponRect().containsPoint(point)) return false;
    if (isPropColumnPoint(point)) return false;
    if (Menu* buttons = bar->getButtons()) {
        // The items' bounding boxes are in the menu's space, so the point is brought there first.
        const Vec2 local = buttons->convertToNodeSpace(point);
        for (Node* item : buttons->getChildren())
            if (item->isVisible() && item->getBoundingBox().containsPoint(local)) return false;
    }
    return true;
}

// Picks the highest score among birds whose aim point can be tapped; aim is written only when one
// is found. Worth raises a score and distance lowers it: value 20 at 500 units gives 24 / 2 = 12,
// value 5 at 100 units gives 9 / 1.2 = 7.5. With equal task weights the 15 percent jitter can't
// reverse that pair (10.2 against 8.6), but it can reorder closer ones.
bool AutoPlayer::chooseTarget(GameMainLayer* field, GameBottomLayer* bar, Vec2& aim) {
    Weapon* weapon = bar->getWeapon();
    const Vec2 muzzle = weapon->getMuzzle();
    const Vec2 pivot = weapon->getPosition();
    const AnimalItem* best = nullptr;
    float bestScore = 0.0f;
    Vec2 bestAim;
    std::uniform_real_distribution<float> jitter(0.85f, 1.15f);
    for (const AnimalItem* bird : field->birds) {
        if (bird->isAnimalDead() || !bird->hasEntered) continue;
        const Size size = bird->getAnimalSize();
        // The hit box hangs below the bird's position: aim into its upper body.
        Vec2 point = bird->getPosition() - Vec2(0.0f, size.height * 0.3f);
        auto track = tracks.find(bird);
        if (track != tracks.end() && track->second.moving) {
            // The lead uses the flight time to the bird's present place and is not refined for the
            // shifted point. At a shot speed of 1000, a bird 500 units away moving 0.1 units per
            // ms is led by 50 units.
            const float flightMs = (point - pivot).length() / SHOT_SPEED * 1000.0f;
            point = point + track->second.velocity * flightMs;
        }
        // Tested after the lead is added, because the shifted point is the one that gets tapped.
        // The margin of 40 keeps the aim above the muzzle.
        if (point.y < muzzle.y + 40.0f || !isFieldPoint(bar, point)) continue;
        // Clamping keeps an out-of-range kind inside the table.
        const int value = BIRD_KINDS[static_cast<size_t>(std::clamp(bird->getKind(), 0, BIRD_KIND_COUNT - 1))].value;
        const float distance = (point - pivot).length();
        const float score = (4.0f + static_cast<float>(value)) / (1.0f + distance / 500.0f) * jitter(random) * taskWeight(bird);
        if (!best || score > bestScore) {
            best = bird;
            bestScore = score;
            bestAim = point;
        }
    }
    if (!best) return false;
    aim = bestAim;
    return true;
}

bool AutoPlayer::planWeapon(GameBottomLayer* bar, int64_t now) {
    // Set before the early returns, so a plan that finds nothing to switch to also waits 30 to 90
    // seconds instead of retrying each frame.
    nextWeaponPlanAt = now + randomBetween(30000, 90000);
    if (bar->isSuperActive()) return false;
    GameData* data = GameData::shareData();
    std::vector<int> owned;
    for (int kind = 0; kind < GameBottomLayer::SUPER_KIND; ++kind)
        if (data->weaponOwned[static_cast<size_t>(kind)] >= 1 && kind != bar->getWeaponKind()) owned.push_back(kind);
    if (owned.empty()) return false;
    // The upper bound is the last index, since randomBetween() includes both ends; the empty list
    // has already returned.
    wantedKind = owned[static_cast<size_t>(randomBetween(0, static_cast<int64_t>(owned.size()) - 1))];
    // The cannon itself opens the fan.
    tap(bar->getCannonPosition());
    // Holds back the fan branch of step(), which presses the wanted button once this pause is
    // over.
    nextShotAt = now + randomBetween(200, 500);
    return true;
}

void AutoPlayer::planNextBet(int64_t now) {
    const uint32_t gold = GameData::shareData()->gold.getValue();
    // Richer players bet higher; every bet level stays possible so the hunt varies.
    int top = gold > 3000 ? 4 : gold > 1500 ? 3 : gold > 600 ? 2 : gold > 200 ? 1 : 0;
    // Sets the goal alone; adjustBet() does the tapping. With 700 gold top is 2, so levels 0 to 2
    // are equally likely. The limits are strict: exactly 600 gives top 1.
    desiredLevel = static_cast<int>(randomBetween(0, top));
    nextBetPlanAt = now + randomBetween(12000, 40000);
}

// Makes at most one tap per call and reads the level afresh next time, so a distant goal is
// reached over several spaced taps. False means nothing was tapped and step() may go on to shoot.
bool AutoPlayer::adjustBet(GameBottomLayer* bar, int64_t now) {
    Weapon* weapon = bar->getWeapon();
    if (!weapon || weapon->getKind() == GameBottomLayer::SUPER_KIND) return false;
    const int level = weapon->getLevel();
    if (level == desiredLevel) return false;
    Menu* buttons = bar->getButtons();
    if (!buttons) return false;
    const std::vector<Node*>& items = buttons->getChildren();
    const size_t which = desiredLevel > level ? PLUS_BUTTON : REDUCE_BUTTON;
    // The buttons are found by their place among the menu's children, so a shorter list must be
    // turned away before indexing.
    if (items.size() <= which) return false;
    Node* button = items[which];
    tap(buttons->convertToWorldSpace(button->getPosition()));
    ++betTaps;
    nextBetTapAt = now + BET_TAP_GAP_MS + randomBetween(0, 120);
    return true;
}

}  // namespace platform
