#include "platform/autoplay/TaskPlanner.h"

#include "engine/app/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "field/BirdKinds.h"
#include "field/GameScene.h"
#include "field/WeaponTable.h"
#include "hud/GameBottomLayer.h"
#include "hud/GoldenEgg.h"
#include "hud/GoldenEggsLayer.h"
#include "platform/autoplay/BotHand.h"
#include "progression/GameData.h"
#include "progression/GameTask.h"
#include "progression/TaskLayer.h"
#include "progression/TaskPanel.h"

#include <algorithm>

using namespace engine;

namespace platform {

namespace {

// How strongly the bot prefers the birds its task asks for.
constexpr float TASK_BIRD_WEIGHT = 30.0f;
constexpr float GOLDEN_BIRD_WEIGHT = 4.0f;

int valueOf(int birdKind) {
    return BIRD_KINDS[static_cast<size_t>(std::clamp(birdKind, 0, BIRD_KIND_COUNT - 1))].value;
}

}  // namespace

bool TaskPlanner::playEggs(GameScene* scene, int64_t now) {
    if (GoldenEggsLayer* game = GoldenEggsLayer::getOpenLayer()) {
        eggPlanAt = 0;
        if (game->isChoosing()) eggAmountSeen = false;
        if (now < nextEggTapAt) return true;
        if (game->isChoosing()) {
            const std::vector<GoldenEgg*>& eggs = game->getEggs();
            if (eggs.empty()) return true;
            GoldenEgg* egg = eggs[static_cast<size_t>(hand.randomBetween(0, static_cast<int64_t>(eggs.size()) - 1))];
            // Into the egg's body, which hops: its picture's place now.
            const Sprite* picture = egg->getEggSprite();
            const Size size = picture->getContentSize();
            hand.tap(picture->convertToWorldSpace(Vec2(0.5f * size.width, 0.45f * size.height)));
            nextEggTapAt = now + hand.randomBetween(400, 900);
        } else if (game->isOpened()) {
            // A moment to enjoy the amount, then a tap anywhere takes it.
            if (!eggAmountSeen) {
                eggAmountSeen = true;
                nextEggTapAt = now + hand.randomBetween(700, 1500);
                return true;
            }
            const Size win = Director::getInstance()->getWinSize();
            hand.tap(Vec2(0.5f * win.width, 0.75f * win.height));
            ++eggsOpened;
            eggAmountSeen = false;
            nextEggTapAt = now + hand.randomBetween(500, 1000);
        }
        return true;
    }
    TaskLayer* layer = scene->getTaskLayer();
    MenuItemSprite* button = layer ? layer->getEggButton() : nullptr;
    if (!button || !button->isEnabled() || GameData::shareData()->eggCount <= 0) {
        eggPlanAt = 0;
        return false;
    }
    // A player notices the egg a few seconds after it lands.
    if (eggPlanAt == 0) eggPlanAt = now + hand.randomBetween(2000, 8000);
    if (now < eggPlanAt) return false;
    eggPlanAt = 0;
    hand.tap(BotHand::worldPositionOf(button));
    nextEggTapAt = now + hand.randomBetween(800, 1500);
    return true;
}

bool TaskPlanner::playOpenEggGame(GameScene* scene, const Node* prompt, int64_t now) {
    const GoldenEggsLayer* game = GoldenEggsLayer::getOpenLayer();
    if (!game) return false;
    // A box shown after the game opened lies in front of it and is dismissed first.
    if (prompt) {
        const bool inFront = prompt->getLocalZOrder() != game->getLocalZOrder()
                                 ? prompt->getLocalZOrder() > game->getLocalZOrder()
                                 : prompt->getOrderOfArrival() > game->getOrderOfArrival();
        if (inFront) return false;
    }
    playEggs(scene, now);
    return true;
}

bool TaskPlanner::peekAtTask(GameScene* scene, int64_t now) {
    TaskLayer* layer = scene->getTaskLayer();
    if (!layer) return false;
    TaskPanel* card = layer->getTaskPanel();
    MenuItemSprite* button = layer->getTaskButton();
    if (!card || !button) return false;
    if (cardOpenedByBot) {
        if (!card->isVisible()) {
            cardOpenedByBot = false;
            return false;
        }
        if (now < cardPlanAt) return false;
        // Read: close the card again.
        hand.tap(BotHand::worldPositionOf(button));
        cardOpenedByBot = false;
        return true;
    }
    // The marker pulses for a new task: look at it once the bot gets round to it.
    if (card->isVisible() || !layer->getTaskMarker()->isVisible()) {
        cardPlanAt = 0;
        return false;
    }
    if (cardPlanAt == 0) cardPlanAt = now + hand.randomBetween(1500, 5000);
    if (now < cardPlanAt) return false;
    hand.tap(BotHand::worldPositionOf(button));
    ++cardPeeks;
    cardOpenedByBot = true;
    cardPlanAt = now + hand.randomBetween(2500, 4500);
    return true;
}

void TaskPlanner::readTask(GameScene* scene) {
    TaskLayer* layer = scene->getTaskLayer();
    TaskPanel* card = layer ? layer->getTaskPanel() : nullptr;
    const GameTask* task = card ? card->getTask() : nullptr;
    if (!task) {
        setTask(-1, false);
        return;
    }
    setTask(task->getTaskIndex() == GameTask::KIND_ONE_BIRD ? task->getRequiredType() : -1,
            task->getTaskIndex() == GameTask::KIND_ANY_BIRDS);
}

void TaskPlanner::setTask(int birdKind, bool anyBirds) {
    taskBirdKind = birdKind;
    huntingAnyBirds = anyBirds;
}

float TaskPlanner::weightOf(int birdKind) const {
    // The golden bird throws an egg: worth chasing whatever the task.
    if (birdKind == GOLDEN_EGG_KIND && taskBirdKind != GOLDEN_EGG_KIND) return GOLDEN_BIRD_WEIGHT;
    if (taskBirdKind >= 0) return birdKind == taskBirdKind ? TASK_BIRD_WEIGHT : 1.0f;
    // Any bird counts: the cheap ones, which nets catch most often, beat the valuable ones.
    if (huntingAnyBirds) return 8.0f / (4.0f + static_cast<float>(valueOf(birdKind)));
    return 1.0f;
}

int TaskPlanner::betLevelFor(int weaponKind, uint32_t gold) const {
    if (taskBirdKind < 0 || weaponKind == GameBottomLayer::SUPER_KIND) return 0;
    // Easy birds are caught at any bet.
    if (BIRD_KINDS[static_cast<size_t>(taskBirdKind)].value < 4) return 0;
    int level = 4;
    while (level > 0 && static_cast<uint32_t>(WeaponTable::cost(weaponKind, level)) * 60u > gold) --level;
    return level;
}

}  // namespace platform
