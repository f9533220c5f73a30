#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextureCopy;
class TextureDevice;

// A picture that can be drawn (RGBA, straight alpha); every device keeps its own copy,
// refreshed when the revision changes. A picture made in memory keeps its pixels so any device
// can copy them again. A picture loaded from a file gives its pixels up once a device has its
// copy (they would only be held twice) and decodes the file again when another device asks.
// One texture pixel is one design unit.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image);
    bool initWithImage(Image image);
    // Decodes the picture at `path` (a full path), its transparent edges bled (Image::bleedEdges).
    // Null when the file cannot be read or decoded, with the reason in `error` when given.
    static Texture2D* createWithFile(const std::string& path, std::string* error = nullptr);
    bool initWithFile(const std::string& path, std::string* error = nullptr);
    ~Texture2D() override;

    [[nodiscard]] int getPixelsWide() const { return pixelsWide; }
    [[nodiscard]] int getPixelsHigh() const { return pixelsHigh; }
    [[nodiscard]] Size getContentSize() const {
        return {static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)};
    }
    // The pixels, decoded again from the file when they were given up. Empty when that fails
    // (the file went or changed size; reported through ResourceCheck, and not tried again).
    [[nodiscard]] const Image& getImage() const;
    // Replaces the pixels (size may change); devices re-upload on next use. The texture then
    // keeps its pixels as one made in memory does.
    void setImage(Image replacement);
    [[nodiscard]] uint64_t getRevision() const { return revision; }
    // Called by a device once it holds its copy: a picture loaded from a file frees its pixels;
    // one made in memory keeps them.
    void releasePixels();
    // Whether the pixels are in memory now (false once given up until asked for again).
    [[nodiscard]] bool hasPixels() const { return !image.pixels.empty(); }
    // Whether the pixels can be decoded again from the file they came from.
    [[nodiscard]] bool isLoadedFromFile() const { return fromFile; }

    // Linear filtering when scaled (default) or nearest pixel.
    void setAntiAliasTexParameters() { smooth = true; }
    void setAliasTexParameters() { smooth = false; }
    [[nodiscard]] bool isSmooth() const { return smooth; }

    // The file it was loaded from, if any (the texture cache's key).
    [[nodiscard]] const std::string& getPath() const { return path; }
    void setPath(const std::string& p) { path = p; }

    // Device copies: looked up, stored and dropped by the devices themselves. A device may
    // refresh its copy in place and then set `revision`.
    struct DeviceCopy {
        TextureDevice* device = nullptr;
        std::unique_ptr<TextureCopy> copy;
        uint64_t revision = 0;
    };
    [[nodiscard]] DeviceCopy* findDeviceCopy(const TextureDevice* device);
    // Stores the device's copy of revision `uploadedRevision`, destroying any it held before.
    void setDeviceCopy(TextureDevice* device, std::unique_ptr<TextureCopy> copy, uint64_t uploadedRevision);
    // Destroys the device's copy, if any.
    void forgetDeviceCopy(const TextureDevice* device);

private:
    mutable Image image;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    uint64_t revision = 1;
    bool smooth = true;
    bool fromFile = false;
    mutable bool reloadFailed = false;
    std::string path;
    std::vector<DeviceCopy> copies;
};

}  // namespace engine
