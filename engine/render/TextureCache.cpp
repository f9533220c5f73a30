/*
 * Keeps a map of textures in which each entry owns one reference, taken on adding and given back
 * on removal or replacement. Callers receive plain pointers and must retain a texture they want to
 * outlive its entry. Files are keyed by their resolved full path and pictures from memory by the
 * caller's own key, so lookups by key try the resolved path first and then the name as given.
 */
#include "engine/render/TextureCache.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceCheck.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
TextureCache* instance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!instance) instance = new TextureCache();
    return instance;
}

void TextureCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& filename) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    return full.empty() ? filename : full;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) {
        ResourceCheck::reportMissing("TextureCache: empty picture name");
        return nullptr;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    // A name that resolves to a file doesn't fall back to a picture registered under the plain
    // name, unlike in getTextureForKey().
    if (!full.empty()) {
        auto found = textures.find(full);
        if (found != textures.end()) return found->second;
    } else {
        auto found = textures.find(filename);  // pictures registered from memory
        if (found != textures.end()) return found->second;
        ResourceCheck::reportMissing("TextureCache: no picture file \"" + filename + "\"");
        return nullptr;
    }
    std::string why;
    Texture2D* texture = Texture2D::createWithFile(full, &why);
    if (!texture) {
        ResourceCheck::reportMissing("TextureCache: cannot load picture \"" + full + "\": " + why);
        return nullptr;
    }
    // createWithFile() hands over an autoreleased texture; this is the reference that keeps it
    // alive in the map.
    texture->retain();
    textures[full] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (!texture) return nullptr;
    texture->setPath(key);
    texture->retain();
    auto found = textures.find(key);
    // Registering a key again gives up only the cache's reference to the old picture; holders who
    // retained it keep it.
    if (found != textures.end()) found->second->release();
    textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    auto found = textures.find(keyFor(filename));
    if (found == textures.end()) found = textures.find(filename);
    return found == textures.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->second == texture) {
            // May destroy the texture, so from here on only the iterator is used.
            texture->release();
            textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& filename) {
    auto found = textures.find(keyFor(filename));
    if (found == textures.end()) found = textures.find(filename);
    if (found == textures.end()) return;
    found->second->release();
    textures.erase(found);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        // A single reference left is the map's own.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // erase() returns the next entry; advancing the erased iterator would be undefined.
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : textures) entry.second->release();
    textures.clear();
}

}  // namespace engine
