#include "ccgamelibs/QMExitableLayer.h"
#include "widgets/PromptLayer.h"
#include "menus/MenuLayer.h"
#include "menus/SettingLayer.h"
#include "platform/AutoPlayer.h"
#include "shell/MenuScene.h"
#include "tests/menus/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MenuPlannerTest : public MenuFixture {
protected:
    static bool inMenu() { return dynamic_cast<MenuScene*>(running()) != nullptr; }
    static bool covered() {
        return running()->getChildByTag(PANEL_TAG) != nullptr ||
               running()->getChildByTag(PromptLayer::PROMPT_TAG) != nullptr;
    }
};

// What stands on the menu when the bot arrives, and what it does first: a message is touched
// away, a panel left open closed with the back key; then the start button, which leaves the
// menu. A first menu of a run never goes shopping.
TEST_F(MenuPlannerTest, ClearsWhatCoversTheMenuThenPressesStart) {
    struct Case {
        const char* name;
        bool message;
        bool panel;
    };
    for (const Case& c : {Case{"bare", false, false}, Case{"message", true, false}, Case{"panel", false, true}}) {
        logic()->gotoSceneById(SCENE_MENU);
        stepSeconds(1.0);
        ASSERT_TRUE(inMenu()) << c.name;
        if (PromptLayer* daily = dynamic_cast<PromptLayer*>(running()->getChildByTag(PromptLayer::PROMPT_TAG)))
            daily->removeFromParent();
        auto* menu = layerOf<MenuLayer>();
        ASSERT_NE(menu, nullptr);
        if (c.message) PromptLayer::showPrompt("Welcome back", PROMPT_TOUCH_CLOSE, 0.0f);
        if (c.panel) menu->openPanel(SettingLayer::create());
        stepFrames(2);
        ASSERT_EQ(covered(), c.message || c.panel) << c.name;

        platform::AutoPlayer bot(9u);
        bot.start();
        // Covered, the menu stays put until the cover is gone: its last frame showed none.
        bool lastCovered = true;
        for (int frame = 0; frame < 500 && inMenu(); ++frame) {
            lastCovered = covered();
            stepFrames(1);
        }
        ASSERT_FALSE(inMenu()) << c.name << ": still in the menu after ten seconds";
        bot.stop();
        EXPECT_FALSE(lastCovered) << c.name;
        EXPECT_EQ(bot.getShopVisits(), 0) << c.name;
        const std::vector<std::string>& seen = bot.getScenesPassed();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "menu") << c.name;
        // Let the way out of the menu finish before the next case enters it again.
        stepSeconds(3.0);
    }
}

}  // namespace
