#pragma once

#include "engine/base/RefVector.h"
#include "engine/scene/MenuItem.h"

#include <vector>

namespace engine {

// An item cycling through sub-items (two states in the game): each activation shows the next
// one and then runs the callback, which reads the new index with getSelectedIndex().
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);
    template <typename... Items>
    static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* first, Items*... rest) {
        return createWithCallback(callback, std::vector<MenuItem*>{first, rest...});
    }
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    [[nodiscard]] const std::vector<MenuItem*>& getSubItems() const { return subItems.pointers(); }
    // Shows item i (ignored when out of range) without running the callback.
    void setSelectedIndex(unsigned index);
    [[nodiscard]] unsigned getSelectedIndex() const { return selectedIndex; }
    [[nodiscard]] MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    RefVector<MenuItem> subItems;
    unsigned selectedIndex = 0;
    bool hasShown = false;
};

}  // namespace engine
