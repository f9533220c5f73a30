/*
 * Installs DesktopBridge over a running engine scene and checks what the game's platform calls
 * then do: toasts, dialogs, links handed to a browser, a house interstitial and saved screenshots.
 * Toasts and dialogs are looked up as tagged children of the fixture's scene, and buttons are
 * pressed by tapping their place on the screen, so the touch path is tested as well. The bridge,
 * the engine's search paths and the environment outlive a single test, so each is put back
 * afterwards. The last fixture covers a dialog that has to move to a new scene.
 */
#include "ccgamelibs/QMConfigDocument.h"
#include "ccgamelibs/QMConfigManager.h"
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/io/FileUtils.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "widgets/PromptLayer.h"
#include "platform/DesktopBridge.h"
#include "platform/DesktopOverlay.h"
#include "platform/LinkOpener.h"
#include "platform/ScreenshotSaver.h"
#include "shell/PlatformHandler.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using platform::DesktopBridge;
using platform::DesktopOverlay;

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive this object; string literals do.
    ScopedEnv(const char* name, const std::string& value) : name(name) {
        // The old value is copied at once, because the pointer from getenv may no longer hold
        // after setenv.
        if (const char* old = std::getenv(name)) previous = old, hadValue = true;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was unset is removed again, not left as an empty one, which programs may
    // treat differently.
    ~ScopedEnv() {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

class DesktopBridgeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sandbox = std::make_unique<SettingsSandbox>();
        // Has to be read before the next line replaces the paths, since TearDown restores from
        // this copy.
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
        scene = runEmptyScene();
        // Installed once a scene is running, as toasts and dialogs are expected to appear in that
        // scene.
        DesktopBridge::install({"2.5.1", "desk"});
    }
    void TearDown() override {
        // The bridge goes first, while the engine and its scene are still up; the sandbox is
        // dropped last, after everything that might use its folder.
        DesktopBridge::uninstall();
        EngineTest::TearDown();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        sandbox.reset();
    }

    Node* dialog() const { return scene->getChildByTag(DesktopOverlay::DIALOG_TAG); }
    Node* toast() const { return scene->getChildByTag(DesktopOverlay::TOAST_TAG); }
    // Returns the text of the first Label among the direct children, or an empty string if there
    // is none.
    static std::string toastText(Node* toast) {
        for (Node* child : toast->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
        }
        return {};
    }
    // Presses the dialog button with this title through the touch path.
    void press(const std::string& title) {
        Node* item = testsupport::EngineHarness::findByName(dialog(), title);
        // This ends press only, not the test that called it, so the calling test goes on to its
        // next check after a missing button.
        ASSERT_NE(item, nullptr) << title;
        Size size = item->getContentSize();
        // The middle of the item in its own coordinates, turned into world coordinates for the
        // tap.
        Vec2 p = item->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(p.x, p.y);
        stepFrames(1);
    }
    // A stand-in browser on PATH that writes its arguments into a FIFO, "opened".
    std::string fakeBrowser(const TempFolder& folder) {
        // The script bears the name of the usual Linux link opener, and callers put its folder
        // ahead of the system ones in PATH, so it is found first.
        std::string script = folder.file("xdg-open");
        // Each argument is printed on a line of its own, so a link split into two arguments would
        // show up as two lines.
        folder.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder.file("opened") + "'\n");
        chmod(script.c_str(), 0755);
        mkfifo(folder.file("opened").c_str(), 0600);
        return folder.path();
    }
    // What the stand-in browser wrote: opening the FIFO waits for the browser to open it, and
    // reading ends when it has finished, so no sleeping or polling is needed.
    static std::string readOpened(const TempFolder& folder) {
        // If no browser is ever started, this open waits for good: call it only after a launch is
        // expected.
        std::ifstream in(folder.file("opened"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<SettingsSandbox> sandbox;
    std::vector<std::string> savedSearchPaths;
    Scene* scene = nullptr;
};

TEST_F(DesktopBridgeTest, VersionAndChannelComeFromTheBuildAndTheCommandLine) {
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "2.5.1");
    EXPECT_EQ(PlatformHandler::getChannelId(), "desk");
    // A second install without an uninstall between them must replace the values of the first.
    DesktopBridge::install({"2.5.1", ""});
    EXPECT_EQ(PlatformHandler::getChannelId(), "quillmoss");
    // TearDown uninstalls once more, so uninstalling twice has to be allowed.
    DesktopBridge::uninstall();
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "1.0.0");
}

