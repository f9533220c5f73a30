/*
 * Drives the shop screen as a player would, with taps, drags, wheel turns and the back key, and
 * reads the results from its cards, labels, captured prompts, played sounds and the saved record.
 * Most tests write gold or ownership into the record, open the shop in an empty scene, open a
 * card's detail panel and press its buttons. Animations advance only when a test steps time, so a
 * step must come before any check on a finished opening, jump or closing. Fetching the sounds also
 * empties their list, so each count covers the stretch since the last fetch. Where saving matters,
 * the in-memory data is released and the sandbox restarted, so that the record is read afresh.
 */
#include "engine/actions/Action.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "menus/ItemPanel.h"
#include "menus/StoreLayer.h"
#include "menus/ToggleItem.h"
#include "tests/menus/MenusFixture.h"

#include <cmath>

namespace {

using namespace engine;

// One call to the prompt presenter. The presenter's third argument, a float, is dropped because no
// test looks at it.
struct Prompt {
    std::string text;
    int type;
};

// Stands in for the node that opened the shop. It is a real Node because setExitCallback is given
// a target together with one of its member functions, and it counts the calls so that a second one
// would show.
class Opener : public Node {
public:
    static Opener* create() { return createAutoreleased<Opener>(); }
    void closed() { ++exits; }
    int exits = 0;
};

class StoreLayerTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        scene = runEmptyScene();
        // The lambda holds a pointer to this test object, so it may run only while the test is
        // alive. Capturing prompts here lets a test check text and type without any prompt being
        // drawn.
        GameData::setPromptPresenter([this](const std::string& text, int type, float) {
            prompts.push_back({text, type});
        });
    }
    // Adds the shop under PANEL_TAG, the tag by which the closing tests look for it, and waits
    // until it has grown to full scale. The sounds of opening are thrown away, so a test's first
    // count starts from zero.
    StoreLayer* open() {
        StoreLayer* shop = StoreLayer::create();
        EXPECT_NE(shop, nullptr);
        scene->addChild(shop, 1, PANEL_TAG);
        stepSeconds(0.6);
        takeSounds();
        return shop;
    }
    // Maps the node's own origin to world space. That is the middle only for nodes laid out around
    // their origin, as the cards are; for a node whose origin is a corner it would give that
    // corner.
    static Vec2 centreOf(Node* node) { return node->convertToWorldSpace(Vec2::ZERO); }
    // Finds the panel by type among the shop's direct children. Null means that no detail panel is
    // open, and with two open it would return the first, which is why tests remove one panel
    // before opening the next.
    static ItemPanel* detail(StoreLayer* shop) {
        for (Node* child : shop->getChildren())
            if (auto* panel = dynamic_cast<ItemPanel*>(child)) return panel;
        return nullptr;
    }
    // Scrolls card i of the tab shown to the middle of the list, taps it and lets the detail
    // panel grow.
    ItemPanel* openCard(StoreLayer* shop, int i) {
        ScrollView* list = shop->getItemList();
        ToggleItem* card = shop->getCards()[static_cast<size_t>(i)];
        // A card appears at its own x plus the offset. In a view 800 wide, a card at x 500 gets
        // the offset 400 - 500 = -100 and so shows at 400, the middle.
        list->setContentOffset(Vec2(list->getViewSize().width / 2 - card->getPositionX(), 0.0f));
        // Read after the scroll, since the world position of the card moves with the offset.
        const Vec2 p = centreOf(card);
        tap(p.x, p.y);
        stepSeconds(0.6);
        return detail(shop);
    }
    static std::string goldOf() { return std::to_string(record()->gold.getValue()); }

    Scene* scene = nullptr;
    std::vector<Prompt> prompts;
};

