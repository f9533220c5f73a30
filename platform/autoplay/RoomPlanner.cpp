/*
 * Plays the room selection screen with at most one tap or swipe per call. The map panel is found
 * among the scene's children, the wanted card is compared with the one in front, and cards are
 * swiped until the two match and the centre is tapped. The screen log supplies both the visit
 * count that fixes the choice and the action time that spaces the touches.
 */
#include "platform/autoplay/RoomPlanner.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "menus/MapPanel.h"
#include "menus/RoomSelectLayer.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/ScreenLog.h"
#include "progression/GameData.h"

using namespace engine;

namespace platform {

namespace {

RoomSelectLayer* roomLayerOf(Scene* scene) {
    for (Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<RoomSelectLayer*>(child)) return layer;
    return nullptr;
}

}  // namespace

int RoomPlanner::mapForThisVisit(const std::vector<int32_t>& unlocked) {
    // The count changes only when a screen is logged, so repeated calls on one screen keep the
    // same map. With maps 0 and 2 open, successive choices are 0, 2, 0.
    if (visit != screens.getVisits()) {
        visit = screens.getVisits();
        std::vector<int> open;
        for (size_t each = 0; each < unlocked.size(); ++each)
            if (unlocked[each] >= 1) open.push_back(static_cast<int>(each));
        map = open.empty() ? 0 : open[static_cast<size_t>(turn++) % open.size()];
        mapsChosen += (mapsChosen.empty() ? "" : " ") + std::to_string(map);
    }
    return map;
}

void RoomPlanner::play(Scene* scene, int64_t now) {
    if (now < screens.getActionAt()) return;
    auto* layer = roomLayerOf(scene);
    MapPanel* panel = layer ? layer->getMapPanel() : nullptr;
    if (!panel || panel->isMoving()) return;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(0.5f * win.width, 0.5f * win.height);
    const GameData* record = GameData::shareData();
    // Only indices below LAST_CARD can be wanted.
    const std::vector<int32_t> unlocked(record->mapUnlocked.begin(), record->mapUnlocked.begin() + MapPanel::LAST_CARD);
    const int wanted = mapForThisVisit(unlocked);
    const int current = panel->getCurrentIndex();
    if (current == wanted) {
        hand.tap(centre);
        screens.setActionAt(now + hand.randomBetween(2000, 3000));
        return;
    }
    // A swipe to the left shows the next card, to the right the one before.
    const float way = current < wanted ? -1.0f : 1.0f;
    hand.drag(centre - Vec2(way * 120.0f, 0.0f), centre + Vec2(way * 120.0f, 0.0f), 12);
    screens.setActionAt(now + hand.randomBetween(900, 1300));
}

}  // namespace platform
