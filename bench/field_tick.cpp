// Cost of one field tick at the busiest hunt: 45 birds in every flight mode (10 of them frozen
// or burning), 30 open nets and 10 flying shots tested against all of them, 2 beams striking.
// The nets, shots and beams are kept away from the birds so that every tick does the full set
// of tests without the load running down; positions are restored and shots that left are
// replaced outside the timed part.
#include "field/AnimalItem.h"
#include "field/Bullet.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Light.h"
#include "field/Net.h"

#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "progression/GameData.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// The replaced operator new below counts into this variable, and BM_FieldTick reads it on both
// sides of a tick. The benchmark builds the hunt once per call, then alternates an untimed
// restore() with one direct call of gameLoop, and main prints the resulting figures. The counter
// is atomic because an allocation may come from another thread; relaxed order is enough, as
// nothing else is synchronised through it.
std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation, to show that a tick makes none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new must not do, so a request for 0 bytes asks for
    // 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the single-object form, so an array allocation is counted exactly once.
void* operator new[](std::size_t size) { return operator new(size); }
// Memory from the operators above comes from malloc, so these forms have to hand it to free;
// replace or remove the whole set together.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

std::map<std::string, double> figures;

// A bird's starting state, which restore() puts back before each tick.
struct Placed {
    AnimalItem* bird;
    engine::Vec2 position;
    float angle;
};

void BM_FieldTick(benchmark::State& state) {
    testsupport::EngineHarness::setUp();
    {
        // Lives in the inner block, so it is destroyed before the engine is torn down.
        SettingsSandbox sandbox;
        engine::FileUtils::getInstance()->addSearchPath(FOWLNET_RESOURCES);
        for (const char* sheet :
             {"prompt_scene", "achieve_scene", "freegold", "birds_0", "birds_1", "birds_4", "weapon_0", "weapon_1",
              "weapon_2", "weapon_3", "game_ui", "game_ui2", "super_weapon"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string("comm_res/") + sheet +
                                                                             ".plist");
        }
        GameData::shareData()->gold = 900000;  // the lowest chance, so few birds are caught
        GameScene* scene = GameScene::shareScene();
        engine::Director::getInstance()->runWithScene(scene);
        GameMainLayer* field = scene->getMainLayer();
        // Taken off the scheduler, so that the tick runs only where the loop below calls it, with
        // its fixed step.
        field->unschedule(&GameMainLayer::gameLoop);

        std::vector<Placed> placed;
        const MOVE_WAY ways[] = {MOVE_WAY_AXIS, MOVE_WAY_ANGLE, MOVE_WAY_WANDER, MOVE_WAY_BEZIER};
        for (int i = 0; i < 45; ++i) {
            // Kinds run from 0 to 10, with 9 standing in for 11: birds 9 and 11 are both of kind
            // 9.
            const int kind = i % 12 == 11 ? 9 : i % 12;
            AnimalItem* bird = AnimalItem::create(kind, 0.0f);
            // The birds fill x 400 to 752 and y 250 to 290, clear of the nets at y 600, the beams
            // at y 50 and the fresh shots at y 420.
            const engine::Vec2 p(400.0f + 8.0f * static_cast<float>(i), 250.0f + 5.0f * static_cast<float>(i % 9));
            const MOVE_WAY way = ways[i % 4];
            bird->initMoveArgs(way, p.x, p.y, 0.5f);
            const float angle =
                way == MOVE_WAY_AXIS ? 90.0f * static_cast<float>(i % 4) : 37.0f * static_cast<float>(i);
            bird->setAngle(angle);
            // Set only here: restore() resets the move arguments and the angle but does not pass
            // these points again.
            if (way == MOVE_WAY_BEZIER)
                bird->setBirdBezierArgs(
                    {p, p + engine::Vec2(300, 200), p + engine::Vec2(600, -200), p + engine::Vec2(900, 0)});
            if (i < 5) bird->iceAttack();
            if (i >= 5 && i < 10) bird->fireAttack();
            field->addAnimal(bird, 0.0f);
            placed.push_back({bird, p, angle});
        }
        // Must match the number of birds made by the loop above.
        field->birdCount = 45;
        for (int i = 0; i < 30; ++i) field->addNet(2, 4, 60.0f + 30.0f * static_cast<float>(i), 600.0f, 0.0f);
        field->addLight(40.0f, 50.0f, 0.0f);
        field->addLight(1100.0f, 50.0f, 0.0f);

        // Runs before each tick, outside both the clock and the allocation count. It makes the
        // nets and beams ready again, so a tick never starts with one that is already spent.
        auto restore = [&] {
            for (Net* net : field->nets) net->catchReady = true;
            for (Light* light : field->lights) light->strikeReady = true;
            // Shots that flew off the top are replaced by fresh ones low on the screen.
            for (int i = static_cast<int>(field->bullets.size()); i < 10; ++i) {
                field->addBullet(1, 2, 40.0f + 100.0f * static_cast<float>(i), 420.0f, 0.0f, 0.0f);
            }
            for (const Placed& p : placed) {
                p.bird->initMoveArgs(p.bird->getMoveWay(), p.position.x, p.position.y, 0.5f);
                p.bird->setAngle(p.angle);
            }
        };
        // restore() writes through these pointers on every iteration, so a bird must stay alive
        // even if the field lets go of it. The release after the loop balances this.
        for (const Placed& p : placed) p.bird->retain();

        double total = 0;
        long ticks = 0;
        long allocated = 0;
        for (auto _ : state) {
            // Still inside the benchmark's own timing, so the time Google Benchmark reports
            // includes it, while field_tick_us does not.
            restore();
            // Read after restore(), so that the shots it creates are not charged to the tick.
            const long before = allocations.load(std::memory_order_relaxed);
            const auto start = std::chrono::steady_clock::now();
            field->gameLoop(0.05f);
            total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            allocated += allocations.load(std::memory_order_relaxed) - before;
            ++ticks;
        }
        figures["field_tick_us"] = total / static_cast<double>(std::max<long>(ticks, 1));
        // A mean per tick: 3 allocations over 2 ticks give 1.5, and 0 means that no measured tick
        // allocated.
        figures["field_tick_allocations"] =
            static_cast<double>(allocated) / static_cast<double>(std::max<long>(ticks, 1));
        // Checks that the load held: 45 means no bird was lost, while dead birds and those gone
        // from the list lower it. It has to be counted before the scene is released.
        int alive = 0;
        for (AnimalItem* bird : field->birds) alive += bird->isAnimalDead() ? 0 : 1;
        figures["field_tick_live_birds_at_end"] = alive;
        for (const Placed& p : placed) p.bird->release();
        GameScene::releaseScene();
    }
    testsupport::EngineHarness::tearDown();
}
BENCHMARK(BM_FieldTick)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* units[] = {"us", "allocations", "birds"};
    const char* names[] = {"field_tick_us", "field_tick_allocations", "field_tick_live_birds_at_end"};
    // names and units are paired by index. Looking up a missing name inserts 0, so a filtered-out
    // benchmark prints 0.000 here.
    for (int i = 0; i < 3; ++i) std::printf("figure %s %.3f %s\n", names[i], figures[names[i]], units[i]);
    return 0;
}
