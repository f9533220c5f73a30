/*
 * Drives the map selection screen with simulated touches, arrow presses and the back key, and
 * checks the card strip, the page dots, the locks, the sounds and the scene changes that follow.
 * The open helper writes the map flags into the record, switches to the screen, keeps the music
 * requests and empties the sound log, so a test starts with card 0 in the middle and no sounds
 * pending. Time advances only by stepFrames, stepSeconds and the input helpers, and because the
 * panel refuses input while it moves, most steps wait for a slide or shake to end before the next
 * touch.
 */
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/Action.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "widgets/PromptLayer.h"
#include "menus/MapPanel.h"
#include "menus/RoomSelectLayer.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "tests/menus/MenusFixture.h"

#include <cmath>

namespace {

using namespace engine;

constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
// A move of the strip logs SOUND_IN first and this one second; a refused move logs neither.
constexpr const char* SOUND_SLIDE = "sound/effect_button_out.wav";

class RoomSelectLayerTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        watchInterstitials();
    }
    // Opens the screen with maps 0..`openMaps`-1 open.
    RoomSelectLayer* open(int openMaps = 1) {
        // The flags are written before the scene is created because the cards get their locks when
        // they are built. With openMaps = 2, maps 0 and 1 are open and the rest locked, whatever
        // an earlier call left behind.
        for (int i = 0; i < GameData::MAP_COUNT; ++i)
            record()->mapUnlocked[static_cast<size_t>(i)] = i < openMaps ? 1 : 0;
        GameLogic::getInstance()->gotoSceneById(SCENE_ROOM_SELECT);
        stepFrames(1);
        // Non-fatal checks, since the ASSERT macros return without a value and compile only in
        // void functions.
        EXPECT_NE(dynamic_cast<RoomSelectScene*>(running()), nullptr);
        auto* layer = dynamic_cast<RoomSelectLayer*>(running()->getChildren().front());
        EXPECT_NE(layer, nullptr);
        // Copied before takeSounds clears the whole log, which would lose the music requests.
        music.clear();
        for (const AudioRequest& r : AudioEngine::getInstance()->getRequests())
            if (r.kind == AudioRequest::Kind::PlayMusic) music.push_back(r);
        takeSounds();
        return layer;
    }
    static Vec2 centre() {
        const Size win = Director::getInstance()->getWinSize();
        return {win.width / 2, win.height / 2};
    }
    // A horizontal drag over the cards; positive `dx` moves the finger to the right.
    static void swipe(float dx) { drag(centre(), centre() + Vec2(dx, 0.0f)); }
    // Indexes into the first Menu among the layer's direct children: 0 is the back arrow, 1 the
    // forward arrow and 2 the close item.
    static Node* menuItem(RoomSelectLayer* layer, int i) {
        for (Node* child : layer->getChildren())
            if (auto* menu = dynamic_cast<Menu*>(child)) return menu->getChildren()[static_cast<size_t>(i)];
        return nullptr;
    }
    static bool shows(Sprite* sprite, const char* frame) {
        return sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    // Card and lock are tagged with their own base plus the index. An open card has no lock child,
    // so the result is null there, while the card itself must exist.
    static Node* lockOf(MapPanel* panel, int i) {
        return panel->getStrip()->getChildByTag(MapPanel::CARD_TAG + i)->getChildByTag(MapPanel::LOCK_TAG + i);
    }

    std::vector<AudioRequest> music;
};

TEST_F(RoomSelectLayerTest, BuildsTheCardsWithLocksByTheRecordAndStartsTheMenuMusicOnce) {
    RoomSelectLayer* layer = open(2);
    MapPanel* panel = layer->getMapPanel();
    EXPECT_EQ(panel->getCurrentIndex(), 0);
    const float cw = panel->getCardSize().width;
    // These are the map cards. The strip's fourth child, counted below, is the closing card at
    // index 3, which belongs to no map.
    for (int i = 0; i < 3; ++i) {
        Node* card = panel->getStrip()->getChildByTag(MapPanel::CARD_TAG + i);
        ASSERT_NE(card, nullptr) << i;
        // Card i lies i card widths from the strip's origin, so moving the strip left by one width
        // brings the next card to the middle.
        EXPECT_EQ(card->getPosition(), Vec2(static_cast<float>(i) * cw, 0.0f));
        EXPECT_EQ(card->getChildByTag(MapPanel::LOCK_TAG + i) != nullptr, i == 2) << i;
    }
    EXPECT_EQ(panel->getStrip()->getChildrenCount(), 4u);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "sound/bgm_menu.mp3");
    EXPECT_FALSE(music[0].loop);
    EXPECT_EQ(layer->getActiveDot(), 0);
    EXPECT_TRUE(shows(layer->getDot(0), "dot_positive.png"));
    EXPECT_TRUE(shows(layer->getDot(3), "dot_negitive.png"));
}

