/*
 * Drives the achievement check through GameData::dataChanged and watches the banners it puts on
 * the running scene. A test sets gold or level on a fresh record, calls the check, then steps the
 * engine's time and looks at which banners stand there, where, and with what texts. The fixture
 * supplies the resources, the language and the empty scene the banners are added to. The last test
 * puts a message box in front first, so the achievements are earned at once but their banners and
 * sounds come only after it has closed.
 */
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "widgets/PromptLayer.h"
#include "progression/GameData.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Banners over a running scene, with the generated sheets, font and string lists.
class AchievementBannerTest : public testsupport::EngineTest {
protected:
    // The old search paths are saved before they are replaced, and the new ones must be in place
    // before the sheet is loaded by its relative name. English is forced so that the texts don't
    // depend on the machine's language.
    void SetUp() override {
        EngineTest::SetUp();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
        engine::Application::getInstance()->setLanguageOverride("en");
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/achieve_scene.plist"));
        scene = runEmptyScene();
    }
    // FileUtils is shared by the whole process, so the saved paths go back, or later tests would
    // search this fixture's folder.
    void TearDown() override {
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }
    // Banners are recognised as the scene's direct sprite children at z-order 20. They come in the
    // order of the scene's children, which the waiting test relies on to compare titles.
    std::vector<engine::Sprite*> banners() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && child->getLocalZOrder() == 20)
                found.push_back(sprite);
        }
        return found;
    }

    // As a member it is made before SetUp runs and destroyed after TearDown, so it spans the whole
    // test.
    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
    engine::Scene* scene = nullptr;
};

TEST_F(AchievementBannerTest, SlidesUpShowsItsTextsAndRemovesItselfAfterFourPointFourSeconds) {
    GameData record;
    // Enough for achievement 3 alone; the tests below use 10001 to earn 4 as well.
    record.gold = 1001u;
    record.dataChanged();
    ASSERT_EQ(banners().size(), 1u);
    engine::Sprite* banner = banners()[0];
    const float w = banner->getContentSize().width;
    const float h = banner->getContentSize().height;
    EXPECT_EQ(banner->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    // With the anchor at the middle of its top edge, y -20 puts the whole banner below the screen,
    // ready to slide up.
    EXPECT_EQ(banner->getPosition(), engine::Vec2(568.0f, -20.0f));

    auto* title = dynamic_cast<engine::Label*>(banner->getChildByTag(123));
    auto* info = dynamic_cast<engine::Label*>(banner->getChildByTag(124));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(info, nullptr);
    QMTextManager* texts = QMTextManager::getInstance();
    // Rules out a missing text: if the lookup gave nothing, the comparison after it could pass on
    // two empty strings.
    EXPECT_FALSE(texts->getStringByName("achieve_3").empty());
    EXPECT_EQ(title->getString(), texts->getStringByName("achieve_3"));
    EXPECT_EQ(info->getString(), texts->getStringByName("achieve_info_3"));
    EXPECT_EQ(title->getFontSize(), 35.0f);
    EXPECT_EQ(info->getFontSize(), 20.0f);
    EXPECT_EQ(title->getTextColor(), engine::Color4B(95, 37, 18, 255));
    EXPECT_EQ(info->getTextColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
    EXPECT_EQ(info->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
    // The places scale with the banner from a layout 512 wide and 102 high: at that size the title
    // starts at x 80 and the info ends at x 472, 40 short of the right edge.
    EXPECT_FLOAT_EQ(title->getPositionX(), 80 * w / 512);
    EXPECT_FLOAT_EQ(title->getPositionY(), 60 * h / 102);
    EXPECT_FLOAT_EQ(info->getPositionX(), w - 40 * w / 512);
    EXPECT_FLOAT_EQ(info->getPositionY(), 25 * h / 102);

    stepSeconds(1.2);
    EXPECT_NEAR(banner->getPositionY(), 180.0f, 1e-3);
    // 3.2 s in, the banner still rests at the height it had reached by 1.2 s.
    stepSeconds(2.0);
    EXPECT_NEAR(banner->getPositionY(), 180.0f, 1e-3);
    // Brackets the end: the banner is still there at 4.3 s and gone at 4.44 s.
    stepSeconds(1.1);
    ASSERT_EQ(banners().size(), 1u);
    stepSeconds(0.14);
    EXPECT_TRUE(banners().empty());
}

TEST_F(AchievementBannerTest, SeveralAchievementsInOneCheckOverlap) {
    GameData record;
    record.gold = 10001u;
    record.level = 2;
    record.dataChanged();
    EXPECT_EQ(banners().size(), 3u);  // 3, 4 and 6
    // A second check with the same record adds nothing, since an achievement already earned is not
    // shown again.
    record.dataChanged();
    EXPECT_EQ(banners().size(), 3u);
    stepSeconds(4.5);
    EXPECT_TRUE(banners().empty());
}

// A banner earned while a message box is up waits until the box has closed, then plays its
// sound and slides up; banners that waited together keep their order.
TEST_F(AchievementBannerTest, ABannerWaitsUntilTheMessageInFrontOfItHasClosed) {
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/prompt_scene.plist"));
    ASSERT_NE(PromptLayer::showPrompt("Day 1: 100 gold", PROMPT_TOUCH_CLOSE, 0.2f), nullptr);
    engine::AudioEngine::getInstance()->setRecording(true);
    // Cleared once the box is up, so only requests made from here on are counted.
    engine::AudioEngine::getInstance()->clearRequests();
    GameData record;
    record.gold = 10001u;
    record.dataChanged();
    EXPECT_TRUE(record.achievements[3] && record.achievements[4]) << "earned at once";
    // Well within the 4.4 s a banner lasts, so one that had not waited would still be on the scene
    // and be caught.
    stepSeconds(3.0);
    EXPECT_TRUE(banners().empty());
    auto achievementSounds = [] {
        int n = 0;
        for (const engine::AudioRequest& r : engine::AudioEngine::getInstance()->getRequests())
            n += r.kind == engine::AudioRequest::Kind::PlayEffect && r.path == "sound/effect_achievement.wav";
        return n;
    };
    EXPECT_EQ(achievementSounds(), 0);
    tap(100.0f, 100.0f);  // closes the message
    stepSeconds(0.4);
    EXPECT_TRUE(banners().empty()) << "still closing";
    // 0.6 s after the tap the box is gone, and the banners have come without another call to
    // dataChanged.
    stepSeconds(0.2);
    EXPECT_EQ(scene->getChildByTag(PromptLayer::PROMPT_TAG), nullptr);
    const std::vector<engine::Sprite*> shown = banners();
    ASSERT_EQ(shown.size(), 2u);
    auto title = [](engine::Sprite* banner) {
        return dynamic_cast<engine::Label*>(banner->getChildByTag(GameData::BANNER_TITLE_TAG))->getString();
    };
    QMTextManager* texts = QMTextManager::getInstance();
    EXPECT_EQ(title(shown[0]), texts->getStringByName("achieve_3"));
    EXPECT_EQ(title(shown[1]), texts->getStringByName("achieve_4"));
    // One sound for each banner, played when it appears rather than when it was earned.
    EXPECT_EQ(achievementSounds(), 2);
    engine::AudioEngine::getInstance()->setRecording(false);
}

}  // namespace
