// Taps scripted on the command line (--tap X,Y@SECONDS): how they are read, and that they reach
// the screen through the touch path at their time.

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/DesktopOptions.h"
#include "platform/ScriptedTaps.h"
#include "tests/support/EngineHarness.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using platform::DesktopOptions;

// Puts the program name in slot 0, as a real command line has it, and passes the rest to the
// parser. An empty result means the arguments were accepted; a value is the exit code, 2 for a
// refused one. The insert comes before any pointer is taken, since it can move the strings.
std::optional<int> parseArgs(std::vector<std::string> args, DesktopOptions& out) {
    args.insert(args.begin(), "fowlnet");
    std::vector<const char*> argv;
    // By reference, because the pointers must go into the strings held by args; a copy would be
    // gone after each turn of the loop and leave them dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    return DesktopOptions::parse(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(ScriptedTapOption, ReadsPointsAndTimesAndRefusesAnythingElse) {
    DesktopOptions options;
    // The right edge belongs to the screen: x 1136 is accepted here, while 1137 is refused below.
    ASSERT_FALSE(parseArgs({"--tap", "100,200@1.5", "--tap", "1136,0@0"}, options));
    ASSERT_EQ(options.taps.size(), 2u);
    EXPECT_FLOAT_EQ(options.taps[0].x, 100);
    EXPECT_FLOAT_EQ(options.taps[0].y, 200);
    EXPECT_DOUBLE_EQ(options.taps[0].at, 1.5);
    EXPECT_FLOAT_EQ(options.taps[1].x, 1136);
    EXPECT_DOUBLE_EQ(options.taps[1].at, 0);

    // Four hundred digits exceed even the largest double, about 1.8e308, so neither a coordinate
    // nor a time can hold the number.
    const std::string huge(400, '9');
    for (const std::string& bad :
         {std::string("100,200"), std::string("100@1"), std::string("a,b@1"), std::string("-5,10@1"),
          std::string("1137,10@1"), std::string("10,641@1"), std::string("10,10@-1"), std::string("10,10@2000000"),
          std::string(""), huge + ",10@1", "10,10@" + huge, std::string("10,10@1 ")}) {
        DesktopOptions refused;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(parseArgs({"--tap", bad}, refused), 2) << bad;
        ::testing::internal::GetCapturedStderr();
    }
}

class ScriptedTapsTest : public testsupport::EngineTest {};

TEST_F(ScriptedTapsTest, EachTapGoesDownAtItsTimeAndUpOnTheNextFrame) {
    Scene* scene = runEmptyScene();
    Layer* screen = Layer::create();
    scene->addChild(screen);
    struct Seen {
        std::vector<double> downAt;
        std::vector<Vec2> where;
        int ups = 0;
    } seen;
    // Taken before any frame is stepped, so the times in downAt count from the moment the taps
    // start.
    const int64_t start = Clock::getInstance()->nowMicros();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen.downAt.push_back(static_cast<double>(Clock::getInstance()->nowMicros() - start) / 1e6);
        seen.where.push_back(touch->getLocation());
        // Claims the touch; without that the listener would not be told of its end and ups would
        // stay 0.
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { ++seen.ups; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);

    // Given out of order: they are played in time order.
    platform::ScriptedTaps taps({{900, 100, 1.0}, {200, 500, 0.5}});
    taps.start();
    // At 0.4 s the earlier tap, due at 0.5, must not have gone down yet.
    stepSeconds(0.4);
    EXPECT_TRUE(seen.downAt.empty());
    // Now at 0.6 s: the tap of 0.5 s is down and, a frame later, up again.
    stepSeconds(0.2);
    ASSERT_EQ(seen.downAt.size(), 1u);
    EXPECT_EQ(seen.ups, 1);
    EXPECT_NEAR(seen.where[0].x, 200, 1);
    EXPECT_NEAR(seen.where[0].y, 500, 1);
    stepSeconds(1.0);
    ASSERT_EQ(seen.downAt.size(), 2u);
    EXPECT_EQ(seen.ups, 2);
    // A tap can only land on a frame, so the gap may miss 0.5 s by one frame of 0.02 s.
    EXPECT_NEAR(seen.downAt[1] - seen.downAt[0], 0.5, 0.021);
    EXPECT_NEAR(seen.where[1].x, 900, 1);
    EXPECT_EQ(taps.getDoneCount(), 2u);
    taps.stop();
}

}  // namespace
