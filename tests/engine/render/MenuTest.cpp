/*
 * Builds menus on a running scene, plays touches against them and checks both the drawn pixels and
 * who got the touch. Button callbacks append their sender to one list, while a listener on a layer
 * behind the menu counts the touches the menu left unclaimed. Together the two tell a fired item,
 * a swallowed touch and a passed one apart. Pixel checks read what was last drawn, so a frame has
 * to be drawn between a state change and the check of its colour.
 */
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

// GoogleTest constructs a new fixture for each test and target, so the list of senders and the
// touch count start empty without being reset in the setup.
class MenuTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override {
        SetUpWith(GetParam());
        // GTEST_SKIP inside SetUpWith returns from that function only. Without this check a
        // skipped run would go on to start a scene although the director was given no backend.
        if (IsSkipped()) return;
        // One solid colour per state lets a single pixel tell which picture is showing: red idle,
        // green pressed, blue disabled.
        writePicture("normal.png", solidImage(40, 40, RED));
        writePicture("pressed.png", solidImage(40, 40, GREEN));
        writePicture("disabled.png", solidImage(40, 40, BLUE));
        scene = Scene::create();
        // Behind the menu: a layer that records the touches that reach it.
        Layer* below = Layer::create();
        auto* listener = EventListenerTouchOneByOne::create();
        // Counts a touch once, when it begins; moves and releases add nothing. Returning true
        // claims the touch.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++belowTouches;
            return true;
        };
        // The listener takes its priority from the layer's place in the scene. Menus go in at z 1,
        // above this layer, so they are asked first.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        scene->addChild(below);
        Director::getInstance()->runWithScene(scene);
    }

    // The item reports itself by pointer, so a test can check which button fired. At 40 x 40
    // around its position, a button at (200, 200) covers 180 to 220 on both axes.
    MenuItemImage* button(Vec2 at) {
        MenuItemImage* item = MenuItemImage::create("normal.png", "pressed.png", "disabled.png",
                                                    [this](Ref* sender) { fired.push_back(sender); });
        item->setPosition(at);
        return item;
    }

    Menu* addMenu(const std::vector<MenuItem*>& items) {
        Menu* menu = Menu::createWithArray(items);
        // Item positions are relative to the menu. With the menu at the origin they equal the
        // coordinates used for touches and pixel reads.
        menu->setPosition(0, 0);
        scene->addChild(menu, 1);
        // Draws once so that callers can read pixels straight after adding the menu.
        drawFrame();
        return menu;
    }

    Scene* scene = nullptr;
    std::vector<Ref*> fired;
    int belowTouches = 0;
};

TEST_P(MenuTest, PressShowsThePressedPictureAndReleaseInsideFires) {
    MenuItemImage* item = button({200, 200});
    addMenu({item});
    EXPECT_TRUE(near(at(200, 200), RED));
    // Press and release are both away from the centre and from each other but within the box, so a
    // slightly shifted finger must still count as a click.
    touchDown({205, 195});
    drawFrame();
    EXPECT_TRUE(near(at(200, 200), GREEN)) << at(200, 200);
    // The press alone must not fire; the callback belongs to the release.
    EXPECT_TRUE(fired.empty());
    touchUp({210, 190});
    drawFrame();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], item);
    EXPECT_TRUE(near(at(200, 200), RED));
    EXPECT_EQ(belowTouches, 0) << "the menu swallows the touch it claims";
}

TEST_P(MenuTest, MovingOutUnselectsAndReleaseOutsideDoesNotFire) {
    addMenu({button({200, 200})});
    touchDown({200, 200});
    // (300, 300) is well outside the box. The red pixel is checked while the finger is still down,
    // so it is leaving the box that unselects, not the release.
    touchMove({300, 300});
    drawFrame();
    EXPECT_TRUE(near(at(200, 200), RED));
    touchUp({300, 300});
    EXPECT_TRUE(fired.empty());
    // Coming back before the release still fires.
    touchDown({200, 200});
    touchMove({300, 300});
    touchMove({210, 210});
    touchUp({210, 210});
    EXPECT_EQ(fired.size(), 1u);
}

