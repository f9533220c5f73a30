#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

class GameMainLayer;
class GameTopLayer;
class GameBottomLayer;
class TaskLayer;

// The one hunting scene: the field, the top bar, the bottom bar with the cannon and the task
// layer, and the facade through which weapons, birds, props and the HUD ask the field for shots,
// nets, lightning, coins, eggs and prop balls. Every forwarding call does nothing when its
// target layer is missing.
class GameScene : public engine::Scene {
public:
    // The shared scene, built on the first call and kept until releaseScene().
    static GameScene* shareScene();
    // Drops the shared scene; the next shareScene() builds a new one.
    static void releaseScene();
    // The shared scene if one is alive, else null (never builds one). Late callers such as a
    // landing coin use it so that nothing resurrects a hunt that was left.
    [[nodiscard]] static GameScene* getSharedScene();

    bool init() override;
    ~GameScene() override;

    void addBullet(int kind, int level, float x, float y, float rotation, float delay);
    void addNet(int kind, int level, float x, float y, float delay);
    // Bonus nets of the net prop and of a level-up: the record's bonus net kind at level 3.
    void addNetByCount(int count);
    void addFlyCoin(int value, const engine::Vec2& position);
    void addAEffect(int kind, const engine::Vec2& position);
    void addAnEgg();
    void addLight(const engine::Vec2& position, float rotation);
    void addFlyEgg(const engine::Vec2& position);
    void setOnceSuperWeapon();
    void setWeaponBackAfterPowerRelease();
    // Slide the HUD out (once) and back in (only when hidden).
    void hindBar();
    void showBar();

    [[nodiscard]] GameMainLayer* getMainLayer() const { return mainLayer; }
    [[nodiscard]] GameTopLayer* getTopLayer() const { return topLayer; }
    [[nodiscard]] GameBottomLayer* getBottomLayer() const { return bottomLayer; }
    [[nodiscard]] TaskLayer* getTaskLayer() const { return taskLayer; }
    [[nodiscard]] bool isBarsShown() const { return barsShown; }

    engine::RefPtr<GameMainLayer> mainLayer;
    engine::RefPtr<GameTopLayer> topLayer;
    engine::RefPtr<GameBottomLayer> bottomLayer;
    engine::RefPtr<TaskLayer> taskLayer;
    bool barsShown = true;
};
