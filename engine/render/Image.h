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
    [[nodiscard]] const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }

    // Decodes a PNG, JPEG, GIF or BMP; false leaves the image empty, with the reason in error
    // when given. The size is read from the header first: a picture wider or higher than
    // getMaxSide() is refused before any pixel is decoded.
    bool loadFile(const std::string& path, std::string* error = nullptr);
    bool loadBytes(const uint8_t* data, size_t size, std::string* error = nullptr);

    // The largest side a picture may have: 8192, or less where the renderer's textures are
    // smaller (the backend sets it).
    static constexpr int DEFAULT_MAX_SIDE = 8192;
    static void setMaxSide(int side);
    [[nodiscard]] static int getMaxSide();
    // Width and height from the picture's header, or false when the header is not one of the
    // formats above or is cut short.
    static bool readHeaderSize(const uint8_t* data, size_t size, int& width, int& height);
    // PNG with alpha, written atomically (temporary sibling, then rename).
    [[nodiscard]] bool savePng(const std::string& path) const;
    // Gives fully transparent pixels the colour of their visible neighbours, so that smooth
    // scaling does not blend a picture's edges toward the (invisible) black around them.
    void bleedEdges();
    // PNG with alpha as bytes in memory.
    [[nodiscard]] std::vector<uint8_t> encodePng() const;
};

}  // namespace engine
