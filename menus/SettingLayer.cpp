/*
 * Shows the music and sound switches in a pop-up and passes each change straight to QMSoundEngine.
 * The constructor loads the sprite sheet before init looks frames up in it, and the destructor
 * drops the sheet and its texture. init reads the current settings into the two toggles, so the
 * panel keeps no setting of its own; each toggle's callback later writes its state back. Closing
 * goes through onQuit, which adds a sound to the inherited closing.
 */
#include "menus/SettingLayer.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/app/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"
#include "widgets/SoundSwitch.h"

using namespace engine;

namespace {

// Heights as fractions of the panel, shared by each word and its switch so that the two stay
// level: on a panel 400 high the music row is at 272 and the sound row at 190.
constexpr float MUSIC_ROW_Y = 0.68f;
constexpr float SOUND_ROW_Y = 0.475f;

Sprite* localized(const char* name) {
    return Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg(name));
}

}  // namespace

SettingLayer::SettingLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET); }

SettingLayer::~SettingLayer() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
    TextureCache::getInstance()->removeTextureForKey("comm_res/pause_scene.png");
    GameData::shareData()->dataChanged();
}

bool SettingLayer::init() {
    if (!QMExitableLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();

    Sprite* panel = Sprite::createWithSpriteFrameName("pause_panel.png");
    Sprite* music = localized("str_music.png");
    Sprite* sound = localized("str_sound.png");
    if (!panel || !music || !sound) return false;
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);
    const Size p = panel->getContentSize();
    // Both rows on the panel's inset plate (0.36 to 0.8 of its height, shared with the pause
    // panel's rows); lower, the sound row hung below the plate.
    music->setPosition(0.2f * p.width, MUSIC_ROW_Y * p.height);
    panel->addChild(music);
    sound->setPosition(0.2f * p.width, SOUND_ROW_Y * p.height);
    panel->addChild(sound);

    musicToggle = SoundSwitch::create(QMSoundEngine::isBGMEnable(), [this](Ref* sender) { onBgMusic(sender); });
    soundToggle = SoundSwitch::create(QMSoundEngine::isEffectEnable(), [this](Ref* sender) { onSoundEffect(sender); });
    Sprite* up = Sprite::createWithSpriteFrameName("btn_close_nor.png");
    Sprite* down = Sprite::createWithSpriteFrameName("btn_close_dow.png");
    if (!musicToggle || !soundToggle || !up || !down) return false;
    closeButton = MenuItemSprite::create(up, down, [this](Ref* sender) { onCloseCallback(sender); });
    if (!closeButton) return false;
    musicToggle->setPosition(0.6f * p.width, MUSIC_ROW_Y * p.height);
    soundToggle->setPosition(0.6f * p.width, SOUND_ROW_Y * p.height);
    closeButton->setPosition(0.97f * p.width, 0.95f * p.height);
    Menu* menu = Menu::create(musicToggle, soundToggle, closeButton);
    if (!menu) return false;
    menu->setPosition(0.0f, 0.0f);
    panel->addChild(menu);

    setScale(0.0f);
    runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.1f)));
    return true;
}

void SettingLayer::onBgMusic(Ref* toggle) {
    QMSoundEngine::playGameEffect("sound/effect_button_in.mp3");
    // Index 0 of the toggle stands for on. The cast is unchecked, so this method must be called
    // with a MenuItemToggle.
    QMSoundEngine::setBGMEnable(static_cast<MenuItemToggle*>(toggle)->getSelectedIndex() == 0);
}

void SettingLayer::onSoundEffect(Ref* toggle) {
    // The click is asked for before the setting changes, so the one that turns effects off is
    // requested while they are still on.
    QMSoundEngine::playGameEffect("sound/effect_button_in.mp3");
    QMSoundEngine::setEffectEnable(static_cast<MenuItemToggle*>(toggle)->getSelectedIndex() == 0);
}

void SettingLayer::onCloseCallback(Ref*) {
    if (quitting) return;
    onQuit();
}

void SettingLayer::onQuit() {
    // quitting is tested before the inherited onQuit runs, so a repeated call passes on without a
    // second sound.
    if (!quitting) QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    QMExitableLayer::onQuit();
}
