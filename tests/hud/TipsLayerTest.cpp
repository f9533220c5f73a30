/*
 * Opens tips at points spread over the screen and checks the resulting geometry: the bubble's
 * side, its bounds, the arrow's head and the text's fit. The expected sides come from a table, and
 * one layer serves all its rows, so a flip left over from the previous tip would show up in the
 * next.
 */
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "hud/TipsLayer.h"
#include "tests/hud/HudFixture.h"

#include <cmath>
#include <string>

namespace {

using namespace engine;

class TipsLayerTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Has to follow the base SetUp, which sets the search path this sheet is looked up on.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/help_scene.plist");
    }
};

// Where the bubble opens for a point: toward the middle of the screen where it has room there
// (right of a point on the left, above a point in the lower half), else the other way; never
// off the screen, the arrow's head at the point, the text inside its box.
struct Placement {
    const char* where = nullptr;
    Vec2 point;
    bool towardRight = false, upward = false;
};

// For example, (865, 25) is right of the middle and low, so its bubble opens left and up; (568,
// 298) is also in the lower half but lacks room above, so it opens down.
const Placement placements[] = {
    {"top left (level panel)", {213, 600}, true, false},
    {"top right (camera)", {932, 600}, false, false},
    {"left, low (egg button)", {78, 250}, true, true},
    {"bottom left (gold button)", {83, 42}, true, true},
    {"bottom right (power bar)", {865, 25}, false, true},
    {"right, low (last prop): no room above, so below", {1058, 280}, false, false},
    {"above the cannon: no room above, so below", {568, 298}, true, false},
};

TEST_F(TipsLayerTest, EveryTipOpensTowardTheMiddleStaysOnTheScreenAndPointsAtItsPlace) {
    TipsLayer* tips = TipsLayer::create();
    ASSERT_NE(tips, nullptr);
    scene->addChild(tips);
    ASSERT_GT(tips->bubbleSize.width, 0.0f);
    EXPECT_FALSE(tips->pointer->isVisible()) << "hidden until the first tip";
    const Size win = Director::getInstance()->getWinSize();

    int index = 0;
    for (const Placement& row : placements) {
        SCOPED_TRACE(row.where);
        tips->setTipString(index, row.point);
        EXPECT_TRUE(tips->pointer->isVisible());
        EXPECT_EQ(tips->label->getString(),
                  QMTextManager::getInstance()->getStringByName(("help_label_" + std::to_string(index)).c_str()));
        const Rect bubble = tips->getBubbleBox();
        EXPECT_EQ(bubble.getMidX() > row.point.x, row.towardRight);
        EXPECT_EQ(bubble.getMidY() > row.point.y, row.upward);
        EXPECT_EQ(tips->pointer->isFlippedX(), tips->bubble->isFlippedX()) << "the bubble turns with its arrow";
        // Touching a screen edge is allowed here, while the text check further down is strict and
        // wants a gap on all four sides.
        EXPECT_TRUE(bubble.getMinX() >= 0 && bubble.getMinY() >= 0 && bubble.getMaxX() <= win.width &&
                    bubble.getMaxY() <= win.height);
        const Vec2 tip = tips->getArrowTip();
        EXPECT_LT(std::fabs(tip.x - row.point.x), 40.0f);
        EXPECT_LT(std::fabs(tip.y - row.point.y), 40.0f);
        const Rect text = tips->getTextBox(), words = tips->getLabelBox();
        EXPECT_TRUE(text.getMinX() < words.getMinX() && words.getMaxX() < text.getMaxX() &&
                    text.getMinY() < words.getMinY() && words.getMaxY() < text.getMaxY());
        // Varies the text along with the place: the seven rows use indices 0, 5, 10, 15, 3, 8 and
        // 13, with no repeat.
        index = (index + 5) % 17;
    }
}

}  // namespace
