/*
 * Keeps a picture's pixels together with a list of the handles that devices made from them. Each
 * pixel change raises the revision, and each copy records the revision it was uploaded from, so a
 * device can compare the two to spot a stale copy. Destruction calls every device still listed, so
 * a device must be forgotten here before it goes away.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/TextureDevice.h"

#include <algorithm>

namespace engine {

Texture2D* Texture2D::createWithImage(Image image) {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(std::move(image))) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(Image img) {
    if (img.empty() || img.pixels.size() != static_cast<size_t>(img.width) * img.height * 4) return false;
    image = std::move(img);
    ++revision;
    return true;
}

Texture2D::~Texture2D() {
    std::vector<DeviceCopy> held;
    // Emptying the member first means a device that calls forgetDeviceCopy() while releasing
    // cannot disturb the list being walked.
    held.swap(copies);
    for (const DeviceCopy& c : held) c.device->releaseTextureHandle(this, c.handle);
}

void Texture2D::setImage(Image replacement) {
    image = std::move(replacement);
    ++revision;
}

Texture2D::DeviceCopy* Texture2D::findDeviceCopy(const TextureDevice* device) {
    for (DeviceCopy& c : copies) {
        if (c.device == device) return &c;
    }
    return nullptr;
}

void Texture2D::setDeviceCopy(TextureDevice* device, void* handle, uint64_t uploadedRevision) {
    if (DeviceCopy* c = findDeviceCopy(device)) {
        c->handle = handle;
        c->revision = uploadedRevision;
        return;
    }
    copies.push_back({device, handle, uploadedRevision});
}

void Texture2D::forgetDeviceCopy(const TextureDevice* device) {
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [device](const DeviceCopy& c) { return c.device == device; }),
                 copies.end());
}

}  // namespace engine
