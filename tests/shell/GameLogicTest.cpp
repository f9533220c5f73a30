/*
 * Drives the scene switcher through stepped engine frames and checks which scene runs, which id is
 * reported and which sheets and pictures stay cached. A direct switch builds the new scene and
 * changes the current id within the call, but the Director makes that scene the running one on a
 * later frame, so the tests step a frame before they look at it. A trip through the loading scene
 * needs about half a second of stepped time more, and the id changes when that wait ends. The
 * fixture releases the switcher between tests, so no id or origin carries over.
 */
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "menus/MenuLayer.h"
#include "menus/RoomSelectLayer.h"
#include "menus/TutorialsLayer.h"
#include "shell/LoadingLayer.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/SceneSheets.h"
#include "shell/TutorialsScene.h"
#include "tests/shell/ShellFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

Scene* running() { return Director::getInstance()->getRunningScene(); }

bool sheetLoaded(const std::string& plist) {
    return SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(plist);
}

// The file name is resolved to a full path first, because that is the key used for the lookup. A
// null result means the picture is not in the cache.
bool pictureCached(const std::string& file) {
    return TextureCache::getInstance()->getTextureForKey(FileUtils::getInstance()->fullPathForFilename(file)) !=
           nullptr;
}

// Counts direct children only, not deeper descendants. The cast also matches classes derived from
// T, and a child of another type adds 0.
template <typename T>
int childrenOfType(Node* node) {
    int n = 0;
    for (Node* child : node->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
    return n;
}

class GameLogicTest : public ShellFixture {
protected:
    // What the loading screen loads before the tutorial, for tests that enter it directly.
    static void loadTutorialSheets() {
        for (const std::string& sheet : LoadingLayer::sheetsForScene(SCENE_TUTORIAL)) SceneSheets::load(sheet);
    }
};

TEST_F(GameLogicTest, EachIdBuildsItsSceneWithItsOneLayer) {
    // Each row pairs an id with a type check for its scene and a counter for its layer, so one
    // loop can test them all.
    struct Case {
        SCENE_ID id;
        std::function<bool(Scene*)> isScene;
        std::function<int(Scene*)> layers;
    };
    const Case cases[] = {
        {SCENE_MENU, [](Scene* s) { return dynamic_cast<MenuScene*>(s) != nullptr; }, childrenOfType<MenuLayer>},
        {SCENE_ROOM_SELECT, [](Scene* s) { return dynamic_cast<RoomSelectScene*>(s) != nullptr; },
         childrenOfType<RoomSelectLayer>},
        {SCENE_TUTORIAL, [](Scene* s) { return dynamic_cast<TutorialsScene*>(s) != nullptr; },
         childrenOfType<TutorialsLayer>},
        {SCENE_LOADING, [](Scene* s) { return dynamic_cast<LoadingScene*>(s) != nullptr; },
         childrenOfType<LoadingLayer>},
    };
    // The loop enters the tutorial directly and so skips the loading scene that normally loads
    // these sheets first.
    loadTutorialSheets();
    for (const Case& c : cases) {
        logic()->gotoSceneById(c.id);
        // The id is checked before the frame step, as it changes within the call, while the
        // running scene does not.
        EXPECT_EQ(logic()->currentSceneId, c.id);
        stepFrames(1);
        ASSERT_TRUE(c.isScene(running())) << c.id;
        // One child in total and one child of the expected type together prove that the layer is
        // the scene's sole child.
        EXPECT_EQ(running()->getChildrenCount(), 1u) << c.id;
        EXPECT_EQ(c.layers(running()), 1) << c.id;
    }
}

TEST_F(GameLogicTest, TheCurrentIdDoesNothingEvenWhenARebuildWasMeant) {
    logic()->gotoSceneById(SCENE_MENU);
    stepFrames(1);
    // The pointer is kept because a rebuilt menu would have the same type; comparing identity
    // shows that the scene was left alone.
    Scene* menu = running();
    logic()->gotoSceneById(SCENE_MENU);
    // A queued switch would show here as the next scene, before any frame could carry it out.
    EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr);
    stepFrames(1);
    EXPECT_EQ(running(), menu);
}

TEST_F(GameLogicTest, AnUnknownIdIsLoggedAndSwitchesNothing) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    stepFrames(1);
    Scene* room = running();
    // The values are cast from plain integers so that ids without a scene can be passed through
    // the enum parameter.
    for (int32_t id : {0, 6, -1, 1044752}) {
        lines.clear();
        logic()->gotoSceneById(static_cast<SCENE_ID>(id));
        // Comparing the whole list also proves that the message is logged once and that nothing
        // else is logged with it. The list is cleared for each id, so lines do not add up.
        EXPECT_EQ(lines, std::vector<std::string>{"Unknown Scene ID!"}) << id;
        EXPECT_EQ(logic()->currentSceneId, SCENE_ROOM_SELECT) << id;
        EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr) << id;
    }
    stepFrames(1);
    EXPECT_EQ(running(), room);
}

