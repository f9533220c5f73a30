/*
 * Opens the pause panel on an empty scene and works its switches and buttons with taps at their
 * real screen positions. The switches are compared with the sound engine's state, the sounds with
 * the requests the audio engine records, and the callbacks with counts kept by the test. Closing
 * is followed over time, from the first press until the panel and its sprite sheet are gone.
 */
#include "ccgamelibs/QMSoundEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "hud/PauseLayer.h"
#include "tests/hud/HudFixture.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

// Target for the panel's exit callback; the count shows whether closing reported once or more
// often.
class Opener : public Layer {
public:
    static Opener* create() { return createAutoreleased<Opener>(); }
    void pauseClosed() { ++exits; }
    int exits = 0;
};

class PauseLayerTest : public HudFixture {
protected:
    PauseLayer* open() {
        PauseLayer* panel = PauseLayer::create();
        EXPECT_NE(panel, nullptr);
        scene->addChild(panel, 1, PANEL_TAG);
        stepSeconds(0.6);  // grown to its final size
        return panel;
    }
    // Converts the item's middle through its parents, so the tap lands on it whatever the panel's
    // position and scale.
    static void press(Node* item) {
        Size size = item->getContentSize();
        Vec2 p = item->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(p.x, p.y);
    }
    // Keeps effect requests only, in the order they were made, so requests of other kinds do not
    // disturb the comparison.
    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> paths;
        for (const AudioRequest& r : AudioEngine::getInstance()->getRequests()) {
            if (r.kind == AudioRequest::Kind::PlayEffect) paths.push_back(r.path);
        }
        return paths;
    }
};

TEST_F(PauseLayerTest, TheSwitchesStartFromTheSoundStateAndSwitchIt) {
    struct Case {
        bool musicOn, effectsOn;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.musicOn) + std::to_string(c.effectsOn));
        QMSoundEngine::setBGMEnable(c.musicOn);
        QMSoundEngine::setEffectEnable(c.effectsOn);
        PauseLayer* panel = open();
        // Index 0 is on and 1 is off: with music off and effects on, the panel must open with 1
        // and 0.
        EXPECT_EQ(panel->musicToggle->getSelectedIndex(), c.musicOn ? 0u : 1u);
        EXPECT_EQ(panel->soundToggle->getSelectedIndex(), c.effectsOn ? 0u : 1u);

        press(panel->musicToggle);
        EXPECT_EQ(QMSoundEngine::isBGMEnable(), !c.musicOn);
        press(panel->musicToggle);
        EXPECT_EQ(QMSoundEngine::isBGMEnable(), c.musicOn);
        press(panel->soundToggle);
        EXPECT_EQ(QMSoundEngine::isEffectEnable(), !c.effectsOn);
        EXPECT_EQ(panel->soundToggle->getSelectedIndex(), c.effectsOn ? 1u : 0u);
        // Taken straight out of the scene, without the closing animation, so that the next case's
        // panel is the only one under PANEL_TAG.
        scene->removeChild(panel);
        stepFrames(1);
    }
}

TEST_F(PauseLayerTest, SwitchesClickAndTheCloseButtonPlaysTheCloseSound) {
    QMSoundEngine::setBGMEnable(true);
    QMSoundEngine::setEffectEnable(true);
    PauseLayer* panel = open();
    // Recording starts after the panel has opened, so the list holds only what the two presses
    // cause. The first press turns off the music but not the effects, so the close sound is still
    // asked for.
    AudioEngine::getInstance()->clearRequests();
    AudioEngine::getInstance()->setRecording(true);
    press(panel->musicToggle);
    press(panel->closeButton);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"sound/effect_button_in.mp3", "sound/effect_button_out.wav"}));
    AudioEngine::getInstance()->setRecording(false);
    AudioEngine::getInstance()->clearRequests();
}

TEST_F(PauseLayerTest, TheMainButtonRunsItsCallbackUntilThePanelCloses) {
    PauseLayer* panel = open();
    std::vector<PauseLayer*> calls;
    panel->setBtnCallback([&calls](PauseLayer* layer) { calls.push_back(layer); }, "bstr_menu.png");
    // The picture named in setBtnCallback becomes the button's child with tag 1 and must sit in
    // its middle.
    EXPECT_EQ(panel->mainButton->getChildByTag(1)->getPosition(),
              Vec2(panel->mainButton->getContentSize().width / 2, panel->mainButton->getContentSize().height / 2));
    press(panel->mainButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], panel);

    panel->onQuit();
    // Called directly, since no tap is needed to show that a panel already closing ignores its
    // main button. No frame is stepped after onQuit, so the panel still exists.
    panel->onBtnCallback(nullptr);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PauseLayerTest, PressingCloseTwiceActsOnceAndThePanelTakesItsSheetAlong) {
    auto* opener = Opener::create();
    scene->addChild(opener);
    PauseLayer* panel = open();
    EXPECT_FLOAT_EQ(panel->getScale(), 1.1f);
    panel->setExitCallback(opener, &Opener::pauseClosed);
    EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(PauseLayer::SHEET));

    Node* close = panel->closeButton;
    press(close);
    stepSeconds(0.1);
    // The panel is still on screen 0.1 seconds into its closing, so the second press can reach the
    // button; the direct call then tries once more.
    press(close);
    panel->onCloseCallback(nullptr);
    EXPECT_EQ(opener->exits, 1);
    // Makes 0.56 seconds since the first press, by which time the panel must have left the scene.
    // The sheet gets one more frame to be unloaded.
    stepSeconds(0.46);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
    stepFrames(1);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(PauseLayer::SHEET));
}

}  // namespace
