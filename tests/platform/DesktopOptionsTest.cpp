/*
 * Feeds single options to DesktopOptions::parse as a command line would and checks the exit code
 * and the values stored. A refusal gives code 2 and an accepted option gives no code. Window sizes
 * are also put through the header of an input recording, so that both parsers keep the same
 * limits. The tap cases add very long input to the usual range and syntax checks.
 */
#include "platform/DesktopOptions.h"
#include "platform/InputRecording.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Parses one option as the command line would; the exit code on refusal, nothing on success.
std::optional<int> parseOne(const std::string& name, const std::string& value, platform::DesktopOptions& out) {
    // argv holds pointers into name and value, which stay valid for the whole call.
    std::vector<const char*> argv = {"fowlnet", name.c_str(), value.c_str()};
    // Refusals print a line to stderr; the exit code is what is checked.
    testing::internal::CaptureStderr();
    std::optional<int> code = platform::DesktopOptions::parse(static_cast<int>(argv.size()), argv.data(), out);
    (void)testing::internal::GetCapturedStderr();
    return code;
}

TEST(DesktopOptions, WindowSizesAreHeldToOneLimit) {
    // A side may be 10 to 8192 pixels, written in plain digits with no sign, space or leading
    // zero. The last row is 2^32 + 100, which would pass as 100 if it were cut to 32 bits.
    const struct {
        const char* text;
        int width;  // 0: refused
        int height;
    } cases[] = {
        {"1136x640", 1136, 640},  {"8192x8192", 8192, 8192},
        {"10x10", 10, 10},        {"8193x640", 0, 0},
        {"640x8193", 0, 0},       {"99999x99999", 0, 0},
        {"100000x100000", 0, 0},  {"9x640", 0, 0},
        {"0100x100", 0, 0},       {"100x", 0, 0},
        {"x100", 0, 0},           {"100x100x", 0, 0},
        {"-100x100", 0, 0},       {"+100x100", 0, 0},
        {"100 x100", 0, 0},       {"", 0, 0},
        {"4294967396x100", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::DesktopOptions options;
        const std::optional<int> code = parseOne("--window", c.text, options);
        if (c.width == 0) {
            EXPECT_EQ(code, 2);
        } else {
            EXPECT_FALSE(code.has_value());
            EXPECT_EQ(options.windowWidth, c.width);
            EXPECT_EQ(options.windowHeight, c.height);
        }
        // A replay's header takes the same sizes (and 0x0 for the default window).
        std::string error;
        const std::optional<platform::InputRecording> replay = platform::InputRecording::fromText(
            std::string("fowlnet-input 1\nseed 1\nscene game\nwindow ") + c.text + "\n", error);
        // A size refused on the command line must also make the whole recording unreadable, not
        // just fall back to the default window.
        EXPECT_EQ(replay.has_value(), c.width != 0) << error;
        if (replay) {
            EXPECT_EQ(replay->windowWidth, c.width);
        }
    }
    std::string error;
    EXPECT_TRUE(platform::InputRecording::fromText("fowlnet-input 1\nseed 1\nscene \nwindow 0x0\n", error)) << error;
}

TEST(DesktopOptions, TapsParseInOnePassAtAnyLength) {
    const std::string longNumber(30000, '1');
    const std::string longFraction = "1." + std::string(30000, '5');
    // Positions run up to 1136,640 and times up to 1000000, ends included. A fraction needs digits
    // on both sides of its point. Thirty thousand decimals are accepted and rounded to the nearest
    // value, while as many whole digits are out of range.
    const struct {
        std::string text;
        bool accepted;
        float x, y;
        double at;
    } cases[] = {
        {"568,320@1.5", true, 568, 320, 1.5},
        {"0,0@0", true, 0, 0, 0},
        {"1136,640@1000000", true, 1136, 640, 1e6},
        {longFraction + "," + longFraction + "@" + longFraction, true, 1.5555555f, 1.5555555f, 1.5555555555555556},
        {longNumber + ",1@1", false, 0, 0, 0},
        {"1," + longNumber + "@1", false, 0, 0, 0},
        {std::string(30000, ',') + "@1", false, 0, 0, 0},
        {"1137,1@1", false, 0, 0, 0},
        {"1,641@1", false, 0, 0, 0},
        {"1,1@1000001", false, 0, 0, 0},
        {"1.,2@3", false, 0, 0, 0},
        {".5,2@3", false, 0, 0, 0},
        {"-1,2@3", false, 0, 0, 0},
        {"1,2@3x", false, 0, 0, 0},
        {"1,2", false, 0, 0, 0},
        {"1e3,2@3", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Shortened so that a failure in one of the long rows does not print tens of thousands of
        // characters.
        SCOPED_TRACE(c.text.substr(0, 40));
        platform::DesktopOptions options;
        const std::optional<int> code = parseOne("--tap", c.text, options);
        if (!c.accepted) {
            EXPECT_EQ(code, 2);
            continue;
        }
        ASSERT_FALSE(code.has_value());
        // Stops here if the tap was not stored, since the lines below read the first element.
        ASSERT_EQ(options.taps.size(), 1u);
        EXPECT_FLOAT_EQ(options.taps[0].x, c.x);
        EXPECT_FLOAT_EQ(options.taps[0].y, c.y);
        EXPECT_DOUBLE_EQ(options.taps[0].at, c.at);
    }
}

}  // namespace
