/*
 * Checks the static wrappers that hand game requests to the Java side, and the entry points
 * through which Java calls back. Every request goes through JavaBridge, which records each lookup,
 * and a call only if a method was registered under the same class path, name and signature. One
 * table of wrappers drives the tests, first with nothing registered, then with methods that return
 * an empty value. Registrations, records and installed callbacks are shared by the whole process,
 * so the fixture clears them around each test.
 */
#include "ccgamelibs/QMPlatformHandler.h"
#include "engine/app/JavaBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::JavaBridge;
// Class path under which the wrappers look up their methods; a registration under another text
// would not be found.
constexpr const char* LIB = "com/quillmoss/ccgamelibs/QMPlatformHandler";

class QMPlatformHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { JavaBridge::reset(); }
    void TearDown() override {
        JavaBridge::reset();
        // The callbacks capture local variables of a test by reference, so none may stay installed
        // once that test has returned.
        QMPlatformHandler::setConfigCallbacks({});
    }
};

// One wrapper call with the lookup it must cause and the arguments that must arrive, in order.
struct Wrapper {
    const char* method;
    const char* signature;
    std::function<void()> call;
    std::vector<JavaBridge::Arg> args;
};

// The signatures use JNI notation: (Ljava/lang/String;Ljava/lang/String;Z)V takes two strings and
// a boolean and returns nothing, so the entry for showWebDialog lists two texts and one bool.
// getAppVersion is not in the table; it returns a value and is checked separately.
std::vector<Wrapper> wrappers() {
    return {
        {"showCommentDialog",
         "(Ljava/lang/String;)V",
         [] { QMPlatformHandler::showCommentDialog("rate us"); },
         {std::string("rate us")}},
        {"showShareDialog",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { QMPlatformHandler::showShareDialog("share", "http://s"); },
         {std::string("share"), std::string("http://s")}},
        {"showWebDialog",
         "(Ljava/lang/String;Ljava/lang/String;Z)V",
         [] { QMPlatformHandler::showWebDialog("update", "http://u", true); },
         {std::string("update"), std::string("http://u"), true}},
        {"showTipsDialog",
         "(Ljava/lang/String;)V",
         [] { QMPlatformHandler::showTipsDialog("tip"); },
         {std::string("tip")}},
        {"simpleShareGame",
         "(Ljava/lang/String;)V",
         [] { QMPlatformHandler::simpleShareGame("t"); },
         {std::string("t")}},
        {"showToast", "(Ljava/lang/String;)V", [] { QMPlatformHandler::showToast("hi"); }, {std::string("hi")}},
        {"openWebUrl",
         "(Ljava/lang/String;)V",
         [] { QMPlatformHandler::openWebUrl("http://o"); },
         {std::string("http://o")}},
        {"showExitView", "()V", [] { QMPlatformHandler::showExitView(); }, {}},
    };
}

TEST_F(QMPlatformHandlerTest, WithoutTheJavaSideEveryWrapperTakesItsFallback) {
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "1.0.0");
    for (const Wrapper& w : wrappers()) {
        // Drops the lookups of earlier calls, so that the size check counts this wrapper alone and
        // index 0 belongs to it.
        JavaBridge::clearRecords();
        w.call();
        // Must be an ASSERT: the checks below index the first lookup, which does not exist if the
        // wrapper made none.
        ASSERT_EQ(JavaBridge::getLookups().size(), 1u) << w.method;
        EXPECT_EQ(JavaBridge::getLookups()[0].classPath, LIB);
        EXPECT_EQ(JavaBridge::getLookups()[0].methodName, w.method);
        EXPECT_EQ(JavaBridge::getLookups()[0].signature, w.signature);
        EXPECT_FALSE(JavaBridge::getLookups()[0].found);
        EXPECT_TRUE(JavaBridge::getCalls().empty());
    }
}

