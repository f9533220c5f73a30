/*
 * Keeps the alternatives in subItems and attaches one at a time as a child; setSelectedIndex does
 * the swap, and both addSubItem and activate go through it. Press, release and enabled state are
 * passed on to the sub-items, so the shown one reacts as if it stood in the menu itself.
 */
#include "engine/scene/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    return createAutoreleased<MenuItemToggle>(&MenuItemToggle::initWithCallback, callback, items);
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    MenuItem::initWithCallback(callback);
    for (MenuItem* item : items) addSubItem(item);  // the first one added is shown
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    subItems.pushBack(item);
    if (subItems.size() == 1) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems.size()) return;
    // Before anything is shown selectedIndex is already 0, so hasShown is what lets the first call
    // attach item 0.
    if (hasShown && index == selectedIndex) return;
    // Detached without cleanup because the cycle will bring it back; subItems keeps holding it
    // meanwhile.
    if (hasShown && selectedIndex < subItems.size()) removeChild(subItems[selectedIndex], false);
    selectedIndex = index;
    hasShown = true;
    MenuItem* item = subItems[index];
    addChild(item);
    Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
    item->setEnabled(isEnabledFlag);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex < subItems.size() ? subItems[selectedIndex] : nullptr;
}

void MenuItemToggle::activate() {
    if (!isEnabledFlag) return;
    // Wraps at the end: with two items, index 1 gives (1 + 1) % 2 = 0.
    if (!subItems.empty()) setSelectedIndex((selectedIndex + 1) % static_cast<unsigned>(subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : subItems) item->setEnabled(enabled);
}

}  // namespace engine
