/*
 * Plays the hunt with timed taps. beginFrame() has to come first each frame, since it updates the
 * bird tracks used for leading and sets the first timers. play() then tries a weapon change, a bet
 * tap and a shot in that order and stops at the first tap, so it puts the finger down at most
 * once. The timers are absolute times in milliseconds, and nextShotAt is shared by shots, message
 * boxes and the weapon fan, so a touch on one also delays the others.
 */
#include "platform/autoplay/HuntPlanner.h"

#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "field/AnimalItem.h"
#include "field/BirdKinds.h"
#include "field/GameMainLayer.h"
#include "field/SingleShotWeapon.h"
#include "field/SpreadShotWeapon.h"
#include "field/SuperWeapon.h"
#include "hud/GameBottomLayer.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/PropPlanner.h"
#include "platform/autoplay/TaskPlanner.h"
#include "progression/GameData.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace platform {

namespace {

// Bet buttons of the bar, in the order the bar adds them.
constexpr int PLUS_BUTTON = 2;
constexpr int REDUCE_BUTTON = 3;

// Weapons of other types fall back to 300 ms.
int64_t coolDownOf(const Weapon* weapon) {
    if (auto* single = dynamic_cast<const SingleShotWeapon*>(weapon)) return single->getCoolDownMs();
    if (dynamic_cast<const SpreadShotWeapon*>(weapon)) return SpreadShotWeapon::COOL_DOWN_MS;
    if (dynamic_cast<const SuperWeapon*>(weapon)) return SuperWeapon::COOL_DOWN_MS;
    return 300;
}

}  // namespace

int64_t HuntPlanner::beginFrame(GameMainLayer* field) {
    trackBirds(field);
    const int64_t now = QMTools::qmGetMillisecond();
    // Zero only before the first plan; planNextBet() sets it, so this block runs once.
    if (nextBetPlanAt == 0) {
        nextShotAt = now + hand.randomBetween(300, 800);
        nextWeaponPlanAt = now + hand.randomBetween(20000, 60000);
        planNextBet(now);
    }
    return now;
}

void HuntPlanner::dismissPrompt(int64_t now) {
    if (now < nextShotAt) return;
    const Size win = Director::getInstance()->getWinSize();
    hand.tap(Vec2(0.5f * win.width, 0.6f * win.height));
    nextShotAt = now + hand.randomBetween(600, 1200);
}

void HuntPlanner::pressChosenWeapon(GameBottomLayer* bar, int64_t now) {
    if (now < nextShotAt) return;
    // The fan's buttons are looked up by weapon kind as their tag; -1 means that no change is
    // planned.
    Node* button = wantedKind >= 0 && bar->getChooser() ? bar->getChooser()->getChildByTag(wantedKind) : nullptr;
    // A plan is used once. If the fan is still out next time, the tap goes to the field point
    // below instead.
    wantedKind = -1;
    const Size win = Director::getInstance()->getWinSize();
    hand.tap(button ? bar->getChooser()->convertToWorldSpace(button->getPosition())
                    : Vec2(0.5f * win.width, 0.75f * win.height));
    nextShotAt = now + hand.randomBetween(300, 600);
}

void HuntPlanner::play(GameMainLayer* field, GameBottomLayer* bar, int64_t now) {
    Weapon* weapon = bar->getWeapon();
    if (!weapon) return;

    // When there is nothing to change to, planWeapon() returns false without a tap and the frame
    // goes on.
    if (now >= nextWeaponPlanAt && planWeapon(bar, now)) return;
    // The order matters: the task may raise the planned level, and the low-gold check after it has
    // the last word. At a cost of 20, less than 800 gold counts as low.
    if (now >= nextBetPlanAt) planNextBet(now);
    // Hunting one kind of hard bird: a bet that makes its nets hold, when the gold allows.
    desiredLevel = std::max(desiredLevel, tasks.betLevelFor(weapon->getKind(), GameData::shareData()->gold.getValue()));
    // Running low: back to the smallest bet at once instead of at the next plan.
    if (desiredLevel > 0 && GameData::shareData()->gold.getValue() < static_cast<uint32_t>(weapon->getCost()) * 40u)
        desiredLevel = 0;
    if (now >= nextBetTapAt && adjustBet(bar, now)) return;

    if (now < nextShotAt) return;
    // Checked besides nextShotAt, because other touches set that timer to delays that may be
    // shorter than the cool-down.
    if (now - weapon->getLastFireTime() < coolDownOf(weapon)) return;
    auto* super = dynamic_cast<SuperWeapon*>(weapon);
    if (super && !super->isReady()) return;
    const uint32_t gold = GameData::shareData()->gold.getValue();
    if (gold < static_cast<uint32_t>(weapon->getCost())) {
        // Out of gold: a person lowers the bet, or waits for the coins still in the air.
        if (weapon->getLevel() > 0) desiredLevel = 0;
        nextShotAt = now + hand.randomBetween(400, 900);
        return;
    }
    Vec2 aim;
    if (!chooseTarget(field, bar, aim)) {
        // Looks again soon, but not on every frame.
        nextShotAt = now + hand.randomBetween(60, 160);
        return;
    }
    hand.tap(aim);
    ++shotTaps;
    // A cool-down of 300 ms puts the next shot 340 to 520 ms away.
    nextShotAt = now + coolDownOf(weapon) + hand.randomBetween(BotHand::MIN_REACTION_MS, BotHand::MAX_REACTION_MS);
}