TEST_F(RoomSelectLayerTest, ASwipeOfMoreThanFiftyPointsSlidesAndFiftyIsATap) {
    RoomSelectLayer* layer = open(1);
    MapPanel* panel = layer->getMapPanel();
    swipe(-51.0f);  // finger to the left: forward
    EXPECT_EQ(panel->getCurrentIndex(), 1);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_IN, SOUND_SLIDE}));
    // The dots follow on the next frame, not within the swipe itself.
    stepFrames(1);
    EXPECT_EQ(layer->getActiveDot(), 1);
    EXPECT_TRUE(shows(layer->getDot(1), "dot_positive.png"));
    EXPECT_TRUE(shows(layer->getDot(0), "dot_negitive.png"));
    // A slide is still running after 0.3 s and over by 0.45 s, the wait used throughout these
    // tests.
    stepSeconds(0.45);
    EXPECT_FALSE(panel->isMoving());
    // With card 0 showing, the strip's origin is at the screen's centre; index 1 shifts it left by
    // one card width.
    EXPECT_NEAR(panel->getStrip()->getPositionX(), centre().x - panel->getCardSize().width, 0.01f);

    // Exactly 50 points either way is a tap on the locked card 1: the lock shakes.
    for (float dx : {50.0f, -50.0f}) {
        swipe(dx);
        EXPECT_EQ(panel->getCurrentIndex(), 1) << dx;
        EXPECT_TRUE(panel->isMoving()) << dx;
        EXPECT_GT(lockOf(panel, 1)->getNumberOfRunningActions(), 0u) << dx;
        // Just past the 0.6 s shake; without this wait the second drag would be refused and would
        // prove nothing.
        stepSeconds(0.62);
        EXPECT_FALSE(panel->isMoving()) << dx;
    }
    swipe(51.0f);  // back
    EXPECT_EQ(panel->getCurrentIndex(), 0);
}

TEST_F(RoomSelectLayerTest, TheArrowsStepAndAreSilentAtTheEndsAndWhileMoving) {
    RoomSelectLayer* layer = open(1);
    MapPanel* panel = layer->getMapPanel();
    Node* back = menuItem(layer, 0);
    Node* forward = menuItem(layer, 1);
    press(back);
    EXPECT_EQ(panel->getCurrentIndex(), 0);
    EXPECT_TRUE(takeSounds().empty());

    press(forward);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_IN, SOUND_SLIDE}));
    press(forward);  // still sliding
    EXPECT_EQ(panel->getCurrentIndex(), 1);
    EXPECT_TRUE(takeSounds().empty());
    // Each step waits for the slide before it to end, since a press during a slide is dropped, as
    // the one above shows.
    for (int i = 2; i <= 3; ++i) {
        stepSeconds(0.45);
        press(forward);
        EXPECT_EQ(panel->getCurrentIndex(), i);
    }
    stepSeconds(0.45);
    // Clears what the presses in the loop logged, so the empty log below speaks for the refused
    // press alone.
    takeSounds();
    press(forward);
    EXPECT_EQ(panel->getCurrentIndex(), 3);
    EXPECT_TRUE(takeSounds().empty());
    // Works at once, without a wait: a refused step leaves the panel free for input.
    press(back);
    EXPECT_EQ(panel->getCurrentIndex(), 2);
}

// An arrow that cannot move the strip (back on the first card, forward on the last) is dimmed;
// the other stays bright, also while the strip slides.
TEST_F(RoomSelectLayerTest, AnArrowThatCannotMoveIsDimmed) {
    RoomSelectLayer* layer = open(1);
    MenuItemSprite* back = layer->getBackArrow();
    MenuItemSprite* forward = layer->getForwardArrow();
    ASSERT_EQ(back, menuItem(layer, 0));
    ASSERT_EQ(forward, menuItem(layer, 1));
    // Opacity runs from 0 to 255, so this asks for less than half and leaves the exact dimmed
    // value open.
    auto dimmed = [](const MenuItemSprite* arrow) { return arrow->getOpacity() < 128; };
    EXPECT_TRUE(dimmed(back));
    EXPECT_FALSE(dimmed(forward));
    press(forward);
    // Two frames are enough for the arrows to update and far too few for the slide to end, so both
    // are checked while the strip moves.
    stepFrames(2);
    EXPECT_FALSE(dimmed(back)) << "lit as soon as there is a card to go back to";
    EXPECT_FALSE(dimmed(forward));
    for (int i = 2; i <= 3; ++i) {
        stepSeconds(0.45);
        press(forward);
    }
    stepFrames(2);
    EXPECT_FALSE(dimmed(back));
    EXPECT_TRUE(dimmed(forward)) << "the last card";
    stepSeconds(0.45);
    press(back);
    stepFrames(2);
    EXPECT_FALSE(dimmed(forward));
}

