#include "engine/app/Director.h"
#include "engine/backend/SdlBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <SDL2/SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <utility>
#include <cstdlib>
#include <string>

using namespace engine;
using namespace rendertest;

namespace {

// The real window backend on a virtual X display. The test re-runs itself under xvfb-run
// (skipped when that is not installed); the inner run opens the window, draws, takes a click
// through SDL's event queue and closes.
class WindowSmoke : public RenderTest {
protected:
    void SetUp() override { testsupport::EngineTest::SetUp(); }
    void TearDown() override { testsupport::EngineTest::TearDown(); }
};

bool inner() { return std::getenv("FOWLNET_WINDOW_SMOKE") != nullptr; }

TEST_F(WindowSmoke, OpensDrawsTakesAClickAndCloses) {
    if (!inner()) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        char self[PATH_MAX] = {};
        ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
        ASSERT_GT(n, 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("FOWLNET_WINDOW_SMOKE", "1", 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            // -a looks for a free display from -n on; starting from one of our own keeps two
            // test runs at once from both taking the same number. -noreset: the server would
            // otherwise restart when a renderer's connection closes and refuse the next one.
            const std::string first = std::to_string(100 + getpid() % 5000);
            execlp("xvfb-run", "xvfb-run", "-a", "-n", first.c_str(), "-s", "-screen 0 1024x768x24 -noreset", self,
                   "--gtest_filter=WindowSmoke.*", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the window run failed (its output is above)";
        return;
    }

    // Each renderer draws the window, takes the click and closes.
    const std::pair<SdlBackendOptions::Renderer, const char*> renderers[] = {
        {SdlBackendOptions::Renderer::OpenGL, "opengl"},
        {SdlBackendOptions::Renderer::Cpu, "cpu"},
        {SdlBackendOptions::Renderer::Software, "software"},
    };
    for (const auto& [choice, name] : renderers) {
        SCOPED_TRACE(name);
        SdlBackendOptions options;
        options.target = SdlBackendOptions::Target::Window;
        options.renderer = choice;
        options.width = 800;
        options.height = 450;
        std::string error;
        std::unique_ptr<SdlBackend> window = SdlBackend::create(options, &error);
        ASSERT_TRUE(window) << error;
        EXPECT_FALSE(window->isHeadless());
        EXPECT_EQ(window->getRendererName(), name);
        window->setKeepFrames(true);
        Director::getInstance()->setBackend(window.get());

        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({0, 0, 200, 255}));
        int clicks = 0;
        Sprite* normal = Sprite::createWithTexture(
            TextureCache::getInstance()->addImage(solidImage(200, 100, RED), "button"));
        MenuItemSprite* button = MenuItemSprite::create(normal, nullptr, [&](Ref*) { ++clicks; });
        button->setPosition(568, 320);
        Menu* menu = Menu::create(button);
        menu->setPosition(0, 0);
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->runFrames(5);
        EXPECT_EQ(window->getFramePixelSize(), Size(800, 450));
        EXPECT_TRUE(near(window->readPixel(400, 225), RED)) << window->readPixel(400, 225);
        EXPECT_TRUE(near(window->readPixel(20, 20), {0, 0, 200, 255})) << window->readPixel(20, 20);

        // A click in the middle of the window reaches the menu as a touch.
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 400;
        press.button.y = 225;
        SDL_PushEvent(&press);
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&release);
        Director::getInstance()->runFrames(2);
        EXPECT_EQ(clicks, 1);

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_FALSE(window->pumpEvents());
        testsupport::EngineHarness::tearDown();
        window.reset();
        testsupport::EngineHarness::setUp();
    }
}

}  // namespace
