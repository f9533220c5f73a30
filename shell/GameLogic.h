#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Layer;
class Scene;
}  // namespace engine

// The game's screens. The splash scene has none: it runs once at start.
enum SCENE_ID : int32_t {
    SCENE_MENU = 1,
    SCENE_GAME = 2,
    SCENE_ROOM_SELECT = 3,
    SCENE_TUTORIAL = 4,
    SCENE_LOADING = 5,
};

// Performs every scene switch by id. Every screen but the hunt is built anew on each visit;
// the hunt is the one shared GameScene, dropped when the player leaves it.
class GameLogic {
public:
    static GameLogic* getInstance();
    static void releaseInstance();

    // Nothing when `id` is the current one; an unknown id is logged and switches nothing; a
    // scene that fails to build switches nothing.
    void gotoSceneById(SCENE_ID id);
    // Shows the loading screen, which loads the sheets of `id` and then switches to it.
    // currentSceneId keeps the screen the player came from meanwhile.
    void gotoSceneFromLoading(SCENE_ID id);
    void setOriginSceneId(SCENE_ID id) { originSceneId = id; }
    // To the origin scene; the menu when none was set.
    void backToOriginScene();

    // The shared hunting scene: how it is reached (built on first use) and dropped when the
    // player leaves it. Installed by the start-up, which knows the field; unset, the hunt is
    // an unknown scene.
    struct HuntScene {
        std::function<engine::Scene*()> share;
        std::function<void()> release;
    };
    static void setHuntScene(HuntScene hunt);
    // The layer a screen shows (the menu, the room selection, the tutorial), built when its
    // scene is; installed by the start-up, which knows the menus. Null when none is installed
    // or it cannot be built, and the screen then fails to build.
    static void setScreenLayerFactory(SCENE_ID id, std::function<engine::Layer*()> factory);
    [[nodiscard]] static engine::Layer* createScreenLayer(SCENE_ID id);

    int32_t originSceneId = -1;
    int32_t currentSceneId = -1;
};
