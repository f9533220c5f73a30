/*
 * Runs the button, dialog and interstitial ads from a JSON document to what the player sees and
 * taps. A test applies a document, puts pictures in the ad folder, lets a manager pick an ad, and
 * then reads the node in the scene or the recorded bridge calls. Button ads need
 * checkAdReadyStatus after pictures land, since it refreshes readiness and the nodes on screen.
 * Dialog and interstitial rotation lives in UserDefault, so those tests flush a chosen index,
 * restart the library objects and apply the document again.
 */
#include "ccgamelibs/QMBtnAdNode.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/app/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/ccgamelibs/ConfigFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::EngineHarness;

// Collects the first argument of the recorded openWebUrl calls, oldest first. The list keeps
// growing within a test, so later checks look at back() or at the total size.
std::vector<std::string> openedLinks() {
    std::vector<std::string> links;
    for (const auto& call : EngineHarness::bridgeCallsTo("openWebUrl"))
        links.push_back(std::get<std::string>(call.args.at(0)));
    return links;
}

// Holds the scene that the ad nodes are added to. That scene outlives restartApp, so nodes and
// pictures from an earlier "run" stay around unless a test removes them.
class QMHouseAdsTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
        // The signatures must match the calls the ads make: one string for a link, two strings and
        // a boolean for a dialog.
        EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "openWebUrl", "(Ljava/lang/String;)V");
        EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "showWebDialog",
                                           "(Ljava/lang/String;Ljava/lang/String;Z)V");
        scene = runEmptyScene();
    }

    // The manager is looked up on each call because restartApp releases the library objects, and a
    // kept pointer would go stale. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void apply(const std::string& document) {
        QMConfigManager* m = QMConfigManager::getInstance();
        ASSERT_TRUE(QMConfigDocument::apply(document, {m->getCommentData(), m->getShareData(), m->getUpdateData()},
                                            "2.0.0", "quillmoss")
                        .applied);
    }

    // Drops every library object and the store instance, as a new start of the app would.
    void restartApp() {
        SettingsSandbox::releaseLibrarySingletons();
        sandbox.restart();
    }

    // Button ads i = 0..count-1 with pictures "b<i>n.png" and "b<i>d.png" and links "http://ads/<i>".
    static std::string buttonAds(int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            // A comma goes before each entry but the first, so that the list stays valid JSON for
            // one ad as well as for three.
            list += std::string(i ? "," : "") + R"({"nor_ad_url": "http://h/img/b)" + n +
                    R"(n.png", "dow_ad_url": "http://h/img/b)" + n + R"(d.png", "click_url": "http://ads/)" + n + "\"}";
        }
        return R"({"channel_setting": {"in_review_version": "0.1"}, "qm_btn_ad": {"is_ad_enable": true, "ad_list": [)" +
               list + "]}}";
    }
    // The names must equal the last part of the URLs from buttonAds, because that is how a picture
    // is matched to its ad: ad 1 needs b1n.png and b1d.png. Leaving out this call is how the tests
    // make an ad unready.
    static void putButtonPictures(int i) {
        putPicture("b" + std::to_string(i) + "n.png", pngBytes(80, 60, 0, 200, 0));
        putPicture("b" + std::to_string(i) + "d.png", pngBytes(80, 60, 0, 100, 0));
    }

    // The node joins the scene before it is updated, and the explicit update draws it at once if
    // an ad is ready. The scene owns it, so the pointer is good only until the node is removed.
    QMBtnAdNode* addButtonNode(float x, float y) {
        QMBtnAdNode* node = QMBtnAdNode::create();
        node->setPosition(x, y);
        scene->addChild(node, 10);
        node->updateBtnNode();
        return node;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(QMHouseAdsTest, ButtonAdsShowTheFirstReadyAdAndAClickMovesOnToTheNextReadyOne) {
    apply(buttonAds(3));
    putButtonPictures(1);
    putButtonPictures(2);
    QMBtnAdManager* ads = QMBtnAdManager::getInstance();
    ads->checkAdReadyStatus();
    // Ad 0 has no pictures, so the start moves on to ad 1.
    EXPECT_EQ(ads->getAdIndex(), 1);

    QMBtnAdNode* menuAd = addButtonNode(136, 480);
    QMBtnAdNode* roomAd = addButtonNode(965, 64);
    EXPECT_EQ(ads->getNodeCount(), 2u);
    EXPECT_TRUE(menuAd->getIsShowing());
    EXPECT_EQ(menuAd->getShownIndex(), 1);
    ASSERT_NE(menuAd->getButton(), nullptr);
    EXPECT_FLOAT_EQ(menuAd->getButton()->getContentSize().width, 80.0f);

    // The button pulses between 1.0 and 0.8 every half second.
    stepSeconds(0.25);
    // A quarter second is the low point of the half-second pulse, and the next quarter brings it
    // back to full size. The tolerance allows for frames that don't land exactly on those moments.
    EXPECT_NEAR(menuAd->getButton()->getScale(), 0.8f, 0.02f);
    stepSeconds(0.25);
    EXPECT_NEAR(menuAd->getButton()->getScale(), 1.0f, 0.02f);

    // The click rebuilds the very button that was clicked, on both nodes.
    tap(136, 480);
    EXPECT_EQ(openedLinks(), (std::vector<std::string>{"http://ads/1"}));
    EXPECT_EQ(ads->getAdIndex(), 2);
    EXPECT_EQ(menuAd->getShownIndex(), 2);
    EXPECT_EQ(roomAd->getShownIndex(), 2);
    EXPECT_TRUE(roomAd->getIsShowing());

    // Ad 0's pictures are missing: the rotation stays on ad 2 until they arrive.
    tap(136, 480);
    // Ad 1 is ready as well, yet the index stays at 2: the click looks at the ad after 2, which
    // wraps to 0, and does not search on past it.
    EXPECT_EQ(openedLinks().back(), "http://ads/2");
    EXPECT_EQ(ads->getAdIndex(), 2);
    putButtonPictures(0);
    // No checkAdReadyStatus is called after the new pictures, so the click itself has to notice
    // them. It opens the link of the ad on show, 2, and only then moves to 0, on both nodes.
    tap(965, 64);
    EXPECT_EQ(openedLinks().back(), "http://ads/2");
    EXPECT_EQ(ads->getAdIndex(), 0);
    EXPECT_EQ(menuAd->getShownIndex(), 0);
    // The clicked button was replaced during its own click. Running frames afterwards gives a
    // leftover use of the old button the chance to show up.
    stepFrames(2);

    // A node that leaves its scene is no longer redrawn.
    roomAd->removeFromParent();
    EXPECT_EQ(ads->getNodeCount(), 1u);
}

// Transfers finish in any order; whichever lands first, the run starts at the first ad of the
// list, every ad whose pictures landed is ready, and a click's rotation is not undone later.
TEST_F(QMHouseAdsTest, ButtonAdsStartAtTheFirstAdWhateverOrderThePicturesLandIn) {
    for (bool laterAdFirst : {true, false}) {
        SCOPED_TRACE(laterAdFirst ? "ad 1's pictures first" : "ad 0's pictures first");
        restartApp();
        // Pictures survive a restart, so without this the second round would begin with all three
        // ads ready.
        std::filesystem::remove_all(QMConfigUtils::getAdImageFolder());
        apply(buttonAds(3));
        QMBtnAdManager* ads = QMBtnAdManager::getInstance();
        QMBtnAdNode* node = addButtonNode(568, 589);
        for (int ad : laterAdFirst ? std::vector<int>{1, 0} : std::vector<int>{0, 1}) {
            putButtonPictures(ad);
            // With ad 1 first, the start must move back from 1 to 0 once ad 0 lands, as no click
            // has happened yet. The node was added before any picture existed and gets no update
            // call of its own, so this check must also redraw it.
            ads->checkAdReadyStatus();  // as after each saved picture
        }
        EXPECT_EQ(ads->getAdIndex(), 0);
        EXPECT_EQ(node->getShownIndex(), 0);
        EXPECT_TRUE(ads->getBtnAdDataByIndex(0)->getIsAdReady());

        tap(568, 589);
        ASSERT_EQ(ads->getAdIndex(), 1);
        putButtonPictures(2);
        ads->checkAdReadyStatus();
        // Ad 0 is still ready here. A check that returned to the first ready ad after a click
        // would give 0 instead of 1.
        EXPECT_EQ(ads->getAdIndex(), 1) << "a picture that lands after a click moved the rotation";
        // The scene is kept for the next round, where a node left behind would lie under the new
        // one and its tap.
        node->removeFromParent();
    }
}

TEST_F(QMHouseAdsTest, AButtonAdStaysWhenThereIsNoOtherOne) {
    apply(buttonAds(1));
    putButtonPictures(0);
    QMBtnAdManager::getInstance()->checkAdReadyStatus();
    QMBtnAdNode* node = addButtonNode(568, 589);
    ASSERT_TRUE(node->getIsShowing());
    tap(568, 589);
    // With one ad the next index wraps to 0 again. The second tap shows that the button still
    // works after the first.
    tap(568, 589);
    EXPECT_EQ(openedLinks(), (std::vector<std::string>{"http://ads/0", "http://ads/0"}));
    EXPECT_EQ(node->getShownIndex(), 0);
    EXPECT_TRUE(node->getIsShowing());
}

TEST_F(QMHouseAdsTest, AButtonNodeStaysEmptyWithoutAShowableAd) {
    QMBtnAdNode* node = addButtonNode(568, 589);
    EXPECT_EQ(node->getChildrenCount(), 0u) << "no document: ads are off";
    // -1 stands for no ad shown, as 0 would be a real index.
    EXPECT_EQ(node->getShownIndex(), -1);

    apply(buttonAds(2));
    QMBtnAdManager::getInstance()->checkAdReadyStatus();
    node->updateBtnNode();
    EXPECT_FALSE(node->getIsShowing()) << "no picture on disk";
    EXPECT_EQ(node->getChildrenCount(), 0u);

    // A file that is there but is no picture: ready by the rule, yet nothing can be drawn.
    putPicture("b0n.png", "<html>not a picture</html>");
    putPicture("b0d.png", "<html>not a picture</html>");
    QMBtnAdManager::getInstance()->checkAdReadyStatus();
    // Ready means only that both files exist, so the node must cope with a picture that fails to
    // load and stay without a button.
    EXPECT_TRUE(QMBtnAdManager::getInstance()->getBtnAdDataByIndex(0)->getIsAdReady());
    EXPECT_FALSE(node->getIsShowing());
    EXPECT_EQ(node->getButton(), nullptr);
    tap(568, 589);
    EXPECT_TRUE(openedLinks().empty());
}

TEST_F(QMHouseAdsTest, DialogAdsRotateAcrossRuns) {
    const std::string two = R"({"channel_setting": {"in_review_version": "0.1"}, "qm_dialog_ad": {"is_ad_enable": true,
        "ad_list": [{"ad_msg": "First", "ad_url": "http://ads/d0"}, {"ad_msg": "Second", "ad_url": "http://ads/d1"}]}})";
    // 5 is out of range for two ads and wraps to 5 % 2 = 1, so "Second" comes first and the index
    // then moves on to 0.
    engine::UserDefault::getInstance()->setIntegerForKey(data_dialog_ad_index, 5);
    // restartApp drops the store instance, so the value has to be on disk before that.
    ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    restartApp();
    apply(two);
    QMDialogAdManager* dialogs = QMDialogAdManager::getInstance();
    dialogs->setIsOnlyShowOneTime(true);
    EXPECT_TRUE(dialogs->showQMDialogAd());
    EXPECT_FALSE(dialogs->showQMDialogAd()) << "one per run";
    auto shown = EngineHarness::bridgeCallsTo("showWebDialog");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::get<std::string>(shown[0].args[0]), "Second");
    EXPECT_EQ(std::get<std::string>(shown[0].args[1]), "http://ads/d1");
    EXPECT_FALSE(std::get<bool>(shown[0].args[2]));
    EXPECT_EQ(dialogs->getAdIndex(), 0);

    restartApp();
    apply(two);
    EXPECT_TRUE(QMDialogAdManager::getInstance()->showQMDialogAd());
    // The one-time flag belonged to the manager released by the restart. The new one starts
    // without it and may show twice, taking ads 0 and 1 in turn.
    EXPECT_TRUE(QMDialogAdManager::getInstance()->showQMDialogAd()) << "without the one-time flag";
    shown = EngineHarness::bridgeCallsTo("showWebDialog");
    // The bridge record carries on across the restart: one dialog from the first run and two from
    // this one.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::get<std::string>(shown[1].args[0]), "First");
    EXPECT_EQ(std::get<std::string>(shown[2].args[0]), "Second");

    // A stored index below zero still lands on an ad.
    engine::UserDefault::getInstance()->setIntegerForKey(data_dialog_ad_index, -3);
    ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    restartApp();
    apply(two);
    EXPECT_TRUE(QMDialogAdManager::getInstance()->showQMDialogAd());
    // In C++ -3 % 2 is -1, which is no valid index. Counted upward into the range 0 to 1 it is 1,
    // hence "Second", and the index stored next is 0.
    EXPECT_EQ(std::get<std::string>(EngineHarness::bridgeCallsTo("showWebDialog").back().args[0]), "Second");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(data_dialog_ad_index), 0);
}

