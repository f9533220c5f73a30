#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// An item shown by pictures: the normal one, the selected one while pressed and the disabled
// one while disabled (each falls back to the normal picture when absent). The item is as
// large as its normal picture.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const Callback& callback = nullptr);
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    [[nodiscard]] Node* getNormalImage() const { return normalImage; }
    [[nodiscard]] Node* getSelectedImage() const { return selectedImage; }
    [[nodiscard]] Node* getDisabledImage() const { return disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void replaceImage(Node*& slot, Node* image, int zOrder);
    void updateImagesVisibility();

    Node* normalImage = nullptr;
    Node* selectedImage = nullptr;
    Node* disabledImage = nullptr;
};

}  // namespace engine