TEST_P(MenuTest, DisabledItemShowsItsPictureNeverFiresAndLetsTheTouchThrough) {
    MenuItemImage* item = button({200, 200});
    item->setEnabled(false);
    addMenu({item});
    EXPECT_TRUE(near(at(200, 200), BLUE));
    tap(200, 200);
    EXPECT_TRUE(fired.empty());
    // A disabled item does not claim the touch, so the layer behind gets it. After enabling, the
    // count stays at 1 because the item swallows the second tap.
    EXPECT_EQ(belowTouches, 1);
    item->setEnabled(true);
    drawFrame();
    EXPECT_TRUE(near(at(200, 200), RED));
    tap(200, 200);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(belowTouches, 1);
}

TEST_P(MenuTest, TouchesOffEveryItemPassToWhatIsBelow) {
    Menu* menu = addMenu({button({200, 200}), button({300, 200})});
    // The boxes end at x = 220 and start again at x = 280, so 250 hits neither although it lies
    // within the row.
    tap(250, 200);  // between the two
    tap(500, 500);
    EXPECT_EQ(belowTouches, 2);
    EXPECT_TRUE(fired.empty());
    menu->setEnabled(false);
    tap(200, 200);
    EXPECT_EQ(belowTouches, 3);
    // Hidden first and enabled again afterwards, so the third tap passes only because the menu is
    // disabled and the fourth only because it is invisible.
    menu->setVisible(false);
    menu->setEnabled(true);
    tap(200, 200);
    EXPECT_EQ(belowTouches, 4);
    EXPECT_TRUE(fired.empty());
}

TEST_P(MenuTest, AnItemFoldedToScaleZeroTakesNoTouchUntilItGrows) {
    // Folded where buttons fold to: touches anywhere, the corner included, pass below.
    MenuItemImage* item = button({200, 200});
    item->setScale(0.0f);
    addMenu({item});
    // A zero scale has no inverse, so converting a touch into the item's own space gives no
    // meaningful point. That is why places far from the item are tried as well as its position.
    for (Vec2 p : {Vec2(200, 200), Vec2(10, 10), Vec2(0, 0)}) tap(p.x, p.y);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(belowTouches, 3);
    item->setScale(1.0f);
    tap(200, 200);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(belowTouches, 3);
}

TEST_P(MenuTest, ToggleCallbackSeesTheNewIndex) {
    MenuItemSprite* on = MenuItemSprite::create(Sprite::create("normal.png"), nullptr);
    MenuItemSprite* off = MenuItemSprite::create(Sprite::create("pressed.png"), nullptr);
    std::vector<unsigned> seen;
    // The sender is the toggle itself, not the sub-item showing, which is what makes the cast
    // valid.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); }, on, off);
    toggle->setPosition(200, 200);
    toggle->setSelectedIndex(1);  // starts "off", no callback
    addMenu({toggle});
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(near(at(200, 200), GREEN));
    tap(200, 200);
    drawFrame();
    EXPECT_TRUE(near(at(200, 200), RED));
    tap(200, 200);
    tap(200, 200);
    // Starting from index 1, three taps wrap through 0, 1 and 0. The old index would have been
    // recorded as 1, 0, 1, so this also proves that the index changes before the callback runs.
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 0}));
    EXPECT_EQ(toggle->getSelectedItem(), on);
}

TEST_P(MenuTest, LabelItemFiresAndGrowsWhilePressed) {
    Label* text = Label::createWithTTF("Play", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 30);
    MenuItemLabel* item = MenuItemLabel::create(text, [this](Ref* s) { fired.push_back(s); });
    item->setPosition(400, 300);
    addMenu({item});
    touchDown({400, 300});
    // A label item has no second picture, so the press shows as a scale of 1.2. The release must
    // bring back exactly 1.0, or repeated presses would make the item grow.
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    touchUp({400, 300});
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_P(MenuTest, AlignHorizontallyCentresTheRowWithPadding) {
    Menu* menu = addMenu({button({0, 0}), button({0, 0}), button({0, 0})});
    // Three widths of 40 and two gaps of 10 make 140, so the row runs from -70 to 70 around the
    // menu's origin and the centres fall on -50, 0 and 50.
    menu->alignItemsHorizontallyWithPadding(10);
    const auto& items = menu->getChildren();
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), -50.0f);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(items[2]->getPositionX(), 50.0f);
    // Without padding the column is 120 high. Since y runs up, the first item is at the top, at 60
    // - 20 = 40, and the last at -40.
    menu->alignItemsVerticallyWithPadding(0);
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 40.0f);
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), -40.0f);
}

