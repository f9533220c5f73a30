/*
 * Plays the tutorial through simulated touches and checks its step machine, its layout against the
 * running hunt, and that the player's record stays as it was. A test enters through the loading
 * scene, calls playUntil(n), which repeats playStep() until the wanted step, and probes the layer
 * there. The helpers fetch the layer again through tut() instead of keeping a pointer, because
 * leaving the tutorial changes the running scene. Results are read from the layer's own fields,
 * such as step, progress, birds, bullets and nets. The waits are matched to the layer's animations
 * and shot intervals, so a change to those timings needs a change here too.
 */
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/app/NullBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "field/AnimalItem.h"
#include "field/Bullet.h"
#include "field/FlyCoin.h"
#include "field/Light.h"
#include "field/Net.h"
#include "field/SkillEffect.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "field/FieldStep.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "hud/GameTopLayer.h"
#include "hud/SkillButton.h"
#include "hud/TipsLayer.h"
#include "progression/TaskLayer.h"
#include "menus/TutorialsLayer.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/TutorialsScene.h"
#include "tests/menus/MenuFixture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using namespace engine;
using testsupport::EngineHarness;

// What the tutorial must leave as it found it.
struct RecordSnapshot {
    // Every field is a copy, arrays included, so later changes to the record cannot reach a
    // snapshot already taken.
    uint32_t gold;
    int32_t experience, level, caughtTotal, power, eggCount;
    std::array<int32_t, GameData::PROP_KINDS> props;
    std::array<int32_t, GameData::WEAPON_KINDS> weapons;
    std::array<int32_t, GameData::BIRD_KINDS> caught;
    std::array<bool, GameData::ACHIEVEMENT_COUNT> achievements;
    // The values fill the fields by position, so their order must follow the declarations above.
    // Two int32_t values swapped here would still compile.
    static RecordSnapshot of(const GameData* r) {
        return {r->gold.getValue(), r->experience, r->level,       r->caughtTotal,  r->power,
                r->eggCount,        r->propCount,  r->weaponOwned, r->caughtByKind, r->achievements};
    }
    // The default compares every field. One added at the end but left out of of() would be zero in
    // both snapshots and could never show a difference.
    bool operator==(const RecordSnapshot&) const = default;
};