TEST_F(StoreLayerTest, OpensOnTheWeaponsTabAndTheTabsSwitchTheRow) {
    StoreLayer* shop = open();
    EXPECT_FLOAT_EQ(shop->getScale(), 1.0f);
    // A tab's toggle stands at index 0 while its tab is the one shown and at 1 otherwise, so the
    // two tabs must swap values on a switch.
    auto tabState = [shop](int t) {
        return dynamic_cast<MenuItemToggle*>(shop->getTabMenu()->getChildByTag(StoreLayer::TAB_TAG + t))
            ->getSelectedIndex();
    };
    EXPECT_EQ(tabState(0), 0u);
    EXPECT_EQ(tabState(1), 1u);
    std::vector<ToggleItem*> cards = shop->getCards();
    ASSERT_EQ(cards.size(), 5u);
    const Size item = SpriteFrameCache::getInstance()->getSpriteFrameByName("item_bg.png")->getOriginalSize();
    // For a picture 200 wide the gap is 20 and the cards stand 220 apart: the first centre is at
    // 10 + 100 = 110, the second at 330, and the content is 5 * 220 = 1100 wide, leaving half a
    // gap at either end.
    const float gap = 0.1f * item.width;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cards[static_cast<size_t>(i)]->getType(), ITEM_WEAPON);
        EXPECT_FLOAT_EQ(cards[static_cast<size_t>(i)]->getPositionX(),
                        gap / 2 + item.width / 2 + static_cast<float>(i) * (item.width + gap));
    }
    EXPECT_EQ(cards[0]->getContentSize(), Size(0.8f * item.width, 0.8f * item.height));
    EXPECT_FLOAT_EQ(shop->getItemList()->getContentSize().width, 5.0f * (item.width + gap));
    EXPECT_TRUE(shop->getItemList()->isScrollBarEnabled());

    press(shop->getTabMenu()->getChildByTag(StoreLayer::TAB_TAG + 1));
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"sound/effect_button_in.mp3"}));
    EXPECT_EQ(tabState(0), 1u);
    EXPECT_EQ(tabState(1), 0u);
    cards = shop->getCards();
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards[3]->getType(), ITEM_PROP);
    EXPECT_EQ(cards[3]->getIndex(), 3);
    // There is no tab 7: the request must leave the current tab and its row of cards as they were.
    shop->showViewHandler(7);
    EXPECT_EQ(shop->getTab(), 1);
    EXPECT_EQ(shop->getCards().size(), 5u);
}

TEST_F(StoreLayerTest, ADragOfNinePointsStillOpensTheCardAndTenOnlyScrolls) {
    // Both directions are tried on either side of the limit of ten points, plus a touch with no
    // sideways movement at all.
    for (float dx : {9.0f, -9.0f, 10.0f, -10.0f, 0.0f}) {
        StoreLayer* shop = open();
        ToggleItem* card = shop->getCards()[1];
        const Vec2 from = centreOf(card);
        touchDown(from);
        EXPECT_TRUE(card->isPressed()) << dx;
        EXPECT_TRUE(card->getPressedPicture()->isVisible()) << dx;
        // The half-way move stays below the limit even for a drag of ten (5 points), so it is the
        // second move that cancels the press, before the finger is lifted.
        touchMove(from + Vec2(dx / 2, 0.0f));
        touchMove(from + Vec2(dx, 3.0f));
        const bool opens = std::fabs(dx) < 10.0f;
        EXPECT_EQ(card->isPressed(), opens) << dx;
        touchUp(from + Vec2(dx, 3.0f));
        EXPECT_FALSE(card->getPressedPicture()->isVisible()) << dx;
        ItemPanel* panel = detail(shop);
        EXPECT_EQ(panel != nullptr, opens) << dx;
        if (panel) {
            EXPECT_EQ(panel->getIndex(), 1);
        }
        // Every distance starts with a fresh shop, so a panel opened in one round can't be found
        // in the next.
        scene->removeChild(shop);
        stepFrames(1);
    }
}