TEST_F(QMHouseAdsTest, InterstitialsSkipUnreadyAdsAndRotateAcrossRuns) {
    const std::string three = R"({"channel_setting": {"in_review_version": "0.1"}, "qm_insterstitial_ad": {
        "is_ad_enable": true, "ad_list": [{"ad_img_url": "http://h/i0.png", "click_url": "http://ads/i0"},
        {"ad_img_url": "http://h/i1.png", "click_url": "http://ads/i1"},
        {"ad_img_url": "http://h/i2.png", "click_url": "http://ads/i2"}]}})";
    engine::UserDefault::getInstance()->setIntegerForKey(data_intes_ad_index, 1);
    ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    restartApp();
    apply(three);
    QMInterstitialManager* inter = QMInterstitialManager::getInstance();
    EXPECT_FALSE(inter->showQMInterstitial()) << "no picture yet";
    // A failed attempt must not use up a turn, so the index stays where it was.
    EXPECT_EQ(inter->getAdIndex(), 1);
    putPicture("i2.png", pngBytes(200, 100));
    inter->setIsOnlyShowOneTime(true);
    // The search starts at 1, finds no picture there and goes on to 2. The next index is (2 + 1) %
    // 3 = 0, and it is stored at once for the following run.
    EXPECT_TRUE(inter->showQMInterstitial());
    EXPECT_FALSE(inter->showQMInterstitial()) << "one per run";
    EXPECT_EQ(inter->getAdIndex(), 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(data_intes_ad_index), 0);
    size_t shownNodes = 0;
    for (engine::Node* child : scene->getChildren()) {
        // The scene can hold other children, so the cast picks out the interstitials. Exactly one
        // is expected, since the second call was refused.
        if (auto* ad = dynamic_cast<QMInterstitialNode*>(child)) {
            ++shownNodes;
            EXPECT_EQ(ad->getClickUrl(), "http://ads/i2");
            EXPECT_EQ(ad->getLocalZOrder(), QMInterstitialManager::INTERSTITIAL_Z_ORDER);
        }
    }
    EXPECT_EQ(shownNodes, 1u);

    // The next run starts at ad 0, which now has its picture too.
    restartApp();
    putPicture("i0.png", pngBytes(200, 100));
    apply(three);
    EXPECT_TRUE(QMInterstitialManager::getInstance()->showQMInterstitial());
    // The index moves to 1 although that ad has no picture. Unready ads are skipped when showing,
    // not when the next index is stored, unlike the button ads, which wait for the next one.
    EXPECT_EQ(QMInterstitialManager::getInstance()->getAdIndex(), 1);
}