class TutorialsLayerTest : public MenuFixture {
protected:
    // The tutorial entered from the start button's road: loading screen, then the tutorial.
    TutorialsLayer* enterTutorial(SCENE_ID origin = SCENE_ROOM_SELECT) {
        // The origin is where the back key and the final touch lead, so it is set before each
        // entry. The 0.6 s afterwards gives the loading screen time to hand over to the tutorial.
        logic()->setOriginSceneId(origin);
        logic()->gotoSceneFromLoading(SCENE_TUTORIAL);
        stepSeconds(0.6);
        return layerOf<TutorialsLayer>();
    }
    TutorialsLayer* tut() { return layerOf<TutorialsLayer>(); }
    static Size win() { return Director::getInstance()->getWinSize(); }
    void tapCentre() { tap(win().width / 2, win().height / 2); }
    void tapElement() {
        Node* element = tut()->getStepElement(tut()->step);
        // A failed ASSERT returns from this helper only. The failure is recorded, but the caller
        // carries on with its next line.
        ASSERT_NE(element, nullptr);
        tap(element->getPositionX(), element->getPositionY());
    }
    // A live bird well inside the field, the nearest to the middle, or null.
    AnimalItem* target() {
        // With a width of 1000, birds at x 300, 450 and 850 give the one at 450: 850 lies past the
        // limit of 800, and 50 from the middle beats 200. On a tie the bird listed first stays.
        AnimalItem* best = nullptr;
        for (AnimalItem* bird : tut()->birds) {
            const Vec2 p = bird->getPosition();
            if (bird->isAnimalDead() || p.x < 0.25f * win().width || p.x > 0.8f * win().width) continue;
            if (!best || std::fabs(p.x - win().width / 2) < std::fabs(best->getPositionX() - win().width / 2))
                best = bird;
        }
        return best;
    }
    // Where to touch to meet a bird flying left at 80 units a second with a shot from the cannon.
    Vec2 leadOf(const AnimalItem* bird) {
        // Flight time is taken from the bird's present distance at 500 units a second, and only x
        // is shifted. A bird 250 units from the cannon needs 0.5 s, so the aim goes 40 units to
        // its left. This is an estimate, since the distance to the shifted point differs a little,
        // and callers therefore repeat the shot.
        const Vec2 p = bird->getPosition();
        const float seconds = (p - tut()->cannon->getPosition()).length() / 500.0f;
        return Vec2(p.x - 80.0f * seconds, p.y);
    }
    // Repeats `attempt` (waiting `pause` after each) until the step moves on; false on time-out.
    bool untilNextStep(const std::function<void()>& attempt, double pause, double limit = 30.0) {
        // The step is compared before each attempt, so no gesture meant for the old step reaches
        // the new one. The last comparison catches a change during the final pause. The attempt
        // must not leave the tutorial, because tut() is used again straight after it.
        const int from = tut()->step;
        for (double t = 0.0; t < limit; t += pause) {
            if (tut()->step != from) return true;
            attempt();
            stepSeconds(pause);
        }
        return tut()->step != from;
    }
    // With no suitable bird in range nothing is touched, and the calling loop simply waits for its
    // next turn.
    void shootABird() {
        if (AnimalItem* bird = target()) {
            const Vec2 aim = leadOf(bird);
            tap(aim.x, aim.y);
        }
    }
    void throwOnABird() {
        AnimalItem* bird = target();
        if (!bird) return;
        Node* element = tut()->getStepElement(tut()->step);
        // The drag has to begin on the prop, as a touch begun elsewhere throws nothing. It ends 10
        // units left of the bird, the way the bird is flying.
        EngineHarness::drag(element->getPosition(), bird->getPosition() - Vec2(10.0f, 0.0f), 4);
    }
    // Plays the current step as a player would; false when it did not move on.
    bool playStep() {
        // The step is kept before the gesture, because success is judged by comparing it with the
        // layer's step afterwards. Steps without a case of their own move on after a touch at the
        // centre.
        const int s = tut()->step;
        switch (s) {
            // The button slides after the tap and the step changes only later, so the result is
            // read after 1.2 s.
            case 4:
                tapElement();
                stepSeconds(1.2);
                return tut()->step == 5;
            // The first tap arms the prop and the shots follow. The 0.35 s pause is just over the
            // 300 ms between shots, so a shot is not wasted on the interval.
            case 5: tapElement(); return untilNextStep([this] { shootABird(); }, 0.35);
            // There is no tap first, since pressing the prop is already the start of the drag.
            case 6:
            case 7: return untilNextStep([this] { throwOnABird(); }, 0.5);
            // The super weapon fires once in 2 s, hence the longer pause of 2.1 s. With the 30 s
            // limit this still leaves about 15 shots.
            case 8: tapElement(); return untilNextStep([this] { shootABird(); }, 2.1);
            // One tap releases all the nets, so the attempt is empty and the loop only waits for
            // the storm to finish.
            case 9: tapElement(); return untilNextStep([] {}, 0.25);
            case 12:
            case 13:
                tapElement();
                stepFrames(1);
                return tut()->step == s + 1;
            // These two steps open and close the weapon fan, which refuses touches while it moves.
            // The next step begins when the movement ends, within 1.3 s.
            case 14:
            case 15:
                tapElement();
                stepSeconds(1.3);
                return tut()->step == s + 1;
            default:
                tapCentre();
                stepFrames(1);
                return tut()->step == s + 1;
        }
    }
    // Does nothing when the step is already reached, so playUntil(-1) is a valid call right after
    // entering. A step that does not move on fails the test and ends the loop.
    void playUntil(int wanted) {
        while (tut() && tut()->step < wanted) ASSERT_TRUE(playStep()) << "stuck on step " << tut()->step;
    }
    // A node's box (its children's when it has no size of its own) on the screen.
    static Rect screenBox(const Node* node) {
        const Size size = node->getContentSize();
        // A node without a size gives an empty box at its world position. Its midpoint can still
        // be compared, but its width and height say nothing.
        if (size.width <= 0.0f || size.height <= 0.0f) {
            const Vec2 at = worldOf(node);
            return Rect(at.x, at.y, 0.0f, 0.0f);
        }
        const Vec2 a = node->convertToWorldSpace(Vec2::ZERO);
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        // A negative scale swaps the two corners, so the smaller coordinate becomes the origin and
        // the sizes are made positive. Corners (300, 80) and (220, 20) give origin (220, 20) and
        // size 80 by 60.
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    // Every step's element as the hunt really has it, by step (the fan's button and the guide,
    // which the hunt shows only while choosing, are left out).
    std::map<int, Rect> huntElements() {
        logic()->gotoSceneFromLoading(SCENE_GAME);
        stepSeconds(2.0);
        GameScene* hunt = GameScene::getSharedScene();
        std::map<int, Rect> boxes;
        // An empty map means the hunt never became the running scene. The caller notices through
        // its check for 16 entries: steps 0 to 14 and step 16.
        if (!hunt || running() != hunt) return boxes;
        GameTopLayer* top = hunt->getTopLayer();
        GameBottomLayer* bottom = hunt->getBottomLayer();
        boxes[0] = screenBox(top->getCameraButton());
        boxes[1] = screenBox(top->getClock());
        boxes[2] = screenBox(top->levelPanel);
        boxes[3] = screenBox(hunt->getTaskLayer()->getEggButton());
        boxes[4] = screenBox(top->getPropToggle());
        for (int k = 0; k < 5; ++k) {
            SkillButton* button = top->getPropButton(k);
            // The folded button's own box would have shrunk to nothing, so a box of 80 by 80 is
            // laid around its position instead.
            const Vec2 at = worldOf(button);
            boxes[5 + k] = Rect(at.x - 40.0f, at.y - 40.0f, 80.0f, 80.0f);  // folded away: scale 0
        }
        // The entries below depend on this child order. Step 12 is the minus button and step 13
        // the plus button, which is why index 3 is used before index 2.
        const std::vector<Node*>& items = bottom->getButtons()->getChildren();  // gold, pause, plus, minus
        boxes[10] = screenBox(items[0]);
        // The union starts from digit 0's own box, so it covers the digits and nothing else.
        Rect digits = screenBox(bottom->getGoldDigit(0));
        for (int i = 1; i < GameBottomLayer::GOLD_DIGITS; ++i)
            digits = digits.unionWithRect(screenBox(bottom->getGoldDigit(i)));
        boxes[11] = digits;
        boxes[12] = screenBox(items[3]);
        boxes[13] = screenBox(items[2]);
        const Vec2 cannon = bottom->getCannonPosition();
        boxes[14] = Rect(cannon.x - 40.0f, cannon.y - 40.0f, 80.0f, 80.0f);
        boxes[16] = screenBox(bottom->getPowerBar());
        // Back to the menu, as a player would before the help button: the hunt drops its sheets.
        logic()->gotoSceneById(SCENE_MENU);
        stepSeconds(0.5);
        return boxes;
    }
    static size_t effects(Node* layer) {
        size_t n = 0;
        // Only direct children are looked at. Each successful cast adds one and each failed cast
        // adds zero.
        for (Node* child : layer->getChildren()) n += dynamic_cast<SkillEffect*>(child) != nullptr;
        return n;
    }
};

TEST_F(TutorialsLayerTest, BuildsTheStillHuntWithTheHintAtTheCentreAndTheMapMusic) {
    TutorialsLayer* t = enterTutorial();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->step, -1);
    for (int tag = 0; tag <= 17; ++tag) EXPECT_NE(t->getStepElement(tag), nullptr) << tag;
    EXPECT_EQ(t->getStepElement(14), t->cannon);
    EXPECT_EQ(t->cannon->getPosition(), Vec2(win().width / 2, 0.065f * win().height));
    // The guide for step 17 is built with the other elements but stays hidden until its step
    // comes.
    EXPECT_FALSE(t->getStepElement(17)->isVisible());
    EXPECT_EQ(t->hint->getPosition(), Vec2(win().width / 2, win().height / 2));
    auto* label = static_cast<Label*>(t->hint->getChildByTag(TutorialsLayer::HINT_LABEL_TAG));
    EXPECT_EQ(label->getString(), QMTextManager::getInstance()->getStringByName("help_tips_touch_next"));
    EXPECT_EQ(t->weaponKind, 0);
    EXPECT_EQ(t->weaponLevel, 2);
    // With ticks of 0.05 s, the value the last test hands to gameLoop(), the second tick falls at
    // 0.10 s and the wave 21 ticks later at 1.15 s. That is where the two waits end, so a slower
    // tick would miss the second wave.
    stepSeconds(0.15);
    EXPECT_EQ(t->birds.size(), 5u) << "the first wave on the second tick";
    stepSeconds(1.0);
    EXPECT_EQ(t->birds.size(), 10u) << "the next 21 ticks later";
}

