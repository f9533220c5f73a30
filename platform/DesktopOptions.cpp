/*
 * Turns the command line into a DesktopOptions and prints the manual page from the same option
 * table. addOptions binds each option to a field or, where the text needs converting, to
 * OptionTexts, and attaches the checks that refuse bad values while CLI11 parses. parse then
 * converts the checked texts without testing them again, so a check and its conversion must accept
 * the same input; both call the same functions, parseTap and parseWindowSize, for that reason.
 */
#include "platform/DesktopOptions.h"

#include "platform/ManualPage.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Longest run of game time --seconds accepts: about eleven and a half days.
constexpr double MAX_SECONDS = 1e6;

// A finite number of seconds in range; NaN, infinities and huge values would never end a run.
// With zero refused, for intervals.
CLI::Validator secondsRange(bool zeroAllowed = true) {
    // A CLI11 validator returns an empty string to accept a value and an error message to refuse
    // it.
    return CLI::Validator(
        [zeroAllowed](std::string& v) {
            char* end = nullptr;
            const double value = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so end must reach the end of the
            // text: "1.5s" stops at the "s" and is refused. The empty text needs its own test,
            // since there end already equals the end.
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

// Compares characters directly, so the locale has no say and a negative char is no problem, as it
// would be for std::isdigit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Takes "DIGITS" or "DIGITS.DIGITS" from the front of text; false when it does not start so.
// One pass over the characters, so that no length of input can make it slow or deep.
bool takeDecimal(std::string_view& text, double& value) {
    size_t n = 0;
    while (n < text.size() && isDigit(text[n])) ++n;
    // A digit must come first, so a sign or a leading point as in ".5" is refused, and no negative
    // number can get through.
    if (n == 0) return false;
    if (n < text.size() && text[n] == '.') {
        size_t fraction = n + 1;
        while (fraction < text.size() && isDigit(text[fraction])) ++fraction;
        // A point needs a digit after it: "5." is refused. For "12.5@", n goes from 2 to 4 and the
        // "@" stays for the caller.
        if (fraction == n + 1) return false;
        n = fraction;
    }
    // strtod, not stod: a very long number gives infinity, which the range checks refuse.
    value = std::strtod(std::string(text.substr(0, n)).c_str(), nullptr);
    // Consumes the number only on success; a false return leaves both text and value as they were.
    text.remove_prefix(n);
    return true;
}

bool takeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// "X,Y@SECONDS": a design point inside the 1136 x 640 screen and a time as --seconds takes.
std::optional<ScriptedTap> parseTap(const std::string& text) {
    std::string_view rest = text;
    double x = 0, y = 0, at = 0;
    if (!takeDecimal(rest, x) || !takeChar(rest, ',') || !takeDecimal(rest, y) || !takeChar(rest, '@') ||
        !takeDecimal(rest, at) || !rest.empty())
        return std::nullopt;
    // No lower bounds are needed because takeDecimal accepts no sign. The edges 1136 and 640
    // themselves are allowed, and an infinity from an overlong number fails here.
    if (!(x <= 1136.0 && y <= 640.0 && at <= MAX_SECONDS)) return std::nullopt;
    return ScriptedTap{static_cast<float>(x), static_cast<float>(y), at};
}

}  // namespace

// Splits at the first "x" and checks both sides into locals, so width and height change together
// or not at all.
bool DesktopOptions::parseWindowSize(const std::string& text, int minimum, int& width, int& height) {
    const auto side = [minimum](std::string_view digits, int& out) {
        // At most as many digits as the limit has: no value can overflow on the way.
        if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) return false;
        int value = 0;
        for (const char c : digits) {
            if (!isDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        // Four digits can still reach 9999, so the upper limit has to be tested as well.
        if (value < minimum || value > MAX_WINDOW_SIDE) return false;
        out = value;
        return true;
    };
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string_view all = text;
    int w = 0, h = 0;
    // A second "x" ends up in the height part and fails as a non-digit, so "10x20x30" is refused;
    // an empty side fails too.
    if (!side(all.substr(0, x), w) || !side(all.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

namespace {

// The option values that parse converts into fields once the line is read.
struct OptionTexts {
    // Matches the documented default, so a run without --speed stays in real time.
    std::string speed = "1";
    std::string window;
    uint32_t seed = 0;
    std::vector<std::string> taps;
};

// The option table: every option with its help text and its check, bound to o and texts.
// --help and the manual page are both printed from it, so they cannot disagree.
void addOptions(CLI::App& cli, DesktopOptions& o, OptionTexts& texts) {
    // CLI11 keeps references to the bound variables and writes them during parsing, so o and texts
    // must live until the parse is over.
    std::string& speed = texts.speed;
    std::string& window = texts.window;
    cli.set_version_flag("--version", std::string("fowlnet ") + FOWLNET_VERSION, "Print the version and exit");
    cli.add_flag("--headless", o.headless, "Draw with no display (tests, screenshots, soak runs)");
    cli.add_option("--seconds", o.seconds,
                   "End after N seconds of game time (fractions allowed) on the exact manual clock")
        ->check(secondsRange());
    cli.add_option(
           "--report-every", o.reportEvery,
           "Print a report: line (live engine objects, gold, catches, level, tasks) every N seconds of game time")
        ->check(secondsRange(false));
    cli.add_option("--autosave", o.autosave, "Save the record every N seconds of play instead of 60")
        ->check(secondsRange(false));
    cli.add_option("--speed", speed, "max: frames as fast as the CPU allows; 1 (default): real time")
        ->check(CLI::IsMember({"max", "1"}));
    cli.add_flag("--autoplay", o.autoplay,
                 "A bot plays from the first screen through the real touch path: the menu, the tutorial, room "
                 "selection and the hunt");
    cli.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG")->check(notEmpty());
    cli.add_option("--resources", o.resources,
                   "Resource folder (default: the generated one beside the executable, else the installed one)")
        ->check(notEmpty());
    cli.add_option("--data-dir", o.dataDir,
                   "Writable folder (default $XDG_DATA_HOME/fowlnet/, else ~/.local/share/fowlnet/)")
        ->check(notEmpty());
    cli.add_option("--lang", o.lang, "Language (zh, en, fr, ru, ko, ja, ...); default from the locale");
    cli.add_option("--config-url", o.configUrl,
                   "Remote configuration address, http:// or https:// (default: none, so no prompts and no house ads)")
        ->check(CLI::Validator(
            [](std::string& v) {
                const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
                return web && v.size() > 8 ? std::string() : std::string("expected an http:// or https:// address");
            },
            "URL"));
    cli.add_option("--check-config", o.checkConfig,
                   "Print what the game takes from a configuration document, what it ignores and what it warns about; "
                   "exit 0 when clean, 1 otherwise")
        ->check(CLI::ExistingFile);
    cli.add_option("--channel", o.channel, "Distribution channel");
    cli.add_option("--window", window, "Window size WxH")
        ->check(CLI::Validator(
            [](std::string& v) {
                // Only the verdict counts here, so w and h are dropped; parse reads the size again
                // into the fields.
                int w = 0, h = 0;
                const std::string low = std::to_string(DesktopOptions::MIN_WINDOW_SIDE);
                const std::string high = std::to_string(DesktopOptions::MAX_WINDOW_SIDE);
                return DesktopOptions::parseWindowSize(v, DesktopOptions::MIN_WINDOW_SIDE, w, h)
                           ? std::string()
                           : "expected WxH from " + low + "x" + low + " to " + high + "x" + high +
                                 ", for example 1136x640";
            },
            "WxH"));
    cli.add_flag("--fullscreen", o.fullscreen, "Full screen (F11 or Alt+Enter switches; the choice is remembered)");
    cli.add_option("--fit", o.fit, "stretch (fill the window) or letterbox (keep the shape); remembered once chosen")
        ->check(CLI::IsMember({"stretch", "letterbox"}));
    cli.add_flag("--mute", o.mute, "No sound");
    cli.add_option("--renderer", o.renderer,
                   "What draws: auto (default: OpenGL on a GPU driver, else the CPU compositor), cpu (our "
                   "multi-threaded CPU compositor), gl (SDL's OpenGL renderer) or software (SDL's software renderer)")
        ->check(CLI::IsMember({"auto", "cpu", "gl", "software"}));
    cli.add_option("--scene", o.scene, "Developer option: start in that scene")
        ->check(CLI::IsMember({"menu", "room", "game", "tutorial"}));
    // Bound to a plain integer, not to the optional field; parse copies it over only when the
    // option was given.
    uint32_t& seed = texts.seed;
    cli.add_option("--seed", seed,
                   "One seed for every random choice (the hunt, particles, the bot); the run ends with a state: line")
        ->check(CLI::Range(uint32_t{0}, UINT32_MAX));
    cli.add_option("--record", o.recordFile, "Write the run's input (touches, keys, frame by frame) to FILE")
        ->check(notEmpty());
    CLI::Option* replay =
        cli.add_option("--replay", o.replayFile,
                       "Play a recorded run's input back; with the same --seconds it ends in the same state: line")
            ->check(notEmpty());
    // A replay supplies the input itself, so combining it with --record or --autoplay is a parse
    // error. excludes looks the other options up by name, so both must be added before this line.
    replay->excludes("--record")->excludes("--autoplay");
    std::vector<std::string>& taps = texts.taps;
    cli.add_option(
           "--tap", taps,
           "Developer option: tap the design point X,Y (origin bottom left) at SECONDS of game time (repeatable)")
        ->check(CLI::Validator(
            [](std::string& v) {
                // The same function parse uses later, so a text accepted here is sure to convert
                // there.
                return parseTap(v) ? std::string() : std::string("expected X,Y@SECONDS inside 1136x640");
            },
            "X,Y@SECONDS"));
}

const char* const SUMMARY = "fowlnet: a bird-hunting arcade game";

}  // namespace

// Fills a local DesktopOptions and hands it over only at the end, so out is untouched when an exit
// code is returned.
std::optional<int> DesktopOptions::parse(int argc, const char* const* argv, DesktopOptions& out) {
    CLI::App cli{SUMMARY};
    DesktopOptions o;
    OptionTexts texts;
    addOptions(cli, o, texts);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions too. exit prints the text and gives 0
        // for those; its various error codes are all folded into 2.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    const auto& [speed, window, seed, taps] = texts;
    o.speedMax = speed == "max";
    // Counting the option tells "--seed 0" from no seed at all, which the value alone cannot do.
    if (cli.count("--seed") > 0) o.seed = seed;
    // The option's check has already parsed this very text, so the optional holds a value.
    for (const std::string& t : taps) o.taps.push_back(*parseTap(t));
    // The result can be ignored after the check. Without --window both sides stay 0, which means
    // the default size.
    if (!window.empty()) (void)parseWindowSize(window, MIN_WINDOW_SIDE, o.windowWidth, o.windowHeight);
    out = o;
    return std::nullopt;
}

// Nothing is parsed here: o and texts exist only because the option table needs variables to bind
// to.
void DesktopOptions::writeManualPage(std::ostream& out) {
    CLI::App cli{SUMMARY};
    DesktopOptions o;
    OptionTexts texts;
    addOptions(cli, o, texts);
    ManualPage::write(cli, FOWLNET_VERSION, out);
}

}  // namespace platform
