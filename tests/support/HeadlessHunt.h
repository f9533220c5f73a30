#pragma once

#include "engine/backend/SdlBackend.h"
#include "tests/support/SettingsSandbox.h"

#include <functional>
#include <memory>
#include <vector>

class GameScene;

namespace testsupport {

// The hunt on map 0 drawn for real on the headless SDL target, over the generated resources in
// English with a fresh record in its own settings store: where the benchmarks that draw a busy
// hunt start. The engine harness is set up around it and ended with it.
class HeadlessHunt {
public:
    // `program` names the benchmark in messages; `beforeScene` runs once the sheets are loaded,
    // before the hunt is built (to set up the record it shows).
    explicit HeadlessHunt(const char* program,
                          engine::SdlBackendOptions::Renderer renderer = engine::SdlBackendOptions::Renderer::Auto,
                          const std::function<void()>& beforeScene = {});
    ~HeadlessHunt();
    HeadlessHunt(const HeadlessHunt&) = delete;
    HeadlessHunt& operator=(const HeadlessHunt&) = delete;

    // Spawns birds until the sky holds as many as a hunt ever has.
    void fillSky();

    SettingsSandbox sandbox;
    std::unique_ptr<engine::SdlBackend> backend;  // null when no headless target could be made
    // Further targets a benchmark draws into; closed after the engine, before `backend`.
    std::vector<std::unique_ptr<engine::SdlBackend>> otherTargets;
    GameScene* scene = nullptr;
};

}  // namespace testsupport