// The still hunt is the hunt: every step's element sits where the hunt has it (level panel top
// left, camera top right, egg button on the left), and the tip's arrow ends on it.
TEST_F(TutorialsLayerTest, EveryElementAndEveryArrowIsWhereTheHuntHasTheElement) {
    // The hunt is measured first, as that visit ends in the menu and the tutorial is then entered
    // from there.
    const std::map<int, Rect> hunt = huntElements();
    ASSERT_EQ(hunt.size(), 16u);
    ASSERT_NE(enterTutorial(SCENE_ROOM_SELECT), nullptr);
    // The positions are compared before any step is played, because step 4 moves its button down
    // the screen. Only midpoints are compared, since some of the hunt's boxes are laid by hand and
    // have no true size.
    for (const auto& [s, box] : hunt) {
        const Rect element = screenBox(tut()->getStepElement(s));
        EXPECT_NEAR(element.getMidX(), box.getMidX(), 2.0f) << "step " << s;
        EXPECT_NEAR(element.getMidY(), box.getMidY(), 2.0f) << "step " << s;
    }
    while (tut() && tut()->step < 16) {
        ASSERT_TRUE(playStep()) << "stuck on step " << tut()->step;
        const int s = tut()->step;
        // Step 15 has no box from the hunt, so its arrow is passed over. The loop ends once step
        // 16 has been checked.
        if (!hunt.count(s)) continue;
        const Rect box = hunt.at(s);
        const Vec2 tip = tut()->tips->getArrowTip();
        const float air = 24.0f;  // the head stops just short of a flat bar
        // The box is widened by 24 units on each side, so one reaching from x 100 to 180 accepts
        // an arrow tip from 76 to 204.
        EXPECT_TRUE(Rect(box.origin.x - air, box.origin.y - air, box.size.width + 2 * air, box.size.height + 2 * air)
                        .containsPoint(tip))
            << "step " << s << ": the arrow ends at " << tip.x << "," << tip.y;
    }
}

