/*
 * Runs sprite animations in fixed time steps and checks which frame the sprite displays after each
 * step. The fixture cuts one strip into four frames and gives the sprite the last of them, which
 * no test animates, so a restored or untouched sprite can be told from a playing one. Tests run an
 * action, advance time with stepFrames and read the displayed frame's index back through shown.
 */
#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/app/Director.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/EngineHarness.h"

#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

class AnimateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Texture2D* texture = TextureCache::getInstance()->addImage(solidImage(40, 10, WHITE), "strip");
        for (int i = 0; i < 4; ++i) {
            // Cell i covers x from 10i to 10i + 10, so frame 2 spans 20 to 30 of the 40 pixel
            // strip. The cells are all white: frames are told apart by identity, not by colour.
            frames.push_back(SpriteFrame::createWithTexture(texture, Rect(i * 10.0f, 0, 10, 10)));
            // The fixture holds its own reference to each frame because the tests use the raw
            // pointers until TearDown, which gives each reference back once.
            frames.back()->retain();
        }
        sprite = Sprite::createWithSpriteFrame(frames[3]);
        Scene* scene = Scene::create();
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        for (SpriteFrame* f : frames) f->release();
        EngineTest::TearDown();
    }

    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) return static_cast<int>(i);
        }
        // No frame of the strip is displayed. The value matches no index, so a comparison with an
        // expected frame fails.
        return -1;
    }

    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayAndTheLastStays) {
    Animation* animation = Animation::createWithSpriteFrames({frames[0], frames[1], frames[2]}, 0.1f);
    sprite->runAction(Animate::create(animation));
    std::vector<int> seen;
    for (int i = 0; i < 20; ++i) {
        stepFrames(1);
        seen.push_back(shown());
    }
    // 0.02 s frames: frame 0 until 0.1 s, frame 1 until 0.2 s, then frame 2, kept at the end.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    Animation* animation = Animation::createWithSpriteFrames({frames[0], frames[1]}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    stepFrames(2);
    EXPECT_EQ(shown(), 0);
    // 17 steps make 0.34 s, well past the 0.2 s animation, so the frame from before the action
    // must be back.
    stepFrames(15);
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, LoopsUnequalDelaysAndReverse) {
    Animation* animation = Animation::create();
    animation->addSpriteFrame(frames[0], 1);
    animation->addSpriteFrame(frames[1], 3);
    animation->setDelayPerUnit(0.05f);
    animation->setLoops(2);
    Animate* animate = Animate::create(animation);
    // Delays count in units: (1 + 3) units of 0.05 s make 0.2 s a loop, and two loops 0.4 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);
    std::vector<int> seen;
    for (int i = 0; i < 20; ++i) {
        stepFrames(1);
        seen.push_back(shown());
    }
    // The second loop starts exactly at 0.2 s.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));

    // The 20 steps above used up the full 0.4 s, so the first action is over. Reversed, frame 1
    // shows until 0.1 s; the sixth step, at 0.12 s, is in frame 0.
    sprite->runAction(Animate::create(Animation::createWithSpriteFrames({frames[0], frames[1]}, 0.1f))->reverse());
    stepFrames(1);
    EXPECT_EQ(shown(), 1);
    stepFrames(5);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, ForeverKeepsCyclingAndTheCacheSharesByName) {
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames({frames[0], frames[1]}, 0.1f),
                                                "blink");
    Animation* shared = AnimationCache::getInstance()->getAnimation("blink");
    ASSERT_TRUE(shared);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("other"), nullptr);
    sprite->runAction(RepeatForever::create(Animate::create(shared)));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Five steps are 0.1 s, one frame's delay, so each sample lands just as the frame changes:
        // 1 at 0.1 s, 0 at 0.2 s when the cycle restarts.
        stepFrames(5);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0}));
}

}  // namespace
