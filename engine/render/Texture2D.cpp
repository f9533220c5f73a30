/*
 * Holds a picture's pixels together with the copies devices have made of them. Both ways of
 * creating a texture end in setImage(), which records the size and raises the revision that tells
 * a device its copy is out of date. For a picture from a file, releasePixels() empties the image
 * and getImage() fills it again through the same decoding, so the recorded size outlives the
 * pixels.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/ResourceCheck.h"
#include "engine/render/TextureCopy.h"
#include "engine/render/TextureDevice.h"

#include <algorithm>

namespace engine {

namespace {

bool decodeFile(const std::string& path, Image& out, std::string* error) {
    if (!out.loadFile(path, error)) return false;
    out.bleedEdges();
    return true;
}

}  // namespace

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
    // Four values per pixel: a 2 x 3 picture must have 24. The cast widens the product to size_t
    // before it can overflow an int.
    if (img.empty() || img.pixels.size() != static_cast<size_t>(img.width) * img.height * 4) return false;
    setImage(std::move(img));
    return true;
}

Texture2D* Texture2D::createWithFile(const std::string& file, std::string* error) {
    auto* texture = new Texture2D();
    if (!texture->initWithFile(file, error)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithFile(const std::string& file, std::string* error) {
    Image decoded;
    if (!decodeFile(file, decoded, error)) return false;
    if (!initWithImage(std::move(decoded))) {
        if (error) *error = "no pixels";
        return false;
    }
    // Set only now because setImage(), reached through initWithImage(), clears fromFile.
    path = file;
    fromFile = true;
    return true;
}

Texture2D::~Texture2D() {
    std::vector<DeviceCopy> held;
    // With the member emptied first, a device that calls forgetDeviceCopy() from
    // textureDestroyed() finds nothing and can't upset the loop. The copies die with `held`, after
    // every device has been told.
    held.swap(copies);
    for (const DeviceCopy& c : held) c.device->textureDestroyed(this);
}

const Image& Texture2D::getImage() const {
    if (!fromFile || hasPixels() || reloadFailed) return image;
    Image decoded;
    std::string why;
    if (!decodeFile(path, decoded, &why)) {
        why = "cannot load picture \"" + path + "\" again: " + why;
    } else if (decoded.width != pixelsWide || decoded.height != pixelsHigh) {
        why = "picture \"" + path + "\" changed size since it was loaded (" + std::to_string(pixelsWide) + " x " +
              std::to_string(pixelsHigh) + ", now " + std::to_string(decoded.width) + " x " +
              std::to_string(decoded.height) + ")";
    } else {
        // The revision stays as it was: the picture is the same, so existing device copies remain
        // current.
        image = std::move(decoded);
        return image;
    }
    // Asked for every frame it is drawn: reported and tried once.
    reloadFailed = true;
    image = Image();
    ResourceCheck::reportMissing("Texture2D: " + why);
    return image;
}

void Texture2D::setImage(Image replacement) {
    image = std::move(replacement);
    pixelsWide = image.width;
    pixelsHigh = image.height;
    // The file no longer stands for these pixels, so releasePixels() must not drop them.
    fromFile = false;
    reloadFailed = false;
    ++revision;
}

void Texture2D::releasePixels() {
    if (fromFile) image = Image();
}

// The result points into the vector, so storing or forgetting a copy can invalidate it.
Texture2D::DeviceCopy* Texture2D::findDeviceCopy(const TextureDevice* device) {
    for (DeviceCopy& c : copies) {
        if (c.device == device) return &c;
    }
    return nullptr;
}

void Texture2D::setDeviceCopy(TextureDevice* device, std::unique_ptr<TextureCopy> copy, uint64_t uploadedRevision) {
    if (DeviceCopy* c = findDeviceCopy(device)) {
        c->copy = std::move(copy);
        c->revision = uploadedRevision;
        return;
    }
    copies.push_back({device, std::move(copy), uploadedRevision});
}

void Texture2D::forgetDeviceCopy(const TextureDevice* device) {
    copies.erase(
        std::remove_if(copies.begin(), copies.end(), [device](const DeviceCopy& c) { return c.device == device; }),
        copies.end());
}

}  // namespace engine