TEST_F(StoreLayerTest, ATouchStartingOutsideTheListRectanglePressesNoCard) {
    StoreLayer* shop = open();
    const Rect list = shop->getListRect();
    // Card 1 scrolled so that its touch area reaches over the list's left edge.
    ToggleItem* card = shop->getCards()[1];
    // Moves the card's centre to the list's left edge - 30 + half the touch width. With the edge
    // at 100 and a touch area 160 wide, the centre lands at 150 and the area runs from 70 to 230,
    // so x = 98 is on the card but outside the list, and x = 104 is on both.
    const float over = list.getMinX() - 30.0f - centreOf(card).x + card->getTouchRect().size.width / 2;
    shop->getItemList()->setContentOffset(shop->getItemList()->getContentOffset() + Vec2(over, 0.0f));
    const Vec2 outside(list.getMinX() - 2.0f, centreOf(card).y);
    // Makes sure the point really lies on the card; otherwise the tap would open nothing for the
    // wrong reason and the test would prove nothing about the list's edge.
    ASSERT_TRUE(card->getTouchRect().containsPoint(card->convertToNodeSpace(outside)));
    tap(outside.x, outside.y);
    EXPECT_EQ(detail(shop), nullptr);
    // The rejected touch must not stay registered as under way, and the tap further down must
    // still work after it.
    EXPECT_FALSE(shop->touchInProgress);

    // Inside both the rectangle and the list: opens.
    const Vec2 inside(list.getMinX() + 4.0f, centreOf(card).y);
    ASSERT_TRUE(card->getTouchRect().containsPoint(card->convertToNodeSpace(inside)));
    tap(inside.x, inside.y);
    EXPECT_NE(detail(shop), nullptr);
}

TEST_F(StoreLayerTest, BuyingAPropWithExactlyItsPriceLeavesNoGoldAndOneLessShowsThePrompt) {
    StoreLayer* shop = open();
    shop->showViewHandler(1);
    ItemPanel* panel = openCard(shop, 2);  // fire ball, 100 gold
    ASSERT_NE(panel, nullptr);
    takeSounds();
    EXPECT_EQ(panel->getCountLabel()->getString(), "2");
    // Written straight into the record with the panel already open: the purchase has to compare
    // the price with the gold held at the moment of the press. 99 against 100 is refused, and gold
    // and count both stay.
    record()->gold = 99u;
    press(panel->getBuyButton());
    EXPECT_EQ(goldOf(), "99");
    EXPECT_EQ(record()->propCount[2], 2);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, QMTextManager::getInstance()->getStringByName("prompt_1"));
    EXPECT_EQ(prompts[0].type, GameData::PROMPT_TOUCH_CLOSE_TYPE);
    EXPECT_EQ(detail(shop), panel) << "the panel stays open";

    // The boundary from the other side: 100 - 100 leaves 0, the count goes from 2 to 3, and no
    // further prompt joins the one from the refusal.
    record()->gold = 100u;
    press(panel->getBuyButton());
    EXPECT_EQ(goldOf(), "0");
    EXPECT_EQ(record()->propCount[2], 3);
    EXPECT_EQ(panel->getCountLabel()->getString(), "3");
    EXPECT_EQ(prompts.size(), 1u);
    // The refused press clicks as well as the successful one, hence two.
    EXPECT_EQ(count(takeSounds(), "sound/effect_button_in.mp3"), 2);
}

TEST_F(StoreLayerTest, APropCountFromADamagedRecordStopsAtTheTopInsteadOfOverflowing) {
    record()->gold = 1000u;
    // One more than this doesn't fit in the signed 32-bit count, and signed overflow is undefined
    // behaviour in C++. Only the count is checked here, not what happens to the gold.
    record()->propCount[2] = INT32_MAX;
    StoreLayer* shop = open();
    shop->showViewHandler(1);
    ItemPanel* panel = openCard(shop, 2);
    ASSERT_NE(panel, nullptr);
    press(panel->getBuyButton());
    EXPECT_EQ(record()->propCount[2], INT32_MAX);
}

TEST_F(StoreLayerTest, TwoQuickPropPurchasesJumpTwiceAndAFallingCountDoesNotJump) {
    record()->gold = 10000u;
    StoreLayer* shop = open();
    shop->showViewHandler(1);
    ItemPanel* panel = openCard(shop, 3);
    ASSERT_NE(panel, nullptr);
    Label* label = panel->getCountLabel();
    press(panel->getBuyButton());
    // Short enough to catch the label in mid-jump, so that the second purchase interrupts the
    // first jump.
    stepSeconds(0.1);
    EXPECT_GT(label->getPositionY(), 1.0f) << "in the air";
    press(panel->getBuyButton());
    // If a new jump began from wherever the old one had got to, the label would come to rest above
    // its line. The old action must be stopped and the label put back first, which also leaves a
    // single action running.
    EXPECT_FLOAT_EQ(label->getPositionY(), 0.0f) << "the second jump starts from the ground";
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    stepSeconds(0.1);
    EXPECT_GT(label->getPositionY(), 1.0f);
    // Now 0.4 seconds after the second press, by which time the jump has ended exactly where it
    // started.
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(label->getPositionY(), 0.0f);
    EXPECT_EQ(label->getString(), "4");
    EXPECT_EQ(record()->propCount[3], 4);
    // Two purchases at 350 each leave 10000 - 700 = 9300.
    EXPECT_EQ(goldOf(), std::to_string(10000 - 2 * 350));

    record()->propCount[3] = 3;  // one used in the hunt behind the shop
    // Writing the field is followed by this call, which tells listeners to read the record again.
    // The label then changes at once, but a lower count gets no jump.
    record()->dataChanged();
    EXPECT_EQ(label->getString(), "3");
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(panel->getCountShown(), 3);
}