TEST_F(QMHouseAdsTest, TheInterstitialSwallowsTouchesAndOpensItsLinkOnlyFromThePicture) {
    putPicture("full.png", pngBytes(200, 100));
    int touchesBelow = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // Counts the touches that get past the interstitial: none while it is up, one after it has
    // gone.
    below->onTouchBegan = [&touchesBelow](engine::Touch*, engine::Event*) {
        ++touchesBelow;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 10);

    auto show = [this](const std::string& link) {
        QMInterstitialNode* ad =
            QMInterstitialNode::createWithArguments(QMConfigUtils::getAdImageFolder() + "full.png", link);
        EXPECT_NE(ad, nullptr);
        scene->addChild(ad, 99);
        return ad;
    };
    QMInterstitialNode* ad = show("http://ads/full");
    ASSERT_NE(ad, nullptr);
    // Height 0.8 of the window, centred: 1024 x 512 from (56, 64).
    engine::Rect box = ad->getPicture()->getBoundingBox();
    // The window is 1136 x 640, so the height is 0.8 * 640 = 512. The 200 x 100 picture keeps its
    // shape at 1024 wide, leaving (1136 - 1024) / 2 = 56 at each side.
    EXPECT_NEAR(box.size.height, 512.0f, 0.01f);
    EXPECT_NEAR(box.size.width, 1024.0f, 0.01f);
    EXPECT_NEAR(box.origin.x, 56.0f, 0.01f);

    // x = 20 is left of the picture's edge at 56. Such a touch is swallowed, but neither closes
    // the ad nor opens the link.
    tap(20, 20);  // the veil
    EXPECT_NE(ad->getParent(), nullptr);
    EXPECT_TRUE(openedLinks().empty());
    EXPECT_EQ(touchesBelow, 0);

    tap(400, 300);  // the picture
    EXPECT_EQ(openedLinks(), (std::vector<std::string>{"http://ads/full"}));
    // The tap closes the ad, so the old pointer may no longer be used. The scene's children are
    // searched instead, after a frame for the removal to finish.
    stepFrames(1);
    for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<QMInterstitialNode*>(child), nullptr);

    show("http://ads/full");
    // (1080, 576) is the picture's far corner, 56 + 1024 and 64 + 512. The mark overlaps the
    // picture there and must win, so the number of opened links stays at 1.
    tap(1080, 576);  // the close mark on the picture's corner
    stepFrames(1);
    EXPECT_EQ(openedLinks().size(), 1u);
    for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<QMInterstitialNode*>(child), nullptr);
    tap(20, 20);
    EXPECT_EQ(touchesBelow, 1) << "with the interstitial gone touches reach the screen again";

    // The back key's way out: closes the one shown, without its link.
    EXPECT_FALSE(QMInterstitialNode::closeShown());
    show("http://ads/full");
    // The result tells the caller whether an interstitial was there to close; with none on screen
    // it is false.
    EXPECT_TRUE(QMInterstitialNode::closeShown());
    stepFrames(1);
    for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<QMInterstitialNode*>(child), nullptr);
    EXPECT_EQ(openedLinks().size(), 1u);

    EXPECT_EQ(QMInterstitialNode::createWithArguments(QMConfigUtils::getAdImageFolder() + "missing.png", "x"), nullptr);
    // This file exists but cannot be decoded, so creation must fail on loading the picture and not
    // just on a missing path.
    putPicture("broken.png", "GIF89a");
    EXPECT_EQ(QMInterstitialNode::createWithArguments(QMConfigUtils::getAdImageFolder() + "broken.png", "x"), nullptr);
}

}  // namespace
