#include "ccgamelibs/QMPlatformHandler.h"
#include "engine/app/JavaBridge.h"
#include "shell/PlatformHandler.h"
#include "tests/jni/JavaSideVm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::JavaBridge;
using jvmtest::JavaSideVm;

// A Java side that has the library's class without any of its methods and lacks the game's
// class: in a real VM every wrapper then takes its fallback, and nothing stays pending.
TEST(MissingJavaSideTest, EveryWrapperTakesItsFallback) {
    JavaBridge::reset();
    JavaBridge::attachJavaVM(JavaSideVm::vm());
    JavaSideVm::clearOutput();

    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "1.0.0");
    EXPECT_EQ(PlatformHandler::getChannelId(), "quillmoss");
    EXPECT_FALSE(PlatformHandler::showInterstitial());
    const std::vector<std::function<void()>> others = {
        [] { QMPlatformHandler::showCommentDialog("Rate us?"); },
        [] { QMPlatformHandler::showShareDialog("Tell friends", "https://example.org/get"); },
        [] { QMPlatformHandler::showWebDialog("Update!", "https://example.org/new", true); },
        [] { QMPlatformHandler::showTipsDialog("Tip"); },
        [] { QMPlatformHandler::simpleShareGame("Come hunt"); },
        [] { QMPlatformHandler::showToast("Hi"); },
        [] { QMPlatformHandler::openWebUrl("https://example.org/o"); },
        [] { QMPlatformHandler::showExitView(); },
        [] { PlatformHandler::rateAppInStore(); },
        [] { PlatformHandler::loadInterstitial(); },
        [] { PlatformHandler::loadRewardAd(); },
        [] { PlatformHandler::showRewardAd(); },  // and its failure toast, also missing
        [] { PlatformHandler::saveScreenShot(); },
    };
    for (const auto& call : others) call();

    // 3 look-ups above, 13 wrappers, and the toast of the missing rewarded video.
    EXPECT_EQ(JavaBridge::getLookups().size(), 17u);
    for (const JavaBridge::MethodInfo& lookup : JavaBridge::getLookups()) {
        EXPECT_FALSE(lookup.found) << lookup.classPath << "." << lookup.methodName << lookup.signature;
    }
    EXPECT_TRUE(JavaBridge::getCalls().empty());
    EXPECT_FALSE(JavaSideVm::clearPendingException());
    EXPECT_EQ(JavaSideVm::output().find("WARNING"), std::string::npos) << JavaSideVm::output();

    JavaBridge::detachJavaVM();
    JavaBridge::reset();
}

}  // namespace
