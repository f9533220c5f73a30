/*
 * Routes single touches to the menu's items and lays those items out in a row or column. A touch
 * claimed in onTouchBegan() sets the tracking flag; moves then change the selected item, and the
 * end or cancellation of the touch clears both. The listener's callbacks hold a bare pointer to
 * the menu, which is why the destructor unregisters it.
 */
#include "engine/scene/Menu.h"

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/MenuItem.h"

#include <algorithm>

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(&Menu::initWithArray, items);
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped, and the rising z order puts later items in front of earlier
        // ones.
        if (item) addChild(item, z++);
    }
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touchListener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    touchListener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    touchListener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    return true;
}

Menu::~Menu() {
    if (touchListener) {
        // The menu may outlive the director at shutdown, so the director is only used if it still
        // exists.
        if (Director* director = Director::getInstanceIfExists()) {
            director->getEventDispatcher()->removeEventListener(touchListener);
        }
    }
}

void Menu::onExit() {
    // Leaving the scene in the middle of a press drops it without activating the item.
    if (selectedItem) {
        selectedItem->unselected();
        selectedItem = nullptr;
    }
    tracking = false;
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Vec2& world) const {
    // Children are kept in draw order; the last drawn is the front-most.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked, further touches are refused, so a second finger cannot take over
    // the selection.
    if (tracking || !enabled || !visible) return false;
    // The menu's own flag says nothing about its ancestors; a hidden one anywhere above must also
    // stop the press.
    for (const Node* n = parent; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    // itemForTouch() walks the children backwards, which finds the front-most item only if they
    // are sorted.
    sortAllChildren();
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    selectedItem = item;
    tracking = true;
    selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking) return;
    MenuItem* current = itemForTouch(touch->getLocation());
    if (current == selectedItem) return;
    if (selectedItem) selectedItem->unselected();
    selectedItem = current;
    if (selectedItem) selectedItem->selected();
}

// The item activated is the one left selected by the last began or moved event; the lift position
// is not tested again. Tracking ends before the callback runs, and no member of the menu is used
// after it.
void Menu::onTouchEnded(Touch* touch) {
    if (!tracking) return;
    tracking = false;
    RefPtr<MenuItem> item = std::move(selectedItem);  // alive while its callback runs
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (!tracking) return;
    tracking = false;
    if (selectedItem) selectedItem->unselected();
    selectedItem = nullptr;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    sortAllChildren();
    // Starting at minus one padding cancels the extra one added after the last item. Widths 100
    // and 60 with padding 5 give 165, so x starts at -82.5 and centre-anchored items land at -32.5
    // and 52.5.
    float width = -padding;
    for (Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w * child->getAnchorPoint().x, 0.0f);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    sortAllChildren();
    float height = -padding;
    for (Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
    // Stacks downwards from the top edge, so the first child is the highest. Heights 40 and 20
    // with padding 5 total 65, placing centre-anchored items at 12.5 and -22.5.
    float y = height / 2.0f;
    for (Node* child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - h * (1.0f - child->getAnchorPoint().y));
        y -= h + padding;
    }
}

}  // namespace engine
