/*
 * Builds the pause panel, joins its four controls to their handlers and lets it grow into view.
 * The sheet is loaded in the constructor because init finds its pictures by frame name. The opener
 * then calls setBtnCallback, without which the main button has neither picture nor action. The two
 * switches write straight to QMSoundEngine, while the main and close buttons do nothing once the
 * panel is quitting.
 */
#include "hud/PauseLayer.h"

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
#include "widgets/SoundSwitch.h"

using namespace engine;

namespace {

Sprite* localized(const char* name) {
    return Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg(name));
}

// Needs both pictures: if either is missing the result is null, and init gives up.
MenuItemSprite* button(const char* normal, const char* pressed, const MenuItem::Callback& callback) {
    Sprite* up = Sprite::createWithSpriteFrameName(normal);
    Sprite* down = Sprite::createWithSpriteFrameName(pressed);
    if (!up || !down) return nullptr;
    return MenuItemSprite::create(up, down, callback);
}

}  // namespace

PauseLayer::PauseLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET); }

PauseLayer::~PauseLayer() {
    // Removing the frames doesn't remove the picture they were cut from, so that goes by its own
    // key.
    TextureCache::getInstance()->removeTextureForKey("comm_res/pause_scene.png");
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
}

bool PauseLayer::init() {
    if (!QMExitableLayer::init()) return false;
    Size win = Director::getInstance()->getWinSize();

    Sprite* panel = Sprite::createWithSpriteFrameName("pause_panel.png");
    Sprite* music = localized("str_music.png");
    Sprite* sound = localized("str_sound.png");
    if (!panel || !music || !sound) return false;
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);
    // Everything inside is placed by shares of the panel's size: on a panel 600 wide the captions
    // sit at 120 and the switches at 360.
    Size p = panel->getContentSize();
    music->setPosition(0.2f * p.width, 0.7f * p.height);
    panel->addChild(music);
    sound->setPosition(0.2f * p.width, 0.51f * p.height);
    panel->addChild(sound);

    // Each switch starts from the engine's current setting, so the panel opens showing the true
    // state.
    musicToggle = SoundSwitch::create(QMSoundEngine::isBGMEnable(), [this](Ref* sender) { onBgMusic(sender); });
    soundToggle = SoundSwitch::create(QMSoundEngine::isEffectEnable(), [this](Ref* sender) { onSoundEffect(sender); });
    mainButton = button("pause_btn_nor.png", "pause_btn_dow.png", [this](Ref* sender) { onBtnCallback(sender); });
    closeButton = button("btn_close_nor.png", "btn_close_dow.png", [this](Ref* sender) { onCloseCallback(sender); });
    if (!musicToggle || !soundToggle || !mainButton || !closeButton) return false;
    musicToggle->setPosition(0.6f * p.width, 0.7f * p.height);
    soundToggle->setPosition(0.6f * p.width, 0.49f * p.height);
    mainButton->setPosition(0.5f * p.width, 0.25f * p.height);
    closeButton->setPosition(0.97f * p.width, 0.97f * p.height);

    Menu* menu = Menu::create(musicToggle, soundToggle, mainButton, closeButton);
    if (!menu) return false;
    // With the menu on the panel's corner, the items' positions count in the panel's own space.
    menu->setPosition(0.0f, 0.0f);
    panel->addChild(menu);

    setScale(0.0f);
    // The easing overshoots before it settles, and the final scale is 1.1, not 1.
    runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.1f)));
    return true;
}

// Needs a panel whose init succeeded, since mainButton is used unchecked. The old picture is
// removed first, so a second call replaces it instead of stacking another. If the new picture is
// missing the button stays bare, but its action is set.
void PauseLayer::setBtnCallback(MainCallback callback, const std::string& pictureName) {
    mainCallback = std::move(callback);
    mainButton->removeChildByTag(MAIN_PICTURE_TAG, true);
    Sprite* picture = localized(pictureName.c_str());
    if (!picture) return;
    Size size = mainButton->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    mainButton->addChild(picture, 1, MAIN_PICTURE_TAG);
}

void PauseLayer::onBgMusic(Ref* toggle) {
    QMSoundEngine::playGameEffect("sound/effect_button_in.mp3");
    // Index 1 means off. The sender must be a MenuItemToggle, as the cast isn't checked.
    QMSoundEngine::setBGMEnable(static_cast<MenuItemToggle*>(toggle)->getSelectedIndex() != 1);
}

void PauseLayer::onSoundEffect(Ref* toggle) {
    // Asked for before the setting changes, so this sound falls under the old setting.
    QMSoundEngine::playGameEffect("sound/effect_button_in.mp3");
    QMSoundEngine::setEffectEnable(static_cast<MenuItemToggle*>(toggle)->getSelectedIndex() != 1);
}

void PauseLayer::onBtnCallback(Ref*) {
    // The action receives the panel itself, so it can close it. An empty function is skipped,
    // because calling one would throw.
    if (!quitting && mainCallback) mainCallback(this);
}

void PauseLayer::onCloseCallback(Ref*) {
    // Tested before the sound, so further taps on a closing panel are silent and don't start
    // onQuit again.
    if (quitting) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    onQuit();
}