TEST_F(StoreLayerTest, AWeaponIsBoughtOnceItsSheetLoadsAndTheOwnedStateShowsAtOnce) {
    record()->weaponOwned = {1, 1, 0, 0, 0};
    record()->gold = 60000u;
    StoreLayer* shop = open();
    for (int i : {0, 1}) {
        // Tapped directly instead of through openCard, because openCard steps time and the button
        // has to be disabled already before the first frame of the panel.
        const Vec2 p = centreOf(shop->getCards()[static_cast<size_t>(i)]);
        tap(p.x, p.y);
        ItemPanel* panel = detail(shop);
        ASSERT_NE(panel, nullptr) << i;
        EXPECT_FALSE(panel->getBuyButton()->isEnabled()) << i << ": before any frame";
        // Calls the purchase handler past the disabled button: the handler must itself refuse a
        // weapon that is already owned and take no gold.
        shop->onPurchaseItem(panel);  // even if its button were enabled
        EXPECT_EQ(goldOf(), "60000") << i;
        panel->removeFromParent();
    }

    // Drops the sheet beforehand, so that the check after the purchase can't pass merely because
    // an earlier step had left it loaded.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("comm_res/weapon_3.plist");
    ItemPanel* panel = openCard(shop, 3);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getBuyButton()->isEnabled());
    press(panel->getBuyButton());
    // Weapon 3 costs 50000: 60000 - 50000 = 10000.
    EXPECT_EQ(goldOf(), "10000");
    EXPECT_EQ(record()->weaponOwned[3], 1);
    EXPECT_FALSE(panel->getBuyButton()->isEnabled());
    EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("comm_res/weapon_3.plist"));
    // A second purchase of the same weapon, now owned, must not charge again.
    shop->onPurchaseItem(panel);
    EXPECT_EQ(goldOf(), "10000");

    // Weapon 4 charges what its card shows.
    record()->gold = 150000u;
    // The old panel has to go first, or detail() would return it instead of the one for weapon 4.
    panel->removeFromParent();
    panel = openCard(shop, 4);
    ASSERT_NE(panel, nullptr);
    press(panel->getBuyButton());
    EXPECT_EQ(goldOf(), "0");
    EXPECT_EQ(record()->weaponOwned[4], 1);

    // The purchases are on disk, as after a restart.
    GameData::releaseData();
    // With the data released, the next record() has to read what was stored. The test itself asked
    // for no save and the shop was not closed, so the purchases must have saved themselves.
    sandbox->restart();
    EXPECT_EQ(record()->weaponOwned, (std::array<int32_t, 5>{1, 1, 0, 1, 1}));
    EXPECT_EQ(goldOf(), "0");
}

// The bottom bar that shows the gold is away while the shop is open: the shop shows it, and
// follows every change of the record while open.
TEST_F(StoreLayerTest, TheShopShowsTheGoldHeldAndFollowsItWhileOpen) {
    record()->gold = 1234u;
    StoreLayer* shop = open();
    ASSERT_NE(shop->getBalanceLabel(), nullptr);
    EXPECT_TRUE(shop->getBalanceLabel()->isVisible());
    EXPECT_EQ(shop->getBalanceLabel()->getString(), "1234");
    shop->showViewHandler(1);
    ItemPanel* panel = openCard(shop, 2);  // fire ball, 100 gold
    ASSERT_NE(panel, nullptr);
    press(panel->getBuyButton());
    EXPECT_EQ(shop->getBalanceLabel()->getString(), "1134");
    // Beyond the signed 32-bit maximum of 2147483647 but within the unsigned one, so a label
    // formatted through a signed int would show a wrong figure.
    record()->gold = 4000000000u;  // coins landing in the hunt behind the shop
    record()->dataChanged();
    EXPECT_EQ(shop->getBalanceLabel()->getString(), "4000000000");
    const Rect box = shop->getBalanceLabel()->getBoundingBox();
    const Node* tabs = shop->getTabMenu();
    EXPECT_LT(box.getMaxX(), tabs->getPositionX() - 192.0f) << "a long figure is drawn smaller, clear of the tabs";
}

