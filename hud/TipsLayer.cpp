/*
 * Shows a help bubble with a pointer beside a given spot, over a dark shade. init builds the parts
 * and keeps the pointer hidden; setTipString then picks text, mirroring and placement from the
 * tip's index. The label hangs on the bubble and the bubble on the pointer, so moving or hiding
 * the pointer carries both along.
 */
#include "hud/TipsLayer.h"

#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <string>

using namespace engine;

namespace {
// The bubble picture's design size; placements scale with the real picture.
constexpr float BUBBLE_DESIGN_WIDTH = 339.0f;
constexpr float BUBBLE_DESIGN_HEIGHT = 244.0f;
}  // namespace

bool TipsLayer::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();

    shade = LayerColor::create(Color4B{20, 20, 20, 160}, win.width, win.height);
    pointer = Sprite::createWithSpriteFrameName("tip_bg_1.png");
    bubble = Sprite::createWithSpriteFrameName("tip_bg_0.png");
    label = Label::createWithTTF("", "fonts/font_fzcyt.ttf", 20, Size::ZERO, TextHAlignment::LEFT);
    if (!shade || !pointer || !bubble || !label) return false;

    addChild(shade);
    pointer->setVisible(false);
    addChild(pointer);
    pointer->addChild(bubble, -1);
    bubbleSize = bubble->getContentSize();
    label->setMaxLineWidth(0.7f * bubbleSize.width);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    bubble->addChild(label);
    return true;
}

void TipsLayer::setTipString(int index, Vec2 point) {
    // A bubble picture of 678 by 488 gives sx = sy = 2, which doubles the offsets below.
    const float sx = bubbleSize.width / BUBBLE_DESIGN_WIDTH;
    const float sy = bubbleSize.height / BUBBLE_DESIGN_HEIGHT;
    pointer->setVisible(true);
    label->setString(QMTextManager::getInstance()->getStringByName(("help_label_" + std::to_string(index)).c_str()));

    bool mirroredX = true;
    float bubbleX = 355.0f * sx;
    switch (index) {
        case 0: case 1: case 10: case 11: case 12: case 14: case 15:
            point.x += 30.0f * sx;
            break;
        case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 13: case 16:
            mirroredX = false;
            bubbleX = -84.0f * sx;
            point.x -= 30.0f * sx;
            break;
        default:
            break;
    }
    pointer->setFlippedX(mirroredX);
    bubble->setFlippedX(mirroredX);

    // For 10 to 16 the pointer sits above the point; other indices hang it beneath.
    const bool below = index >= 10 && index <= 16;
    float bubbleY = 0.0f;
    if (below) {
        point.y += 30.0f * sy;
        bubbleY = 223.0f * sy;
    } else {
        point.y -= 30.0f * sy;
        bubbleY = 150.0f * sy;
    }
    pointer->setFlippedY(below);
    bubble->setPosition(bubbleX, bubbleY);

    pointer->setPosition(point);
    Vec2 anchor{0.5f, 1.0f};  // index 2, and any index outside the table
    switch (index) {
        case 0: case 1: anchor = {0.0f, 1.0f}; break;
        case 3: case 4: case 5: case 6: case 7: case 8: case 9: anchor = {1.0f, 1.0f}; break;
        case 10: case 11: case 12: case 14: case 15: anchor = {0.0f, 0.0f}; break;
        case 13: case 16: anchor = {1.0f, 0.0f}; break;
        default: break;
    }
    // The anchor is the pointer's corner or edge nearest the point. At design size, index 0 at
    // (100, 200) puts its top left corner at (130, 170), while index 13 puts its lower right
    // corner at (70, 230).
    pointer->setAnchorPoint(anchor);

    label->setPosition(mirroredX ? 130.0f * sx : 196.0f * sx, 60.0f * sy);
    // The bubble is drawn over the pointer when the tip sits above its point, and behind it
    // otherwise.
    bubble->setLocalZOrder(below ? 1 : -1);
}

// Affects the dark shade alone; the pointer and its bubble stay as they are.
void TipsLayer::setLayerColorVisible(bool visible) { shade->setVisible(visible); }
