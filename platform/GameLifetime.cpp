#include "platform/GameLifetime.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>

namespace platform {

GameLifetime::~GameLifetime() { tearDown(); }

bool GameLifetime::bringUp(const std::string& name, const std::function<bool()>& start, std::function<void()> stop) {
    if (start && !start()) return false;
    up.push_back({name, std::move(stop)});
    return true;
}

void GameLifetime::bringUp(const std::string& name, std::function<void()> stop) {
    up.push_back({name, std::move(stop)});
}

void GameLifetime::startEngine(const EngineStart& start) {
    using namespace engine;
    // Objects still waiting in the pool may hold textures, so the pool outlives the caches.
    bringUp("autorelease pool", [] { AutoreleasePool::destroyInstance(); });
    if (start.endAudio) bringUp("audio", [] { AudioEngine::end(); });
    bringUp("caches", [] {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        TextRasterizer::closeFonts();
    });
    bringUp("game singletons", start.releaseGameSingletons);
    Director* director = Director::getInstance();
    director->setAnimationInterval(0.02);
    director->setPacing(start.pacing);
    director->setBackend(start.backend);
    bringUp("director", [] { Director::destroyInstance(); });
}

void GameLifetime::tearDown() {
    // One step at a time, taken off before it runs, so a stop that ends the lifetime again
    // finds only the steps before it.
    while (!up.empty()) {
        Step step = std::move(up.back());
        up.pop_back();
        if (step.stop) step.stop();
    }
}

std::vector<std::string> GameLifetime::stepsUp() const {
    std::vector<std::string> names;
    names.reserve(up.size());
    for (const Step& step : up) names.push_back(step.name);
    return names;
}

bool GameLifetime::isUp(const std::string& name) const {
    return std::any_of(up.begin(), up.end(), [&](const Step& step) { return step.name == name; });
}

}  // namespace platform
