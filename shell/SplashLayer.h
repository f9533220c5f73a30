#pragma once

#include "engine/scene/Layer.h"

// The health advice on a white page; one second after it is built it switches to the menu,
// whatever the player does meanwhile.
class SplashLayer : public engine::Layer {
public:
    static SplashLayer* create() { return engine::createAutoreleased<SplashLayer>(); }
    bool init() override;
    void splashEndCallback();

    static constexpr const char* TITLE = "健康游戏忠告";
    static constexpr const char* ADVICE =
        "抵制不良游戏，拒绝盗版游戏。\n\n注意自我保护，谨防受骗上当。\n\n"
        "适度游戏益脑，沉迷游戏伤身。\n\n合理安排时间，享受健康生活。";
};