TEST_P(MenuTest, CallbackMayRemoveTheMenu) {
    // Declared before the item because the callback captures it by reference; it gets its value
    // only when addMenu returns, which is before the tap.
    Menu* menu = nullptr;
    MenuItemImage* item = MenuItemImage::create("normal.png", "pressed.png", [&](Ref*) {
        // Takes the menu out of the scene while it is still handling the touch. The next statement
        // still reads captured variables, so the item and its callback have to outlive the call.
        menu->removeFromParent();
        fired.push_back(nullptr);
    });
    item->setPosition(200, 200);
    menu = addMenu({item});
    tap(200, 200);
    EXPECT_EQ(fired.size(), 1u);
    drawFrame();
    EXPECT_TRUE(near(at(200, 200), BLACK));
}

// Tests of this suite defined further down run for these targets too, because GoogleTest expands
// the parameters at start-up. The lambda puts the target's name into the test name in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Targets, MenuTest, ::testing::Values(Target::OpenGL, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace

namespace {

TEST_P(MenuTest, AnItemIsHitExactlyWithinItsBox) {
    // 40 x 40 centred on (200, 200): the box runs from 180 to 220 on both axes.
    MenuItemImage* item = button({200, 200});
    addMenu({item});
    // Each edge is probed one unit inside and one unit outside, and two corners likewise, so the
    // result on the edge itself is left open.
    const struct {
        Vec2 at;
        bool hits = false;
    } cases[] = {
        {{181, 200}, true}, {{179, 200}, false}, {{219, 200}, true},  {{221, 200}, false},
        {{200, 181}, true}, {{200, 179}, false}, {{200, 219}, true},  {{200, 221}, false},
        {{181, 181}, true}, {{219, 219}, true},  {{179, 179}, false}, {{221, 221}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        fired.clear();
        // Both records are cleared for each point, so every case shows that exactly one side got
        // the touch: the item or the layer behind.
        belowTouches = 0;
        touchDown(c.at);
        touchUp(c.at);
        EXPECT_EQ(fired.size(), c.hits ? 1u : 0u);
        EXPECT_EQ(belowTouches, c.hits ? 0 : 1);
    }
    // Scaled up twice, the box doubles around the anchor: 160 to 240.
    item->setScale(2.0f);
    // 161 and 239 lie outside the unscaled box, so these hits prove that the hit test takes the
    // scale into account.
    for (const auto& [x, hits] : {std::pair{161.0f, true}, {159.0f, false}, {239.0f, true}, {241.0f, false}}) {
        SCOPED_TRACE(x);
        fired.clear();
        touchDown({x, 200});
        touchUp({x, 200});
        EXPECT_EQ(fired.size(), hits ? 1u : 0u);
    }
}

TEST_P(MenuTest, OverlappingItemsGiveTheTouchToTheFrontMostOne) {
    // b is added after a and overlaps its right half; c is added first but drawn on top by z-order.
    MenuItemImage* a = button({200, 200});
    MenuItemImage* b = button({220, 200});
    Menu* menu = addMenu({a, b});
    MenuItemImage* c = button({200, 300});
    MenuItemImage* d = button({220, 300});
    // d goes in at z 0 and c at z 5. Their boxes share x from 200 to 220, so a touch at 210 must
    // go to c, while 235 lies in d alone.
    menu->addChild(d, 0);
    menu->addChild(c, 5);
    drawFrame();
    const struct {
        Vec2 at;
        MenuItem* expected = nullptr;
    } cases[] = {{{210, 200}, b}, {{185, 200}, a}, {{235, 200}, b}, {{210, 300}, c}, {{235, 300}, d}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.at.x) + ", " + std::to_string(k.at.y));
        fired.clear();
        touchDown(k.at);
        touchUp(k.at);
        // Exactly one entry means the touch was not also given to the item underneath. The
        // assertion stops the test before fired[0] is read from an empty list.
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0], k.expected);
    }
}

}  // namespace
