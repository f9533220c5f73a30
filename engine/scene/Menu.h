#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// Holds menu items and presses them by touch: a touch that begins on an enabled, visible item
// is claimed (and swallowed) and shows that item pressed; moving selects the item under the
// finger (none when off every item); lifting activates the item still selected. A menu sits
// by its bottom-left corner; by default at the centre of the design area.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setEnabled(bool e) { enabled = e; }
    [[nodiscard]] bool isEnabled() const { return enabled; }

    // Lines the items up side by side (or one above the other), centred on the menu's origin,
    // `padding` apart.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);

    [[nodiscard]] MenuItem* getSelectedItem() const { return selectedItem; }
    void onExit() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The front-most enabled, visible item under the point.
    [[nodiscard]] MenuItem* itemForTouch(const Vec2& world) const;

    RefPtr<EventListenerTouchOneByOne> touchListener;
    RefPtr<MenuItem> selectedItem;
    bool tracking = false;
    bool enabled = true;
};

}  // namespace engine
