#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TextureDevice;

// A picture that can be drawn: the pixels stay in memory (RGBA, straight alpha) so any device
// can upload them again; every device keeps its own copy, refreshed when the revision changes.
// One texture pixel is one design unit.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image);
    bool initWithImage(Image image);
    ~Texture2D() override;

    [[nodiscard]] int getPixelsWide() const { return image.width; }
    [[nodiscard]] int getPixelsHigh() const { return image.height; }
    [[nodiscard]] Size getContentSize() const {
        return {static_cast<float>(image.width), static_cast<float>(image.height)};
    }
    [[nodiscard]] const Image& getImage() const { return image; }
    // Replaces the pixels (size may change); devices re-upload on next use.
    void setImage(Image replacement);
    [[nodiscard]] uint64_t getRevision() const { return revision; }

    // Linear filtering when scaled (default) or nearest pixel.
    void setAntiAliasTexParameters() { smooth = true; }
    void setAliasTexParameters() { smooth = false; }
    [[nodiscard]] bool isSmooth() const { return smooth; }

    // The file it was loaded from, if any (the texture cache's key).
    [[nodiscard]] const std::string& getPath() const { return path; }
    void setPath(const std::string& p) { path = p; }

    // Device copies: looked up, stored and dropped by the devices themselves.
    struct DeviceCopy {
        TextureDevice* device = nullptr;
        void* handle = nullptr;
        uint64_t revision = 0;
    };
    [[nodiscard]] DeviceCopy* findDeviceCopy(const TextureDevice* device);
    void setDeviceCopy(TextureDevice* device, void* handle, uint64_t uploadedRevision);
    void forgetDeviceCopy(const TextureDevice* device);

private:
    Image image;
    uint64_t revision = 1;
    bool smooth = true;
    std::string path;
    std::vector<DeviceCopy> copies;
};

}  // namespace engine
