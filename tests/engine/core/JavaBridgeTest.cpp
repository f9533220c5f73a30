/*
 * Checks the bridge that lets C++ call static Java methods, with handlers registered from C++ to
 * answer. A call takes two steps: a lookup by class, name and signature fills a MethodInfo, and a
 * call function for the wanted result type then uses it. The bridge keeps a record of lookups and
 * of accepted calls, which the tests read to see what got through. The signature parser is tested
 * separately with a table.
 */
#include "engine/app/JavaBridge.h"
#include "engine/base/Log.h"
#include "tests/support/EngineHarness.h"

#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;
using testsupport::EngineTest;

namespace {

// JNI class names use slashes where Java source has dots.
const std::string handler = "com/example/bridge/Handler";

class JavaBridgeTest : public EngineTest {};

}  // namespace

TEST_F(JavaBridgeTest, NothingIsFoundByDefault) {
    JavaBridge::MethodInfo info;
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, handler, "showToast", "(Ljava/lang/String;)V"));
    // The lookup failed, so calls through this info do nothing and yield neutral results: false
    // for a boolean and no value for a string. None is recorded as a call, though the failed
    // lookup itself is.
    JavaBridge::callStaticVoidMethod(info, {std::string("hi")});
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(info));
    EXPECT_FALSE(JavaBridge::callStaticStringMethod(info).has_value());
    EXPECT_TRUE(JavaBridge::getCalls().empty());
    ASSERT_EQ(JavaBridge::getLookups().size(), 1u);
    EXPECT_EQ(JavaBridge::getLookups()[0].methodName, "showToast");
}

TEST_F(JavaBridgeTest, HandlersAnswerOnlyTheirExactClassNameAndSignature) {
    std::vector<JavaBridge::Arg> received;
    JavaBridge::registerStaticMethod(handler, "showInterstitialByAdShowType", "(I)Z",
                                     [&](const std::vector<JavaBridge::Arg>& args) {
                                         // Kept outside the handler so that the arguments can be
                                         // inspected after the call returns.
                                         received = args;
                                         return JavaBridge::Value{true};
                                     });
    JavaBridge::MethodInfo info;
    // Only the parameter type differs, Z (boolean) instead of I (int), and that alone must make
    // the lookup fail, as it would for Java overloads.
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, handler, "showInterstitialByAdShowType", "(Z)Z"));
    EXPECT_FALSE(
        JavaBridge::getStaticMethodInfo(info, "com/example/bridge/Other", "showInterstitialByAdShowType", "(I)Z"));
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, handler, "showInterstitialByAdShowType", "(I)Z"));
    EXPECT_TRUE(JavaBridge::callStaticBooleanMethod(info, {3}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(std::get<int>(received[0]), 3);
    ASSERT_EQ(EngineHarness::bridgeCallsTo("showInterstitialByAdShowType").size(), 1u);
}

TEST_F(JavaBridgeTest, StringResultsAndJavaNull) {
    EngineHarness::installBridgeMethod(handler, "getChannelId", "()Ljava/lang/String;", std::string("store7"));
    EngineHarness::installBridgeMethod(handler, "getAppVersion", "()Ljava/lang/String;");  // returns null
    JavaBridge::MethodInfo info;
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, handler, "getChannelId", "()Ljava/lang/String;"));
    EXPECT_EQ(JavaBridge::callStaticStringMethod(info), std::optional<std::string>("store7"));
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, handler, "getAppVersion", "()Ljava/lang/String;"));
    // A Java null arrives as an empty optional, which callers can tell apart from an empty string.
    EXPECT_FALSE(JavaBridge::callStaticStringMethod(info).has_value());
}

TEST_F(JavaBridgeTest, CallsThatDoNotMatchTheSignatureAreRefused) {
    std::vector<std::string> logged;
    // A refused void call returns nothing to its caller, so the log is where the refusal shows.
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    EngineHarness::installBridgeMethod(handler, "showWebDialog", "(Ljava/lang/String;Ljava/lang/String;Z)V");
    JavaBridge::MethodInfo info;
    ASSERT_TRUE(
        JavaBridge::getStaticMethodInfo(info, handler, "showWebDialog", "(Ljava/lang/String;Ljava/lang/String;Z)V"));
    JavaBridge::callStaticVoidMethod(info, {std::string("msg"), 5, true});  // int where a string belongs
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(info, {std::string("a"), std::string("b"), true}));  // void method
    // Refused calls are left out of the record and produce one log line each.
    EXPECT_TRUE(JavaBridge::getCalls().empty());
    EXPECT_EQ(logged.size(), 2u);
    // The same info works once the arguments match, so earlier refusals do not spoil it.
    JavaBridge::callStaticVoidMethod(info, {std::string("msg"), std::string("https://example.org"), false});
    ASSERT_EQ(JavaBridge::getCalls().size(), 1u);
    EXPECT_EQ(std::get<std::string>(JavaBridge::getCalls()[0].args[1]), "https://example.org");
}

TEST(JavaBridgeSignature, Parsing) {
    // args holds one letter per parameter, with S for a String: "(Ljava/lang/String;IZ)Z" parses
    // to "SIZ" and result Z.
    struct Case {
        const char* signature;
        bool ok;
        const char* args;
        char result;
    };
    // The failing rows each break one rule: no result type, void as a parameter, the unsupported J
    // (long), extra text after the result, and a missing opening bracket.
    for (const Case& c :
         {Case{"()V", true, "", 'V'}, Case{"(Ljava/lang/String;IZ)Z", true, "SIZ", 'Z'},
          Case{"()Ljava/lang/String;", true, "", 'S'}, Case{"(I)", false, "", 0}, Case{"(V)V", false, "", 0},
          Case{"(J)V", false, "", 0}, Case{"()VV", false, "", 0}, Case{"I)V", false, "", 0}}) {
        SCOPED_TRACE(c.signature);
        std::string args;
        char result = 0;
        EXPECT_EQ(JavaBridge::parseSignature(c.signature, args, result), c.ok);
        // The outputs are compared only on success; what a failed parse leaves in them is not
        // fixed here.
        if (c.ok) {
            EXPECT_EQ(args, c.args);
            EXPECT_EQ(result, c.result);
        }
    }
}
