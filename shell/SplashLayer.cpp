/*
 * Builds the advice page and leaves it by itself for the menu. init lays out the page and starts a
 * timed action, which calls splashEndCallback, and that asks GameLogic for the switch.
 */
#include "shell/SplashLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "shell/GameLogic.h"

using namespace engine;

namespace {
constexpr const char* FONT = "fonts/font_fzcyt.ttf";
constexpr Color4B INK{83, 51, 38, 255};
}  // namespace

bool SplashLayer::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();

    LayerColor* page = LayerColor::create(Color4B{255, 255, 255, 255});
    if (!page) return false;
    // The negative order keeps the white page behind the texts, which are added at the default
    // order.
    addChild(page, -1);

    Label* title = Label::createWithTTF(TITLE, FONT, 38);
    Label* advice = Label::createWithTTF(ADVICE, FONT, 32, Size::ZERO, TextHAlignment::LEFT);
    if (!title || !advice) return false;
    title->setTextColor(INK);
    title->setPosition(win.width * 0.485f, win.height * 0.725f);
    addChild(title);
    advice->setTextColor(INK);
    advice->setPosition(win.width * 0.5f, win.height * 0.45f);
    addChild(advice);

    // Started last, so an init that fails earlier never schedules the switch.
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { splashEndCallback(); })));
    return true;
}

void SplashLayer::splashEndCallback() { GameLogic::getInstance()->gotoSceneById(SCENE_MENU); }