// The whole script through real touches, in every language, from the first start: it ends in
// room selection with the record as it was. With FOWLNET_TUTORIAL_SHOTS set to a folder, every
// highlighted step is also drawn and saved there as <lang>_step_<n>.png.
class TutorialWalkthrough : public TutorialsLayerTest, public testing::WithParamInterface<const char*> {
protected:
    // "en_step_start.png" for the first screen, then "en_step_00.png" to "en_step_18.png".
    static std::string shotFile(const std::string& folder, const std::string& lang, int step) {
        // Two digits keep the pictures in step order when sorted by name. A negative step is
        // formatted too, but "start" takes its place.
        char name[16];
        std::snprintf(name, sizeof name, "%02d", step);
        return folder + "/" + lang + "_step_" + (step < 0 ? std::string("start") : std::string(name)) + ".png";
    }
};

TEST_P(TutorialWalkthrough, EveryStepFromTheFirstTouchToTheEndReturnsToTheOrigin) {
    Application::getInstance()->setLanguageOverride(GetParam());
    // The text manager is released after the override is set, so that the next use builds one
    // under the new language.
    QMTextManager::releaseInstance();
    const char* shots = std::getenv("FOWLNET_TUTORIAL_SHOTS");
    // Stays null without a folder in the environment variable, and every later `if (drawing)` uses
    // that to skip the pictures. The checks on the tutorial run either way.
    std::unique_ptr<SdlBackend> drawing;
    if (shots && *shots) {
        std::filesystem::create_directories(shots);
        SdlBackendOptions options;
        options.target = SdlBackendOptions::Target::Headless;
        std::string error;
        drawing = SdlBackend::create(options, &error);
        ASSERT_TRUE(drawing) << error;
        drawing->setKeepFrames(true);
        Director::getInstance()->setBackend(drawing.get());
    }
    GameData* record = GameData::shareData();
    // Taken before the tutorial is entered, so anything paid or counted on the way in would show
    // up as well.
    const RecordSnapshot before = RecordSnapshot::of(record);

    ASSERT_NE(enterTutorial(SCENE_ROOM_SELECT), nullptr);
    while (tut() && tut()->step < TutorialsLayer::LAST_STEP) {
        const int s = tut()->step;
        if (s >= 0) {
            Node* element = tut()->getStepElement(s);
            EXPECT_EQ(element->getLocalZOrder(), 7) << "step " << s << " shows above the dimming";
            // Steps 0 to 16 are explained by the tip with its arrow. On step 17 the tip is gone
            // and the bird guide itself is shown.
            EXPECT_EQ(tut()->tips->isVisible(), s <= 16) << s;
            if (s <= 16) {
                EXPECT_TRUE(tut()->tips->pointer->isVisible()) << s;
                // On the screen, its text inside its box, and the hint clear of it.
                const TipsLayer* tips = tut()->tips;
                const Rect bubble = tips->getBubbleBox(), text = tips->getTextBox(), words = tips->getLabelBox();
                EXPECT_TRUE(bubble.getMinX() >= 0 && bubble.getMinY() >= 0 && bubble.getMaxX() <= win().width &&
                            bubble.getMaxY() <= win().height)
                    << "step " << s << ": the bubble leaves the screen";
                // The text must keep 4 units from each edge: in a box from x 100 to 300 the words
                // may reach from 104 to 296.
                EXPECT_TRUE(words.getMinX() >= text.getMinX() + 4 && words.getMaxX() <= text.getMaxX() - 4 &&
                            words.getMinY() >= text.getMinY() + 4 && words.getMaxY() <= text.getMaxY() - 4)
                    << "step " << s << ": the text touches its box";
                // The two boxes can only clash while both are on show, so a hidden hint or tip is
                // not compared.
                if (tut()->hint->isVisible() && tips->isVisible()) {
                    EXPECT_FALSE(tut()->getHintBox().intersectsRect(bubble))
                        << "step " << s << ": the hint is under the bubble";
                }
            } else {
                EXPECT_TRUE(element->isVisible()) << "the bird guide";
            }
        }
        if (drawing) {
            stepSeconds(0.6);  // the hint and the tip settle
            EXPECT_TRUE(drawing->saveScreenshot(shotFile(shots, GetParam(), s)));
        }
        ASSERT_TRUE(playStep()) << "stuck on step " << s;
    }
    ASSERT_NE(tut(), nullptr);
    EXPECT_EQ(tut()->step, TutorialsLayer::LAST_STEP);
    EXPECT_FALSE(tut()->getStepElement(17)->isVisible());
    EXPECT_NE(tut()->getChildByTag(TutorialsLayer::GUIDE_SHADE_TAG), nullptr) << "the guide's shade stays";
    auto* label = static_cast<Label*>(tut()->hint->getChildByTag(TutorialsLayer::HINT_LABEL_TAG));
    EXPECT_EQ(label->getString(), QMTextManager::getInstance()->getStringByName("help_tips_end"));
    // This is the weapon chosen from the fan on step 15, still held at the end of the script.
    EXPECT_EQ(tut()->weaponKind, 2);
    EXPECT_EQ(tut()->weaponLevel, 0);
    if (drawing) {
        stepSeconds(0.6);
        EXPECT_TRUE(drawing->saveScreenshot(shotFile(shots, GetParam(), TutorialsLayer::LAST_STEP)));
    }
    tapCentre();
    // One frame lets the scene change take effect. After it the running scene is no longer the
    // tutorial, so tut() must not be used below.
    stepFrames(1);
    EXPECT_NE(dynamic_cast<RoomSelectScene*>(running()), nullptr);
    EXPECT_TRUE(RecordSnapshot::of(record) == before) << "nothing paid, nothing counted";
    if (drawing) {
        // The harness backend goes back in before `drawing` is destroyed at the end of the test,
        // otherwise the Director would be left with a pointer to a dead backend.
        Director::getInstance()->setBackend(&EngineHarness::backend());
        stepFrames(1);
    }
}

