#include "platform/DesktopOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

namespace platform {

std::optional<int> DesktopOptions::parse(int argc, const char* const* argv, DesktopOptions& out) {
    CLI::App cli{"fowlnet: a bird-hunting arcade game"};
    DesktopOptions o;
    std::string speed = "1";
    std::string window;
    cli.add_flag("--headless", o.headless, "Draw with no display");
    cli.add_option("--seconds", o.seconds, "End after N seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--speed", speed, "max (as fast as possible) or 1 (real time)")->check(CLI::IsMember({"max", "1"}));
    cli.add_flag("--autoplay", o.autoplay, "A bot plays the hunt");
    cli.add_option("--screenshot", o.screenshot, "Save the last frame as PNG");
    cli.add_option("--resources", o.resources, "Resource folder");
    cli.add_option("--data-dir", o.dataDir, "Writable folder");
    cli.add_option("--lang", o.lang, "Language code (zh, en, fr, ru, ko, ja, ...)");
    cli.add_option("--config-url", o.configUrl, "Configuration document address");
    cli.add_option("--channel", o.channel, "Channel id");
    cli.add_option("--window", window, "Window size WxH")
        ->check(CLI::Validator(
            [](std::string& v) {
                static const std::regex pattern("[1-9][0-9]{1,4}x[1-9][0-9]{1,4}");
                return std::regex_match(v, pattern) ? std::string() : "expected WxH, for example 1136x640";
            },
            "WxH"));
    cli.add_flag("--fullscreen", o.fullscreen, "Full screen");
    cli.add_flag("--mute", o.mute, "No sound");
    cli.add_option("--renderer", o.renderer, "What draws: cpu, gl (OpenGL) or software (SDL's); auto by default")
        ->check(CLI::IsMember({"auto", "cpu", "gl", "software"}));
    cli.add_option("--scene", o.scene, "Start scene")->check(CLI::IsMember({"menu", "room", "game", "tutorial"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    o.speedMax = speed == "max";
    if (!window.empty()) {
        size_t x = window.find('x');
        o.windowWidth = std::stoi(window.substr(0, x));
        o.windowHeight = std::stoi(window.substr(x + 1));
    }
    out = o;
    return std::nullopt;
}

}  // namespace platform
