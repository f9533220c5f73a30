/*
 * Places one tip on a dimmed screen. The pointer carries the bubble and the bubble carries the
 * label, so moving the pointer moves all three. init builds that tree once; setTipString then
 * changes the text, picks one of four ways to open with the help of bubbleBoxFor, and flips,
 * anchors and shifts the same nodes. bubbleBoxFor predicts with the same offsets that setTipString
 * places with, so the two must change together. The box getters read the nodes back, so they
 * describe the latest tip.
 */
#include "hud/TipsLayer.h"

#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {
// The bubble picture's design size; placements scale with the real picture.
constexpr float BUBBLE_DESIGN_WIDTH = 339.0f;
constexpr float BUBBLE_DESIGN_HEIGHT = 244.0f;
// The inside of the picture's text box (within its white and dark borders), in design units
// from the bottom left of the picture as drawn unmirrored.
constexpr float TEXT_LEFT = 75.0f, TEXT_RIGHT = 330.0f, TEXT_BOTTOM = 7.0f, TEXT_TOP = 117.0f;
// Air between the text and the box's inner edge.
constexpr float TEXT_MARGIN = 10.0f;
// The point of the arrow's head, in from the pointer picture's corner (measured on the picture).
constexpr float ARROW_HEAD_INSET_X = 8.0f, ARROW_HEAD_INSET_Y = 2.0f;

// Touching an edge still counts as inside.
bool inside(const Rect& box, const Size& win) {
    return box.getMinX() >= 0.0f && box.getMinY() >= 0.0f && box.getMaxX() <= win.width && box.getMaxY() <= win.height;
}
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
    // Hidden until setTipString gives it a place to point at.
    pointer->setVisible(false);
    addChild(pointer);
    pointer->addChild(bubble, -1);
    bubbleSize = bubble->getContentSize();
    const float sx = bubbleSize.width / BUBBLE_DESIGN_WIDTH;
    // With sx at 1, lines wrap at 330 - 75 - 20 = 235; the height is fitted later, for each text.
    label->setMaxLineWidth((TEXT_RIGHT - TEXT_LEFT - 2.0f * TEXT_MARGIN) * sx);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    bubble->addChild(label);
    return true;
}

// Works out the bubble's box without moving a node; `below` means that the point lies below the
// bubble. With sx and sy at 1, the point (100, 100) and both flags set, the pointer's corner is at
// (130, 130), the bubble's centre at (485, 353) and the box's lower left corner at (315.5, 231).
Rect TipsLayer::bubbleBoxFor(const Vec2& point, bool mirroredX, bool below) const {
    const float sx = bubbleSize.width / BUBBLE_DESIGN_WIDTH;
    const float sy = bubbleSize.height / BUBBLE_DESIGN_HEIGHT;
    const Size arrow = pointer->getContentSize();
    const Vec2 at(point.x + (mirroredX ? 30.0f : -30.0f) * sx, point.y + (below ? 30.0f : -30.0f) * sy);
    const Vec2 origin(at.x - (mirroredX ? 0.0f : arrow.width), at.y - (below ? 0.0f : arrow.height));
    const Vec2 centre(origin.x + (mirroredX ? 355.0f : -84.0f) * sx, origin.y + (below ? 223.0f : 150.0f) * sy);
    return Rect(centre.x - bubbleSize.width / 2, centre.y - bubbleSize.height / 2, bubbleSize.width, bubbleSize.height);
}