TEST_F(QMPlatformHandlerTest, RegisteredMethodsReceiveTheirArguments) {
    // All methods are registered before the first call, so a wrapper that used a neighbour's name
    // would still produce a call and fail the name check below.
    for (const Wrapper& w : wrappers()) {
        JavaBridge::registerStaticMethod(LIB, w.method, w.signature,
                                         [](const std::vector<JavaBridge::Arg>&) { return JavaBridge::Value{}; });
    }
    for (const Wrapper& w : wrappers()) {
        // Clears the records but keeps the registrations made above; the calls below depend on
        // them.
        JavaBridge::clearRecords();
        w.call();
        ASSERT_EQ(JavaBridge::getCalls().size(), 1u) << w.method;
        const JavaBridge::Call& call = JavaBridge::getCalls()[0];
        EXPECT_EQ(call.classPath, LIB);
        EXPECT_EQ(call.methodName, w.method);
        EXPECT_EQ(call.signature, w.signature);
        EXPECT_EQ(call.args, w.args) << w.method;
    }

    JavaBridge::registerStaticMethod(
        LIB, "getAppVersion", "()Ljava/lang/String;",
        [](const std::vector<JavaBridge::Arg>&) { return JavaBridge::Value{std::string("2.3.4")}; });
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "2.3.4");
    // A Java null stands for "no version".
    JavaBridge::registerStaticMethod(LIB, "getAppVersion", "()Ljava/lang/String;",
                                     [](const std::vector<JavaBridge::Arg>&) { return JavaBridge::Value{}; });
    // Registering the same name and signature again has replaced the method that gave 2.3.4. The
    // empty value leads to the same fallback as a missing method.
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "1.0.0");
}

TEST_F(QMPlatformHandlerTest, EmptyTextsSuppressDialogsAndSharing) {
    for (const Wrapper& w : wrappers()) {
        JavaBridge::registerStaticMethod(LIB, w.method, w.signature,
                                         [](const std::vector<JavaBridge::Arg>&) { return JavaBridge::Value{}; });
    }
    // The methods are registered here, so an empty call list means that the wrappers themselves
    // held the request back, not that a lookup failed. For showShareDialog one empty text of the
    // two is enough.
    QMPlatformHandler::showCommentDialog("");
    QMPlatformHandler::showShareDialog("", "http://s");
    QMPlatformHandler::showShareDialog("share", "");
    QMPlatformHandler::simpleShareGame("");
    EXPECT_TRUE(JavaBridge::getCalls().empty());
    // The others are always called, even with empty texts.
    QMPlatformHandler::showToast("");
    QMPlatformHandler::showWebDialog("", "", false);
    EXPECT_EQ(JavaBridge::getCalls().size(), 2u);
}

TEST_F(QMPlatformHandlerTest, EntryPointsReachTheConfigurationManager) {
    std::vector<std::string> events;
    bool ownHandler = false;
    // The callbacks are matched by position: share request, end of sharing, end of commenting, and
    // the answer for isInReview. The first returns true when the game has handled the share
    // itself.
    QMPlatformHandler::setConfigCallbacks({
        [&] {
            events.push_back("shareGame");
            return ownHandler;
        },
        [&](bool done) { events.push_back(done ? "shareEnd(true)" : "shareEnd(false)"); },
        [&] { events.push_back("commentEnd"); },
        [&] { return true; },
    });
    // Writes into the same list as the callbacks, so one comparison checks the order across both
    // sides.
    JavaBridge::registerStaticMethod(LIB, "simpleShareGame", "(Ljava/lang/String;)V",
                                     [&](const std::vector<JavaBridge::Arg>&) {
                                         events.push_back("simpleShareGame");
                                         return JavaBridge::Value{};
                                     });

    QMPlatformHandler::shareGameHandle("come hunt");
    EXPECT_EQ(events, (std::vector<std::string>{"shareGame", "simpleShareGame", "shareEnd(true)"}));
    events.clear();
    // An empty text opens no share sheet but the reward is still paid.
    QMPlatformHandler::shareGameHandle("");
    EXPECT_EQ(events, (std::vector<std::string>{"shareGame", "shareEnd(true)"}));
    events.clear();
    ownHandler = true;
    QMPlatformHandler::shareGameHandle("come hunt");
    // A true answer from the first callback ends the handling: the Java method is not called and
    // no end of sharing is reported.
    EXPECT_EQ(events, (std::vector<std::string>{"shareGame"}));
    events.clear();

    Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(nullptr, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"commentEnd"}));
    EXPECT_EQ(Java_com_quillmoss_ccgamelibs_QMPlatformHandler_isInReview(nullptr, nullptr), 1);

    QMPlatformHandler::setConfigCallbacks({});
    // A missing callback counts as the answer false.
    EXPECT_EQ(Java_com_quillmoss_ccgamelibs_QMPlatformHandler_isInReview(nullptr, nullptr), 0);
    Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(nullptr, nullptr);  // nothing installed: no effect
}

}  // namespace