// Each language is a test of its own because the length of the texts decides whether words, bubble
// and hint fit.
INSTANTIATE_TEST_SUITE_P(Languages, TutorialWalkthrough, testing::Values("en", "zh", "fr", "ru", "ko", "ja"));

TEST_F(TutorialsLayerTest, StepFourIsArmedSoASecondTapDuringTheSlideCannotSkipStepFive) {
    ASSERT_NE(enterTutorial(), nullptr);
    playUntil(4);
    Node* button = tut()->getStepElement(4);
    const float top = button->getPositionY();
    tapElement();
    stepSeconds(0.1);
    // The button has already begun to slide, so its position is read again to make sure the second
    // tap meets it.
    tap(button->getPositionX(), button->getPositionY());
    stepSeconds(1.5);
    EXPECT_EQ(tut()->step, 5);
    // A second tap that counted would start the slide again. With a height of 640 the button must
    // end exactly 400 units lower, not further.
    EXPECT_NEAR(button->getPositionY(), top - 0.625f * win().height, 0.5f) << "moved down once";
    for (int k = 5; k <= 9; ++k) EXPECT_NEAR(tut()->getStepElement(k)->getScale(), 1.0f, 1e-4) << k;
}

TEST_F(TutorialsLayerTest, StepFiveIsArmedOnceThenShotsUntilACatchPayingDoubleCoinsThatPayNothing) {
    ASSERT_NE(enterTutorial(), nullptr);
    playUntil(5);
    tapElement();
    EXPECT_TRUE(tut()->doubleReward);
    // On this step progress 1 means the prop is armed and 2 means a bird has been caught.
    EXPECT_EQ(tut()->progress, 1);
    stepSeconds(0.4);
    tapElement();  // a second touch on the armed prop does nothing, not even a shot
    EXPECT_EQ(tut()->progress, 1);
    EXPECT_TRUE(tut()->bullets.empty());
    const uint32_t gold = GameData::shareData()->gold.getValue();
    size_t coins = 0;
    // The loop stops at the catch and not at the next step, while the coins are still children of
    // the layer and can be counted. At 0.35 s a try, 200 tries allow 70 s.
    for (int i = 0; i < 200 && tut()->progress < 2; ++i) {
        shootABird();
        stepSeconds(0.35);
    }
    ASSERT_GE(tut()->progress, 2);
    for (Node* child : tut()->getChildren()) coins += dynamic_cast<FlyCoin*>(child) != nullptr;
    // One net may catch several birds, so the exact number is open: one bird gives 2 coins, three
    // give 6, and an odd number would mean a bird paid singly.
    EXPECT_EQ(coins % 2, 0u) << "two coins a bird";
    EXPECT_GE(coins, 2u);
    stepSeconds(0.6);
    EXPECT_EQ(tut()->step, 6);
    // Gives the coins time to land before the gold is compared with its value from before the
    // first shot.
    stepSeconds(2.5);
    EXPECT_EQ(GameData::shareData()->gold.getValue(), gold) << "landed coins pay nothing";
}