TEST_F(DesktopBridgeTest, ToastsAreDrawnInTheWindowAndGoAway) {
    QMPlatformHandler::showToast("first");
    QMPlatformHandler::showToast("hello");
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toastText(toast()), "hello");
    int toasts = 0;
    for (Node* child : scene->getChildren()) toasts += child->getTag() == DesktopOverlay::TOAST_TAG;
    // The second toast takes the place of the first, so two calls leave one node and not a stack.
    EXPECT_EQ(toasts, 1);
    stepSeconds(DesktopOverlay::TOAST_SECONDS + 0.4);
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(DesktopBridgeTest, WithoutAnAdNetworkTheRewardedVideoFailsWithItsToast) {
    PlatformHandler::showRewardAd();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toastText(toast()), PlatformHandler::rewardAdFailedText());
    EXPECT_FALSE(PlatformHandler::showInterstitial()) << "no house interstitial is ready";
}

TEST_F(DesktopBridgeTest, TheInterstitialNetworkShowsAReadyHouseInterstitial) {
    std::string folder = QMConfigUtils::getAdImageFolder();
    // The interstitial counts as ready only with its picture on disk. The file is called
    // poster.png to match the last part of ad_img_url in the document below.
    std::filesystem::create_directories(folder);
    engine::Image picture(90, 60);
    ASSERT_TRUE(picture.savePng(folder + "poster.png"));
    QMConfigManager* config = QMConfigManager::getInstance();
    ASSERT_TRUE(QMConfigDocument::apply(R"({"channel_setting": {"in_review_version": "0.1"}, "qm_insterstitial_ad":
        {"is_ad_enable": true, "ad_list": [{"ad_img_url": "http://h/poster.png", "click_url": "http://h/"}]}})",
                                        {config->getCommentData(), config->getShareData(), config->getUpdateData()},
                                        "2.5.1", "desk")
                    .applied);
    EXPECT_TRUE(PlatformHandler::showInterstitial());
    // Counted by type and not merely found, so that an ad added twice would fail.
    int shown = 0;
    for (Node* child : scene->getChildren()) shown += dynamic_cast<QMInterstitialNode*>(child) != nullptr;
    EXPECT_EQ(shown, 1);
}