// An owned weapon's card says so in place of its price; one bought while the shop is open turns
// at once. Prop cards keep their price.
TEST_F(StoreLayerTest, AnOwnedWeaponsCardSaysSoInPlaceOfItsPrice) {
    record()->weaponOwned = {1, 0, 1, 0, 0};
    record()->gold = 5000u;
    StoreLayer* shop = open();
    std::vector<ToggleItem*> cards = shop->getCards();
    ASSERT_EQ(cards.size(), 5u);
    // Owned are weapons 0 and 2, so the mark has to follow each weapon's own flag and not, say,
    // the number owned.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StoreLayer::showsOwned(cards[static_cast<size_t>(i)]), i == 0 || i == 2) << i;
    auto* mark = dynamic_cast<Label*>(cards[0]->getChildByTag(StoreLayer::OWNED_TAG));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getString(), QMTextManager::getInstance()->getStringByName("store_owned"));
    EXPECT_FALSE(mark->getString().empty());

    ItemPanel* panel = openCard(shop, 1);
    ASSERT_NE(panel, nullptr);
    press(panel->getBuyButton());
    EXPECT_EQ(record()->weaponOwned[1], 1);
    EXPECT_TRUE(StoreLayer::showsOwned(shop->getCards()[1]));
    shop->showViewHandler(1);
    // The same indexes now stand for props, so an ownership flag of weapon 0, 1 or 2 must not leak
    // onto the prop cards.
    for (ToggleItem* card : shop->getCards()) EXPECT_FALSE(StoreLayer::showsOwned(card));
    shop->showViewHandler(0);
    EXPECT_TRUE(StoreLayer::showsOwned(shop->getCards()[1])) << "still so after the tabs switch";
}

// A purchase is confirmed with its own sound and a word over the item; a refused one gets the
// shortage prompt and neither.
TEST_F(StoreLayerTest, APurchaseIsConfirmedBySoundAndWordARefusedOneByNeither) {
    // Exactly one ice ball's worth: the first press succeeds and leaves 0, so the same button is
    // refused the next time.
    record()->gold = 150u;
    StoreLayer* shop = open();
    shop->showViewHandler(1);
    ItemPanel* panel = openCard(shop, 1);  // ice ball, 150 gold
    ASSERT_NE(panel, nullptr);
    // The confirming word is attached to the panel's first child, not to the panel itself, so this
    // lookup depends on the background staying first.
    Node* background = panel->getChildren().front();
    takeSounds();
    press(panel->getBuyButton());
    EXPECT_EQ(count(takeSounds(), StoreLayer::BOUGHT_SOUND), 1);
    auto* word = dynamic_cast<Label*>(background->getChildByTag(ItemPanel::PURCHASED_TAG));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getString(), QMTextManager::getInstance()->getStringByName("store_bought"));
    stepSeconds(0.3);
    EXPECT_TRUE(word->isVisible());
    // 1.8 seconds after the purchase the word must have been removed, not just hidden, since the
    // lookup by tag has to find nothing.
    stepSeconds(1.5);
    EXPECT_EQ(background->getChildByTag(ItemPanel::PURCHASED_TAG), nullptr) << "it floats away";

    press(panel->getBuyButton());
    EXPECT_EQ(count(takeSounds(), StoreLayer::BOUGHT_SOUND), 0);
    EXPECT_EQ(background->getChildByTag(ItemPanel::PURCHASED_TAG), nullptr);
    EXPECT_EQ(prompts.size(), 1u);
}