void HuntPlanner::trackBirds(GameMainLayer* field) {
    const int64_t now = QMTools::qmGetMillisecond();
    // Huge on the first call, when lastTrackMs is 0, but harmless: each bird is new then and gets
    // no velocity.
    const float dtMs = static_cast<float>(now - lastTrackMs);
    lastTrackMs = now;
    const uint64_t round = ++trackRound;
    for (const AnimalItem* bird : field->birds) {
        const Vec2 position = bird->getPosition();
        // Keeps an existing entry as it is and adds an empty one for a new bird.
        auto [entry, isNew] = tracks.try_emplace(bird);
        Track& track = entry->second;
        // A new bird has no earlier position, and a zero time step would divide by zero.
        if (!isNew && dtMs > 0.0f) {
            const Vec2 step = position - track.lastSeen;
            // Birds move once per field tick; frames in between keep the last estimate.
            if (step.x != 0.0f || step.y != 0.0f) {
                // In design units per millisecond: 4 units in 16 ms gives 0.25.
                track.velocity = step * (1.0f / dtMs);
                track.moving = true;
            }
        }
        track.lastSeen = position;
        // Marks the entry as current; those with an older round are erased below.
        track.seenInRound = round;
    }
    // A bird that left frees its entry, so a new bird at the same address starts afresh.
    std::erase_if(tracks, [round](const auto& entry) { return entry.second.seenInRound != round; });
}

bool HuntPlanner::isFieldPoint(GameBottomLayer* bar, const Vec2& point) {
    const Size win = Director::getInstance()->getWinSize();
    // Keep clear of the top bar and the task layer's button, which take their own touches.
    if (point.x < 0.14f * win.width || point.x > 0.97f * win.width) return false;
    // There is no lower limit here; chooseTarget() checks the height above the muzzle itself.
    if (point.y > 0.84f * win.height) return false;
    if (bar->getWeaponRect().containsPoint(point)) return false;
    if (PropPlanner::isColumnPoint(point)) return false;
    if (Menu* buttons = bar->getButtons()) {
        // The buttons' boxes are in the menu's space, so the point has to be converted first.
        // Hidden buttons do not block it.
        const Vec2 local = buttons->convertToNodeSpace(point);
        for (Node* item : buttons->getChildren())
            if (item->isVisible() && item->getBoundingBox().containsPoint(local)) return false;
    }
    return true;
}

