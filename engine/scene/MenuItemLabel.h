#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// An item shown by a label (any node): pressed, it grows by 20 %; disabled, it turns grey.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    bool initWithLabel(Node* label, const Callback& callback);

    void setLabel(Node* label);
    [[nodiscard]] Node* getLabel() const { return label; }
    void setDisabledColor(const Color3B& c) { disabledColor = c; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    Node* label = nullptr;
    float originalScale = 1.0f;
    Color3B colorBeforeDisabled = Color3B::WHITE;
    Color3B disabledColor{126, 126, 126};
};

}  // namespace engine
