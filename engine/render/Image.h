#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture in memory: RGBA bytes with straight alpha, rows from the top down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    [[nodiscard]] const uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }

    // Decodes PNG (or any format SDL_image reads); false leaves the image empty.
    bool loadFile(const std::string& path);
    bool loadBytes(const uint8_t* data, size_t size);
    // PNG with alpha, written atomically (temporary sibling, then rename).
    [[nodiscard]] bool savePng(const std::string& path) const;
    // Gives fully transparent pixels the colour of their visible neighbours, so that smooth
    // scaling does not blend a picture's edges toward the (invisible) black around them.
    void bleedEdges();
    // PNG with alpha as bytes in memory.
    [[nodiscard]] std::vector<uint8_t> encodePng() const;
};

}  // namespace engine
