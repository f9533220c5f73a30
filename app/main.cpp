#include "engine/net/HttpClient.h"

#include <CLI/CLI.hpp>
#include <curl/curl.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    // libcurl's global state is set up once, before any thread exists, and torn down last,
    // after the HTTP worker has stopped.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "fowlnet: could not initialise libcurl\n");
        return 1;
    }
    struct CurlCleanup {
        ~CurlCleanup() {
            engine::HttpClient::destroyInstance();
            curl_global_cleanup();
        }
    } curlCleanup;
    CLI::App cli{"fowlnet: a bird-hunting arcade game"};
    bool headless = false;
    double seconds = -1.0;
    std::string speed = "1";
    bool autoplay = false;
    std::string screenshot, resources, dataDir, lang, configUrl, channel, window, scene;
    bool fullscreen = false, mute = false;
    cli.add_flag("--headless", headless, "Draw with no display");
    cli.add_option("--seconds", seconds, "End after N seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--speed", speed, "max or 1")->check(CLI::IsMember({"max", "1"}));
    cli.add_flag("--autoplay", autoplay, "A bot plays the hunt");
    cli.add_option("--screenshot", screenshot, "Save the last frame as PNG");
    cli.add_option("--resources", resources, "Resource folder");
    cli.add_option("--data-dir", dataDir, "Writable folder");
    cli.add_option("--lang", lang, "Language code");
    cli.add_option("--config-url", configUrl, "Configuration document address");
    cli.add_option("--channel", channel, "Channel id");
    cli.add_option("--window", window, "Window size WxH");
    cli.add_flag("--fullscreen", fullscreen, "Full screen");
    cli.add_flag("--mute", mute, "No sound");
    cli.add_option("--scene", scene, "Start scene")->check(CLI::IsMember({"menu", "room", "game", "tutorial"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    return 0;
}