TEST_F(DesktopBridgeTest, TheExitViewAsksAndQuitsOnlyWhenConfirmed) {
    QMPlatformHandler::showExitView();
    ASSERT_NE(dialog(), nullptr);
    // Cancelling comes first, because once quitting has been requested the check that it was not
    // could no longer hold.
    press(DesktopBridge::buttonText("cancel"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());

    QMPlatformHandler::showExitView();
    press(DesktopBridge::buttonText("quit"));
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(DesktopBridgeTest, TheBackKeyAnswersADialogWithItsLastButtonAndGoesNoFurther) {
    int screenKeys = 0;
    auto* screen = EventListenerKeyboard::create();
    screen->onKeyReleased = [&screenKeys](EventKeyboard::KeyCode, Event*) { ++screenKeys; };
    // The listener hangs on the scene itself, below the dialog, as a game screen's own back key
    // handling would.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(screen, scene);

    QMPlatformHandler::showExitView();
    pressBack();
    stepFrames(1);
    EXPECT_EQ(dialog(), nullptr) << "cancelled";
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    EXPECT_EQ(screenKeys, 0) << "the screen beneath would ask again";
    // The same key now reaches the listener, which proves that the zero above came from the dialog
    // and not from a listener that hears nothing.
    pressBack();
    EXPECT_EQ(screenKeys, 1) << "with no dialog the screen has the key";
}

TEST_F(DesktopBridgeTest, ADialogTakesEveryTouchUntilClosed) {
    // A layer under the dialog that takes every touch that reaches it.
    int below = 0;
    Layer* under = Layer::create();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&below](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    scene->addChild(under);
    tap(5, 5);
    ASSERT_EQ(below, 1);  // the layer does hear touches

    int presses = 0;
    DesktopOverlay::showDialog("msg", {{"a", [&presses] { ++presses; }}});
    // One tap in the corner and one in the middle of a 1136x640 screen: neither may close the
    // dialog or reach the layer beneath.
    tap(5, 5);
    tap(568, 320);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(below, 1);
    press("a");
    EXPECT_EQ(presses, 1);
    // The tap that pressed the button must not pass through to the layer either, even though it
    // closed the dialog.
    EXPECT_EQ(below, 1);
    EXPECT_EQ(dialog(), nullptr);
    tap(5, 5);
    EXPECT_EQ(below, 2);  // closed: touches reach the layer again
}

TEST_F(DesktopBridgeTest, TheWebDialogOpensItsLinkInTheBrowserAsOneArgument) {
    TempFolder bin;
    // Declared after the folder, so PATH is restored before the folder with the script goes away.
    ScopedEnv path("PATH", fakeBrowser(bin) + ":/usr/bin:/bin");
    const std::string url = "https://example.test/a b;$(touch x)";  // refused: a space
    EXPECT_FALSE(platform::LinkOpener::isOpenable(url));
    // A shell would cut this link at the & and run the part in $( ). Getting it back unchanged on
    // a single line shows that it was passed as it stands.
    QMPlatformHandler::showWebDialog("update", "https://example.test/get?a=1&b=$(id)", false);
    press(DesktopBridge::buttonText("open"));
    EXPECT_EQ(readOpened(bin), "https://example.test/get?a=1&b=$(id)\n");
}

TEST_F(DesktopBridgeTest, OnlyWebLinksAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is matched in any letter case, something must follow it, and spaces or control
    // characters refuse the link. A leading dash is refused too; a program could take such an
    // argument for an option.
    const Case cases[] = {
        {"http://a.test/", true},
        {"HTTPS://a.test/x?y=1", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://a.test", false},
        {"https://a.test/\nx", false},
        {"ftp://a.test/", false},
        {"", false},
        {"https://a.test/tab\there", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::LinkOpener::isOpenable(c.url), c.openable) << c.url;

    TempFolder bin;
    ScopedEnv path("PATH", fakeBrowser(bin) + ":/usr/bin:/bin");
    // The counter is static and may already include launches by earlier tests, so it is compared
    // with its value from before the call.
    const int launches = platform::LinkOpener::getLaunchCount();
    QMPlatformHandler::openWebUrl("file:///etc/passwd");
    EXPECT_EQ(platform::LinkOpener::getLaunchCount(), launches);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toastText(toast()), DesktopBridge::buttonText("no_link"));
}

TEST_F(DesktopBridgeTest, TheScreenshotIsCopiedToThePicturesFolderWithoutReplacingOne) {
    TempFolder pictures;
    // The folder "shots" does not exist yet, so saving must create it, though only when there is a
    // picture to copy.
    ScopedEnv folder("XDG_PICTURES_DIR", pictures.path() + "shots");
    std::string source = FileUtils::getInstance()->getWritablePath() + "PrtScreen.png";
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/prompt_scene.plist"));
    PlatformHandler::saveScreenShot();
    EXPECT_FALSE(std::filesystem::exists(pictures.file("shots"))) << "nothing to copy yet";
    auto* failed = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
    ASSERT_NE(failed, nullptr) << "the player is told";
    EXPECT_EQ(failed->label->getString(), QMTextManager::getInstance()->getStringByName("prtscreen_failed"));
    // Takes the failure message away, or the later check that a successful save shows none would
    // find this one.
    scene->removeChild(failed, true);

    // These bytes are no real PNG: the file is expected to be copied byte for byte, without being
    // decoded.
    FileUtils::getInstance()->writeStringToFile("png bytes", source);
    PlatformHandler::saveScreenShot();
    // Two saves of the same source in quick succession must get different names, hence the two
    // files expected below.
    PlatformHandler::saveScreenShot();
    std::vector<std::string> stored;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.file("shots"))) {
        stored.push_back(entry.path().string());
    }
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(scene->getChildByTag(PromptLayer::PROMPT_TAG), nullptr)
        << "a stored picture leaves the game's own message";
    for (const std::string& file : stored) {
        std::ifstream in(file);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, "png bytes");
    }
}

TEST_F(DesktopBridgeTest, EmptyTextsStillSuppressTheDialogs) {
    QMPlatformHandler::showCommentDialog("");
    QMPlatformHandler::showShareDialog("share", "");
    EXPECT_EQ(dialog(), nullptr);
    // The same call with a text does open a dialog, so the absence above is due to the empty
    // texts.
    QMPlatformHandler::showCommentDialog("please review");
    EXPECT_NE(dialog(), nullptr);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the scene change test a suite name of its own.
class DesktopOverlaySceneTest : public DesktopBridgeTest {};

// A review asked for while the hunt is being built lands on the loading screen, which goes a
// frame later; the dialog must follow to the scene that replaces it.
TEST_F(DesktopOverlaySceneTest, ADialogFollowsTheSceneThatReplacesItsOwn) {
    QMPlatformHandler::showCommentDialog("Rate us");
    ASSERT_NE(dialog(), nullptr);
    Scene* next = Scene::create();
    Director::getInstance()->replaceScene(next);
    // The new scene takes over while frames are run, not inside replaceScene, and the dialog
    // follows after that.
    stepFrames(2);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_NE(next->getChildByTag(DesktopOverlay::DIALOG_TAG), nullptr);
    int dialogs = 0;
    for (Node* child : next->getChildren()) dialogs += child->getTag() == DesktopOverlay::DIALOG_TAG;
    EXPECT_EQ(dialogs, 1);
    // dialog and press search the scene held by the fixture, so it has to point at the new one
    // before the button can be found.
    scene = next;
    press(DesktopBridge::buttonText("later"));
    stepFrames(2);
    EXPECT_EQ(next->getChildByTag(DesktopOverlay::DIALOG_TAG), nullptr) << "a closed dialog does not come back";
}

}  // namespace
