/*
 * Checks how animations are built from sprite-sheet frames and from whole numbered picture files.
 * The fixture points the file search at the test resources, so relative names resolve there, and
 * restores the earlier paths afterwards. Frames and textures are compared by pointer with what the
 * shared caches hold, so an equal copy would not pass.
 */
#include "ccgamelibs/QMAnimationManager.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QMAnimationManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // FileUtils is a singleton that other tests use too, so its paths are put back in
        // TearDown.
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }
    std::vector<std::string> savedSearchPaths;
};

TEST_F(QMAnimationManagerTest, FramesFromTheCacheByNameAndByFirstFrame) {
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/menu.plist"));
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Both calls must give wing_0 and then wing_1. The second is passed wing_1.png and still
    // starts at 0, so the number in the given name does not choose the first frame.
    for (engine::Animation* animation : {QMAnimationManager::getAnimationByName("wing", 2, 0.1f),
                                         QMAnimationManager::getAnimationByFirstFrameName("wing_1.png", 2, 0.1f)}) {
        ASSERT_EQ(animation->getFrames().size(), 2u);
        EXPECT_EQ(animation->getFrames()[0].spriteFrame, cache->getSpriteFrameByName("wing_0.png"));
        EXPECT_EQ(animation->getFrames()[1].spriteFrame, cache->getSpriteFrameByName("wing_1.png"));
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
        EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
        EXPECT_EQ(animation->getLoops(), 1u);
    }
}

TEST_F(QMAnimationManagerTest, FramesFromWholePictureFiles) {
    // The three field backgrounds are whole numbered pictures: imgs/game_bg_0.png .. _2.png.
    engine::Animation* animation = QMAnimationManager::getAnimationByNameFromPic("imgs/game_bg", 3, 0.5f);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::Texture2D* texture =
            engine::TextureCache::getInstance()->addImage("imgs/game_bg_" + std::to_string(i) + ".png");
        EXPECT_EQ(animation->getFrames()[i].spriteFrame->getTexture(), texture) << i;
    }
    // Three frames of 0.5 seconds each.
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
}

}  // namespace