TEST_F(TutorialsLayerTest, AMissedIceBallLeavesStepSixOpenAndOnlyANewDragFromThePropThrowsAgain) {
    ASSERT_NE(enterTutorial(), nullptr);
    playUntil(6);
    Node* ice = tut()->getStepElement(6);
    // Over the top-left corner, far from every bird.
    const Vec2 empty(0.3f * win().width, 0.97f * win().height);
    EngineHarness::drag(ice->getPosition(), empty, 4);
    stepSeconds(0.3);
    EXPECT_EQ(tut()->step, 6);
    // The throw itself raises progress to 1, but without a catch the step does not move on.
    EXPECT_EQ(tut()->progress, 1);
    EXPECT_EQ(effects(tut()), 1u);
    EXPECT_FALSE(tut()->rangeMarker->isVisible());

    // A touch that did not begin on the prop throws nothing and shoots nothing.
    const int64_t lastShot = tut()->lastShotTime;
    // This drag crosses open field, where an ordinary shot would be possible. The unchanged
    // lastShotTime shows that none was fired.
    EngineHarness::drag(Vec2(0.5f * win().width, 0.5f * win().height), Vec2(0.6f * win().width, 0.5f * win().height),
                        3);
    stepFrames(1);
    EXPECT_EQ(effects(tut()), 1u);
    EXPECT_EQ(tut()->lastShotTime, lastShot);

    // Pressing the prop again shows the marker for a new try.
    EngineHarness::touchDown(ice->getPosition());
    EXPECT_TRUE(tut()->rangeMarker->isVisible());
    EngineHarness::touchUp(empty);
    EXPECT_EQ(effects(tut()), 2u);
    ASSERT_TRUE(untilNextStep([this] { throwOnABird(); }, 0.5));
    EXPECT_EQ(tut()->step, 7);
}

TEST_F(TutorialsLayerTest, TheNetStormEndsWhenItsLastNetIsGoneEvenIfNoneCaught) {
    ASSERT_NE(enterTutorial(), nullptr);
    playUntil(9);
    tapElement();
    EXPECT_EQ(tut()->nets.size(), 20u);
    EXPECT_EQ(tut()->weaponKind, 0);
    EXPECT_EQ(tut()->weaponLevel, 2);
    // No bird on the field: nothing can be caught.
    for (int frame = 0; frame < 200 && tut()->step == 9; ++frame) {
        while (!tut()->birds.empty()) {
            // The reference keeps the bird alive after it leaves the list, so it can still be
            // taken off the layer.
            const engine::RefPtr<AnimalItem> bird = tut()->birds.back();
            tut()->birds.erase(tut()->birds.size() - 1);
            bird->removeFromParent();
        }
        // Holding the counter at zero keeps the next wave from arriving while the nets are out.
        tut()->spawnTicks = 0;
        stepFrames(1);
        if (!tut()->nets.empty()) {
            EXPECT_EQ(tut()->progress, 1) << "open while a net remains";
        }
    }
    EXPECT_EQ(tut()->step, 10);
}

