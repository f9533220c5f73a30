#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

// Text drawn from a character-map picture: cells of itemWidth x itemHeight laid out left to
// right and top to bottom, the first cell showing `startCharMap`. Characters outside the map
// leave their cell empty. Content size = (characters x itemWidth, itemHeight).
class LabelAtlas : public Node {
public:
    // Null (reported) when the picture is missing.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    ~LabelAtlas() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text; }
    [[nodiscard]] Texture2D* getTexture() const { return texture; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    std::string text;
    RefPtr<Texture2D> texture;
    int itemWidth = 0;
    int itemHeight = 0;
    int startCharMap = 0;
};

}  // namespace engine
