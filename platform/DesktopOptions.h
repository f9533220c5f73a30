#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A tap at a design point (origin bottom left) once `at` seconds of game time have passed.
struct ScriptedTap {
    float x = 0;
    float y = 0;
    double at = 0;
};

// The desktop command line of fowlnet.
struct DesktopOptions {
    bool headless = false;
    double seconds = -1.0;      // negative: run until the window closes
    double reportEvery = -1.0;  // seconds of game time between report lines; negative: none
    double autosave = -1.0;     // seconds of play between saves of the record; negative: the game's own
    bool speedMax = false;
    bool autoplay = false;
    std::string screenshot;
    std::string resources;
    std::string dataDir;
    std::string lang;
    // Empty: no document is fetched and its defaults hold (no prompts, no house ads), so a run
    // does not depend on whatever listens on this machine.
    std::string configUrl;
    std::string checkConfig;  // a document to check instead of playing
    std::string channel;
    int windowWidth = 0;  // 0: the default window size
    int windowHeight = 0;
    bool fullscreen = false;
    // "stretch" (the design area over the whole window) or "letterbox" (its shape kept, bars
    // beside it); empty: the choice remembered in the settings file, else stretch.
    std::string fit;
    bool mute = false;
    std::string scene;
    std::string renderer = "auto";  // auto, cpu, gl or software
    // Replayable runs: one seed for every generator, the run's input written to or read from a file.
    std::optional<uint32_t> seed;
    std::string recordFile;
    std::string replayFile;
    std::vector<ScriptedTap> taps;  // developer option: scripted taps, for screenshots of panels

    [[nodiscard]] bool hasSeconds() const { return seconds >= 0.0; }

    // The largest window side, for --window and a replay's header alike: what every renderer
    // here draws (pictures are held to the same side), and a frame of at most 256 MB.
    static constexpr int MAX_WINDOW_SIDE = 8192;
    static constexpr int MIN_WINDOW_SIDE = 10;
    // "WxH" with each side a plain decimal from minimum to MAX_WINDOW_SIDE; false leaves width
    // and height as they were.
    static bool parseWindowSize(const std::string& text, int minimum, int& width, int& height);

    // Parses argv. On --help or a bad option it prints (help to stdout, errors to stderr) and
    // returns the exit code: 0 after help, 2 after an error. Otherwise nothing.
    static std::optional<int> parse(int argc, const char* const* argv, DesktopOptions& out);
    // The manual page (roff, section 6), written from the same option table as --help.
    static void writeManualPage(std::ostream& out);
};

}  // namespace platform
