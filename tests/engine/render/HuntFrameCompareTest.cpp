// The CPU compositor against the OpenGL target on the game's busiest kind of frame: birds
// (burning and frozen among them), nets, shots, lightning, coins and the HUD, with every blend
// mode, tint and turned quad the game draws. Both targets draw the same recorded frame.
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "progression/GameData.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/SettingsSandbox.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;
using namespace rendertest;
using testsupport::EngineHarness;

namespace {

// Opens a headless target with the given renderer. A failure is recorded here without ending the
// test and null is returned, so callers assert the result before using it. The caller owns the
// target.
std::unique_ptr<SdlBackend> openTarget(SdlBackendOptions::Renderer renderer) {
    SdlBackendOptions options;
    options.target = SdlBackendOptions::Target::Headless;
    options.renderer = renderer;
    std::string error;
    auto backend = SdlBackend::create(options, &error);
    EXPECT_TRUE(backend) << error;
    return backend;
}

// Fills the field as the hunt benchmark does.
void fill(GameMainLayer* field, int step) {
    const Size win = Director::getInstance()->getWinSize();
    // The guard ends the loop after 20 calls even if the births do not bring the count to 45.
    for (int guard = 0; field->birdCount < 45 && guard < 20; ++guard) field->birthAnimal();
    int affected = 0;
    for (AnimalItem* bird : field->birds) {
        if (affected >= 10) break;
        // Birds already dead, burning or frozen are passed over without counting, so each call
        // affects up to ten fresh ones, alternating fire and ice from fire on.
        if (bird->isAnimalDead() || bird->isBurning || bird->isFrozen) continue;
        if (affected % 2)
            bird->iceAttack();
        else
            bird->fireAttack();
        ++affected;
    }
    // Only the shortfall to 30 nets is added. Positions come from the step and index, so they look
    // scattered yet repeat on every run: step 2, net 3 gives u = (74 + 303) % 1000 / 1000 = 0.377,
    // hence x at about 0.40 of the width. The factors keep x within 10 to 90 percent and y within
    // 20 to 80 percent of the window.
    for (size_t i = field->nets.size(); i < 30; ++i) {
        const float u = static_cast<float>((step * 37 + i * 101) % 1000) / 1000.0f;
        const float v = static_cast<float>((step * 53 + i * 71) % 1000) / 1000.0f;
        field->addNet(0, static_cast<int>(i % 5), win.width * (0.1f + 0.8f * u), win.height * (0.2f + 0.6f * v), 0.0f);
    }
    for (size_t i = field->bullets.size(); i < 10; ++i) {
        // Eleven angles from -50 to 50 degrees in tens: step 4, bullet 9 gives 13 % 11 = 2, so
        // -30.
        const float rotation = -50.0f + 10.0f * static_cast<float>((step + static_cast<int>(i)) % 11);
        field->addBullet(0, static_cast<int>(i % 5), win.width * 0.5f, win.height * 0.15f, rotation, 0.0f);
    }
    for (size_t i = field->lights.size(); i < 2; ++i)
        field->addLight(win.width * 0.5f, win.height * 0.12f, i == 0 ? -25.0f : 25.0f);
    if (step % 5 == 0) field->addFlycoin(10, Vec2(win.width * 0.4f, win.height * 0.6f));
}

TEST(HuntFrameCompare, CpuCompositorDrawsTheHuntAsOpenGlDoes) {
    SettingsSandbox sandbox;
    EngineHarness::setUp();
    FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
    Application::getInstance()->setLanguageOverride("en");
    std::unique_ptr<SdlBackend> gl = openTarget(SdlBackendOptions::Renderer::OpenGL);
    ASSERT_TRUE(gl);
    if (gl->getRendererName() != "opengl") {
        // GTEST_SKIP returns from the test, so the harness has to be torn down before it. A
        // request for OpenGL can end up with another renderer, which would be no reference to
        // compare with.
        EngineHarness::tearDown();
        GTEST_SKIP() << "no OpenGL here (" << gl->getRendererName() << ")";
    }
    std::unique_ptr<SdlBackend> cpu = openTarget(SdlBackendOptions::Renderer::Cpu);
    ASSERT_TRUE(cpu);
    ASSERT_EQ(cpu->getRendererName(), "cpu");
    Director* director = Director::getInstance();
    // Only the CPU target is driven by the director while the hunt plays; the OpenGL one gets the
    // final frame alone.
    director->setBackend(cpu.get());
    for (const char* sheet :
         {"comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist", "comm_res/game_ui.plist",
          "comm_res/game_ui2.plist", "comm_res/weapon_0.plist", "comm_res/super_weapon.plist"})
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    GameScene* scene = GameScene::shareScene();
    director->runWithScene(scene);
    GameMainLayer* field = scene->getMainLayer();
    // Refilling before each of the 40 frames leaves birds, nets and shots of different ages in the
    // last one.
    for (int step = 0; step < 40; ++step) {
        fill(field, step);
        EngineHarness::stepFrames(1);
    }
    const Renderer& frame = *director->getRenderer();
    ASSERT_GT(frame.getQuads().size(), 1000u) << "the hunt is not busy";
    // The hunt is not stepped again before this, so both pictures come from the same list of quads
    // and differ only by how they were drawn.
    gl->present(frame);
    const Image& a = cpu->getLastFrame();
    const Image& b = gl->getLastFrame();
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);

    // Mean difference of each 8 x 8 block, per channel: edges may land a pixel apart and
    // filtering rounds differently, but no block may look different.
    double worst = 0.0, total = 0.0;
    int blocks = 0, worstX = 0, worstY = 0;
    // Only whole blocks are compared: a height of 180 would give 22 rows of blocks and leave out
    // the last 4 pixel rows.
    for (int by = 0; by + 8 <= a.height; by += 8) {
        for (int bx = 0; bx + 8 <= a.width; bx += 8) {
            double sum = 0.0;
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x)
                    for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
            const double mean = sum / (8 * 8 * 3);
            total += mean;
            ++blocks;
            if (mean > worst) {
                worst = mean;
                worstX = bx;
                worstY = by;
            }
        }
    }
    // The first limit catches a local fault, the second a slight shift over the whole picture. One
    // channel off by 24 throughout a block gives 24 * 64 / 192 = 8.0, which already fails the
    // first.
    EXPECT_LT(worst, 8.0) << "block at (" << worstX << ", " << worstY << ")";
    EXPECT_LT(total / blocks, 1.0);
    std::printf("hunt frame, CPU against OpenGL: worst 8x8 block %.2f, mean %.3f (levels of 255)\n", worst,
                total / blocks);

    // The director was handed a plain pointer to the CPU target, so the scene and harness go first
    // and the targets are freed last.
    GameScene::releaseScene();
    EngineHarness::tearDown();
    cpu.reset();
    gl.reset();
}

}  // namespace
