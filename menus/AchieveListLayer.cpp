/*
 * Builds the achievement window once, in init: a panel with its title and close button, and a
 * scroll view with one row per achievement. Each row takes its look from the record as it stands
 * at that moment, and nothing here updates it afterwards. Panel and list are both children of the
 * layer, so scaling the layer opens them together. The close button leads through onCloseCallback
 * to onQuit.
 */
#include "menus/AchieveListLayer.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"

#include <algorithm>
#include <string>

using namespace engine;

bool AchieveListLayer::init() {
    if (!QMExitableLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    QMTextManager* text = QMTextManager::getInstance();

    Sprite* background = Sprite::createWithSpriteFrameName("achieve_bg.png");
    Sprite* title = Sprite::createWithSpriteFrameName(text->getLocalImg("str_titleachieve.png"));
    if (!background || !title) return false;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    const Size panel = background->getContentSize();
    title->setPosition(0.5f * panel.width, panel.height);
    background->addChild(title);

    // Made only to be measured: earned and locked rows are both spaced by this one picture's size.
    Sprite* probe = Sprite::createWithSpriteFrameName("achieve_item_bg_act.png");
    if (!probe) return false;
    const Size item = probe->getContentSize();
    const int count = GameData::ACHIEVEMENT_COUNT;
    rows = Node::create();
    rows->setContentSize(Size(item.width, static_cast<float>(count) * item.height));
    const GameData* data = GameData::shareData();
    for (int i = 0; i < count; ++i) {
        const bool earned = data->achievements[static_cast<size_t>(i)];
        Sprite* row = Sprite::createWithSpriteFrameName(earned ? "achieve_item_bg_act.png" : "achieve_item_bg_dis.png");
        Label* achieveName = Label::createWithTTF(text->getStringByName(("achieve_" + std::to_string(i)).c_str()),
                                                  "fonts/font_fzcyt.ttf", 28);
        Label* info = Label::createWithTTF(text->getStringByName(("achieve_info_" + std::to_string(i)).c_str()),
                                           "fonts/font_fzcyt.ttf", 20);
        // One missing picture or label fails the whole list rather than leaving a gap in it.
        if (!row || !achieveName || !info) return false;
        row->setAnchorPoint({0.5f, 0.0f});
        // Heights count up from the bottom, so the order is turned round: with 34 rows, row 0
        // stands 33 item heights up and row 33 at 0.
        row->setPosition(item.width / 2, static_cast<float>(count - 1 - i) * item.height);
        rows->addChild(row, ROW_Z);
        achieveName->setAnchorPoint({0.0f, 0.5f});
        achieveName->setPosition(70.0f, 60.0f);
        info->setAnchorPoint({1.0f, 0.5f});
        info->setPosition(370.0f, 25.0f);
        // Locked rows keep the label's default colour.
        if (earned) {
            achieveName->setTextColor(Color4B(95, 37, 18, 255));
            info->setTextColor(Color4B(95, 37, 18, 255));
        }
        row->addChild(achieveName);
        row->addChild(info);
        // A locked count shows how far the player is, in the row's top right corner; a long
        // name is drawn smaller rather than under it.
        const GameData::AchievementGoal goal = data->achievementGoal(i);
        // A need of 0 means there is nothing to count. The check also keeps the clamp's upper
        // bound above its lower one.
        if (!earned && goal.need > 0) {
            // A record of 120 toward 100 reads "100 / 100", and a negative one reads as 0.
            const int64_t have = std::clamp<int64_t>(goal.have, 0, goal.need);
            Label* progress = Label::createWithTTF(std::to_string(have) + " / " + std::to_string(goal.need),
                                                   "fonts/font_fzcyt.ttf", 22);
            if (!progress) return false;
            progress->setTextColor(Color4B(255, 224, 120, 255));
            progress->enableOutline(Color4B(30, 30, 40, 255), 1);
            progress->setAnchorPoint({1.0f, 0.5f});
            progress->setPosition(PROGRESS_RIGHT, 60.0f);
            row->addChild(progress, 0, PROGRESS_TAG);
            // The name starts at 70. A count 90 wide leaves 400 - 90 - 12 - 70 = 228, so a name
            // 285 wide is drawn at 0.8. Testing the room keeps the scale above zero.
            const float room = PROGRESS_RIGHT - progress->getContentSize().width - PROGRESS_GAP - 70.0f;
            if (achieveName->getContentSize().width > room && room > 0.0f)
                achieveName->setScale(room / achieveName->getContentSize().width);
        }
    }

    // The offset set below lines up the tops of view and rows: with a view 300 high and rows 2720
    // high it is 300 - 2720 = -2420. At offset 0 the list would open on its last row.
    list = ScrollView::create(Size(panel.width, 0.75f * panel.height), rows);
    if (!list) return false;
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setDelegate(this);
    // Row 0 at the top.
    list->setContentOffset(list->minContainerOffset());
    // The list hangs on the layer, not on the panel, so its place is worked out from the window's
    // middle, where the panel is centred.
    list->setPosition(win.width / 2 - 0.4f * panel.width, win.height / 2 - 0.37f * panel.height);
    addChild(list);

    Sprite* up = Sprite::createWithSpriteFrameName("btn_close_nor.png");
    Sprite* down = Sprite::createWithSpriteFrameName("btn_close_dow.png");
    if (!up || !down) return false;
    closeButton = MenuItemSprite::create(up, down, [this](Ref* sender) { onCloseCallback(sender); });
    Menu* menu = closeButton ? Menu::create(closeButton) : nullptr;
    if (!menu) return false;
    // These are panel coordinates, which hold because the menu sits at the background's origin.
    closeButton->setPosition(0.95f * panel.width, 0.95f * panel.height);
    menu->setPosition(0.0f, 0.0f);
    background->addChild(menu);

    // The layer starts at nothing and grows to full size in half a second, a little past it and
    // back; only then does showCallback run.
    setScale(0.0f);
    runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                               CallFunc::create([this] { showCallback(); })));
    return true;
}

void AchieveListLayer::onCloseCallback(Ref*) {
    // A second tap during the exit neither repeats the sound nor calls onQuit again.
    if (quitting) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    onQuit();
}

void AchieveListLayer::showCallback() {}