// On a locked card the padlock sits between the opening level and the description, touching
// neither, in every language.
TEST_F(RoomSelectLayerTest, ALockedCardsPadlockIsClearOfItsTexts) {
    for (const char* lang : {"en", "zh", "fr", "ru", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        Application::getInstance()->setLanguageOverride(lang);
        // The next getInstance builds a new text manager, which picks up the language just set;
        // the screen is then reopened so its labels use it.
        QMTextManager::releaseInstance();
        RoomSelectLayer* layer = open(1);
        MapPanel* panel = layer->getMapPanel();
        for (int i = 1; i <= 2; ++i) {
            Node* card = panel->getStrip()->getChildByTag(MapPanel::CARD_TAG + i);
            ASSERT_NE(card, nullptr);
            Node* shade = card->getChildByTag(MapPanel::LOCK_SHADE_TAG + i);
            ASSERT_NE(shade, nullptr);
            // The shade's box, the lock's position and the boxes of the other children are all in
            // the card's coordinates, so they can be compared directly.
            const Rect lock = shade->getBoundingBox();
            EXPECT_TRUE(lock.containsPoint(lockOf(panel, i)->getPosition()));
            for (Node* child : card->getChildren()) {
                if (child == shade || child == lockOf(panel, i) || !child->isVisible()) continue;
                EXPECT_FALSE(lock.intersectsRect(child->getBoundingBox()))
                    << "card " << i << " at " << child->getPositionY();
            }
        }
    }
}

TEST_F(RoomSelectLayerTest, EveryArrivalAtTheClosingCardAsksForAnInterstitialAndItsTapDoesNothing) {
    RoomSelectLayer* layer = open(3);
    MapPanel* panel = layer->getMapPanel();
    for (int i = 0; i < 3; ++i) {
        panel->moveRight();
        // 0.3 s is still within the slide and the further 0.15 s completes it. The check in the
        // next pass also shows that arriving at cards 1 and 2 asked for nothing.
        stepSeconds(0.3);
        EXPECT_EQ(interstitials(), 0u) << "not before the slide ends";
        stepSeconds(0.15);
    }
    EXPECT_EQ(interstitials(), 1u);
    tap(centre().x, centre().y);
    // Longer than both the lock shake and the wait before loading, so either would have shown its
    // effect by now.
    stepSeconds(1.0);
    EXPECT_FALSE(panel->isMoving());
    EXPECT_EQ(GameLogic::getInstance()->currentSceneId, SCENE_ROOM_SELECT);
    EXPECT_EQ(panel->getStrip()->getChildByTag(MapPanel::FLASH_TAG), nullptr);

    // Leaving adds no request, and coming back adds one to the running count: 1, then 2.
    panel->moveLeft();
    stepSeconds(0.45);
    EXPECT_EQ(interstitials(), 1u);
    panel->moveRight();
    stepSeconds(0.45);
    EXPECT_EQ(interstitials(), 2u);
    EXPECT_EQ(layer->getActiveDot(), 3);
}

TEST_F(RoomSelectLayerTest, ALockShakeRefusesTouchesForSixTenthsOfASecond) {
    RoomSelectLayer* layer = open(1);
    MapPanel* panel = layer->getMapPanel();
    panel->moveRight();
    stepSeconds(0.45);
    tap(centre().x, centre().y);
    EXPECT_TRUE(panel->isMoving());
    // Card 1 is locked, so tapping it must not store map 1.
    EXPECT_EQ(record()->currentMap, 0);
    stepSeconds(0.5);
    takeSounds();
    swipe(-120.0f);
    EXPECT_EQ(panel->getCurrentIndex(), 1) << "refused while the lock shakes";
    EXPECT_TRUE(takeSounds().empty());
    // 0.5 + 0.12 = 0.62 s, just past the shake. The lock must then be back at its resting angle
    // and size, or repeated taps would leave it crooked.
    stepSeconds(0.12);
    EXPECT_FALSE(panel->isMoving());
    EXPECT_NEAR(lockOf(panel, 1)->getRotation(), 0.0f, 0.01f);
    EXPECT_NEAR(lockOf(panel, 1)->getScale(), 1.0f, 0.001f);
    swipe(-120.0f);
    EXPECT_EQ(panel->getCurrentIndex(), 2);
    EXPECT_EQ(GameLogic::getInstance()->currentSceneId, SCENE_ROOM_SELECT);
}

TEST_F(RoomSelectLayerTest, TappingAnOpenCardStoresTheMapFlashesItAndLoadsTheHunt) {
    RoomSelectLayer* layer = open(3);
    MapPanel* panel = layer->getMapPanel();
    panel->moveRight();
    stepSeconds(0.45);
    panel->moveRight();
    stepSeconds(0.45);
    tap(centre().x, centre().y);
    EXPECT_EQ(record()->currentMap, 2);
    auto* flash = dynamic_cast<LayerColor*>(panel->getStrip()->getChildByTag(MapPanel::FLASH_TAG));
    ASSERT_NE(flash, nullptr);
    const Size frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("map_bg.png")->getOriginalSize();
    // A colour layer is placed by its lower left corner, while card 2 is centred at two card
    // widths. With a card of 600 and a frame of 580 that gives 1200 - 290 = 910.
    EXPECT_FLOAT_EQ(flash->getPositionX(), 2.0f * panel->getCardSize().width - frame.width / 2);
    EXPECT_FLOAT_EQ(flash->getPositionY(), -frame.height / 2);
    EXPECT_EQ(flash->getContentSize(), Size(frame.width + 4.0f, frame.height));
    EXPECT_EQ(flash->getOpacity(), 120);

    swipe(120.0f);  // the panel stays busy until the scene goes
    EXPECT_EQ(panel->getCurrentIndex(), 2);
    // The scene holds at 0.4 s and has changed by 0.6 s, which leaves the flash time to be seen.
    // The layer is read only before the change, while its scene still runs.
    stepSeconds(0.4);
    EXPECT_EQ(dynamic_cast<RoomSelectScene*>(running()), layer->getParent());
    stepSeconds(0.2);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
}

TEST_F(RoomSelectLayerTest, TouchesOutsideTheCardAreaOrUnderATouchPromptAreIgnored) {
    RoomSelectLayer* layer = open(1);
    MapPanel* panel = layer->getMapPanel();
    const Vec2 c = centre();
    struct Case {
        Vec2 start;
        bool accepted = false;
    };
    // The area is [c.x - 290, c.x + 300) x [c.y - 210, c.y + 232).
    const Case cases[] = {{c + Vec2(-291.0f, 0.0f), false}, {c + Vec2(-289.0f, 0.0f), true},
                          {c + Vec2(0.0f, -211.0f), false}, {c + Vec2(0.0f, 231.0f), true},
                          {c + Vec2(301.0f, 0.0f), false},  {c + Vec2(0.0f, 233.0f), false}};
    for (const Case& k : cases) {
        // Only the starting point decides. The release is 80 points to the left, beyond the 50
        // that separate a tap from a swipe, so an accepted touch goes to card 1 and an ignored one
        // stays on 0. The start at -289 counts although it ends outside the area at -369.
        testsupport::EngineHarness::touchDown(k.start);
        testsupport::EngineHarness::touchUp(k.start + Vec2(-80.0f, 0.0f));
        EXPECT_EQ(panel->getCurrentIndex(), k.accepted ? 1 : 0) << k.start.x << "," << k.start.y;
        stepSeconds(0.45);
        // Returns to card 0 so the next case starts from the same place; the wait after it lets
        // that slide finish.
        if (panel->getCurrentIndex() == 1) panel->moveLeft();
        stepSeconds(0.45);
        takeSounds();
    }

    PromptLayer::showPrompt("hello", PROMPT_TOUCH_CLOSE, 0.0f);
    stepFrames(1);
    swipe(-120.0f);
    EXPECT_EQ(panel->getCurrentIndex(), 0);
    EXPECT_EQ(count(takeSounds(), SOUND_IN), 0);
    stepSeconds(1.0);  // the swipe's touch closed the prompt
    swipe(-120.0f);
    EXPECT_EQ(panel->getCurrentIndex(), 1);
    (void)layer;
}

TEST_F(RoomSelectLayerTest, TheCloseItemAndTheBackKeyGoToTheMenu) {
    for (bool useKey : {false, true}) {
        RoomSelectLayer* layer = open(1);
        if (useKey)
            pressBack();
        else
            press(menuItem(layer, 2));
        // Read before the frame that changes scenes, so nothing the menu plays on entry can mix
        // in.
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_IN}));
        stepFrames(1);
        EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr) << useKey;
    }
}

}  // namespace