// The wheel moves the row of cards as a drag does, up to the same ends; with a detail panel
// open the row beneath stays put.
TEST_F(StoreLayerTest, TheWheelScrollsTheCardsWithinTheEndsOfADragButNotUnderADetailPanel) {
    StoreLayer* shop = open();
    ScrollView* list = shop->getItemList();
    const Vec2 middle = list->convertToWorldSpace(Vec2(list->getViewSize().width / 2, list->getViewSize().height / 2));
    ASSERT_EQ(list->getContentOffset(), Vec2::ZERO);
    scroll(middle, -1);
    EXPECT_FLOAT_EQ(list->getContentOffset().x, -ScrollView::WHEEL_STEP);
    // Far more notches than the row is long: the offset must stop at the list's own minimum rather
    // than run past the last card.
    scroll(middle, -100);
    EXPECT_EQ(list->getContentOffset(), list->minContainerOffset()) << "the last card, where a drag stops";
    // Pulls on past the end in ten moves; the second that follows gives the list time to settle,
    // and it must rest where the wheel stopped.
    drag(middle, middle + Vec2(-600.0f, 0.0f), 10);
    stepSeconds(1.0);
    EXPECT_EQ(list->getContentOffset(), list->minContainerOffset());
    scroll(middle, 100);
    EXPECT_EQ(list->getContentOffset(), Vec2::ZERO);

    ItemPanel* panel = openCard(shop, 1);
    ASSERT_NE(panel, nullptr);
    // Read after openCard, which itself sets the offset to centre the card.
    const Vec2 before = list->getContentOffset();
    scroll(middle, -2);
    EXPECT_EQ(list->getContentOffset(), before);
}

TEST_F(StoreLayerTest, ADetailPanelForAnItemOutsideTheTablesIsNotBuilt) {
    // Each table has five entries, 0 to 4: -1 is just below, 5 is the first past the end and 1000
    // is far outside.
    for (int index : {-1, 5, 1000})
        for (ITEM_TYPE type : {ITEM_WEAPON, ITEM_PROP})
            EXPECT_EQ(ItemPanel::createWithContent(type, index, "weapon_0.png", "n", "d", "1", nullptr, nullptr),
                      nullptr)
                << index;
    StoreLayer* shop = open();
    // A card can be made with an index outside the table, so the refusal has to come when it is
    // chosen: onItem gets no panel from the factory and must add nothing.
    ToggleItem* stray = shop->createStoreItem(ITEM_PROP, 9, "prop_wang.png", "prop_name_4", "100");
    ASSERT_NE(stray, nullptr);
    shop->onItem(stray);
    EXPECT_EQ(detail(shop), nullptr);
}

TEST_F(StoreLayerTest, TheCloseItemSavesOnceAndClosesOnceTheDetailPanelClosesAlone) {
    StoreLayer* shop = open();
    auto* opener = Opener::create();
    scene->addChild(opener);
    shop->setExitCallback(opener, &Opener::closed);
    ItemPanel* panel = openCard(shop, 2);
    ASSERT_NE(panel, nullptr);
    press(panel->getCloseButton());
    // The second press lands while the panel is still closing and must neither play the sound
    // again nor reach the shop behind it.
    press(panel->getCloseButton());
    stepSeconds(0.6);
    EXPECT_EQ(detail(shop), nullptr);
    EXPECT_EQ(count(takeSounds(), "sound/effect_button_out.wav"), 1);
    EXPECT_FALSE(shop->isQuitting());

    // Changed in memory only, with no save by the test, so finding 4321 after the restart shows
    // that the close button wrote the record.
    record()->gold = 4321u;
    press(shop->getCloseButton());
    stepSeconds(0.1);
    press(shop->getCloseButton());
    // The opener is told while the shop is still shrinking, once only despite two presses.
    EXPECT_EQ(opener->exits, 1);
    EXPECT_EQ(count(takeSounds(), "sound/effect_button_out.wav"), 1);
    stepSeconds(0.5);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
    // The sheet is checked one frame after the shop has left the scene, when it must have been
    // unloaded.
    stepFrames(1);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(StoreLayer::SHEET));
    GameData::releaseData();
    sandbox->restart();
    EXPECT_EQ(goldOf(), "4321");
}

