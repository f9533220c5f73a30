/*
 * Draws the loading page and does the loading behind it. setNextSceneId stores the target and arms
 * a short one-shot; loadingRes then loads each sheet that sheetsForScene lists and asks GameLogic
 * for the switch. For the hunt the list depends on a record read through an installed function,
 * which keeps this layer independent of the player data.
 */
#include "shell/LoadingLayer.h"

#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "shell/SceneSheets.h"

using namespace engine;

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();

    LayerColor* black = LayerColor::create(Color4B{0, 0, 0, 255}, win.width, win.height);
    Sprite* title = Sprite::create("comm_res/title_en.png");
    Label* loading =
        Label::createWithTTF(QMTextManager::getInstance()->getStringByName("loading"), "fonts/font_fzcyt.ttf", 50);
    if (!black || !title || !loading) return false;
    addChild(black);
    title->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    // Scales the title with the window height: at 640 this is 640 / 768 * 0.6 = 0.5.
    title->setScale(win.height / 768.0f * 0.6f);
    title->setPosition(win.width * 0.1f, win.height * 0.9f);
    addChild(title);
    loading->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
    loading->setPosition(win.width - 70.0f, 50.0f);
    addChild(loading);
    return true;
}

namespace {
std::function<LoadingLayer::HuntRecord()>& huntRecordSource() {
    // Shared by all loading layers, since a new one is built for each visit while the source is
    // installed once.
    static std::function<LoadingLayer::HuntRecord()> source;
    return source;
}
}  // namespace

void LoadingLayer::setHuntRecordSource(std::function<HuntRecord()> source) { huntRecordSource() = std::move(source); }

void LoadingLayer::setNextSceneId(SCENE_ID id) {
    nextSceneId = id;
    scheduleOnce(&LoadingLayer::loadingRes, 0.5f);
}

void LoadingLayer::loadingRes(float) {
    // Loading comes before the switch because gotoSceneById builds the next scene at once, and its
    // sprites may need these frames.
    for (const std::string& sheet : sheetsForScene(nextSceneId)) SceneSheets::load(sheet);
    GameLogic::getInstance()->gotoSceneById(static_cast<SCENE_ID>(nextSceneId));
}

std::vector<std::string> LoadingLayer::sheetsForScene(int32_t id) {
    if (id == SCENE_TUTORIAL) {
        // game_ui2 for the task button, which the still hunt shows where the hunt has it.
        return {"comm_res/birds_0.plist",  "comm_res/game_ui.plist",  "comm_res/game_ui2.plist",
                "comm_res/weapon_0.plist", "comm_res/weapon_2.plist", "comm_res/super_weapon.plist"};
    }
    // An empty list is valid: loadingRes then loads nothing and goes straight to the switch.
    if (id != SCENE_GAME) return {};
    std::vector<std::string> sheets = {"comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist",
                                       "comm_res/game_ui.plist", "comm_res/game_ui2.plist"};
    const auto& source = huntRecordSource();
    const HuntRecord record = source ? source() : HuntRecord();
    // Maps 1 and 2 each add one bird sheet; another value, such as the default 0, adds none.
    if (record.currentMap == 1) sheets.emplace_back("comm_res/birds_2.plist");
    if (record.currentMap == 2) sheets.emplace_back("comm_res/birds_3.plist");
    // The hunt always builds the starting weapon, whatever the record says.
    for (int kind = 0; kind <= 3; ++kind) {
        // Owning kinds 1 and 3 gives weapon_0, weapon_1 and weapon_3. The bound of 3 matches the
        // four flags in HuntRecord.
        if (kind == 0 || record.weaponOwned[static_cast<size_t>(kind)])
            sheets.push_back("comm_res/weapon_" + std::to_string(kind) + ".plist");
    }
    return sheets;
}
