#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/NullBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "platform/DesktopOptions.h"

#include <curl/curl.h>

#include <cstdio>

int main(int argc, char** argv) {
    platform::DesktopOptions options;
    if (auto code = platform::DesktopOptions::parse(argc, argv, options)) return *code;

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

    using namespace engine;
    Application::getInstance()->setLanguageOverride(options.lang);
    // Muted before the first sound request, so the audio device is never opened.
    if (options.mute) AudioEngine::getInstance()->setMuted(true);
    // A run of fixed game time, or one as fast as possible, is on the manual clock so that it
    // is exact and repeatable; play is on the wall clock.
    if (options.hasSeconds() || options.speedMax) Clock::getInstance()->setMode(Clock::Mode::Manual);

    NullBackend backend;
    Director* director = Director::getInstance();
    director->setAnimationInterval(0.02);
    director->setPacing(options.speedMax ? Director::Pacing::AsFastAsPossible : Director::Pacing::RealTime);
    director->setBackend(&backend);
    director->runWithScene(Scene::create());

    if (options.hasSeconds()) {
        director->runFor(options.seconds);
    } else {
        director->run();
    }
    // The HTTP worker stops before the scene graph that its call-backs may touch goes away.
    HttpClient::destroyInstance();
    Director::destroyInstance();
    AudioEngine::end();
    AutoreleasePool::destroyInstance();
    return 0;
}