TEST_F(GameLogicTest, ScenesLoadTheirSheetsWhenBuiltAndReleaseThemWhenReplaced) {
    logic()->gotoSceneById(SCENE_MENU);
    stepFrames(1);
    EXPECT_TRUE(sheetLoaded("comm_res/menu.plist"));
    // Adds a picture that does not belong to the sheet, so the check after the switch also covers
    // loose background pictures.
    TextureCache::getInstance()->addImage("imgs/menu_bg.png");

    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    EXPECT_TRUE(sheetLoaded("comm_res/room_select_scene.plist")) << "loaded when the scene is built";
    // The new sheet was already there before this frame. The old sheet and its pictures are
    // checked after it, once the menu has been replaced.
    stepFrames(1);
    EXPECT_FALSE(sheetLoaded("comm_res/menu.plist"));
    EXPECT_FALSE(pictureCached("comm_res/menu.png"));
    EXPECT_FALSE(pictureCached("imgs/menu_bg.png"));

    logic()->gotoSceneFromLoading(SCENE_TUTORIAL);
    stepFrames(1);
    EXPECT_FALSE(sheetLoaded("comm_res/room_select_scene.plist"));
    EXPECT_FALSE(pictureCached("comm_res/room_select_scene.png"));
    EXPECT_TRUE(pictureCached("comm_res/title_en.png")) << "the loading page shows the title";
    // The half second lets the loading wait run out, and the extra frame lets the Director make
    // the queued tutorial the running scene.
    stepSeconds(0.5);
    stepFrames(1);
    ASSERT_NE(dynamic_cast<TutorialsScene*>(running()), nullptr);
    EXPECT_FALSE(pictureCached("comm_res/title_en.png")) << "released with the loading scene";
    EXPECT_TRUE(sheetLoaded("comm_res/help_scene.plist"));

    logic()->gotoSceneById(SCENE_MENU);
    stepFrames(1);
    // Base names are listed without an ending, since each is checked twice: as .plist for the
    // sheet and as .png for its picture.
    for (const char* sheet : {"comm_res/birds_0", "comm_res/help_scene", "comm_res/game_ui", "comm_res/weapon_0",
                              "comm_res/weapon_2", "comm_res/super_weapon"}) {
        EXPECT_FALSE(sheetLoaded(std::string(sheet) + ".plist")) << sheet;
        EXPECT_FALSE(pictureCached(std::string(sheet) + ".png")) << sheet;
    }
}

TEST_F(GameLogicTest, TheLoadingTripKeepsTheSceneThePlayerCameFrom) {
    logic()->gotoSceneById(SCENE_MENU);
    stepFrames(1);
    logic()->gotoSceneFromLoading(SCENE_TUTORIAL);
    stepFrames(1);
    ASSERT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    // The loading scene is running, yet the id still names the menu: the trip does not report
    // itself as the current scene.
    EXPECT_EQ(logic()->currentSceneId, SCENE_MENU);
    // With the frame before it, 0.46 s is still short of the half second. The next 0.06 s brings
    // the total past 0.52 s, and the id changes.
    stepSeconds(0.46);
    EXPECT_EQ(logic()->currentSceneId, SCENE_MENU);
    stepSeconds(0.06);
    EXPECT_EQ(logic()->currentSceneId, SCENE_TUTORIAL);
    stepFrames(1);
    EXPECT_NE(dynamic_cast<TutorialsScene*>(running()), nullptr);
}

TEST_F(GameLogicTest, LeavingTheHuntDropsTheSharedSceneAndTheNextTripBuildsANewOne) {
    logic()->gotoSceneById(SCENE_MENU);
    logic()->gotoSceneFromLoading(SCENE_GAME);
    stepSeconds(0.6);
    GameScene* first = GameScene::getSharedScene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(running(), first);
    EXPECT_EQ(logic()->currentSceneId, SCENE_GAME);
    // The name marks this object. A later scene could be allocated at the same address, so
    // comparing pointers could not tell the two apart.
    first->setName("first hunt");
    // Asking for the hunt while in it is ignored like any other current id, so the shared scene
    // survives.
    logic()->gotoSceneById(SCENE_GAME);
    EXPECT_EQ(GameScene::getSharedScene(), first);

    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    // The shared pointer is already null within the call, before the frame that brings in the room
    // scene.
    EXPECT_EQ(GameScene::getSharedScene(), nullptr);
    stepFrames(1);
    EXPECT_NE(dynamic_cast<RoomSelectScene*>(running()), nullptr);

    logic()->gotoSceneFromLoading(SCENE_GAME);
    stepSeconds(0.6);
    ASSERT_NE(GameScene::getSharedScene(), nullptr);
    EXPECT_EQ(running(), GameScene::getSharedScene());
    EXPECT_NE(running()->getName(), "first hunt");
}

TEST_F(GameLogicTest, BackToOriginReturnsToTheStoredScene) {
    logic()->gotoSceneById(SCENE_MENU);
    logic()->setOriginSceneId(SCENE_MENU);
    EXPECT_EQ(logic()->originSceneId, SCENE_MENU);
    // The tutorial is entered directly here too, so its sheets have to be loaded by hand.
    loadTutorialSheets();
    logic()->gotoSceneById(SCENE_TUTORIAL);
    stepFrames(1);
    logic()->backToOriginScene();
    stepFrames(1);
    EXPECT_EQ(logic()->currentSceneId, SCENE_MENU);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

TEST_F(GameLogicTest, BackToAnUnsetOriginGoesToTheMenu) {
    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    stepFrames(1);
    // No origin was stored in this test, so the way back falls to the menu and not to the room
    // scene it started from.
    logic()->backToOriginScene();
    stepFrames(1);
    EXPECT_EQ(logic()->currentSceneId, SCENE_MENU);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

}  // namespace