void TipsLayer::setTipString(int index, Vec2 point) {
    const Size win = Director::getInstance()->getWinSize();
    const float sx = bubbleSize.width / BUBBLE_DESIGN_WIDTH;
    const float sy = bubbleSize.height / BUBBLE_DESIGN_HEIGHT;
    pointer->setVisible(true);
    // An earlier tall text may have left the label shrunk, and the end of this method sets the
    // scale only when it has to shrink.
    label->setScale(1.0f);
    label->setString(QMTextManager::getInstance()->getStringByName(("help_label_" + std::to_string(index)).c_str()));

    // Toward the middle first; the first way whose bubble stays on the screen wins.
    const bool towardRight = point.x < 0.55f * win.width;
    const bool towardTop = point.y < 0.5f * win.height;
    // Both vertical ways are tried on the preferred side before the other side gets a turn.
    const bool ways[4][2] = {
        {towardRight, towardTop}, {towardRight, !towardTop}, {!towardRight, towardTop}, {!towardRight, !towardTop}};
    // The preferred way also stands when none of the four fits.
    bool mirroredX = ways[0][0], below = ways[0][1];
    for (const auto& way : ways) {
        if (inside(bubbleBoxFor(point, way[0], way[1]), win)) {
            mirroredX = way[0];
            below = way[1];
            break;
        }
    }

    pointer->setFlippedX(mirroredX);
    bubble->setFlippedX(mirroredX);
    pointer->setFlippedY(below);
    // The anchor is the corner next to the arrow's head, so the head stays by the point whatever
    // the picture's size.
    pointer->setAnchorPoint(Vec2(mirroredX ? 0.0f : 1.0f, below ? 0.0f : 1.0f));
    pointer->setPosition(point.x + (mirroredX ? 30.0f : -30.0f) * sx, point.y + (below ? 30.0f : -30.0f) * sy);
    bubble->setPosition((mirroredX ? 355.0f : -84.0f) * sx, (below ? 223.0f : 150.0f) * sy);
    bubble->setLocalZOrder(below ? 1 : -1);

    // Centred in the text box; a text too tall for it is drawn smaller.
    const float left = mirroredX ? BUBBLE_DESIGN_WIDTH - TEXT_RIGHT : TEXT_LEFT;
    // Mirroring moves the box's left edge from 75 to 339 - 330 = 9, and so its middle from 202.5
    // to 136.5.
    label->setPosition((left + (TEXT_RIGHT - TEXT_LEFT) / 2) * sx, (TEXT_BOTTOM + TEXT_TOP) / 2 * sy);
    const float room = (TEXT_TOP - TEXT_BOTTOM - 2.0f * TEXT_MARGIN) * sy;
    const float height = label->getContentSize().height;
    // With sy at 1 the room is 110 - 20 = 90, so a text 120 high is drawn at 0.75.
    if (height > room) label->setScale(room / height);
}

void TipsLayer::setLayerColorVisible(bool shown) { shade->setVisible(shown); }

// A mirroring scale can swap the two corners, hence min and abs. Two corners are enough only while
// no node on the way is rotated.
Rect TipsLayer::toScreen(const Node* node, const Rect& local) const {
    const Vec2 a = node->convertToWorldSpace(local.origin);
    const Vec2 b = node->convertToWorldSpace(Vec2(local.getMaxX(), local.getMaxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect TipsLayer::getBubbleBox() const { return toScreen(bubble, Rect(Vec2::ZERO, bubbleSize)); }

Rect TipsLayer::getTextBox() const {
    const float sx = bubbleSize.width / BUBBLE_DESIGN_WIDTH;
    const float sy = bubbleSize.height / BUBBLE_DESIGN_HEIGHT;
    const float left = bubble->isFlippedX() ? BUBBLE_DESIGN_WIDTH - TEXT_RIGHT : TEXT_LEFT;
    return toScreen(bubble,
                    Rect(left * sx, TEXT_BOTTOM * sy, (TEXT_RIGHT - TEXT_LEFT) * sx, (TEXT_TOP - TEXT_BOTTOM) * sy));
}

// The content size leaves out the label's own scale; the conversion applies it, so a shrunk text
// gives its drawn size.
Rect TipsLayer::getLabelBox() const { return toScreen(label, Rect(Vec2::ZERO, label->getContentSize())); }

// Unflipped, the head is at the picture's top right; each flip moves it to the opposite edge, and
// the inset is measured from there.
Vec2 TipsLayer::getArrowTip() const {
    const Size arrow = pointer->getContentSize();
    const bool right = pointer->isFlippedX(), up = pointer->isFlippedY();
    return pointer->convertToWorldSpace(Vec2(right ? ARROW_HEAD_INSET_X : arrow.width - ARROW_HEAD_INSET_X,
                                             up ? ARROW_HEAD_INSET_Y : arrow.height - ARROW_HEAD_INSET_Y));
}
