#pragma once

#include "menus/MenuLayer.h"
#include "shell/PlatformHandler.h"
#include "tests/menus/MenusFixture.h"

// The menus' fixture with screens entered through the scene switcher, as the game does, and
// the menu's remote hooks and the channel switches back to none after each test.
class MenuFixture : public MenusFixture {
protected:
    void TearDown() override {
        MenuLayer::setRemoteHooks({});
        PlatformHandler::setChannelSource({});
        engine::Application::getInstance()->setLanguageOverride("");
        MenusFixture::TearDown();
    }

    static GameLogic* logic() { return GameLogic::getInstance(); }
    // The running scene's one layer of type T, or null.
    template <typename T>
    static T* layerOf() {
        engine::Scene* scene = running();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    // Where a node's position lies on the screen.
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static void tapNode(const engine::Node* node) {
        const engine::Vec2 at = worldOf(node);
        tap(at.x, at.y);
    }
};
