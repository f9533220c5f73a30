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
#include <vector>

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

// An 800 x 450 window drawn by the given renderer, titled as the game titles its own (the tests
// find the window by that title).
SdlBackendOptions windowOptions(SdlBackendOptions::Renderer renderer) {
    SdlBackendOptions options;
    options.title = "fowlnet";
    options.target = SdlBackendOptions::Target::Window;
    options.renderer = renderer;
    options.width = 800;
    options.height = 450;
    return options;
}

// Runs this test again in a child under xvfb-run (a bare X server: no window manager);
// false when the caller is the child and should do the work.
bool ranUnderXvfb() {
    if (inner()) return false;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        ADD_FAILURE() << "xvfb-run is not installed";
        return true;
    }
    const std::string filter = std::string("--gtest_filter=") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    EXPECT_GT(n, 0);
    pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        setenv("FOWLNET_WINDOW_SMOKE", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // -a looks for a free display from -n on; starting from one of our own keeps two
        // test runs at once from both taking the same number. -noreset: the server would
        // otherwise restart when a renderer's connection closes and refuse the next one.
        const std::string first = std::to_string(100 + getpid() % 5000);
        execlp("xvfb-run", "xvfb-run", "-a", "-n", first.c_str(), "-s", "-screen 0 1024x768x24 -noreset", self,
               filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the window run failed (its output is above)";
    return true;
}

TEST_F(WindowSmoke, OpensDrawsTakesAClickAndCloses) {
    if (!inner() && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    if (ranUnderXvfb()) return;

    // Each renderer draws the window, takes the click and closes.
    const std::pair<SdlBackendOptions::Renderer, const char*> renderers[] = {
        {SdlBackendOptions::Renderer::OpenGL, "opengl"},
        {SdlBackendOptions::Renderer::Cpu, "cpu"},
        {SdlBackendOptions::Renderer::Software, "software"},
    };
    for (const auto& [choice, name] : renderers) {
        SCOPED_TRACE(name);
        SdlBackendOptions options = windowOptions(choice);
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
        Sprite* normal =
            Sprite::createWithTexture(TextureCache::getInstance()->addImage(solidImage(200, 100, RED), "button"));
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

void pushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
}

// With no window manager to make it so, full screen still covers the whole display (the
// window system's own idea of the window, not only SDL's), the whole picture shows in it, and
// F11 and Alt+Enter switch to the window and back.
TEST_F(WindowSmoke, FullScreenCoversTheDisplayAndF11SwitchesBack) {
    if (!inner() && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    if (ranUnderXvfb()) return;
    for (auto [choice, name] : {std::pair{SdlBackendOptions::Renderer::OpenGL, "opengl"},
                                std::pair{SdlBackendOptions::Renderer::Cpu, "cpu"}}) {
        SCOPED_TRACE(name);
        SdlBackendOptions options = windowOptions(choice);
        options.fullscreen = true;
        std::string error;
        std::unique_ptr<SdlBackend> window = SdlBackend::create(options, &error);
        ASSERT_TRUE(window) << error;
        window->setKeepFrames(true);
        std::vector<bool> switches;
        window->setFullscreenListener([&](bool on) { switches.push_back(on); });
        Director::getInstance()->setBackend(window.get());
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({0, 0, 200, 255}));
        LayerColor* bottomBar = LayerColor::create({0, 220, 0, 255}, 1136, 40);
        scene->addChild(bottomBar);
        Director::getInstance()->runWithScene(scene);
        auto expectSize = [&](const Size& size) {
            Director::getInstance()->runFrames(3);
            EXPECT_EQ(window->getWindowSystemSize(), size);
            EXPECT_EQ(window->getFramePixelSize(), size);
            const Image& frame = window->getLastFrame();
            ASSERT_EQ(frame.width, static_cast<int>(size.width));
            // The bottom bar is in the window, along its lowest rows.
            EXPECT_TRUE(near(window->readPixel(static_cast<int>(size.width) / 2, static_cast<int>(size.height) - 3),
                             {0, 220, 0, 255}))
                << window->readPixel(static_cast<int>(size.width) / 2, static_cast<int>(size.height) - 3);
        };
        expectSize({1024, 768});
        pushKey(SDLK_F11);
        expectSize({800, 450});
        EXPECT_FALSE(window->isFullscreen());
        pushKey(SDLK_RETURN, KMOD_LALT);
        expectSize({1024, 768});
        pushKey(SDLK_F11);
        expectSize({800, 450});
        EXPECT_EQ(switches, (std::vector<bool>{false, true, false}));

        // The window resized from outside, as a player's drag does (SDL reports the new size as
        // a resize; its own calls report none, so the report is made here): it gets the
        // design's shape back, keeping the side that moved more.
        SDL_Window* sdlWindow = nullptr;
        for (Uint32 id = 1; id < 64 && !sdlWindow; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            if (w && std::string(SDL_GetWindowTitle(w)) == "fowlnet") sdlWindow = w;
        }
        ASSERT_NE(sdlWindow, nullptr);
        SDL_SetWindowSize(sdlWindow, 1000, 480);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_RESIZED;
        resized.window.windowID = SDL_GetWindowID(sdlWindow);
        resized.window.data1 = 1000;
        resized.window.data2 = 480;
        SDL_PushEvent(&resized);
        for (int frame = 0; frame < 200 && window->getWindowSystemSize() != Size(1000, 563); ++frame)
            Director::getInstance()->runFrames(1);
        EXPECT_EQ(window->getWindowSystemSize(), Size(1000, 563));
        EXPECT_EQ(window->getFramePixelSize(), Size(1000, 563));
        testsupport::EngineHarness::tearDown();
        window.reset();
        testsupport::EngineHarness::setUp();
    }
}

}  // namespace