TEST_F(TutorialsLayerTest, ShotsComeAtMostEvery300MsEvery2SecondsWithTheSuperWeaponAndNeverFromBelowTheCannon) {
    ASSERT_NE(enterTutorial(), nullptr);
    playUntil(5);
    tapElement();
    stepSeconds(0.4);
    const float y = 0.6f * win().height;
    tap(0.3f * win().width, 0.065f * win().height - 5.0f);
    EXPECT_TRUE(tut()->bullets.empty()) << "below the cannon";
    tap(0.3f * win().width, y);
    ASSERT_EQ(tut()->bullets.size(), 1u);
    // The refused touch at 0.2 s must not restart the interval: the touch at 0.3 s fires because
    // time runs from the last real shot.
    stepSeconds(0.2);
    tap(0.3f * win().width, y);
    EXPECT_EQ(tut()->bullets.size(), 1u) << "0.2 s after the last shot";
    stepSeconds(0.1);
    tap(0.3f * win().width, y);
    EXPECT_EQ(tut()->bullets.size(), 2u) << "0.3 s after it";

    // nextStep() goes on from the current step, so setting 7 first lands on 8.
    tut()->step = 7;  // on to the super weapon without waiting for the props
    tut()->nextStep();
    ASSERT_EQ(tut()->step, 8);
    tapElement();
    EXPECT_EQ(tut()->weaponKind, TutorialsLayer::SUPER_KIND);
    stepSeconds(0.4);
    tap(0.3f * win().width, y);
    EXPECT_EQ(tut()->cannon->getChildByTag(TutorialsLayer::CHARGE_TAG), nullptr) << "0.7 s after the last small shot";
    // The two waits of 0.4 s and 1.6 s add up to the super weapon's 2 s, counted from the last
    // small shot.
    stepSeconds(1.6);
    tap(0.3f * win().width, y);
    ASSERT_NE(tut()->cannon->getChildByTag(TutorialsLayer::CHARGE_TAG), nullptr) << "charging";
    stepSeconds(1.5);
    // This touch on the right falls 1.5 s into the charge and is refused. A negative rotation
    // means the cannon still points left.
    tap(0.7f * win().width, y);
    const float rotation = tut()->cannon->getRotation();
    EXPECT_LT(rotation, 0.0f) << "still turned to the first touch, on the left";
    // 1.5 s and 0.45 s make 1.95 s, just past the 1.92 s charge, so the beam is out. The next 0.1
    // s passes the 2 s interval, which runs from the start of the charge and not from the beam.
    stepSeconds(0.45);
    EXPECT_EQ(tut()->cannon->getChildByTag(TutorialsLayer::CHARGE_TAG), nullptr);
    EXPECT_EQ(tut()->lights.size(), 1u) << "one beam after 1.92 s of charge";
    stepSeconds(0.1);
    tap(0.7f * win().width, y);
    EXPECT_NE(tut()->cannon->getChildByTag(TutorialsLayer::CHARGE_TAG), nullptr) << "2 s after the first shot";
    EXPECT_GT(tut()->cannon->getRotation(), 0.0f);
}

TEST_F(TutorialsLayerTest, TouchesDuringTheFanAnimationAreRefusedAndButtonTwoChoosesWeaponTwo) {
    ASSERT_NE(enterTutorial(), nullptr);
    playUntil(14);
    tapElement();
    EXPECT_TRUE(tut()->fanMoving);
    // Both touches fall inside the opening movement. If one were accepted, the fan could close or
    // the step could change early.
    stepSeconds(0.3);
    tapElement();
    tapCentre();
    EXPECT_EQ(tut()->step, 14);
    stepSeconds(1.0);
    ASSERT_EQ(tut()->step, 15);
    EXPECT_FALSE(tut()->fanMoving);
    Node* two = tut()->getStepElement(15);
    EXPECT_NEAR(two->getPositionX(), win().width / 2, 0.5f);
    EXPECT_NEAR(two->getPositionY(), 0.065f * win().height + 256.0f, 0.5f) << "straight above the cannon";
    tapElement();
    EXPECT_EQ(tut()->weaponKind, 2);
    EXPECT_EQ(tut()->weaponLevel, 0);
    // Closing refuses touches just as opening does, and the step changes only once the movement is
    // over.
    stepSeconds(0.5);
    tapCentre();
    EXPECT_EQ(tut()->step, 15) << "closing";
    stepSeconds(0.8);
    EXPECT_EQ(tut()->step, 16);
}

