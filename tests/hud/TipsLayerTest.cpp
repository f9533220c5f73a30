/*
 * Checks where a tips layer puts its pointer, bubble and label, and which text it shows, for tips
 * 0 to 16. One layer is reused for the whole table at a fixed point, so a flip or anchor left over
 * from the row before shows up as a mismatch. The help sheet is loaded before the layer is
 * created. Expected offsets are given in design units and scaled by the size the bubble really
 * has.
 */
#include "ccgamelibs/QMTextManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "hud/TipsLayer.h"
#include "tests/hud/HudFixture.h"

#include <string>

namespace {

using namespace engine;

class TipsLayerTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/help_scene.plist");
    }
};

// Placement of every tip in bubble design units (339 x 244): the shift of the point, the
// bubble's place in the pointer, the pointer's anchor and the mirroring.
struct Placement {
    int index;
    bool mirroredX;
    float shiftX, bubbleX;
    bool below;  // pointer mirrored vertically
    float anchorX, anchorY;
};

// With the bubble at its design size, tip 0 for the point (400, 300) puts the pointer at (430,
// 270) and the bubble at (355, 150); tip 13 gives (370, 330) and (-84, 223).
const Placement placements[] = {
    {0, true, 30, 355, false, 0, 1},    {1, true, 30, 355, false, 0, 1},    {2, true, 0, 355, false, 0.5f, 1},
    {3, false, -30, -84, false, 1, 1},  {4, false, -30, -84, false, 1, 1},  {5, false, -30, -84, false, 1, 1},
    {6, false, -30, -84, false, 1, 1},  {7, false, -30, -84, false, 1, 1},  {8, false, -30, -84, false, 1, 1},
    {9, false, -30, -84, false, 1, 1},  {10, true, 30, 355, true, 0, 0},    {11, true, 30, 355, true, 0, 0},
    {12, true, 30, 355, true, 0, 0},    {13, false, -30, -84, true, 1, 0},  {14, true, 30, 355, true, 0, 0},
    {15, true, 30, 355, true, 0, 0},    {16, false, -30, -84, true, 1, 0},
};

TEST_F(TipsLayerTest, EveryTipIsPlacedByItsRow) {
    TipsLayer* tips = TipsLayer::create();
    ASSERT_NE(tips, nullptr);
    scene->addChild(tips);
    const Size bubble = tips->bubbleSize;
    ASSERT_GT(bubble.width, 0.0f);
    // The axes scale separately. The width is checked first because a bubble without width would
    // reduce the horizontal offsets to zero and hide mistakes in them.
    const float sx = bubble.width / 339.0f, sy = bubble.height / 244.0f;
    EXPECT_FALSE(tips->pointer->isVisible()) << "hidden until the first tip";

    const Vec2 point{400, 300};
    for (const Placement& row : placements) {
        SCOPED_TRACE("tip " + std::to_string(row.index));
        tips->setTipString(row.index, point);
        EXPECT_TRUE(tips->pointer->isVisible());
        EXPECT_EQ(tips->label->getString(),
                  QMTextManager::getInstance()->getStringByName(("help_label_" + std::to_string(row.index)).c_str()));
        // The comparison above would also pass if both sides were empty, so a missing text needs
        // this check of its own.
        EXPECT_FALSE(tips->label->getString().empty());
        EXPECT_EQ(tips->pointer->isFlippedX(), row.mirroredX);
        EXPECT_EQ(tips->bubble->isFlippedX(), row.mirroredX);
        EXPECT_EQ(tips->pointer->isFlippedY(), row.below);
        EXPECT_FLOAT_EQ(tips->pointer->getPositionX(), point.x + row.shiftX * sx);
        EXPECT_FLOAT_EQ(tips->pointer->getPositionY(), point.y + (row.below ? 30.0f : -30.0f) * sy);
        EXPECT_EQ(tips->pointer->getAnchorPoint(), Vec2(row.anchorX, row.anchorY));
        EXPECT_FLOAT_EQ(tips->bubble->getPositionX(), row.bubbleX * sx);
        EXPECT_FLOAT_EQ(tips->bubble->getPositionY(), (row.below ? 223.0f : 150.0f) * sy);
        EXPECT_FLOAT_EQ(tips->label->getPositionX(), (row.mirroredX ? 130.0f : 196.0f) * sx);
        EXPECT_FLOAT_EQ(tips->label->getPositionY(), 60.0f * sy);
        EXPECT_EQ(tips->bubble->getLocalZOrder(), row.below ? 1 : -1);
    }
}

}  // namespace
