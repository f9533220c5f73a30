#pragma once

#include <map>
#include <string>

namespace engine {

class Texture2D;
struct Image;

// Shared textures by file. Keys are full paths, so one picture reached by two names is loaded
// once. A missing or undecodable file is reported through ResourceCheck and yields null.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();
    ~TextureCache();

    // Loads (or finds) the picture; relative names go through the file search paths.
    Texture2D* addImage(const std::string& filename);
    // Registers a picture made in memory under a key of the caller's choice.
    Texture2D* addImage(Image image, const std::string& key);
    [[nodiscard]] Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filename);
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] size_t getTextureCount() const { return textures.size(); }

private:
    [[nodiscard]] std::string keyFor(const std::string& filename) const;
    std::map<std::string, Texture2D*> textures;
};

}  // namespace engine
