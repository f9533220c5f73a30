// The fit and full screen as the settings file keeps them across starts.
#include "engine/io/UserDefault.h"
#include "platform/DisplaySettings.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

using platform::DesktopOptions;
using platform::DisplaySettings;

namespace {

DesktopOptions parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "fowlnet");
    DesktopOptions options;
    EXPECT_FALSE(DesktopOptions::parse(static_cast<int>(args.size()), args.data(), options));
    return options;
}

TEST(DisplaySettings, AFitOnceChosenHoldsUntilAnotherIsChosen) {
    SettingsSandbox sandbox;
    EXPECT_FALSE(DisplaySettings::chooseLetterbox(parsed({})));  // stretch by default
    EXPECT_TRUE(DisplaySettings::chooseLetterbox(parsed({"--fit", "letterbox"})));
    sandbox.restart();  // a new start reads the file
    EXPECT_TRUE(DisplaySettings::chooseLetterbox(parsed({})));
    EXPECT_FALSE(DisplaySettings::chooseLetterbox(parsed({"--fit", "stretch"})));
    sandbox.restart();
    EXPECT_FALSE(DisplaySettings::chooseLetterbox(parsed({})));
}

TEST(DisplaySettings, BadValuesAreRefusedOrIgnored) {
    SettingsSandbox sandbox;
    DesktopOptions options;
    const char* bad[] = {"fowlnet", "--fit", "zoom"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(DesktopOptions::parse(3, bad, options), 2);
    testing::internal::GetCapturedStderr();
    // A settings file edited by hand: the fit falls back to stretch.
    engine::UserDefault::getInstance()->setStringForKey(DisplaySettings::FIT_KEY, "sideways");
    EXPECT_FALSE(DisplaySettings::chooseLetterbox(parsed({})));
}

TEST(DisplaySettings, FullScreenIsRememberedFromThePlayersSwitch) {
    SettingsSandbox sandbox;
    EXPECT_FALSE(DisplaySettings::chooseFullscreen(parsed({})));
    EXPECT_TRUE(DisplaySettings::chooseFullscreen(parsed({"--fullscreen"})));
    sandbox.restart();
    EXPECT_FALSE(DisplaySettings::chooseFullscreen(parsed({})));  // the option holds for its start only
    DisplaySettings::rememberFullscreen(true);
    sandbox.restart();
    EXPECT_TRUE(DisplaySettings::chooseFullscreen(parsed({})));
    DisplaySettings::rememberFullscreen(false);
    sandbox.restart();
    EXPECT_FALSE(DisplaySettings::chooseFullscreen(parsed({})));
}

}  // namespace
