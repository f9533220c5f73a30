#include "platform/DesktopOptions.h"

#include "platform/ManualPage.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace platform {

namespace {

// Longest run of game time --seconds accepts: about eleven and a half days.
constexpr double MAX_SECONDS = 1e6;

// A finite number of seconds in range; NaN, infinities and huge values would never end a run.
// With zero refused, for intervals.
CLI::Validator secondsRange(bool zeroAllowed = true) {
    return CLI::Validator(
        [zeroAllowed](std::string& v) {
            char* end = nullptr;
            const double value = std::strtod(v.c_str(), &end);
            if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(value) || value < 0.0 ||
                (value == 0.0 && !zeroAllowed) || value > MAX_SECONDS)
                return std::string(zeroAllowed ? "expected a number of seconds from 0 to 1000000"
                                               : "expected a number of seconds above 0, at most 1000000");
            return std::string();
        },
        "SECONDS");
}

// A path option must name something: an empty one would silently fall back to a default.
CLI::Validator notEmpty() {
    return CLI::Validator([](std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); },
                          "PATH");
}

// "X,Y@SECONDS": a design point inside the 1136 x 640 screen and a time as --seconds takes.
std::optional<ScriptedTap> parseTap(const std::string& text) {
    static const std::regex form(R"(^(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)@(\d+(?:\.\d+)?)$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    // strtod, not stod: a very long number gives infinity, which the range check refuses.
    const double x = std::strtod(m[1].str().c_str(), nullptr);
    const double y = std::strtod(m[2].str().c_str(), nullptr);
    const double at = std::strtod(m[3].str().c_str(), nullptr);
    if (!(x <= 1136.0 && y <= 640.0 && at <= MAX_SECONDS)) return std::nullopt;
    return ScriptedTap{static_cast<float>(x), static_cast<float>(y), at};
}

// The option values that parse converts into fields once the line is read.
struct OptionTexts {
    std::string speed = "1";
    std::string window;
    uint32_t seed = 0;
    std::vector<std::string> taps;
};

// The option table: every option with its help text and its check, bound to o and texts.
// --help and the manual page are both printed from it, so they cannot disagree.
void addOptions(CLI::App& cli, DesktopOptions& o, OptionTexts& texts) {
    std::string& speed = texts.speed;
    std::string& window = texts.window;
    cli.set_version_flag("--version", std::string("fowlnet ") + FOWLNET_VERSION, "Print the version and exit");
    cli.add_flag("--headless", o.headless, "Draw with no display");
    cli.add_option("--seconds", o.seconds, "End after N seconds of game time")->check(secondsRange());
    cli.add_option("--report-every", o.reportEvery, "Print live objects and the record every N seconds of game time")
        ->check(secondsRange(false));
    cli.add_option("--autosave", o.autosave, "Save the record every N seconds of play (default 60)")
        ->check(secondsRange(false));
    cli.add_option("--speed", speed, "max (as fast as possible) or 1 (real time)")->check(CLI::IsMember({"max", "1"}));
    cli.add_flag("--autoplay", o.autoplay, "A bot plays the hunt");
    cli.add_option("--screenshot", o.screenshot, "Save the last frame as PNG")->check(notEmpty());
    cli.add_option("--resources", o.resources, "Resource folder")->check(notEmpty());
    cli.add_option("--data-dir", o.dataDir, "Writable folder")->check(notEmpty());
    cli.add_option("--lang", o.lang, "Language code (zh, en, fr, ru, ko, ja, ...)");
    cli.add_option("--config-url", o.configUrl, "Configuration document address (http or https)")
        ->check(CLI::Validator(
            [](std::string& v) {
                const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
                return web && v.size() > 8 ? std::string() : std::string("expected an http:// or https:// address");
            },
            "URL"));
    cli.add_option("--check-config", o.checkConfig,
                   "Print what the game takes from a configuration document and what it ignores; exit 0 when clean")
        ->check(CLI::ExistingFile);
    cli.add_option("--channel", o.channel, "Channel id");
    cli.add_option("--window", window, "Window size WxH")
        ->check(CLI::Validator(
            [](std::string& v) {
                static const std::regex pattern("[1-9][0-9]{1,4}x[1-9][0-9]{1,4}");
                return std::regex_match(v, pattern) ? std::string() : "expected WxH, for example 1136x640";
            },
            "WxH"));
    cli.add_flag("--fullscreen", o.fullscreen, "Full screen (F11 or Alt+Enter switches; the choice is remembered)");
    cli.add_option("--fit", o.fit, "stretch (fill the window) or letterbox (keep the shape); remembered once chosen")
        ->check(CLI::IsMember({"stretch", "letterbox"}));
    cli.add_flag("--mute", o.mute, "No sound");
    cli.add_option("--renderer", o.renderer, "What draws: cpu, gl (OpenGL) or software (SDL's); auto by default")
        ->check(CLI::IsMember({"auto", "cpu", "gl", "software"}));
    cli.add_option("--scene", o.scene, "Start scene")->check(CLI::IsMember({"menu", "room", "game", "tutorial"}));
    uint32_t& seed = texts.seed;
    cli.add_option("--seed", seed, "Seed every random choice (the hunt, particles, the bot)")
        ->check(CLI::Range(uint32_t{0}, UINT32_MAX));
    cli.add_option("--record", o.recordFile, "Write the run's input to FILE")->check(notEmpty());
    CLI::Option* replay = cli.add_option("--replay", o.replayFile, "Play a recorded run's input back")->check(notEmpty());
    replay->excludes("--record")->excludes("--autoplay");
    std::vector<std::string>& taps = texts.taps;
    cli.add_option("--tap", taps, "Tap the design point X,Y at SECONDS of game time (repeatable)")
        ->check(CLI::Validator(
            [](std::string& v) { return parseTap(v) ? std::string() : std::string("expected X,Y@SECONDS inside 1136x640"); },
            "X,Y@SECONDS"));
}

const char* const SUMMARY = "fowlnet: a bird-hunting arcade game";

}  // namespace

std::optional<int> DesktopOptions::parse(int argc, const char* const* argv, DesktopOptions& out) {
    CLI::App cli{SUMMARY};
    DesktopOptions o;
    OptionTexts texts;
    addOptions(cli, o, texts);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    const auto& [speed, window, seed, taps] = texts;
    o.speedMax = speed == "max";
    if (cli.count("--seed") > 0) o.seed = seed;
    for (const std::string& t : taps) o.taps.push_back(*parseTap(t));
    if (!window.empty()) {
        size_t x = window.find('x');
        o.windowWidth = std::stoi(window.substr(0, x));
        o.windowHeight = std::stoi(window.substr(x + 1));
    }
    out = o;
    return std::nullopt;
}

void DesktopOptions::writeManualPage(std::ostream& out) {
    CLI::App cli{SUMMARY};
    DesktopOptions o;
    OptionTexts texts;
    addOptions(cli, o, texts);
    ManualPage::write(cli, FOWLNET_VERSION, out);
}

}  // namespace platform
