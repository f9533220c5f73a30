#pragma once

#include "engine/scene/MenuItemSprite.h"

#include <string>

namespace engine {

// A picture item made from picture files (normal, selected, optionally disabled).
class MenuItemImage : public MenuItemSprite {
public:
    // Null (reported) when the normal picture is missing.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback = nullptr);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);
};

}  // namespace engine