bool HuntPlanner::chooseTarget(GameMainLayer* field, GameBottomLayer* bar, Vec2& aim) {
    Weapon* weapon = bar->getWeapon();
    const Vec2 muzzle = weapon->getMuzzle();
    const Vec2 pivot = weapon->getPosition();
    const AnimalItem* best = nullptr;
    float bestScore = 0.0f;
    Vec2 bestAim;
    std::uniform_real_distribution<float> jitter(0.85f, 1.15f);
    for (const AnimalItem* bird : field->birds) {
        // Birds that are dead or have not entered yet are no targets.
        if (bird->isAnimalDead() || !bird->hasEntered) continue;
        const Size size = bird->getAnimalSize();
        // The hit box hangs below the bird's position: aim into its upper body.
        Vec2 point = bird->getPosition() - Vec2(0.0f, size.height * 0.3f);
        auto track = tracks.find(bird);
        if (track != tracks.end() && track->second.moving) {
            // One estimate from the distance to where the bird is now: 400 units take 800 ms, so a
            // bird moving 0.1 units per ms is led by 80.
            const float flightMs = (point - pivot).length() / SHOT_SPEED * 1000.0f;
            point = point + track->second.velocity * flightMs;
        }
        // Tested after leading, because this is the point that will be touched.
        if (point.y < muzzle.y + 40.0f || !isFieldPoint(bar, point)) continue;
        // The clamp keeps an unexpected kind inside the table.
        const int value = BIRD_KINDS[static_cast<size_t>(std::clamp(bird->getKind(), 0, BIRD_KIND_COUNT - 1))].value;
        const float distance = (point - pivot).length();
        // A value of 6 at 500 units scores (4 + 6) / 2 = 5, before up to 15% of chance either way
        // and the task's weight. The added 4 keeps low-value birds in play. Each bird that gets
        // this far uses the shared generator, so changing the filters above changes how a seed
        // replays.
        const float score = (4.0f + static_cast<float>(value)) / (1.0f + distance / 500.0f) * jitter(hand.generator()) *
                            tasks.weightOf(bird->getKind());
        // The first candidate is taken whatever its score, so one is found even if the weights are
        // 0.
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

bool HuntPlanner::planWeapon(GameBottomLayer* bar, int64_t now) {
    // Set before the early returns, so a plan that comes to nothing is not retried on each frame.
    nextWeaponPlanAt = now + hand.randomBetween(30000, 90000);
    if (bar->isSuperActive()) return false;
    GameData* data = GameData::shareData();
    // Leaves out the weapon in hand and the super weapon.
    std::vector<int> owned;
    for (int kind = 0; kind < GameBottomLayer::SUPER_KIND; ++kind)
        if (data->weaponOwned[static_cast<size_t>(kind)] >= 1 && kind != bar->getWeaponKind()) owned.push_back(kind);
    if (owned.empty()) return false;
    // Both ends can be drawn, hence size - 1; the empty list was turned away above.
    wantedKind = owned[static_cast<size_t>(hand.randomBetween(0, static_cast<int64_t>(owned.size()) - 1))];
    // The cannon itself opens the fan.
    hand.tap(bar->getCannonPosition());
    // Leaves the fan some time before pressChosenWeapon() may tap.
    nextShotAt = now + hand.randomBetween(200, 500);
    return true;
}

int HuntPlanner::topBetLevel(uint32_t gold) {
    // The limits are exclusive: 600 gold gives level 1, 601 gives level 2.
    return gold > 3000 ? 4 : gold > 1500 ? 3 : gold > 600 ? 2 : gold > 200 ? 1 : 0;
}

void HuntPlanner::planNextBet(int64_t now) {
    // Every bet level up to the top stays possible, so the hunt varies.
    desiredLevel = static_cast<int>(hand.randomBetween(0, topBetLevel(GameData::shareData()->gold.getValue())));
    nextBetPlanAt = now + hand.randomBetween(12000, 40000);
}

bool HuntPlanner::adjustBet(GameBottomLayer* bar, int64_t now) {
    Weapon* weapon = bar->getWeapon();
    // The super weapon's bet is left alone.
    if (!weapon || weapon->getKind() == GameBottomLayer::SUPER_KIND) return false;
    const int level = weapon->getLevel();
    if (level == desiredLevel) return false;
    Menu* buttons = bar->getButtons();
    if (!buttons) return false;
    const std::vector<Node*>& items = buttons->getChildren();
    // Places among the menu's children, so they depend on the order in which the bar adds its
    // buttons. The size check below covers a shorter menu.
    const size_t which = desiredLevel > level ? PLUS_BUTTON : REDUCE_BUTTON;
    if (items.size() <= which) return false;
    Node* button = items[which];
    hand.tap(buttons->convertToWorldSpace(button->getPosition()));
    ++betTaps;
    // The next bet tap comes 260 to 380 ms later at the earliest. The level is read anew each
    // time, so tapping goes on until it equals desiredLevel.
    nextBetTapAt = now + BET_TAP_GAP_MS + hand.randomBetween(0, 120);
    return true;
}

}  // namespace platform