TEST_F(TutorialsLayerTest, TheBackKeyLeavesForTheOriginOnAnyStep) {
    struct Case {
        int step;
        SCENE_ID origin;
    };
    for (Case c :
         {Case{-1, SCENE_ROOM_SELECT}, Case{5, SCENE_MENU}, Case{14, SCENE_ROOM_SELECT}, Case{17, SCENE_MENU}}) {
        SCOPED_TRACE(c.step);
        // Each round enters the tutorial afresh from the scene the round before ended in, so every
        // case starts at step -1.
        ASSERT_NE(enterTutorial(c.origin), nullptr);
        playUntil(c.step);
        if (c.step == 14) {
            tapElement();  // the fan moving refuses touches, not the key
            stepSeconds(0.2);
        }
        pressBack();
        stepFrames(1);
        if (c.origin == SCENE_MENU) {
            EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<RoomSelectScene*>(running()), nullptr);
        }
    }
}

TEST_F(TutorialsLayerTest, TheExitButtonLeavesAndAnUnsetOriginFallsBackToTheMenu) {
    // The field is set directly because enterTutorial() would give the tutorial a valid origin.
    logic()->originSceneId = -1;
    logic()->gotoSceneFromLoading(SCENE_TUTORIAL);
    stepSeconds(0.6);
    ASSERT_NE(tut(), nullptr);
    tap(0.1f * win().width, 0.8f * win().height);
    // A touch that passed through the button would have counted as the touch for the next step and
    // moved it to 0.
    EXPECT_EQ(tut()->step, -1) << "the exit button takes its touch";
    stepFrames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

// The tutorial's nets catch with its own boxes, both centred at 0.8 of their sizes: unlike in the
// hunt, a bird whose picture only reaches up under a net is caught.
TEST_F(TutorialsLayerTest, NetsCatchWithTheTutorialsCentredBoxes) {
    ASSERT_NE(enterTutorial(), nullptr);
    const Vec2 at(500, 300);
    struct Case {
        float dx, dy;  // the bird's offset, in net widths and heights
    };
    const Case cases[] = {{0, 0},    {0, 0.3f},  {0, 0.6f},   {0, 0.9f},    {0, -0.3f}, {0, -0.43f}, {0, -0.6f},
                          {0.3f, 0}, {0.55f, 0}, {-0.55f, 0}, {0.7f, 0.5f}, {0, 1.2f},  {1.2f, 0}};
    int caught = 0, missed = 0;
    for (const Case& c : cases) {
        tut()->addNet(0, 0, at.x, at.y, 0.0f);
        Net* net = tut()->nets.back();
        // The net is made ready at once, so the single tick below already decides the catch.
        net->catchReady = true;
        const Size size = net->getContentSize();
        AnimalItem* bird = AnimalItem::create(0, 0.0f);
        ASSERT_NE(bird, nullptr);
        bird->initMoveArgs(MOVE_WAY_AXIS, at.x + c.dx * size.width, at.y + c.dy * size.height, 0.0f);
        tut()->birds.pushBack(bird);
        tut()->addChild(bird, 4);
        const Vec2 p = bird->getPosition();
        // The expected result comes from the shared collision check with the same positions and
        // sizes, taken before the tick. The layer must agree with it in every case.
        const bool centred = FieldStep::checkCentredCollision(at, size, p, bird->getAnimalSize(), 0.8f, 0.8f);
        tut()->gameLoop(0.05f);
        EXPECT_EQ(bird->isAnimalDead(), centred) << "bird at " << c.dx << ", " << c.dy;
        (centred ? caught : missed) += 1;
        // Comparing floats for equality works here because both sides come from the same literal.
        if (c.dy == -0.43f) {
            EXPECT_TRUE(bird->isAnimalDead()) << "its upper half under the net";
            EXPECT_FALSE(GameMainLayer::checkCollision(at, size, p, bird->getAnimalSize(), 0.85f, 0.85f))
                << "where the hunt's net would miss it";
        }
    }
    // Agreement alone would prove little if all cases fell on one side, so at least three must be
    // caught and three missed.
    EXPECT_GT(caught, 2);
    EXPECT_GT(missed, 2);
}

}  // namespace