TEST_F(StoreLayerTest, TheHuntsGoldButtonOpensOneShopAndTheBackKeyClosesItWithoutASave) {
    GameLogic::getInstance()->gotoSceneFromLoading(SCENE_GAME);
    stepSeconds(1.2);
    GameScene* hunt = GameScene::getSharedScene();
    ASSERT_EQ(running(), hunt);
    GameBottomLayer* bar = hunt->getBottomLayer();
    const Size win = Director::getInstance()->getWinSize();
    // Fractions of the window, so the tap hits the gold button at any size; at 1024 by 768 this is
    // about (75, 50).
    const Vec2 gold(0.0732421875f * win.width, 0.065104166f * win.height);

    bar->showWeaponBtn();
    stepSeconds(0.8);
    ASSERT_TRUE(bar->isChooserOpen());
    // Calls the handler directly, since the point is that it refuses by itself while the weapon
    // chooser is open, whatever the touch handling lets through.
    bar->goldCallback(nullptr);
    EXPECT_EQ(hunt->getChildByTag(PANEL_TAG), nullptr) << "not while the fan is out";
    bar->hindWeaponBtn();
    stepSeconds(0.8);

    takeSounds();
    tap(gold.x, gold.y);
    auto* shop = dynamic_cast<StoreLayer*>(hunt->getChildByTag(PANEL_TAG));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 1);
    EXPECT_FALSE(hunt->isBarsShown());
    // A second request with the shop already open must add no second shop and play no second
    // click, which the two counts below check.
    bar->goldCallback(nullptr);
    int shops = 0;
    for (Node* child : hunt->getChildren()) shops += dynamic_cast<StoreLayer*>(child) ? 1 : 0;
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(count(takeSounds(), "sound/effect_button_in.mp3"), 1);

    stepSeconds(0.6);
    const unsigned saved = record()->gold.getValue();
    // This sum exists only in memory. If closing with the key saved it, the record read after the
    // restart would hold it.
    record()->gold = saved + 777u;
    pressBack();
    // Quitting starts, and the hunt's bars come back, right at the key press; the shop itself
    // leaves only after its closing time.
    EXPECT_TRUE(shop->isQuitting());
    EXPECT_TRUE(hunt->isBarsShown());
    stepSeconds(0.6);
    EXPECT_EQ(hunt->getChildByTag(PANEL_TAG), nullptr);
    // A new process: the shop closed by the key wrote nothing.
    GameScene::releaseScene();
    GameData::releaseData();
    sandbox->restart();
    EXPECT_NE(record()->gold.getValue(), saved + 777u);
}

}  // namespace

namespace {

// Every card's name, in every language, sits inside the card's name band, and is never drawn
// so small it is hard to read.
TEST_F(StoreLayerTest, CardNamesFitTheirBandInEveryLanguage) {
    for (const char* language : {"en", "zh", "fr", "ru", "ko", "ja"}) {
        SCOPED_TRACE(language);
        Application::getInstance()->setLanguageOverride(language);
        // The text manager must be dropped after the language changes and before the shop opens,
        // so that the cards get their strings from a new instance in that language.
        QMTextManager::releaseInstance();
        StoreLayer* shop = open();
        for (int tab : {0, 1}) {
            shop->showViewHandler(tab);
            for (ToggleItem* card : shop->getCards()) {
                const float band = card->getNormalPicture()->getContentSize().width - StoreLayer::NAME_BAND_INSET;
                int names = 0;
                for (Node* child : card->getChildren()) {
                    auto* label = dynamic_cast<Label*>(child);
                    if (!label || label->getPositionY() <= 0.0f) continue;  // the price sits below the middle
                    ++names;
                    // The drawn width is the label's width times its scale, with half a point
                    // allowed for rounding. In a band of 200, a name 220 wide passes at scale
                    // 0.91, while one 250 wide would need 0.8 and fail the lower limit of 0.85.
                    EXPECT_LE(label->getContentSize().width * label->getScaleX(), band + 0.5f) << label->getString();
                    EXPECT_GE(label->getScaleX(), 0.85f) << label->getString();
                }
                // Guards the loop above: if the name were missing or placed at or below the
                // middle, the loop would skip it and check nothing.
                EXPECT_EQ(names, 1);
            }
        }
        shop->removeFromParent();
        stepFrames(1);
    }
    // The application object outlives this test, so the language is put back and the last instance
    // dropped, or later tests would get Japanese texts.
    Application::getInstance()->setLanguageOverride("en");
    QMTextManager::releaseInstance();
}

}  // namespace
